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

TEST_F(AnchorsTest, NumbersAtFirstMentionNewestFirst) {
  PageEntry& b = page("b.htm");
  EXPECT_EQ(anchorNumber(b, "x", AnchorMark::Used), 1);  // a link before the definition
  EXPECT_EQ(anchorNumber(b, "y", AnchorMark::Defined), 2);
  EXPECT_EQ(anchorNumber(b, "x", AnchorMark::Defined), 1);
  EXPECT_EQ(anchorNumber(b, "X", AnchorMark::Used), 3);  // letter case counts
  EXPECT_EQ(b.anchorCount, 3);
  std::string order;
  for (const AnchorEntry* a = b.anchors.get(); a != nullptr; a = a->next.get()) {
    order += a->name + (a->defined ? "d" : "-") + (a->used ? "u" : "-") + " ";
  }
  EXPECT_EQ(order, "X-u yd- xdu ");
}

TEST_F(AnchorsTest, NamesAgreeingInTheirFirst31BytesAreOneAnchor) {
  PageEntry& c = page("c.htm");
  std::string base(31, 'n');
  EXPECT_EQ(anchorNumber(c, base + "one", AnchorMark::Defined), 1);
  EXPECT_EQ(anchorNumber(c, base + "two", AnchorMark::Used), 1);
  EXPECT_EQ(c.anchors->name, base);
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
  platform::Console console = platform::Console::forCapture();
  reportUndefinedAnchors(pages, true, console);
  EXPECT_EQ(console.capturedOutput(),
            "PAGEPAK: warning: Anchor \"c.htm#further\" used but never defined\n");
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
  EXPECT_TRUE(page("a.htm").anchors->used);
  EXPECT_FALSE(page("a.htm").anchors->defined);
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
  resolve("other.htm#gone");
  resolve("c.htm#also");

  platform::Console verbose = platform::Console::forCapture();
  reportUndefinedAnchors(pages, true, verbose);
  EXPECT_EQ(verbose.capturedOutput(),
            "PAGEPAK: warning: Anchor \"c.htm#also\" used but never defined\n"
            "PAGEPAK: warning: Anchor \"c.htm#missing\" used but never defined\n"
            "PAGEPAK: warning: Anchor \"other.htm#gone\" used but never defined\n");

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

TEST_F(AnchorsTest, FileNameInTheReportIsAsWritten) {
  pages.addPage("Dir\\Mixed.Htm");
  resolve("mixed.htm#nowhere");
  platform::Console console = platform::Console::forCapture();
  reportUndefinedAnchors(pages, true, console);
  EXPECT_EQ(console.capturedOutput(),
            "PAGEPAK: warning: Anchor \"Dir\\Mixed.Htm#nowhere\" used but never defined\n");
}

}  // namespace
