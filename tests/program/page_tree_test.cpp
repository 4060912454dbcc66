// A manual in a folder tree through the real binary: every file is a page of its own, known by
// its path; links are read as a browser reads them, relative to the folder of their page; the
// index page is the index.html nearest the top.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixtures/tarvo_directory.h"

using fixtures::kBanner;
using fixtures::TarvoDirectory;
using fixtures::resource;
using fixtures::warning;

namespace {

// The links of a page's text, as "id" or "id#code" (code: the two characters of the anchor).
std::vector<std::string> linksOf(const std::string& page) {
  std::vector<std::string> links;
  for (std::size_t at = page.find('\x11'); at != std::string::npos; at = page.find('\x11', at + 1)) {
    std::string code;
    std::size_t digits = at + 1;
    if (digits + 2 < page.size() && page[digits + 2] == ':') {
      code = page.substr(digits, 2);
      digits += 3;
    }
    std::string link = std::to_string(std::stoi(page.substr(digits, 5)));
    links.push_back(code.empty() ? link : link + "#" + code);
  }
  return links;
}

// The code of every anchor mark of a page.
std::vector<std::string> anchorsOf(const std::string& page) {
  std::vector<std::string> anchors;
  for (std::size_t at = page.find('\x01'); at != std::string::npos; at = page.find('\x01', at + 1)) {
    anchors.push_back(page.substr(at + 1, 2));
  }
  return anchors;
}

// The Id of each page of a verbose run, by its name.
std::map<std::string, int> idsOf(const std::string& out) {
  std::map<std::string, int> ids;
  std::size_t start = out.find("Id assignments:\n");
  for (std::size_t at = out.find("\n  - ", start); at != std::string::npos;
       at = out.find("\n  - ", at + 1)) {
    std::size_t colon = out.find(": ", at);
    std::size_t end = out.find('\n', at + 1);
    if (colon == std::string::npos || colon > end) break;
    ids[out.substr(colon + 2, end - colon - 2)] = std::stoi(out.substr(at + 5, colon - at - 5));
  }
  return ids;
}

// Every link of every page of the output leads to a page there, and to an anchor it marks.
void expectLinksReachTheirTargets(const TarvoDirectory& tarvo, const std::map<std::string, int>& ids) {
  for (const auto& [name, id] : ids) {
    for (const std::string& link : linksOf(resource(tarvo, static_cast<std::int16_t>(id)))) {
      std::size_t hash = link.find('#');
      int target = std::stoi(link.substr(0, hash));
      std::string page = resource(tarvo, static_cast<std::int16_t>(target));
      ASSERT_FALSE(page.starts_with("<no resource")) << name << " links to " << link;
      if (hash == std::string::npos) continue;
      std::vector<std::string> anchors = anchorsOf(page);
      EXPECT_NE(std::find(anchors.begin(), anchors.end(), link.substr(hash + 1)), anchors.end())
          << name << " links to " << link;
    }
  }
}

const char* const kModern = "<!DOCTYPE html><meta charset=utf-8>";

// A manual of the kind generators write: two index.html and two domains.html, names with
// several dots, a space in a name, links up, down and across its folders.
void writeManual(const TarvoDirectory& tarvo) {
  tarvo.write("top/index.html",
              std::string(kModern) + "<title>Top</title><p id=top>"
              "<a href=usage/index.html>usage</a> <a href='usage/domains.html#dom'>dom</a> "
              "<a href=_modules/domains.html>src</a> <a href=notes/r-3.10.1.html>new</a> "
              "<a href=notes/r-3.10.0.html>old</a> <a href=notes/x.html.en>en</a> "
              "<a href='my%20page.html?x=1#sec'>my</a> <a href=#top>up</a> "
              "<a href=https://example.org/download.html>dl</a> "
              "<a href=//example.org/index.html>proto</a> <a href=mailto:index.html>mail</a> "
              "<a href=download.html>here</a>");
  tarvo.write("top/usage/index.html",
              std::string(kModern) + "<title>Usage</title><p><a href=../index.html>top</a> "
              "<a href=./domains.html#dom>dom</a> <a href=../_modules/domains.html#src>src</a> "
              "<a href=\"../notes/a.b.c.htm\">abc</a>");
  tarvo.write("top/usage/domains.html", std::string(kModern) + "<h1 id=dom>Domains</h1>usage");
  tarvo.write("top/_modules/domains.html", std::string(kModern) + "<h1 id=src>Source</h1>code");
  tarvo.write("top/notes/r-3.10.1.html", std::string(kModern) + "<p>3.10.1");
  tarvo.write("top/notes/r-3.10.0.html", std::string(kModern) + "<p>3.10.0");
  tarvo.write("top/notes/x.html.en", std::string(kModern) + "<p>English");
  // A classic page: its links are read in its folder too.
  tarvo.write("top/notes/a.b.c.htm", "<body><a href=../usage/index.html>usage</a> "
                                     "<a href=\"../my%20page.html#sec\">my</a> "
                                     "<a href=\"r&#45;3.10.0.html?a=1&amp;b=2\">old</a>");
  tarvo.write("top/my page.html", std::string(kModern) + "<h2 id=sec>Mine</h2>");
  tarvo.write("top/download.html", std::string(kModern) + "<p>Download");
}

const std::vector<std::string> kManualFiles = {
    "top/usage/index.html",     "top/notes/r-3.10.1.html", "top/notes/r-3.10.0.html",
    "top/usage/domains.html",   "top/_modules/domains.html", "top/notes/x.html.en",
    "top/notes/a.b.c.htm",      "top/my page.html",        "top/download.html",
    "top/index.html"};

}  // namespace

