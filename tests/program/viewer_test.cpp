// pagepak-view through the real binaries: the site it exports of a converted set, one page as
// text, the refusal of files that are not RZ files, and the problems it reports.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;

namespace {

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (fixtures::windowsProgram()) GTEST_SKIP() << "the viewer is tested as a Linux program";
  }
  fixtures::ProgramResult view(const std::vector<std::string>& arguments) {
    return fixtures::runViewer(tarvo.path(), arguments);
  }
  // The site goes into a directory that the viewer makes, with its parent. Each character of
  // a page is drawn in a box of its width; site() takes them out of their boxes.
  std::string drawnSite(const std::string& name) { return tarvo.read("out/site/" + name); }
  std::string site(const std::string& name) {
    static const std::regex box("<span class=\"w[0-9]+\">([^<]*)</span>");
    static const std::regex lineId("<div id=\"l[0-9]+\" class=\"line");
    return std::regex_replace(std::regex_replace(drawnSite(name), box, "$1"), lineId,
                              "<div class=\"line");
  }

  TarvoDirectory tarvo;
};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Line n of a long page: "line 00042" and dots, 64 bytes with the LF, 504 pixels wide.
std::string longLine(int n) {
  std::string number = std::to_string(n);
  return "line " + std::string(5 - number.size(), '0') + number + std::string(53, '.') + "\n";
}

// A heading line of 11 bytes and the lines 1 to count: 11 + 64 * count bytes.
std::string longPage(int count) {
  std::string page = "\x02Long page\n";
  for (int n = 1; n <= count; ++n) page += longLine(n);
  return page;
}

fixtures::RzHeaderOverride headerWith(std::string magic, std::optional<std::uint32_t> position,
                                      std::optional<std::uint16_t> count) {
  fixtures::RzHeaderOverride header;
  header.magic = magic;
  header.directoryPosition = position;
  header.count = count;
  return header;
}

}  // namespace

TEST_F(Viewer, ExportsTheConvertedSetAndTarvosPagesItReaches) {
  // Tarvo's contents page links to pages 10 and 20, which an additional resource file holds.
  tarvo.write("extra.res", fixtures::buildRz({{10, "\x02Getting started\nSee the \x11" "00020keys\x10.\n"},
                                              {20, "\x03<<< Keys >>>\nF1 help\n"}}));
  tarvo.write("qx-res.cfg", "extra.res\r\n");
  tarvo.write("index.htm",
              "<html><head><title>Guide</title></head><body><h1>The guide</h1>"
              "<p>Read <a href=\"b.htm#keys\">the keys</a> or <a href=\"QX-10.htm\">Tarvo's start</a>."
              "</p></body></html>");
  tarvo.write("b.htm",
              "<html><head><title>Keys</title></head><body><h2>All keys</h2>"
              "<p>Gr\xFC" "n &uuml;ber</p><a name=\"keys\">F2</a> zoom <a href=\"index.htm\">back</a></body></html>");
  ASSERT_EQ(tarvo.run({"index.htm", "b.htm"}).exitCode, 0);

  fixtures::ProgramResult result = view({"-o", "out/site"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "Wrote out/site/index.html: 3 pages of pagepak.res, 2 of Tarvo's own, 0 problems.\n");

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(tarvo.file("out/site"))) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"10.html", "11111.html", "15000.html", "15001.html",
                                             "20.html", "index.html"}));

  std::string index = site("15000.html");
  EXPECT_TRUE(contains(index, "<div class=\"line h1\">The guide</div>")) << index;
  EXPECT_TRUE(contains(index, "<a href=\"15001.html#a1\">the keys</a>")) << index;
  EXPECT_TRUE(contains(index, "<a href=\"10.html\">Tarvo's start</a>")) << index;
  std::string keys = site("15001.html");
  EXPECT_TRUE(contains(keys, "<div class=\"line h2\">&lt;&lt;&lt; All keys &gt;&gt;&gt;</div>")) << keys;
  EXPECT_TRUE(contains(keys, "<span id=\"a1\"></span>F2")) << keys;
  // Latin-1 in the HTML, code page 437 in the page, UTF-8 on the web page.
  EXPECT_TRUE(contains(keys, "Grün über")) << keys;
  EXPECT_TRUE(contains(site("10.html"), "<a href=\"20.html\">keys</a>"));
  EXPECT_TRUE(contains(site("11111.html"), "<a href=\"15000.html\">Guide</a>"));

  std::string list = site("index.html");
  // Sorted by Id, each page with its title as Tarvo's new contents page names it, its first
  // heading and the file of the chain that holds it.
  EXPECT_TRUE(contains(list, "<tr><td><a href=\"15000.html\">15000</a></td><td>Guide</td>"
                             "<td>The guide</td><td>pagepak.res</td>")) << list;
  EXPECT_TRUE(contains(list, "<tr><td><a href=\"20.html\">20</a></td><td></td>"
                             "<td>&lt;&lt;&lt; Keys &gt;&gt;&gt;</td><td>extra.res</td>"))
      << list;
  // The file holds its pages in the order 15000, 15001, 11111 (the new contents page).
  std::vector<std::size_t> rows;
  for (const char* id : {"11111", "15000", "15001", "10", "20"}) {
    rows.push_back(list.find("\">" + std::string(id) + "</a></td>"));
    EXPECT_NE(rows.back(), std::string::npos) << id;
  }
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << list;
  EXPECT_TRUE(contains(list, "<p>None found.</p>"));
}

