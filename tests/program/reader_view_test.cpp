// Whole runs with -r, the reader view: what of a page it keeps, where links to the places it
// drops lead, and the classic pages it leaves alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixtures/page_text_check.h"
#include "fixtures/tarvo_directory.h"

using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

// A page laid out as documentation generators write them: a page header with the site's
// navigation, a main element, a footer. Its links lead to an anchor in the dropped navigation
// and to one in the other page's dropped side bar.
const std::string kGuide =
    "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Guide</title></head>\n"
    "<body>\n<header><a href=\"index.html\">Home</a> <nav id=\"menu\">"
    "<a href=\"other.html\">Other</a></nav></header>\n"
    "<main>\n<h1>The guide</h1>\n<p>See the <a href=\"#menu\">menu</a> and the "
    "<a href=\"other.html#bar\">side bar</a>.</p>\n"
    "<aside>A note.</aside>\n</main>\n"
    "<footer>Copyright</footer>\n</body>\n</html>\n";

// A page without main element, whose side bar of links comes before its text.
const std::string kOther =
    "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Other</title></head>\n"
    "<body>\n<div id=\"bar\"><ul>\n"
    "<li><a href=\"a.html\">Alpha</a></li><li><a href=\"b.html\">Beta</a></li>\n"
    "<li><a href=\"c.html\">Gamma</a></li><li><a href=\"d.html\">Delta</a></li>\n"
    "<li><a href=\"e.html\">Epsilon</a></li><li><a href=\"f.html\">Zeta</a></li>\n"
    "<li><a href=\"g.html\">Eta</a></li><li><a href=\"guide.html\">Guide</a></li>\n"
    "</ul></div>\n"
    "<div><h2>Other things</h2>\n<p>The text of the other page, which is longer than the side "
    "bar's words together.</p></div>\n</body>\n</html>\n";

TEST(ReaderView, KeepsTheMainContentAndLinksToWhatItDrops) {
  TarvoDirectory tarvo;
  tarvo.write("guide.html", kGuide);
  tarvo.write("other.html", kOther);
  fixtures::ProgramResult result = tarvo.run({"-r", "-n", "-p", "-i", "guide.html", "guide.html", "other.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  // No anchor is reported: the dropped ones are marked where the kept text goes on.
  EXPECT_EQ(result.out.find("warning"), std::string::npos) << result.out;
  EXPECT_EQ(resource(tarvo, 15000),
            "\x02\x01" "01The guide\n"
            "\n"
            "See the \x11" "01:15000menu\x10 and the \x11" "01:15001side bar\x10.\n"
            "\n"
            "A note.\n");
  EXPECT_EQ(resource(tarvo, 15001),
            "\x03<<< \x01" "01Other things >>>\n"
            "\n"
            "The text of the other page, which is longer than the side bar's words\n"
            "together.\n");

  // Without -r every part of the page is there.
  result = tarvo.run({"-n", "-p", "-i", "guide.html", "guide.html", "other.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  for (const char* word : {"Home", "Copyright"}) {
    EXPECT_NE(resource(tarvo, 15000).find(word), std::string::npos) << word;
  }
  EXPECT_NE(resource(tarvo, 15001).find("Epsilon"), std::string::npos);
}

// The anchor codes that the page's links to itself lead to, and those that it marks.
std::set<std::string> linkedAnchors(const std::string& page, const std::string& pageId) {
  std::set<std::string> codes;
  for (std::size_t at = page.find('\x11'); at != std::string::npos;
       at = page.find('\x11', at + 1)) {
    if (page.compare(at + 3, 6, ":" + pageId) == 0) codes.insert(page.substr(at + 1, 2));
  }
  return codes;
}
std::set<std::string> markedAnchors(const std::string& page) {
  std::set<std::string> codes;
  for (std::size_t at = page.find('\x01'); at != std::string::npos;
       at = page.find('\x01', at + 1)) {
    codes.insert(page.substr(at + 1, 2));
  }
  return codes;
}

// Before, the marks of a dropped part's anchors gathered on one line without width, which
// holds 255 bytes: beyond about 80 anchors they were lost, and the links to them led to
// anchors the page does not mark (the headings of pytest's API reference, which lead back to
// the dropped contents NAV of 87 entries: 83 such links).
TEST(ReaderView, EveryAnchorOfALongDroppedPartIsMarked) {
  std::string page = "<!DOCTYPE html>\n<html><head><title>API</title></head><body><main>"
                     "<h1>API</h1><nav class=contents><ul>";
  const int count = 150;
  for (int i = 0; i < count; ++i) {
    page += "<li><a href=\"#s" + std::to_string(i) + "\" id=\"t" + std::to_string(i) + "\">S" +
            std::to_string(i) + "</a></li>";
  }
  page += "</ul></nav>";
  for (int i = 0; i < count; ++i) {
    page += "<h2 id=\"s" + std::to_string(i) + "\"><a href=\"#t" + std::to_string(i) + "\">S" +
            std::to_string(i) + "</a></h2><p>Text.</p>";
  }
  page += "</main></body></html>\n";
  TarvoDirectory tarvo;
  tarvo.write("api.html", page);
  fixtures::ProgramResult result = tarvo.run({"-r", "-n", "-p", "-i", "api.html", "api.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  std::string text = resource(tarvo, 15000);
  FontWidths widths;  // 8 pixels each, as QX.RES's font has them
  widths.widths[0] = 0;
  EXPECT_EQ(fixtures::pageTextFault(text, widths), "");
  std::set<std::string> linked = linkedAnchors(text, "15000");
  EXPECT_EQ(linked.size(), static_cast<std::size_t>(count));  // the headings' links
  std::set<std::string> marked = markedAnchors(text);
  for (const std::string& code : linked) EXPECT_EQ(marked.count(code), 1u) << code;
  // The NAV's text is dropped; its anchors' marks ride on the lines of the kept text after
  // it, behind a heading's "<<< ".
  EXPECT_EQ(text.substr(0, 12), "\x02" "API\n\n\x03<<< \x01");
  EXPECT_NE(text.find("S0\x10 >>>\n\n\x01"), std::string::npos);
}

TEST(ReaderView, ClassicPagesKeepTheirBytes) {
  TarvoDirectory tarvo;
  const std::string page =
      "<html><title>Old</title><body><div role=\"navigation\">Menu</div>"
      "<main><p>Text <a name=\"x\" href=\"#x\">here</a></main><footer>End</footer>";
  tarvo.write("old.htm", page);
  ASSERT_EQ(tarvo.run({"-n", "-p", "-i", "old.htm", "old.htm"}).exitCode, 0);
  std::string without = resource(tarvo, 15000);
  fixtures::ProgramResult result = tarvo.run({"-r", "-n", "-p", "-i", "old.htm", "old.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(resource(tarvo, 15000), without);
  // Read as modern (-m), the same page loses its navigation and footer.
  result = tarvo.run({"-r", "-m", "-n", "-p", "-i", "old.htm", "old.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(resource(tarvo, 15000), "Text \x01" "01\x11" "01:15000here\x10\n");
}

}  // namespace
