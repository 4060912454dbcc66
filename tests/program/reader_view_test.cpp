// Whole runs with -r, the reader view: what of a page it keeps, where links to the places it
// drops lead, and the classic pages it leaves alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// The start page: a menu of every page, which the reader view leaves whole, since it is the
// reader's way to the others.
const std::string kIndex =
    "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Start</title></head>\n"
    "<body>\n<nav><a href=\"guide.html\">Guide</a> <a href=\"other.html\">Other</a></nav>\n"
    "<main><p>Welcome.</p></main>\n</body>\n</html>\n";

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
  tarvo.write("index.html", kIndex);
  tarvo.write("guide.html", kGuide);
  tarvo.write("other.html", kOther);
  const std::vector<std::string> files = {"index.html", "guide.html", "other.html"};
  std::vector<std::string> arguments = {"-r", "-n", "-p"};
  arguments.insert(arguments.end(), files.begin(), files.end());
  fixtures::ProgramResult result = tarvo.run(arguments);
  ASSERT_EQ(result.exitCode, 0) << result.out;
  // No anchor is reported: the dropped ones are marked where the kept text goes on.
  EXPECT_EQ(result.out.find("warning"), std::string::npos) << result.out;
  EXPECT_EQ(resource(tarvo, 15000),
            "\x11" "15001Guide\x10 \x11" "15002Other\x10\n"
            "\n"
            "Welcome.\n");
  EXPECT_EQ(resource(tarvo, 15001),
            "\x02\x01" "01The guide\n"
            "\n"
            "See the \x11" "01:15001menu\x10 and the \x11" "01:15002side bar\x10.\n"
            "\n"
            "A note.\n");
  EXPECT_EQ(resource(tarvo, 15002),
            "\x03<<< \x01" "01Other things >>>\n"
            "\n"
            "The text of the other page, which is longer than the side bar's words\n"
            "together.\n");

  // Without -r every part of the page is there.
  arguments.erase(arguments.begin());
  result = tarvo.run(arguments);
  ASSERT_EQ(result.exitCode, 0) << result.out;
  for (const char* word : {"Home", "Copyright"}) {
    EXPECT_NE(resource(tarvo, 15001).find(word), std::string::npos) << word;
  }
  EXPECT_NE(resource(tarvo, 15002).find("Epsilon"), std::string::npos);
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
  tarvo.write("index.html", kIndex);  // the index page would keep its NAV
  tarvo.write("api.html", page);
  fixtures::ProgramResult result = tarvo.run({"-r", "-n", "-p", "index.html", "api.html"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  std::string text = resource(tarvo, 15001);
  FontWidths widths;  // 8 pixels each, as QX.RES's font has them
  widths.widths[0] = 0;
  EXPECT_EQ(fixtures::pageTextFault(text, widths), "");
  std::set<std::string> linked = linkedAnchors(text, "15001");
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
  tarvo.write("index.htm", "<html><title>Start</title><body><a href=\"old.htm\">Old</a>");
  tarvo.write("old.htm", page);
  ASSERT_EQ(tarvo.run({"-n", "-p", "index.htm", "old.htm"}).exitCode, 0);
  std::string without = resource(tarvo, 15001);
  fixtures::ProgramResult result = tarvo.run({"-r", "-n", "-p", "index.htm", "old.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(resource(tarvo, 15001), without);
  // Read as modern (-m), the same page loses its navigation and footer.
  result = tarvo.run({"-r", "-m", "-n", "-p", "index.htm", "old.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(resource(tarvo, 15001), "Text \x01" "01\x11" "01:15001here\x10\n");
}

// A list of links that a heading, or a line ending in ':', announces is the page's content (a
// list of chapters, of methods), not a menu: it stays, where a menu before the heading goes.
TEST(ReaderView, AListThatAHeadingAnnouncesStays) {
  std::string links;
  for (char c = 'a'; c <= 'h'; ++c) {
    links += std::string("<li><a href=\"") + c + ".html\">Chapter " + c + "</a></li>";
  }
  const std::string list = "<ul>" + links + "</ul>\n";
  // More text than the list's, so that the page is no index of links itself.
  const std::string text =
      "<p>The words of the page, which tell more than the links' words together, so that the "
      "links are no more than a part of the page.</p>\n";
  const std::string head =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>T</title></head><body>\n";
  struct Case {
    const char* name;
    std::string body;
    bool listKept;
  };
  const Case cases[] = {
      {"after a heading", "<div><h2>Chapters</h2>\n" + list + "</div>", true},
      {"after a line ending in ':'", "<div><p>The methods:</p>\n" + list + "</div>", true},
      {"before the heading", "<div>" + list + "</div><div><h2>Chapters</h2><p>Text.</p></div>",
       false},
      {"after a heading and a paragraph",
       "<div><h2>Chapters</h2><p>Some words.</p>\n" + list + "</div>", false},
  };
  for (const Case& c : cases) {
    TarvoDirectory tarvo;
    tarvo.write("index.html", "<!DOCTYPE html><title>Start</title><a href=\"page.html\">P</a>");
    tarvo.write("page.html", head + c.body + "\n" + text + "</body></html>\n");
    fixtures::ProgramResult result = tarvo.run({"-r", "-n", "-p", "index.html", "page.html"});
    ASSERT_EQ(result.exitCode, 0) << c.name << result.out;
    EXPECT_EQ(resource(tarvo, 15001).find("Chapter h") != std::string::npos, c.listKept)
        << c.name << "\n" << resource(tarvo, 15001);
  }
}

}  // namespace