TEST_F(Viewer, TheIndexTellsPagesThatShareTheirFirstHeadingByTheirTitles) {
  // A manual whose generator begins every page with its own name, as Node.js's does; the
  // pages are given out of their order, and the set has no index page of its own.
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"zlib.html", "Zlib"}, {"fs.html", "File system"}, {"assert.html", "Assertion &amp; testing"}};
  std::vector<std::string> names;
  for (const auto& [name, title] : pages) {
    tarvo.write(name, "<html><head><title>" + title + "</title></head><body><h1>Manual v18</h1>"
                      "<h2>" + title + "</h2><p>Text.</p></body></html>");
    names.push_back(name);
  }
  ASSERT_EQ(tarvo.run(names).exitCode, 0);
  ASSERT_EQ(view({"-o", "out/site"}).exitCode, 0);
  std::string list = site("index.html");
  auto row = [](const std::string& id, const std::string& title, const std::string& heading) {
    return "<tr><td><a href=\"" + id + ".html\">" + id + "</a></td><td>" + title + "</td><td>" +
           heading + "</td><td>pagepak.res</td>";
  };
  const std::string rows[] = {
      row("11111", "", "Tarvo help contents"),
      row("15000", "Pages generated by PAGEPAK", "Pages generated by PAGEPAK"),
      row("15001", "Zlib", "Manual v18"),
      row("15002", "File system", "Manual v18"),
      row("15003", "Assertion &amp; testing", "Manual v18"),
  };
  std::vector<std::size_t> places;
  for (const std::string& expected : rows) {
    places.push_back(list.find(expected));
    EXPECT_NE(places.back(), std::string::npos) << expected << "\n" << list;
  }
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << list;
}

