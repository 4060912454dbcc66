// Page Ids through the real binary: no page is lost without a word. The counter passes over
// the Ids the list file gave; two pages under one Id, a page under the section contents
// page's Id, and a page under an Id that one of Tarvo's resource files already holds are
// warned of; a page that got no resource is not listed on the section contents page.
#include <gtest/gtest.h>

#include "fixtures/tarvo_directory.h"

using fixtures::kBanner;
using fixtures::TarvoDirectory;
using fixtures::resource;
using fixtures::resourceIds;
using fixtures::warning;

TEST(PageIds, TheCounterPassesOverListFileIds) {
  // The list-file example of the README: the index page keeps 15000, the others follow it.
  TarvoDirectory tarvo;
  tarvo.write("help/index.htm", "<title>Help</title><body>Start <a href=a.htm>a</a>");
  tarvo.write("help/a.htm", "<body>Page a");
  tarvo.write("help/b.htm", "<body>Page b");
  tarvo.write("ids.lst", "15000* help/index.htm\r\n");
  fixtures::ProgramResult result = tarvo.run({"-v", "-l", "ids.lst", "help/a.htm", "help/b.htm"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "\xFE Loading Id assignments\n"
                            "\xFE Id assignments:\n"
                            "  - 15001: help/a.htm\n"
                            "  - 15002: help/b.htm\n"
                            "  - 15000: help/index.htm\n"
                            "\xFE Output file: pagepak.res\n"
                            "\xFE Created output file pagepak.res\n"
                            "\xFE Converting:\n"
                            "  - help/a.htm\n"
                            "  - help/b.htm\n"
                            "  - help/index.htm\n"
                            "    Title: Help\n"
                            "\xFE Generating new `contents' page\n"
                            "\xFE Registering file with Tarvo\n");
  EXPECT_EQ(resourceIds(tarvo.read("pagepak.res")),
            (std::vector<std::int16_t>{15001, 15002, 15000, 11111}));
  EXPECT_EQ(resource(tarvo, 15000), "Start \x11" "15001a\x10\n");
}

TEST(PageIds, SharedIdsAreWarnedOf) {
  struct Case {
    const char* what;
    std::string listFile;
    std::vector<std::string> arguments;
    std::string out;  // after the banner, up to the end of the Id listing
  };
  const Case cases[] = {
      {"a list-file Id in the counter's way, no index page",
       "15001 c.htm\r\n",
       {"a.htm", "b.htm", "c.htm"},
       "\xFE Loading Id assignments\n"
       "\xFE Id assignments:\n  - 15002: a.htm\n  - 15003: b.htm\n  - 15001: c.htm\n"},
      {"two list-file lines with one number",
       "15005 a.htm\r\n15005 b.htm\r\n15005 c.htm\r\n",
       {"index.htm"},
       "\xFE Loading Id assignments\n" + warning("File b.htm has the same Id number as a.htm") +
           warning("File c.htm has the same Id number as a.htm") +
           "\xFE Id assignments:\n  - 15000: index.htm\n  - 15005: a.htm\n  - 15005: b.htm\n"
           "  - 15005: c.htm\n"},
      {"pages under the section contents page's Id, after the other warnings",
       "15001 a.htm\r\n15001 b.htm\r\n15000 c.htm\r\n",
       {"a.htm", "b.htm", "c.htm"},
       "\xFE Loading Id assignments\n" + warning("File b.htm has the same Id number as a.htm") +
           warning("File c.htm has the same Id number as the section contents page") +
           "\xFE Id assignments:\n  - 15001: a.htm\n  - 15001: b.htm\n  - 15000: c.htm\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TarvoDirectory tarvo;
    for (const char* page : {"index.htm", "a.htm", "b.htm", "c.htm"}) {
      tarvo.write(page, std::string("<body>") + page);
    }
    tarvo.write("ids.lst", c.listFile);
    std::vector<std::string> arguments = {"-v", "-l", "ids.lst"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    fixtures::ProgramResult result = tarvo.run(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.starts_with(kBanner + c.out + "\xFE Output file")) << result.out;
  }
}

TEST(PageIds, TheCounterStopsAtTheTopAlsoForTheIndexPage) {
  // Every number from the base on is taken: the index page finds none left below 32768.
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  tarvo.write("ids.lst", "32766 b.htm\r\n32767 c.htm\r\n");
  fixtures::ProgramResult result = tarvo.run({"-s", "32766", "-l", "ids.lst", "-i", "a.htm"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, std::string(kBanner) + warning("Argument to `-s' outside reserved range.") +
                            "\xFE Loading Id assignments\n" +
                            warning("Id value for file b.htm outside reserved range") +
                            warning("Id value for file c.htm outside reserved range") +
                            "PAGEPAK: Argument to `-s' is too big for this file set.\n");
  EXPECT_FALSE(tarvo.exists("pagepak.res"));
}

TEST(PageIds, IdsThatTarvosFilesHoldAreWarnedOf) {
  TarvoDirectory tarvo;  // QX.RES holds 100, 3903 and 11111
  for (const char* page : {"a.htm", "b.htm", "c.htm", "intro.htm"}) {
    tarvo.write(page, std::string("<body>") + page);
  }
  // Another help set, converted before; the generated pages' Ids are no pages of this set.
  tarvo.write("other.res", fixtures::buildRz({{15000, "x"}, {15001, "x"}, {15002, "x"}, {11111, "x"}}));
  tarvo.write("second.res", fixtures::buildRz({{15002, "x"}}));
  // A previous output of this run is no file of the chain, under any spelling.
  tarvo.write("pagepak.res", fixtures::buildRz({{15003, "x"}}));
  tarvo.write("qx-res.cfg", "; config\r\n  other.res   ; Other help\r\nmissing.res\r\n"
                            "./PAGEPAK.RES\r\nsecond.res\r\n");
  tarvo.write("ids.lst", "100 intro.htm\r\n");
  const std::string warnings =
      warning("Id value for file a.htm is also used in other.res") +
      warning("Id value for file b.htm is also used in second.res") +
      warning("Id value for file intro.htm is also used in QX.RES");

  // With -p the additional files are looked at all the same, and one that cannot be opened is
  // passed over without a word.
  fixtures::ProgramResult result = tarvo.run({"-vnp", "-l", "ids.lst", "a.htm", "b.htm", "c.htm"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.starts_with(std::string(kBanner) + "\xFE Loading Id assignments\n" +
                                     warning("Id value for file intro.htm outside reserved range") +
                                     warnings + "\xFE Id assignments:\n  - 15001: a.htm\n"))
      << result.out;
  EXPECT_EQ(result.out.find("missing.res"), std::string::npos) << result.out;

  // Without -p the missing file is reported where the chain is built, as before.
  result = tarvo.run({"-n", "-l", "ids.lst", "a.htm", "b.htm", "c.htm"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, std::string(kBanner) + "\xFE Loading Id assignments\n" +
                            warning("Id value for file intro.htm outside reserved range") +
                            warnings +
                            "\xFE Converting:\n  - a.htm\n  - b.htm\n  - c.htm\n  - intro.htm\n"
                            "\xFE Generating `section contents' page\n" +
                            warning("Can't open additional resource file `missing.res'") +
                            "\xFE Generating new `contents' page\n");

  // Without QX.RES there is no chain to look at.
  std::filesystem::remove(tarvo.file("QX.RES"));
  result = tarvo.run({"-fnp", "-l", "ids.lst", "a.htm", "b.htm"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out.find("is also used in"), std::string::npos) << result.out;
}

TEST(PageIds, APageWithoutResourceIsNotListed) {
  TarvoDirectory tarvo;
  tarvo.write("headless.htm", "<html><p>no body here</html>");
  tarvo.write("b.htm", "<title>Page B</title><body>b <a href=headless.htm>gone</a>");
  fixtures::ProgramResult result = tarvo.run({"headless.htm", "b.htm"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(resourceIds(tarvo.read("pagepak.res")), (std::vector<std::int16_t>{15002, 15000, 11111}));
  // The empty line after the heading comes before the first entry that is written.
  EXPECT_EQ(resource(tarvo, 15000),
            "\x02Pages generated by PAGEPAK\n\n\xFE \x11" "15002Page B\x10\n");
  // The skipped page keeps its Id: a link to it is still a link.
  EXPECT_EQ(resource(tarvo, 15002), "b \x11" "15001gone\x10\n");
}

TEST(PageIds, APageIsItsPath) {
  // Two paths are two pages, whatever their names, and so are two files whose names differ in
  // letter case alone; one file named twice is one page.
  if (fixtures::windowsProgram()) {
    GTEST_SKIP() << "Windows names no two files whose names differ in letter case alone";
  }
  TarvoDirectory tarvo;
  tarvo.write("index.html", "<body>Lower <a href=Index.html>upper</a> <a href=INDEX.HTML>first</a>");
  tarvo.write("Index.html", "<body>Upper <a href=index.html>lower</a>");
  tarvo.write("a.htm", "<body>Page a");
  tarvo.write("sub/a.htm", "<body>Other a");
  fixtures::ProgramResult result = tarvo.run(
      {"-n", "-p", "Index.html", "index.html", "a.htm", "./a.htm", "sub/a.htm", "sub/../A.HTM",
       tarvo.file("a.htm")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "\xFE Converting:\n"
                            "  - Index.html\n"
                            "  - index.html\n"
                            "  - a.htm\n"
                            "  - sub/a.htm\n");
  // The index page is the one spelled in small letters; another spelling finds the first.
  EXPECT_EQ(resource(tarvo, 15000), "Lower \x11" "15001upper\x10 \x11" "15001first\x10\n");
  EXPECT_EQ(resource(tarvo, 15001), "Upper \x11" "15000lower\x10\n");
  EXPECT_EQ(resource(tarvo, 15002), "Page a\n");
  EXPECT_EQ(resource(tarvo, 15003), "Other a\n");
}

TEST(PageIds, TheListFilesIndexPageIsThePageItsLineNamed) {
  // The marked line finds a.htm by its file name alone; the next line adds another a.htm,
  // after which that name would name two pages. The index is still the page the line named.
  TarvoDirectory tarvo;
  tarvo.write("a.htm", "<title>A</title><body>Page a");
  tarvo.write("sub/a.htm", "<title>Sub</title><body>Other a");
  tarvo.write("ids.lst", "15001* nowhere/a.htm\r\n15011 sub/a.htm\r\n");
  fixtures::ProgramResult result = tarvo.run({"-v", "-l", "ids.lst", "a.htm"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "\xFE Loading Id assignments\n"
                            "\xFE Id assignments:\n"
                            "  - 15001: a.htm\n"
                            "  - 15011: sub/a.htm\n"
                            "\xFE Output file: pagepak.res\n"
                            "\xFE Created output file pagepak.res\n"
                            "\xFE Converting:\n"
                            "  - a.htm\n"
                            "    Title: A\n"
                            "  - sub/a.htm\n"
                            "    Title: Sub\n"
                            "\xFE Generating new `contents' page\n"
                            "\xFE Registering file with Tarvo\n");
  EXPECT_EQ(resourceIds(tarvo.read("pagepak.res")),
            (std::vector<std::int16_t>{15001, 15011, 11111}));
}