TEST(PageTree, LinksAreReadInTheFolderOfTheirPage) {
  TarvoDirectory tarvo;
  writeManual(tarvo);
  std::vector<std::string> arguments = {"-v", "-n", "-p"};
  arguments.insert(arguments.end(), kManualFiles.begin(), kManualFiles.end());
  fixtures::ProgramResult result = tarvo.run(arguments);
  ASSERT_EQ(result.exitCode, 0) << result.out;
  // The index page is the index.html nearest the top, though it was given last.
  std::map<std::string, int> ids = idsOf(result.out);
  EXPECT_EQ(ids, (std::map<std::string, int>{
                     {"top/index.html", 15000}, {"top/usage/index.html", 15001},
                     {"top/notes/r-3.10.1.html", 15002}, {"top/notes/r-3.10.0.html", 15003},
                     {"top/usage/domains.html", 15004}, {"top/_modules/domains.html", 15005},
                     {"top/notes/x.html.en", 15006}, {"top/notes/a.b.c.htm", 15007},
                     {"top/my page.html", 15008}, {"top/download.html", 15009}}));
  EXPECT_EQ(result.out.find("page name"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("never defined"), std::string::npos) << result.out;

  // Each link in the order of its page, by its target's Id; the links with a scheme or
  // beginning with // are none, their text stays (the first anchor of each page is "01").
  EXPECT_EQ(linksOf(resource(tarvo, 15000)),
            (std::vector<std::string>{"15001", "15004#01", "15005", "15002", "15003", "15006",
                                      "15008#01", "15000#01", "15009"}));
  EXPECT_NE(resource(tarvo, 15000).find(" dl proto mail "), std::string::npos) << resource(tarvo, 15000);
  EXPECT_EQ(linksOf(resource(tarvo, 15001)),
            (std::vector<std::string>{"15000", "15004#01", "15005#01", "15007"}));
  EXPECT_EQ(linksOf(resource(tarvo, 15007)),
            (std::vector<std::string>{"15001", "15008#01", "15003"}));
  expectLinksReachTheirTargets(tarvo, ids);
}

TEST(PageTree, UndefinedAnchorsNameThePageThatHoldsTheLink) {
  TarvoDirectory tarvo;
  tarvo.write("doc/a.html", std::string(kModern) + "<a href='../doc/b.html#gone'>1</a>"
                            "<a href=b.html#gone>2</a><a href=sub/c.html#lost>3</a>");
  tarvo.write("doc/b.html", std::string(kModern) + "<p>b <a href=#nowhere>4</a>");
  tarvo.write("doc/sub/c.html", std::string(kModern) + "<a href=../b.html#gone>5</a>");
  fixtures::ProgramResult result =
      tarvo.run({"-v", "-n", "-p", "doc/a.html", "doc/b.html", "doc/sub/c.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(
      warning("Anchor \"../doc/b.html#gone\" used in doc/a.html but never defined") +
      warning("Anchor \"sub/c.html#lost\" used in doc/a.html but never defined") +
      warning("Anchor \"#nowhere\" used in doc/b.html but never defined") +
      warning("Anchor \"../b.html#gone\" used in doc/sub/c.html but never defined")))
      << result.out;
}

TEST(PageTree, NamesInTheListFileAndIAreFoundAsLinksFindThem) {
  // A list file written for DOS names its pages without their folder: a name that is no file
  // and no page's path means the one page of that name.
  TarvoDirectory tarvo;
  tarvo.write("help/start.htm", "<title>Start</title><body>Start");
  tarvo.write("help/intro.htm", "<body>Intro");
  tarvo.write("ids.lst", "15010 intro.htm\r\n");
  fixtures::ProgramResult result =
      tarvo.run({"-v", "-n", "-p", "-l", "ids.lst", "-i", "START.HTM", "help/intro.htm",
                 "help/start.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(idsOf(result.out),
            (std::map<std::string, int>{{"help/intro.htm", 15010}, {"help/start.htm", 15000}}));
  EXPECT_EQ(resource(tarvo, 15000), "Start\n");
}

TEST(PageTree, AFolderGivesEveryPageBelowIt) {
  TarvoDirectory tarvo;
  writeManual(tarvo);
  tarvo.write("top/style.css", "p {}");
  tarvo.write("top/.hidden.html", "<body>hidden");
  tarvo.write("top/Notes/README", "not a page");
  tarvo.write("top/IMAGES/Chart.HTM", "<body>chart");
  // A folder reached again through a link on disk is walked once.
  std::filesystem::create_directory_symlink("..", tarvo.file("top/usage/up"));
  for (const char* folder : {"top", "top/", "./top/../top"}) {
    SCOPED_TRACE(folder);
    fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", folder});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    // The pages are named by their paths made whole: ./top/../top/index.html is top/index.html.
    const std::string base = "top/";
    std::vector<std::string> expected;
    for (const char* path : {"IMAGES/Chart.HTM", "_modules/domains.html", "download.html",
                             "index.html", "my page.html", "notes/a.b.c.htm",
                             "notes/r-3.10.0.html", "notes/r-3.10.1.html", "usage/domains.html",
                             "usage/index.html"}) {
      expected.push_back(base + path);
    }
    // In the order of their paths, bytes compared (x.html.en is no .htm or .html file).
    EXPECT_EQ(fixtures::verbosePageNames(result.out), expected);
    EXPECT_EQ(result.out.find("never defined"), std::string::npos) << result.out;
  }
  // On the command line beside other pages.
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "top/notes", "top/index.html"});
  EXPECT_EQ(fixtures::verbosePageNames(result.out),
            (std::vector<std::string>{"top/notes/a.b.c.htm", "top/notes/r-3.10.0.html",
                                      "top/notes/r-3.10.1.html", "top/index.html"}));
}