TEST_F(Viewer, TheIndexNamesTheHtmlFileThatTheListFileGivesEachId) {
  tarvo.write("a.htm", "<html><head><title>Alpha</title></head><body><h1>Manual</h1></body></html>");
  tarvo.write("b.htm", "<html><head><title>Beta</title></head><body><h1>Manual</h1></body></html>");
  tarvo.write("c.htm", "<html><head><title>Gamma</title></head><body><h1>Manual</h1></body></html>");
  // The list gives 15030 to a.htm and c.htm: the page is c.htm's, which the command line names
  // first and the converter so writes first, but the list alone cannot tell: it names neither.
  tarvo.write("ids.ini", "15020 b.htm ; the start\r\n15030 a.htm\r\n15030 c.htm\r\nsomething\r\n");
  ASSERT_EQ(tarvo.run({"-l", "ids.ini", "c.htm"}).exitCode, 0);
  fixtures::ProgramResult result = view({"-l", "ids.ini", "-o", "out/site"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.err.starts_with("pagepak-view: warning: Line not understood (line 4): "
                                     "`something'\n")) << result.err;
  std::string list = site("index.html");
  EXPECT_TRUE(contains(list, "<th>Title</th><th>HTML file</th><th>First heading</th>")) << list;
  EXPECT_TRUE(contains(list, "\">15020</a></td><td>Beta</td><td>b.htm</td><td>Manual</td>")) << list;
  EXPECT_TRUE(contains(list, "\">15030</a></td><td>Gamma</td><td></td><td>Manual</td>")) << list;
  // Without the list file the column is not there.
  ASSERT_EQ(view({"-o", "out/site"}).exitCode, 0);
  EXPECT_FALSE(contains(site("index.html"), "HTML file")) << site("index.html");
  // A list file that cannot be read ends the view before anything is written.
  std::filesystem::remove_all(tarvo.file("out"));
  result = view({"-l", "none.ini", "-o", "out/site"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "pagepak-view: Can't open Id assignment file `none.ini': none.ini: No such "
                        "file or directory\n");
  EXPECT_FALSE(tarvo.exists("out"));
}

TEST_F(Viewer, TextShowsAPageWholeWithItsCodes) {
  // Over 64 KB: read in pieces, never cut at a 16-bit count.
  std::string big = longPage(1100);
  ASSERT_GT(big.size(), 65536u);
  std::string codes = "\x03<<< Caf\x82 >>>\n\xFE \x11" "03:15002find\x10 here\x01" "02\x0b[1]\n";
  tarvo.write("pages.res", fixtures::buildRz({{15000, big}, {15001, codes}}));

  fixtures::ProgramResult result = view({"--text", "15000", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  std::string expected = "[H1] Long page\n";
  for (int n = 1; n <= 1100; ++n) expected += longLine(n);
  EXPECT_EQ(result.out, expected);

  result = view({"--text", "15001", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "[H2] <<< Café >>>\n■ [link 15002#3]find[/link] here[anchor 2][1]\n");

  result = view({"--list", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "15000    70411 bytes  Long page\n15001       43 bytes  <<< Café >>>\n");

  // Tarvo's pages come through the chain; a page no file holds is an error.
  result = view({"--text", "11111", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "[H1] Tarvo help contents\n\n■ [link 10]Getting started[/link]\n"
                        "■ [link 20]Commands and keys[/link]\n");
  result = view({"--text", "15009", "pages.res"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "pagepak-view: no file of the chain holds page 15009\n");
}

TEST_F(Viewer, RefusesFilesThatAreNotRzFiles) {
  struct Case {
    std::string bytes;
    std::string reason;
  };
  // One page of 5 bytes whose entry (at 13) claims 500.
  std::string damagedSize = fixtures::buildRz({{15000, "page\n"}});
  damagedSize.replace(13 + 6, 4, fixtures::le32(500));
  // Two pages of 6 bytes (directory at 20), the second entry moved back over the first's bytes.
  std::string sharedBytes = fixtures::buildRz({{15000, "first\n"}, {15001, "other\n"}});
  sharedBytes.replace(20 + 10 + 2, 4, fixtures::le32(11));
  const Case cases[] = {
      {"<html><body>Not resources</body></html>\n",
       "is not an RZ resource file: it does not begin with \"RZ\""},
      {"RZ\x08", "is not an RZ resource file: it is too short for the header"},
      {fixtures::buildRz({{15000, "page\n"}}, headerWith("rz", std::nullopt, std::nullopt)),
       "is an RZ resource file that was never finished (its writer stopped part-way)"},
      {fixtures::buildRz({{15000, "page\n"}}, headerWith("RZ", std::nullopt, 40)),
       "is not an RZ resource file: its directory lies outside the file"},
      {damagedSize, "is damaged: resource 15000 lies outside the resource data"},
      {sharedBytes, "is damaged: resources 15000 and 15001 share bytes"},
  };
  for (const Case& c : cases) {
    tarvo.write("file.res", c.bytes);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"file.res"}, {"--text", "15000", "file.res"}}) {
      fixtures::ProgramResult result = view(arguments);
      EXPECT_EQ(result.exitCode, 1) << c.reason;
      EXPECT_EQ(result.out, "") << c.reason;
      EXPECT_EQ(result.err, "pagepak-view: `file.res' " + c.reason + "\n");
    }
  }
  EXPECT_FALSE(tarvo.exists("pagepak-site"));

  fixtures::ProgramResult missing = view({});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "pagepak-view: `pagepak.res' cannot be opened\n");
}

TEST_F(Viewer, ReportsProblemsOnStandardErrorAndTheIndex) {
  std::string wide(70, 'w');  // 70 characters of 8 pixels: 560 pixels
  std::string page = "\x02Start\n" + std::string(300, 'x') + "\n" + wide + "\n" +
                     "\x11" "15009gone\x10 and \x11" "05:15001no anchor\x10 and \x11" "01:15001fine\x10\n"
                     // A long link text is cut; a link ends at the next link code.
                     "\x11" "15010" "12345678901234567890123456789012345678901234"
                     "\x10\x11" "15011\xFE and\x11" "15012\x10\n";
  tarvo.write("pages.res", fixtures::buildRz({{15000, page},
                                              {15001, "\x01" "01" "Anchored\n" + longPage(520)},
                                              {15002, longPage(1020)}}));
  fixtures::ProgramResult result = view({"-o", "out/site", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string problems[] = {
      "page 15000 (pages.res), line 2: 301 bytes long, more than 255",
      "page 15000 (pages.res), line 2: 2400 pixels wide, more than 555",
      "page 15000 (pages.res), line 3: 560 pixels wide, more than 555",
      // A link is named by its text: the page holds no more of its href than the target.
      "page 15000 (pages.res), line 4: link \"gone\" to page 15009, which no resource file holds",
      "page 15000 (pages.res), line 4: link \"no anchor\" to anchor 5 of page 15001, which that "
      "page does not mark",
      "page 15000 (pages.res), line 5: link \"1234567890123456789012345678901234567890...\" to "
      "page 15010, which no resource file holds",
      "page 15000 (pages.res), line 5: link \"\xE2\x96\xA0 and\" to page 15011, which no resource "
      "file holds",
      "page 15000 (pages.res), line 5: link to page 15012, which no resource file holds",
      "page 15002 (pages.res), 65291 bytes, too large for Tarvo (at most 65000)",
      // Tarvo's contents page links to pages that the test's QX.RES does not hold.
      "page 11111 (QX.RES), line 3: link \"Getting started\" to page 10, which no resource file holds",
      "page 11111 (QX.RES), line 4: link \"Commands and keys\" to page 20, which no resource file "
      "holds",
  };
  // Tarvo shows a page of 65000 bytes; only Tarvo 1.0.2.3 and before cannot, a note.
  const std::string note =
      "pagepak-view: note: page 15001 (pages.res), 33303 bytes, too large for Tarvo 1.0.2.3 and "
      "before (at most 32000)\n";
  auto reported = [&](const std::string& page15001) {
    std::string text;
    for (const std::string& problem : problems) {
      if (problem.starts_with("page 15002")) text += page15001;
      text += "pagepak-view: problem: " + problem + "\n";
    }
    return text;
  };
  EXPECT_EQ(result.err, reported(note));
  EXPECT_EQ(result.out, "Wrote out/site/index.html: 3 pages of pages.res, 1 of Tarvo's own, 11 problems, "
                        "1 note.\n");

  std::string index = site("index.html");
  // A problem of a line leads to that line; one of the page to its top.
  EXPECT_TRUE(contains(index, "<li><a href=\"15000.html#l4\">page 15000</a> (pages.res), line 4: link "
                              "&quot;gone&quot; to page 15009, which no resource file holds</li>"))
      << index;
  EXPECT_TRUE(contains(index, "<h2>Notes</h2>\n<ul class=\"notes\">\n<li><a href=\"15001.html\">page "
                              "15001</a> (pages.res), 33303 bytes, too large for Tarvo 1.0.2.3 and "
                              "before (at most 32000)</li>\n</ul>\n"))
      << index;
  std::string start = site("15000.html");
  EXPECT_TRUE(contains(start, "<a class=\"missing\" title=\"no resource file holds page 15009\">gone</a>"));
  EXPECT_TRUE(contains(start, "<a href=\"15001.html\">no anchor</a>"));
  EXPECT_TRUE(contains(start, "<a href=\"15001.html#a1\">fine</a>"));
  // Drawn in the widths of QX.RES's font (8 pixels each here): the line of 560 is marked.
  std::string drawn = drawnSite("15000.html");
  EXPECT_TRUE(contains(drawn, "<div id=\"l3\" class=\"line wide\"><span class=\"w8\">w</span>")) << drawn;
  EXPECT_TRUE(contains(drawn, "<div id=\"l4\" class=\"line\">")) << drawn;
  EXPECT_TRUE(contains(drawn, ".w8 { width: 8px; }")) << drawn;

  // For Tarvo 1.0.2.3 and before the page of 33303 bytes is a problem.
  result = view({"-b", "32000", "-o", "out/site", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, reported("pagepak-view: problem: page 15001 (pages.res), 33303 bytes, more "
                                 "than the limit of 32000 (-b)\n"));
  EXPECT_EQ(result.out, "Wrote out/site/index.html: 3 pages of pages.res, 1 of Tarvo's own, 12 problems.\n");
  EXPECT_FALSE(contains(site("index.html"), "Notes")) << site("index.html");
}

TEST_F(Viewer, AnswersHelpAndVersionAndRefusesAWrongCommandLine) {
  fixtures::ProgramResult help = view({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: pagepak-view [-d tarvo] [-b bytes] [-l list] [-o dir] [file.res]\n")) << help.out;
  fixtures::ProgramResult version = view({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "pagepak-view (PAGEPAK v0.21)\n");
  fixtures::ProgramResult wrong = view({"-x"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "pagepak-view: unknown option -x\nTry `pagepak-view --help'.\n");
}

TEST_F(Viewer, WritesOnlyItsOwnFilesIntoTheSiteFolder) {
  tarvo.write("pages.res", fixtures::buildRz({{15000, "\x02Start\n\x11" "15002on\x10\n"},
                                              {15001, "\x02Second\n"},
                                              {15002, "\x02Third\n"}}));
  // A received site folder with names in capitals beside the ones the pages link to: the
  // pages are written under the names their links use.
  std::filesystem::create_directories(tarvo.file("out/site"));
  tarvo.write("out/site/15002.HTML", "an old page\n");
  tarvo.write("out/site/INDEX.HTML", "an old index\n");
  ASSERT_EQ(view({"-o", "out/site", "pages.res"}).exitCode, 0);
  EXPECT_EQ(tarvo.read("out/site/15002.HTML"), "an old page\n");
  EXPECT_EQ(tarvo.read("out/site/INDEX.HTML"), "an old index\n");
  EXPECT_TRUE(contains(site("15002.html"), "Third"));
  EXPECT_TRUE(contains(site("index.html"), "<a href=\"15002.html\">15002</a>"));
  for (const char* name : {"index.html", "15000.html", "15001.html"}) {
    std::filesystem::remove(tarvo.file("out/site/" + std::string(name)));
  }

  // Links out of the folder (one dangling) and a FIFO where the pages go.
  tarvo.write("victim.txt", "keep me\n");
  std::filesystem::create_symlink("../../victim.txt", tarvo.file("out/site/index.html"));
  std::filesystem::create_symlink("../../created.txt", tarvo.file("out/site/15000.html"));
  ASSERT_EQ(mkfifo(tarvo.file("out/site/15001.html").c_str(), 0644), 0);

  fixtures::ProgramResult result = view({"-o", "out/site", "pages.res"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(tarvo.read("victim.txt"), "keep me\n");
  EXPECT_FALSE(tarvo.exists("created.txt"));
  EXPECT_EQ(tarvo.read("out/site/15002.HTML"), "an old page\n");
  EXPECT_EQ(tarvo.read("out/site/INDEX.HTML"), "an old index\n");
  for (const char* name : {"index.html", "15000.html", "15001.html", "15002.html", "11111.html"}) {
    std::filesystem::file_status status =
        std::filesystem::symlink_status(tarvo.file("out/site/" + std::string(name)));
    EXPECT_EQ(status.type(), std::filesystem::file_type::regular) << name;
    if (status.type() != std::filesystem::file_type::regular) continue;  // a FIFO would block
    EXPECT_TRUE(contains(site(name), "<!DOCTYPE html>")) << name;
  }
  EXPECT_TRUE(contains(site("15002.html"), "Third"));
  EXPECT_TRUE(contains(site("index.html"), "<a href=\"15002.html\">15002</a>"));
  EXPECT_EQ(fixtures::hiddenEntries(tarvo.file("out/site")), std::vector<std::string>{});

  // A directory where a page's file should be is no file to replace.
  std::filesystem::remove(tarvo.file("out/site/15001.html"));
  std::filesystem::create_directory(tarvo.file("out/site/15001.html"));
  result = view({"-o", "out/site", "pages.res"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.ends_with("\npagepak-view: cannot write `out/site/15001.html'\n")) << result.err;
  EXPECT_EQ(fixtures::hiddenEntries(tarvo.file("out/site")), std::vector<std::string>{});
}

TEST_F(Viewer, ChecksEveryFileOfTheChainAsTheViewedOne) {
  // QX.RES's contents page claims 2^31 - 1 bytes; the additional file's two pages share bytes.
  std::string qxRes = fixtures::qxResImage(fixtures::evenWidths());
  fixtures::ParsedRz parsed = fixtures::parseRz(qxRes);
  ASSERT_EQ(parsed.entries.size(), 3u);
  qxRes.replace(parsed.directoryPosition + 2 * 10 + 6, 4, fixtures::le32(0x7FFFFFFF));
  tarvo.write("QX.RES", qxRes);
  std::string extra = fixtures::buildRz({{10, "\x02Getting started\n"}, {20, "\x02Keys\n"}});
  extra.replace(8 + 17 + 6 + 10 + 2, 4, fixtures::le32(8));
  tarvo.write("extra.res", extra);
  tarvo.write("good.res", fixtures::buildRz({{20, "\x02Keys\n"}}));
  tarvo.write("qx-res.cfg", "extra.res\r\ngood.res\r\n");
  tarvo.write("pages.res", fixtures::buildRz({{15000, "\x02Start\n\x11" "00020keys\x10\n"}}));

  const std::string warnings =
      "pagepak-view: warning: `QX.RES' is damaged: resource 11111 lies outside the resource "
      "data: it is left out of the chain\n"
      "pagepak-view: warning: `extra.res' is damaged: resources 10 and 20 share bytes: it is "
      "left out of the chain\n";
  fixtures::ProgramResult result = view({"--text", "11111", "pages.res"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, warnings + "pagepak-view: no file of the chain holds page 11111\n");
  result = view({"--text", "20", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "[H1] Keys\n");
  result = view({"-o", "out/site", "pages.res"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, warnings);
  EXPECT_EQ(result.out, "Wrote out/site/index.html: 1 pages of pages.res, 1 of Tarvo's own, 0 problems.\n");
}

TEST_F(Viewer, FindsTheFileAndTarvosFilesByTarvosDirectory) {
  tarvo.write("PYTEST.RES", fixtures::buildRz({{15000, "\x02Start\n"}}));
  std::filesystem::create_directory(tarvo.file("elsewhere"));
  auto viewFrom = [&](const std::vector<std::string>& arguments) {
    return fixtures::runViewer(tarvo.file("elsewhere"), arguments);
  };
  // Named with -d, a file that is not where the command runs is Tarvo's.
  fixtures::ProgramResult result = viewFrom({"-d", "..", "--text", "11111", "PYTEST.RES"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out.starts_with("[H1] Tarvo help contents\n")) << result.out;
  // Without -d, QX.RES is the one beside the file.
  result = viewFrom({"--list", "../PYTEST.RES"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "15000        7 bytes  Start\n");
  result = viewFrom({"-d", "..", "MISSING.RES"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "pagepak-view: `MISSING.RES' cannot be opened\n");
}
