#include "format/page_parts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixtures/memory_parts.h"

using fixtures::MemoryParts;

namespace {

// Parts that write into memory and keep their links, as the run wires them.
struct WiredParts {
  FontWidths widths;
  PageParts parts{widths};
  PartLinks links;
  MemoryParts output;
  WiredParts() {
    parts.setOutput(output);
    parts.setLinks(links);
  }
};

struct Line {
  std::string text;  // without its LF
  LineStart start = LineStart::none;
  bool continuesLink = false;
};

// Twenty bytes: "line 7" and spaces, so that every line with its LF takes 21.
Line plain(int n, LineStart start = LineStart::none, bool continuesLink = false) {
  std::string text = "line " + std::to_string(n);
  text.resize(20, ' ');
  return Line{text, start, continuesLink};
}

// Lines 0 to count - 1, with the kinds given for some of them.
std::vector<Line> numberedLines(int count, const std::map<int, Line>& special = {}) {
  std::vector<Line> lines;
  for (int n = 0; n < count; ++n) {
    auto found = special.find(n);
    lines.push_back(found != special.end() ? found->second : plain(n));
  }
  return lines;
}

// Hands the line on with its LF; inRoom builds it in the room the parts offer, as the
// formatter builds its lines.
void handOn(PageParts& parts, const Line& line, bool inRoom) {
  std::string text = line.text + "\n";
  if (!inRoom) {
    parts.takeLine(text, line.start, line.continuesLink);
    return;
  }
  ASSERT_NE(parts.lineRoom(), nullptr);
  text.copy(parts.lineRoom(), text.size());
  parts.takeLine(std::string_view(parts.lineRoom(), text.size()), line.start, line.continuesLink);
}

// Writes the lines as a generated page (no anchors) of Id 100 with the limit: a trial, then,
// when it does not fit, the parts under the Ids 100, 101, ...
// With fromKept, a page that the trial kept is written from the kept lines, as the program
// writes it; else from the lines handed on again, as a second reading hands them on.
std::vector<std::string> writeParts(const std::vector<Line>& lines, std::int32_t limit,
                                    bool fromKept = true, bool inRoom = false) {
  WiredParts wired;
  PageParts& parts = wired.parts;
  MemoryParts& output = wired.output;
  output.beginPart(100);
  parts.beginTrial(limit, nullptr, 100, "T");
  for (const Line& line : lines) handOn(parts, line, inRoom);
  std::int32_t count = parts.finish();
  if (count > 1) {
    std::vector<PageId> ids;
    for (std::int32_t k = 0; k < count; ++k) ids.push_back(static_cast<PageId>(100 + k));
    const bool kept = parts.keptTrial();
    parts.beginWriting(limit, nullptr, ids, "T");
    if (kept && fromKept) {
      parts.writeKeptLines();
    } else {
      for (const Line& line : lines) handOn(parts, line, inRoom);
    }
    EXPECT_EQ(parts.finish(), count);
  }
  std::vector<std::string> written;
  for (PageId id : output.order) written.push_back(output.parts[id]);
  return written;
}

// The first line of a part's own text: after the links to the parts before it.
std::string firstOwnLine(const std::string& part) {
  std::size_t at = 0;
  std::size_t links = part.find("Previous part (");
  if (links != std::string::npos) at = part.find('\n', links) + 2;
  return part.substr(at, part.find('\n', at) - at);
}

}  // namespace

TEST(PagePartsTest, APageWithinTheLimitIsWrittenWholeAsItCame) {
  std::vector<Line> lines = numberedLines(95);  // 1995 bytes
  std::vector<std::string> parts = writeParts(lines, 2000);
  ASSERT_EQ(parts.size(), 1u);
  std::string whole;
  for (const Line& line : lines) whole += line.text + "\n";
  EXPECT_EQ(parts[0], whole);
}

TEST(PagePartsTest, WhereAPartEnds) {
  // With 8 pixels a character, the link to the next part (and the empty line before it) takes
  // 35 bytes of the 2000: part 1 holds at most 1965 bytes of its own, 93 lines of 21.
  struct Case {
    const char* what;
    std::map<int, Line> special;
    std::string secondPartBegins;
  };
  const Case cases[] = {
      {"no heading nor block: the last line that fits", {}, plain(93).text},
      {"the last heading that starts within the part",
       {{40, plain(40, LineStart::heading)}, {60, plain(60, LineStart::heading)},
        {80, plain(80, LineStart::block)}},
       plain(60).text},
      {"a heading before half the limit gives way to the last block",
       {{30, plain(30, LineStart::heading)}, {70, plain(70, LineStart::block)}},
       plain(70).text},
      {"a block before half the limit gives way to the last line",
       {{30, plain(30, LineStart::block)}},
       plain(93).text},
      {"a heading beyond the part's room is no place to end",
       {{94, plain(94, LineStart::heading)}, {50, plain(50, LineStart::block)}},
       plain(50).text},
      {"never between two lines of one link",
       {{91, plain(91, LineStart::none, true)}, {92, plain(92, LineStart::none, true)},
        {93, plain(93, LineStart::none, true)}},
       plain(90).text},
      {"the line after an empty line begins a block", {{69, Line{"", LineStart::none}}},
       plain(70).text},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts = writeParts(numberedLines(150, c.special), 2000);
    ASSERT_GE(parts.size(), 2u) << c.what;
    EXPECT_EQ(firstOwnLine(parts[1]), c.secondPartBegins) << c.what;
    for (const std::string& part : parts) EXPECT_LE(part.size(), 2000u) << c.what;
  }
}

