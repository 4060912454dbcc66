#include "pages/anchors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AnchorsTest : public ::testing::Test {
 protected:
  AnchorsTest() {
    const char* names[] = {"a.htm", "b.htm", "c.htm", "other.htm", "intro.htm", "VERYLONG.HTM"};
    PageId id = 15001;
    for (const char* name : names) {
      pages.addPage(name);
      pages.findPage(name)->id = id++;
    }
  }

  PageEntry& page(const char* name) { return *pages.findPage(name); }
  LinkTarget resolve(std::string_view href, bool namedAnchors = true) {
    return resolveLink(href, page("a.htm"), pages, namedAnchors);
  }

  PageList pages;
};

TEST_F(AnchorsTest, NumbersAtFirstMention) {
  PageEntry& b = page("b.htm");
  EXPECT_EQ(anchorNumber(b, "x", AnchorMark::Used), 1);  // a link before the definition
  EXPECT_EQ(anchorNumber(b, "y", AnchorMark::Defined), 2);
  EXPECT_EQ(anchorNumber(b, "x", AnchorMark::Defined), 1);
  EXPECT_EQ(anchorNumber(b, "X", AnchorMark::Used), 3);  // letter case counts
  EXPECT_EQ(b.anchorCount, 3);
  std::string order;
  for (const AnchorEntry& a : b.anchors) {
    order += a.name + (a.defined ? "d" : "-") + (a.used ? "u" : "-") + " ";
  }
  EXPECT_EQ(order, "xdu yd- X-u ");
}

TEST_F(AnchorsTest, NamesAgreeingInTheirFirst31BytesAreOneAnchor) {
  PageEntry& c = page("c.htm");
  std::string base(31, 'n');
  EXPECT_EQ(anchorNumber(c, base + "one", AnchorMark::Defined), 1);
  EXPECT_EQ(anchorNumber(c, base + "two", AnchorMark::Used), 1);
  EXPECT_EQ(c.anchors.newest().name, base);
  EXPECT_EQ(c.anchorCount, 1);
}

TEST_F(AnchorsTest, APageNumbersAtMost5624Anchors) {
  PageEntry& c = page("c.htm");
  for (int i = 1; i <= kMaxAnchorsPerPage; ++i) {
    ASSERT_EQ(anchorNumber(c, "n" + std::to_string(i), AnchorMark::Defined), i);
  }
  // Further names get 0, however often they are met; the earlier ones keep their numbers.
  EXPECT_EQ(anchorNumber(c, "beyond", AnchorMark::Defined), 0);
  EXPECT_EQ(anchorNumber(c, "beyond", AnchorMark::Used), 0);
  EXPECT_EQ(anchorNumber(c, "further", AnchorMark::Used), 0);
  EXPECT_EQ(anchorNumber(c, "n5624", AnchorMark::Used), 5624);
  EXPECT_EQ(c.anchorCount, kMaxAnchorsPerPage);
  EXPECT_EQ(resolve("c.htm#beyond").anchorNumber, 0);
  EXPECT_EQ(resolve("c.htm#beyond").pageId, 15003);
  // A link to a further name that the page never defines is still reported.
  EXPECT_EQ(resolve("c.htm#further").anchorNumber, 0);
  platform::Console console = platform::Console::forCapture();
  reportUndefinedAnchors(pages, true, console);
  EXPECT_EQ(console.capturedOutput(),
            "PAGEPAK: warning: Anchor \"c.htm#further\" used in a.htm but never defined\n");
}

TEST_F(AnchorsTest, ResolvesLinks) {
  page("b.htm");
  struct Case {
    const char* href;
    bool namedAnchors;
    PageId id;
    std::int16_t anchor;
  };
  const Case cases[] = {
      {"#top", true, 15001, 1},             // the current page, its first anchor
      {"#top", false, 0, 0},                // with -a: no link
      {"other.htm#sec", false, 15004, 0},   // with -a the anchor part is dropped
      {"other.htm#sec", true, 15004, 1},
      {"B.HTML#x", true, 15002, 1},
      {"b.htm#X", true, 15002, 2},          // another anchor than x
      {"b.htm", true, 15002, 0},
      {"http://host.example/docs/help/intro.htm", true, 15005, 0},
      {"..\\HELP\\Intro.HTML#", true, 15005, 0},
      {"verylongname.htm", true, 15006, 0},  // the 8.3 form of a long name
      {"verylongnames.htm#t", true, 15006, 1},
      {"missing.htm", true, 0, 0},
      {"QX-12.htm", true, 12, 0},
      {"qx-12.html", true, 12, 0},
      {"QX-12", true, 12, 0},
      {"QX-$1F.htm#part", true, 31, 0},     // anchor parts of built-in pages are ignored
      {"QX-32767", true, 32767, 0},
      {"QX-0.htm", true, 0, 0},
      {"QX-12.txt", true, 0, 0},
      {"QX-12.h", true, 0, 0},
      {"dir/QX-12.htm", true, 0, 0},
      {"QX-abc.htm", true, 0, 0},
      {"QX-70000.htm", true, 0, 0},
      {"QX-", true, 0, 0},
      {"", true, 0, 0},
      {"#", true, 0, 0},
      {"#x", false, 0, 0},
  };
  for (const Case& c : cases) {
    LinkTarget target = resolve(c.href, c.namedAnchors);
    EXPECT_EQ(target.pageId, c.id) << c.href;
    EXPECT_EQ(target.anchorNumber, c.anchor) << c.href;
  }
  EXPECT_TRUE(page("a.htm").anchors.newest().used);
  EXPECT_FALSE(page("a.htm").anchors.newest().defined);
}

