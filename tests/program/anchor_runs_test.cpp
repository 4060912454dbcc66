// Anchors in a row, through the real binary: a line holds at most 84 anchor marks, fewer
// beside a word, and generated indexes put hundreds of names before one word. Marks side by
// side that have no room share the first mark of their run; every link to any of them, from a
// page converted before or after, or from the page itself, leads to a mark the page holds.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/tarvo_directory.h"
#include "format/page_text.h"

using fixtures::TarvoDirectory;
using fixtures::resource;

namespace {

// The names n<first> to n<last> as the reading marks them: A NAME or (modern) empty SPANs
// with an id.
std::string namesHtml(int first, int last, bool ids) {
  std::string html;
  for (int i = first; i <= last; ++i) {
    const std::string name = "n" + std::to_string(i);
    html += ids ? "<span id=\"" + name + "\"></span>" : "<a name=\"" + name + "\"></a>";
  }
  return html;
}

// The marks of the anchor numbers first to last, in order.
std::string marks(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "\x01" + anchorCode(static_cast<std::int16_t>(i)).str();
  return text;
}

std::string link(int number, const std::string& id, const std::string& text) {
  return "\x11" + anchorCode(static_cast<std::int16_t>(number)).str() + ":" + id + text + "\x10";
}

}  // namespace

TEST(AnchorRuns, NamesInARowShareAMarkWhereTheyDoNotFit) {
  // 120 names before one word. b.htm numbers n100 and n120 first (a.htm links them), then its
  // own marks n1 to n120 in order: n1 is 3 ... n99 is 101, n101 is 102 ... n119 is 120.
  for (const bool modern : {false, true}) {
    SCOPED_TRACE(modern ? "modern" : "classic");
    TarvoDirectory tarvo;
    const std::string head = modern ? "<!DOCTYPE html><title>B</title><body>" : "<title>B</title><body>";
    tarvo.write("a.htm", "<body><a href=b.htm#n100>to 100</a> <a href=b.htm#n120>to 120</a>");
    tarvo.write("b.htm", head + "<p>" + namesHtml(1, 120, modern) + "Word here.\n" +
                             "<p><a href=#n2>to 2</a> <a href=#n84>to 84</a>");
    tarvo.write("c.htm", "<body><a href=b.htm#n1>to 1</a> <a href=b.htm#n85>to 85</a> "
                         "<a href=b.htm#n90>to 90</a>");
    fixtures::ProgramResult result = tarvo.run({"-np", "a.htm", "b.htm", "c.htm"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out.find("lost text"), std::string::npos) << result.out;
    // The classic word filled with 85 marks (n1 to n85, numbers 3 to 87), the modern line
    // with 84: they share n1's mark 3; the names after them fit beside the word.
    const int shared = modern ? 84 : 85;
    const std::string runMarks = marks(3, 3) + marks(shared + 3, 101) + marks(1, 1) +
                                 marks(102, 120) + marks(2, 2);
    EXPECT_EQ(resource(tarvo, 15002), runMarks + "Word here.\n\n" + link(3, "15002", "to 2") + " " +
                                          link(3, "15002", "to 84") + "\n");
    // n100 and n120 kept marks of their own; n1, n85 (which shares n1's) and n90 lead to marks
    // the page holds.
    EXPECT_EQ(resource(tarvo, 15001),
              link(1, "15002", "to 100") + " " + link(2, "15002", "to 120") + "\n");
    EXPECT_EQ(resource(tarvo, 15003), link(3, "15002", "to 1") + " " + link(modern ? 87 : 3, "15002", "to 85") +
                                          " " + link(92, "15002", "to 90") + "\n");
  }
}

TEST(AnchorRuns, AClassicWordBehindMoreMarksThanALineHolds) {
  // 84 marks take 252 bytes: the classic reading cut the word behind them, and the marks
  // before a list item's word gave way. Now the item's marker, the run's one mark and the
  // word stand whole on one line.
  TarvoDirectory tarvo;
  tarvo.write("b.htm", "<title>B</title><body><ul><li>" + namesHtml(1, 84, false) +
                           "Word here.</ul><p><a href=#n84>to 84</a>");
  fixtures::ProgramResult result = tarvo.run({"-np", "b.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(result.out.find("lost text"), std::string::npos) << result.out;
  EXPECT_EQ(resource(tarvo, 15001),
            "\xfe " + marks(1, 1) + "Word here.\n\n" + link(1, "15001", "to 84") + "\n");
}

TEST(AnchorRuns, InModernPreformattedText) {
  // The marks fill the code line's bytes: they share one instead of the 84th giving way. n2
  // is numbered 1 by the link, n1 2, n3 to n90 3 to 90; the link to n2 leads to n1's mark.
  TarvoDirectory tarvo;
  tarvo.write("b.htm", "<!DOCTYPE html><title>B</title><body><p><a href=#n2>to 2</a>"
                       "<pre>" + namesHtml(1, 90, true) + "Word here.\nline two</pre>");
  fixtures::ProgramResult result = tarvo.run({"-np", "b.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(resource(tarvo, 15001), link(2, "15001", "to 2") + "\n\n  \xaf " + marks(2, 2) +
                                        marks(84, 90) + "Word here.\n    line two\n");
}

TEST(AnchorRuns, InAPageWrittenAsParts) {
  // The run stands in part 2 of a page split at 2000 bytes: n1 to n85 share n1's mark, the
  // part's first; n86 to n150 have their own, 2 to 66. Links from the page before, the page
  // after and the page itself lead to part 2's marks.
  TarvoDirectory tarvo;
  std::string filler;
  for (int i = 0; i < 60; ++i) filler += "<p>Paragraph " + std::to_string(i) + " fills the page up.\n";
  tarvo.write("a.htm", "<body><a href=big.htm#n5>to 5</a>");
  tarvo.write("big.htm", "<title>Big</title><body><p><a href=#n150>to 150</a>\n" + filler + "<p>" +
                             namesHtml(1, 150, false) + "Word here.\n" + filler);
  tarvo.write("c.htm", "<body><a href=big.htm#n80>to 80</a>");
  fixtures::ProgramResult result = tarvo.run({"-np", "-b", "2000", "a.htm", "big.htm", "c.htm"});
  ASSERT_EQ(result.exitCode, 0) << result.out;
  ASSERT_NE(result.out.find("  - big.htm\n    Split into 3 parts.\n"), std::string::npos)
      << result.out;
  const std::string part = resource(tarvo, 15004);
  EXPECT_NE(part.find("\n" + marks(1, 66) + "Word here.\n"), std::string::npos) << part;
  EXPECT_EQ(resource(tarvo, 15001), link(1, "15004", "to 5") + "\n");
  EXPECT_EQ(resource(tarvo, 15003), link(1, "15004", "to 80") + "\n");
  EXPECT_TRUE(resource(tarvo, 15002).starts_with(link(66, "15004", "to 150") + "\n"))
      << resource(tarvo, 15002);
}