TEST(PagePartsTest, TheNavigationLines) {
  std::vector<std::string> parts = writeParts(numberedLines(200), 2000);
  ASSERT_EQ(parts.size(), 3u);
  const std::string next2 = "\n\x11" "00101Next part (2 of 3)\x10\n";
  EXPECT_EQ(parts[0].substr(parts[0].size() - next2.size()), next2);
  EXPECT_TRUE(parts[1].starts_with("\x02T (part 2 of 3)\n\n\x11" "00100Previous part (1 of 3)\x10\n\n" +
                                   plain(93).text + "\n"))
      << parts[1];
  EXPECT_TRUE(parts[1].ends_with("\n\n\x11" "00102Next part (3 of 3)\x10\n")) << parts[1];
  EXPECT_TRUE(parts[2].starts_with("\x02T (part 3 of 3)\n\n\x11" "00101Previous part (2 of 3)\x10 \x11"
                                   "00100First part (1 of 3)\x10\n\n"))
      << parts[2];
  EXPECT_TRUE(parts[2].ends_with(plain(199).text + "\n")) << parts[2];
}

TEST(PartLinksTest, LinksToAnAnchorOfASplitPageReachItsPart) {
  PartLinks links;
  PageEntry page;
  page.id = 15002;
  page.anchorCount = 3;
  SplitPage& split = links.beginSplit(page, {15002, 15010, 15011});
  split.places[2] = AnchorPlace{15011, 1};  // anchor 2 of the page is the first of part 3
  split.firstPartNumbers = 1;               // part 1 marks one anchor

  // Anchor 2 of 15002, an anchor no part marks (3), a link without anchor, another page's.
  std::string text = "\x11" "02:15002a\x10 \x11" "03:15002b\x10 \x11" "15002c\x10 \x11" "02:15003d\x10\n";
  EXPECT_TRUE(links.relink(text.data(), text.size()));
  EXPECT_EQ(text, "\x11" "01:15011a\x10 \x11" "02:15002b\x10 \x11" "15002c\x10 \x11" "02:15003d\x10\n");
  std::string other = "\x11" "02:15003d\x10\n";
  EXPECT_FALSE(links.relink(other.data(), other.size()));
}

TEST(PagePartsTest, LinesOtherThanTheTrialsAreFoundAtTheEnd) {
  // The second reading of a file that changed: more lines than the trial counted parts for
  // make no part beyond those (their Ids are all there is), fewer make fewer; either way the
  // count that finish gives differs from the trial's.
  for (int second : {400, 100}) {
    WiredParts wired;
    PageParts& parts = wired.parts;
    MemoryParts& output = wired.output;
    parts.beginTrial(2000, nullptr, 100, "T");
    for (const Line& line : numberedLines(200)) parts.takeLine(line.text + "\n", line.start, false);
    ASSERT_EQ(parts.finish(), 3);
    parts.beginWriting(2000, nullptr, {100, 101, 102}, "T");
    for (const Line& line : numberedLines(second)) parts.takeLine(line.text + "\n", line.start, false);
    EXPECT_NE(parts.finish(), 3) << second;
    EXPECT_LE(output.order.size(), 3u) << second;
    for (const auto& [id, part] : output.parts) EXPECT_LE(part.size(), 2000u) << second;
  }
}

TEST(PagePartsTest, TheKeptLinesOfTheTrialMakeThePartsThatASecondReadingMakes) {
  // Headings, blocks, empty lines and links over line ends, in parts of 2000 bytes.
  std::map<int, Line> special;
  for (int n = 0; n < 600; n += 7) special[n] = plain(n, LineStart::heading);
  for (int n = 3; n < 600; n += 11) special[n] = plain(n, LineStart::block);
  for (int n = 5; n < 600; n += 13) special[n] = Line{"", LineStart::none};
  for (int n = 9; n < 600; n += 17) special[n] = plain(n, LineStart::none, true);
  std::vector<Line> lines = numberedLines(600, special);
  std::vector<std::string> kept = writeParts(lines, 2000);
  EXPECT_GT(kept.size(), 5u);
  EXPECT_EQ(kept, writeParts(lines, 2000, false));
  // Lines built in the room behind the held ones, as the formatter builds them, make the same
  // parts, while parts are cut off the held lines and while the trial keeps them.
  EXPECT_EQ(kept, writeParts(lines, 2000, true, true));
  EXPECT_EQ(kept, writeParts(lines, 2000, false, true));
  std::vector<Line> whole(lines.begin(), lines.begin() + 90);
  EXPECT_EQ(writeParts(whole, 2000), writeParts(whole, 2000, true, true));
}

TEST(PagePartsTest, ATrialKeepsTheLinesOfAPageOfAFewPartsOnly) {
  WiredParts wired;
  PageParts& parts = wired.parts;
  struct Case {
    int lines;
    bool kept;
  };
  // 21 bytes a line: kKeptTrialBytes / 21 lines fill the room.
  const int room = static_cast<int>(kKeptTrialBytes / 21);
  for (Case c : {Case{100, false}, Case{5000, true}, Case{room, true}, Case{room + 1, false}}) {
    parts.beginTrial(kLargestPartLimit, nullptr, 100, "T");
    for (const Line& line : numberedLines(c.lines)) parts.takeLine(line.text + "\n", line.start, false);
    const bool split = parts.finish() > 1;
    EXPECT_EQ(split, c.lines != 100) << c.lines;
    EXPECT_EQ(parts.keptTrial(), c.kept) << c.lines;
  }
}