TEST_F(AnchorsTest, ShortFormFallbackOnlyForLongNames) {
  // A page with a long name of its own is found by that name first.
  pages.addPage("verylongname.htm");
  pages.findPage("verylongname.htm")->id = 15100;
  EXPECT_EQ(resolve("VeryLongName.htm").pageId, 15100);
  EXPECT_EQ(resolve("verylongother.htm").pageId, 15006);
  // A short name that matches nothing has no other form to fall back on.
  EXPECT_EQ(resolve("verylon.htm").pageId, 0);
}

TEST_F(AnchorsTest, ReportsUndefinedAnchors) {
  resolve("c.htm#missing");
  resolve("b.htm#x");  // defined later in b.htm: never reported
  anchorNumber(page("b.htm"), "x", AnchorMark::Defined);
  anchorNumber(page("other.htm"), "lonely", AnchorMark::Defined);  // defined, unused: fine
  resolve("./other.htm?q=1#gone");
  resolve("C.HTM#missing");  // the same page and anchor again: once for the page
  resolve("c.htm#also");
  // The same anchor from another page is named for that page too, by its own href.
  resolveLink("#missing", page("c.htm"), pages, true);

  platform::Console verbose = platform::Console::forCapture();
  reportUndefinedAnchors(pages, true, verbose);
  EXPECT_EQ(verbose.capturedOutput(),
            "PAGEPAK: warning: Anchor \"c.htm#missing\" used in a.htm but never defined\n"
            "PAGEPAK: warning: Anchor \"./other.htm?q=1#gone\" used in a.htm but never defined\n"
            "PAGEPAK: warning: Anchor \"c.htm#also\" used in a.htm but never defined\n"
            "PAGEPAK: warning: Anchor \"#missing\" used in c.htm but never defined\n");

  platform::Console quiet = platform::Console::forCapture();
  reportUndefinedAnchors(pages, false, quiet);
  EXPECT_EQ(quiet.capturedOutput(),
            "PAGEPAK: warning: There were undefined internal links (anchors).\n"
            "PAGEPAK: warning:   Use `pagepak -v' to see them.\n");
}

TEST_F(AnchorsTest, NothingToReport) {
  anchorNumber(page("b.htm"), "x", AnchorMark::Defined);
  resolve("b.htm#x");
  for (bool verbose : {false, true}) {
    platform::Console console = platform::Console::forCapture();
    reportUndefinedAnchors(pages, verbose, console);
    EXPECT_EQ(console.capturedOutput(), "");
  }
}

TEST_F(AnchorsTest, TheReportNamesTheHrefAsWritten) {
  pages.addPage("Dir\\Mixed.Htm");
  resolve("mixed.htm#nowhere");
  platform::Console console = platform::Console::forCapture();
  reportUndefinedAnchors(pages, true, console);
  EXPECT_EQ(console.capturedOutput(),
            "PAGEPAK: warning: Anchor \"mixed.htm#nowhere\" used in a.htm but never defined\n");
}