TEST(PageTree, APageIsNamedByItsPathMadeWhole) {
  // Given with ./ (or found below ./man/), a page is named without it wherever the run names
  // it: the -v lists, the warnings, its title when it has none of its own, and so in the
  // contents entries and the registration. A modern page's blank title is none, and a page
  // without a title has no part in the tail that the titles share.
  TarvoDirectory tarvo;
  tarvo.write("man/index.html", std::string(kModern) + "<p>Start <a href=sub/a.html>a</a>");
  tarvo.write("man/sub/a.html", std::string(kModern) + "<title>Alpha - Guide</title>"
                                "<p><a href=./b.html#gone>b</a>");
  tarvo.write("man/sub/b.html", std::string(kModern) + "<title>Beta - Guide</title><p>b");
  tarvo.write("man/sub/c.html", std::string(kModern) + "<title>\n </title><p>c");
  fixtures::ProgramResult result = tarvo.run({"-v", "./man/"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(fixtures::verbosePageNames(result.out),
            (std::vector<std::string>{"man/index.html", "man/sub/a.html", "man/sub/b.html",
                                      "man/sub/c.html"}));
  EXPECT_NE(result.out.find("\xFE Id assignments:\n  - 15000: man/index.html\n  - 15001: man/sub/a.html\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(warning("Anchor \"./b.html#gone\" used in man/sub/a.html but never defined")),
            std::string::npos)
      << result.out;
  // The index page has no title: Tarvo's contents and qx-res.cfg name the help set by its path.
  EXPECT_NE(tarvo.read("qx-res.cfg").find("pagepak.res        ; man/index.html\r\n"), std::string::npos)
      << tarvo.read("qx-res.cfg");
  EXPECT_TRUE(resource(tarvo, 11111).ends_with("\x11" "15000man/index.html\x10\n")) << resource(tarvo, 11111);

  // Without an index page: the section contents page lists the titles without their shared
  // tail, and the page whose title is blank by its path.
  result = tarvo.run({"-v", "-n", "-p", "./man/sub/a.html", ".//man/sub/./b.html", "man/../man/sub/c.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - man/sub/c.html (modern HTML, UTF-8)\n\xFE Generating `section contents' page\n"
                            "  - The titles' shared tail ` - Guide' is left out\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(resource(tarvo, 15000), "\x02Pages generated by PAGEPAK\n\n"
                                    "\xFE \x11" "15001Alpha\x10\n"
                                    "\xFE \x11" "15002Beta\x10\n"
                                    "\xFE \x11" "15003man/sub/c.html\x10\n");
}

TEST(PageTree, LinksToFilesThatAreNoPagesAreNamed) {
  // A link whose file is there but no page (a gzipped page, a text), or only gzipped (as
  // packages ship a large changelog.html), keeps its text as text, and the run says so at
  // its end, once for each page and file, as it reports undefined anchors.
  TarvoDirectory tarvo;
  tarvo.write("doc/index.html", std::string(kModern) + "<p>"
              "<a href=guide.html.gz>gz</a> <a href=changelog.html>changes</a> "
              "<a href=notes.txt>notes</a> <a href=pics/>folder</a> <a href=missing.html>gone</a> "
              "<a href=sub/page.html>page</a> <a href='guide.html.gz#x'>again</a> "
              "<a href=https://example.org/notes.txt>out</a> <a href=sub/page.html#nowhere>anchor</a>");
  tarvo.write("doc/sub/page.html", "<body><a href=\"../notes.txt\">notes</a> <a href=../index.html>up</a>");
  tarvo.write("doc/guide.html.gz", std::string("\x1F\x8B\x08\x00 binary", 11));
  tarvo.write("doc/changelog.html.gz", std::string("\x1F\x8B\x08\x00 binary", 11));
  tarvo.write("doc/notes.txt", "notes");
  tarvo.write("doc/pics/logo.png", "png");
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "doc"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(
      warning("Anchor \"sub/page.html#nowhere\" used in doc/index.html but never defined") +
      warning("Link \"guide.html.gz\" used in doc/index.html leads to guide.html.gz, which is no page") +
      warning("Link \"changelog.html\" used in doc/index.html leads to changelog.html.gz, which is no page") +
      warning("Link \"notes.txt\" used in doc/index.html leads to notes.txt, which is no page") +
      warning("Link \"../notes.txt\" used in doc/sub/page.html leads to notes.txt, which is no page")))
      << result.out;
  EXPECT_EQ(linksOf(resource(tarvo, 15000)), (std::vector<std::string>{"15001", "15001#01"}));
  EXPECT_NE(resource(tarvo, 15000).find("gz changes notes folder gone"), std::string::npos)
      << resource(tarvo, 15000);

  result = tarvo.run({"-n", "-p", "doc"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(warning("There were undefined internal links (anchors).") +
                                   warning("  Use `pagepak -v' to see them.") +
                                   warning("There were links to files that are no pages.") +
                                   warning("  Use `pagepak -v' to see them.")))
      << result.out;
  // A file given as a page is one, though it has no body: the report of skipped files names
  // the links to it.
  result = tarvo.run({"-v", "-n", "-p", "doc/sub/page.html", "doc/index.html", "doc/guide.html.gz"});
  EXPECT_EQ(result.out.find("leads to guide.html.gz"), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with(warning("File doc/guide.html.gz was skipped (no <body> tag); links to "
                                           "it lead nowhere:") + warning("  from doc/index.html")))
      << result.out;
}

TEST(PageTree, AWildCardPassesOverFolders) {
  // A match that is a directory is no page (it used to stop the run with "Can't open file").
  TarvoDirectory tarvo;
  tarvo.write("help/a.htm", "<body>a");
  tarvo.write("help/b.htm", "<body>b");
  tarvo.write("help/assets/logo.htm", "<body>logo");
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "help/*.*"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(fixtures::verbosePageNames(result.out),
            (std::vector<std::string>{"help/a.htm", "help/b.htm"}));
  // Only directories match: no page at all.
  result = tarvo.run({"-n", "-p", "help/ass*"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, std::string(kBanner) + "PAGEPAK: No file names specified.\n");
  // A folder named as it stands with no page below it is a file that cannot be opened, and
  // the run says why.
  tarvo.write("empty/notes.txt", "text");
  result = tarvo.run({"-n", "-p", "empty"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.ends_with("PAGEPAK: Can't open file empty\n"
                                   "PAGEPAK: empty: A folder that holds no .htm or .html file\n"))
      << result.out;
}

TEST(PageTree, APageThatSendsTheReaderOnHasNoPageOfItsOwn) {
  TarvoDirectory tarvo;
  // What a generator writes for a node: a refresh and a notice that links to the target.
  auto redirect = [](const std::string& doctype, const std::string& target) {
    return doctype + "<html><head><title>Node</title>\n"
           "<meta http-equiv=\"Refresh\" content=\"0; url=" + target + "\">\n</head>\n"
           "<body><p>The node you are looking for is at <a href=\"" + target +
           "\">it</a>.</p></body></html>";
  };
  const std::string classic = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
  tarvo.write("man/index.html", std::string(kModern) + "<title>Manual</title><p>"
              "<a href=Node.html>node</a> <a href=Node.html#x>node x</a> <a href=Chain.html>chain</a> "
              "<a href=Moved.html#kept>moved</a> <a href=Said.html>said</a> <a href=Ring1.html>ring</a> "
              "<a href=Amp.html>amp</a>");
  tarvo.write("man/Node.html", redirect(classic, "Chapter.html#Node"));
  tarvo.write("man/Chain.html", redirect(kModern, "Node.html"));  // leads on to Chapter#Node
  tarvo.write("man/Moved.html", redirect(kModern, "sub/../Chapter.html"));
  // A classic page's references of ASCII characters read as a browser reads them.
  tarvo.write("man/Amp.html", redirect(classic, "Ch&#97;pter.html#k&#x65;pt"));
  // A refresh beside text of its own: a page like any other.
  tarvo.write("man/Said.html", "<html><head><meta http-equiv=refresh content='3; url=Chapter.html'>"
                               "</head><body><p>This page has moved. " + std::string(300, 'x') +
                               " <a href=Chapter.html>Go</a></body>");
  // Pages that send each other round stay pages.
  tarvo.write("man/Ring1.html", redirect(classic, "Ring2.html"));
  tarvo.write("man/Ring2.html", redirect(classic, "Ring1.html"));
  tarvo.write("man/Chapter.html", std::string(kModern) + "<title>Chapter</title>"
              "<h2 id=Node>Node</h2><p id=kept>text");
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "man"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  std::map<std::string, int> ids = idsOf(result.out);
  EXPECT_EQ(ids, (std::map<std::string, int>{{"man/index.html", 15000}, {"man/Chapter.html", 15001},
                                             {"man/Ring1.html", 15002}, {"man/Ring2.html", 15003},
                                             {"man/Said.html", 15004}}));
  EXPECT_NE(result.out.find("  - man/Amp.html redirects to man/Chapter.html#kept\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  - man/Chain.html redirects to man/Chapter.html#Node\n"
                            "  - man/Chapter.html (modern HTML, UTF-8)\n"
                            "    Title: Chapter\n"
                            "  - man/Moved.html redirects to man/Chapter.html\n"
                            "  - man/Node.html redirects to man/Chapter.html#Node\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("never defined"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("skipped"), std::string::npos) << result.out;
  // Node and node#x both lead to Chapter#Node (anchor 1), Moved#kept to Chapter#kept.
  EXPECT_EQ(linksOf(resource(tarvo, 15000)),
            (std::vector<std::string>{"15001#01", "15001#01", "15001#01", "15001#02", "15004",
                                      "15002", "15001#02"}));
  expectLinksReachTheirTargets(tarvo, ids);

  // Without an index page the section contents page lists no redirect.
  result = tarvo.run({"-n", "-p", "man/Node.html", "man/Chapter.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(resource(tarvo, 15000),
            "\x02Pages generated by PAGEPAK\n\n\xFE \x11" "15001Chapter\x10\n");
  EXPECT_EQ(resource(tarvo, 15002), "<no resource 15002>");

  // An index page that sends the reader on gives way to the page it sends to.
  result = tarvo.run({"-v", "-n", "-p", "-i", "man/Node.html", "man/Chapter.html", "man/Node.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(idsOf(result.out), (std::map<std::string, int>{{"man/Chapter.html", 15000}}));
  EXPECT_NE(resource(tarvo, 15000).find("Node"), std::string::npos);
}

TEST(PageTree, AFileNamedThroughALinkOnDiskReadsItsLinksWhereItLies) {
  // Other languages of a manual link to its English files: da/a.html -> ../en/a.html. A
  // browser on the English file reads its links beside it, in en/, where the author wrote
  // them; read in da/ they would reach the Danish start page.
  if (fixtures::windowsProgram()) GTEST_SKIP() << "links on disk are a POSIX matter";
  TarvoDirectory tarvo;
  tarvo.write("man/en/a.html", std::string(kModern) + "<p>English a <a href=index.html>start</a> "
                               "<a href=./b.html#x>b</a>");
  tarvo.write("man/en/b.html", std::string(kModern) + "<p id=x>English b");
  tarvo.write("man/en/index.html", std::string(kModern) + "<p>English start");
  tarvo.write("man/da/index.html", std::string(kModern) + "<p>Dansk start");
  tarvo.write("man/index.html", std::string(kModern) + "<p><a href=en/a.html>en</a>");
  std::filesystem::create_symlink("../en/a.html", tarvo.file("man/da/a.html"));
  std::filesystem::create_symlink("../en/b.html", tarvo.file("man/da/b.html"));
  // A link beside its file, met before it: the page takes the name of the file itself.
  std::filesystem::create_symlink("b.html", tarvo.file("man/en/alias.html"));
  fixtures::ProgramResult result = tarvo.run({"-v", "-n", "-p", "man"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  // The page keeps the place of its first path (da/ comes before en/) and takes the name of
  // the path where its file lies.
  std::map<std::string, int> ids = idsOf(result.out);
  EXPECT_EQ(ids, (std::map<std::string, int>{{"man/index.html", 15000}, {"man/en/a.html", 15001},
                                             {"man/en/b.html", 15002}, {"man/da/index.html", 15003},
                                             {"man/en/index.html", 15004}}));
  EXPECT_EQ(linksOf(resource(tarvo, 15001)), (std::vector<std::string>{"15004", "15002#01"}));
  EXPECT_EQ(linksOf(resource(tarvo, 15000)), (std::vector<std::string>{"15001"}));
  EXPECT_EQ(result.out.find("never defined"), std::string::npos) << result.out;
  expectLinksReachTheirTargets(tarvo, ids);

  // Named only through the links, the page reads its links in their folder, as a browser on
  // that path does.
  result = tarvo.run({"-v", "-n", "-p", "man/da/a.html", "man/da/index.html", "man/en/index.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(idsOf(result.out), (std::map<std::string, int>{{"man/da/a.html", 15001},
                                                           {"man/da/index.html", 15000},
                                                           {"man/en/index.html", 15002}}));
  EXPECT_EQ(linksOf(resource(tarvo, 15001)), (std::vector<std::string>{"15000"}));
}