TEST(LinkPaths, LinksAreReadInTheFolderOfTheirPage) {
  PageList pages;
  PageId id = 15001;
  for (const char* name : {"how-to/assert.html", "reference/fixtures.html", "index.html",
                           "usage/index.html", "announce/r-3.10.1.html",
                           "announce/r-3.10.0.html", "a b.htm", "x.html.en", "a.b.c.htm",
                           "usage/domains.html", "_modules/domains.html", "help/intro.htm"}) {
    pages.addPage(name)->id = id++;
  }
  PageEntry& assertPage = *pages.findPage("how-to/assert.html");
  struct Case {
    const char* href;
    HrefReading reading;
    PageId id;
  };
  const HrefReading classic = HrefReading::classic, modern = HrefReading::modern;
  const Case cases[] = {
      {"../reference/fixtures.html#x", modern, 15002},
      {"../reference/fixtures.html#x", classic, 15002},
      {"./../INDEX.HTML", modern, 15003},
      {"../usage/index.html", modern, 15004},
      {"../announce/r-3.10.1.html", modern, 15005},  // whole names: not r-3.10.0.html
      {"../announce/r-3.10.0.html", classic, 15006},
      {"../a%20b.htm?x=1", modern, 15007},
      {"../a%20b.htm", classic, 15007},
      {"../x.html.en", modern, 15008},
      {"../a.b.c.htm", modern, 15009},
      {"../_modules/domains.html", modern, 15011},
      {"domains.html", modern, 0},  // two pages of that name, and none in how-to
      {"assert.html?print#top", modern, 15001},
      {"?print#top", modern, 15001},
      {"#top", modern, 15001},
      {"intro.htm", classic, 15012},  // no such path: the one page of that name
      {"intro.htm", modern, 15012},
      {"http://host/help/intro.htm", classic, 15012},
      // Out of the set in the modern reading, whatever the name.
      {"https://host/index.html", modern, 0},
      {"//host/index.html", modern, 0},
      {"mailto:someone@example.org", modern, 0},
      {"http://host/help/intro.htm", modern, 0},
      {"c:/index.html", modern, 0},  // a drive, not a scheme
      {"\\\\host\\index.html", modern, 0},
      {"git+ssh:intro.htm", modern, 0},
      // A ':' after the path is no scheme's.
      {"intro.htm?u=http://x", modern, 15012},
      {"intro.htm#a:b", modern, 15012},
      // A path with folders that no page has: the name decides in a classic page only.
      {"/usr/share/doc/other/help/intro.htm", classic, 15012},
      {"/usr/share/doc/other/help/intro.htm", modern, 0},
      {"../matrix/intro.htm", classic, 15012},
      {"../matrix/intro.htm", modern, 0},
      {"QX-12.htm", modern, 12},
      {"QX-12.htm?x#y", classic, 12},
  };
  for (const Case& c : cases) {
    LinkTarget target = resolveHref(c.href, c.href, c.reading, assertPage, pages, true);
    EXPECT_EQ(target.pageId, c.id) << c.href;
  }
  EXPECT_TRUE(leavesTheSet("git+ssh://x"));
  EXPECT_FALSE(leavesTheSet("a.htm#x:y"));
  EXPECT_FALSE(leavesTheSet("1a:b"));
}

TEST(LinkPaths, HrefsAreTakenApart) {
  const std::string longName(300, 'n');
  struct Case {
    std::string href;
    HrefReading reading;
    std::string path;
    std::string anchor;
    bool bareName;
    bool byName;
  };
  const HrefReading classic = HrefReading::classic, modern = HrefReading::modern;
  const Case cases[] = {
      {"a.htm#x", classic, "a.htm", "x", true, true},
      {"a.htm?q#x?y", modern, "a.htm", "x?y", true, true},
      {"a.htm#x?y", modern, "a.htm", "x?y", true, true},
      {"a%20b.htm?q#x%41", classic, "a b.htm", "x%41", true, true},
      {"a%20b.htm?q#x%41", modern, "a b.htm", "xA", true, true},
      {"a%2g.htm#%", modern, "a%2g.htm", "%", true, true},
      {"d/a.htm", modern, "d/a.htm", "", false, false},
      {"d\\a.htm", classic, "d\\a.htm", "", false, true},
      {"d%2Fa.htm", modern, "d/a.htm", "", false, false},  // a separator once decoded
      {"..", modern, "..", "", false, true},
      {".?x", classic, ".", "", false, true},
      // A part is cut to 255 bytes, whether decoding changes it or not, and only what is kept
      // of the path counts.
      {longName + "#" + longName, modern, longName.substr(0, 255), longName.substr(0, 255), true,
       true},
      {"%41" + longName, modern, "A" + longName.substr(0, 254), "", true, true},
      {longName + "/a.htm", modern, longName.substr(0, 255), "", true, true},
      {"#" + longName, classic, "", longName.substr(0, 127), false, true},
  };
  for (const Case& c : cases) {
    HrefParts parts = readHref(c.href, c.reading, true);
    EXPECT_EQ(parts.path, c.path) << c.href;
    EXPECT_EQ(parts.anchor, c.anchor) << c.href;
    EXPECT_EQ(parts.bareName, c.bareName) << c.href;
    EXPECT_EQ(parts.byName, c.byName) << c.href;
  }
}

TEST(LinkPaths, ALinkToAPageThatSendsTheReaderOnLeadsWhereItSends) {
  PageList pages;
  PageEntry& start = *pages.addPage("start.htm");
  PageEntry& node = *pages.addPage("node.htm");
  PageEntry& chapter = *pages.addPage("chapter.htm");
  PageEntry& moved = *pages.addPage("moved.htm");
  start.id = 15001;
  chapter.id = 15002;
  node.redirectTarget = &chapter;
  node.redirectAnchor = "node";
  moved.redirectTarget = &chapter;
  for (bool modern : {false, true}) {
    HrefReading reading = modern ? HrefReading::modern : HrefReading::classic;
    LinkTarget toNode = resolveHref("node.htm#other", "node.htm#other", reading, start, pages, true);
    EXPECT_EQ(toNode.pageId, 15002);
    EXPECT_EQ(toNode.anchorNumber, 1);  // the anchor it sends to, not the link's own
    LinkTarget toMoved = resolveHref("moved.htm#kept", "moved.htm#kept", reading, start, pages, true);
    EXPECT_EQ(toMoved.pageId, 15002);
    EXPECT_EQ(toMoved.anchorNumber, 2);  // it names none: the link's own
  }
  std::string names;
  for (const AnchorEntry& anchor : chapter.anchors) names += anchor.name + " ";
  EXPECT_EQ(names, "node kept ");
}

}  // namespace
