#include "format/formatter.h"

#include <gtest/gtest.h>

#include "fixtures/memory_stream.h"
#include "html/char_refs.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

class FormatterTest : public ::testing::Test {
 protected:
  FormatterTest() : formatter(widths, &output) { formatter.resetFormatter(); }

  // Adds words the way text tokens and single spaces between them would.
  void words(std::string_view text) { formatter.addText(text); }

  std::vector<std::string> lines() {
    std::vector<std::string> split;
    std::size_t start = 0;
    for (std::size_t lf = output.bytes.find('\n'); lf != std::string::npos;
         lf = output.bytes.find('\n', start)) {
      split.push_back(output.bytes.substr(start, lf - start));
      start = lf + 1;
    }
    EXPECT_EQ(start, output.bytes.size()) << "page text ends with LF";
    return split;
  }

  // Preformatted text: lines are not broken, so a word meets a full line.
  void pushContextP() { formatter.contextStack = "P"; }

  FontWidths widths;
  fixtures::MemoryStream output;
  Formatter formatter;
};

TEST_F(FormatterTest, WrapCarriesTheLinkOverTheBreak) {
  words("aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff");
  formatter.addWhitespace(" ");
  formatter.openLink(15002, 0);
  formatter.appendWord("ggggggggg");
  formatter.addWhitespace(" ");
  formatter.appendWord("hhhhhhhhh");
  formatter.appendWord("\x10");  // the A end tag right after the word
  formatter.flushWord();
  formatter.addWhitespace(" ");
  formatter.appendWord("iii");
  formatter.finishPage();
  EXPECT_EQ(output.bytes,
            "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff \x11" "15002ggggggggg\x10\n"
            "\x11" "15002hhhhhhhhh\x10 iii\n"s);
  // Every line reaches the output in one write, its LF included.
  ASSERT_EQ(output.writes.size(), 2u);
  EXPECT_EQ(output.writes[1], "\x11" "15002hhhhhhhhh\x10 iii\n");
}

TEST_F(FormatterTest, SixWordsOfTenFillALine) {
  std::string word(10, 'w');
  for (int i = 0; i < 7; ++i) {
    formatter.appendWord(word);
    formatter.addWhitespace(" ");
  }
  formatter.finishPage();
  std::vector<std::string> written = lines();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].size(), 6u * 10 + 5);  // 6 x 80 + 5 x 8 = 520 pixels
  EXPECT_EQ(written[1], word);
}

TEST_F(FormatterTest, ALineOfExactlyThePageWidthIsNotWrapped) {
  widths.widths['.'] = 3;
  struct Case {
    std::string lastWord;
    std::size_t lines;
  };
  // 60 characters (480 pixels), a space (8) and the last word: 64 + 3 makes exactly 555.
  const Case cases[] = {{"xxxxxxxx", 1}, {"xxxxxxxx.", 1}, {"xxxxxxxx..", 2}};
  for (const Case& c : cases) {
    output.bytes.clear();
    formatter.resetFormatter();
    formatter.appendWord(std::string(60, 'w'));
    formatter.addWhitespace(" ");
    formatter.appendWord(c.lastWord);
    formatter.finishPage();
    EXPECT_EQ(lines().size(), c.lines) << c.lastWord;
  }
  // The prefix counts too, also when the line is still empty: 3 + 8 + 552 = 563.
  output.bytes.clear();
  formatter.resetFormatter();
  formatter.firstPrefix = ".";
  formatter.appendWord(std::string(69, 'w'));
  formatter.finishPage();
  EXPECT_EQ(output.bytes, ".\n" + std::string(69, 'w') + "\n");
}

TEST_F(FormatterTest, WhitespaceSeparatesWordsByOneSpace) {
  formatter.addWhitespace(" \t\r\n ");  // nothing before: no space at the start
  formatter.appendWord("one");
  formatter.addWhitespace("   \n\n\t");
  formatter.appendWord("two");
  formatter.appendWord("\x10");  // glued: no space in front of it
  formatter.addWhitespace(" ");
  formatter.appendWord("\x01" "01");  // an anchor mark glued to the next word
  formatter.appendWord("three");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "one two\x10 \x01" "01three\n"s);
}

TEST_F(FormatterTest, NoSpaceAfterZeroWidthContent) {
  formatter.appendWord("\x01" "05");
  formatter.addWhitespace(" ");
  formatter.appendWord("word");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "\x01" "05word\n"s);
}

TEST_F(FormatterTest, LinkStartAloneAtTheEndMovesToTheNextLine) {
  words(std::string(60, 'a'));  // 480 pixels
  formatter.addWhitespace(" ");
  formatter.openLink(15001, 1);
  formatter.addWhitespace(" ");  // white space between the A start tag and its text
  formatter.appendWord("linktext");  // 480 + 8 + 64 = 552 plus the space: wraps
  formatter.appendWord("\x10");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, std::string(60, 'a') + " \n\x11" "01:15001linktext\x10\n");
}

TEST_F(FormatterTest, OverwideWordIsCutToThePageWidth) {
  words(std::string(100, 'x'));
  formatter.finishPage();
  EXPECT_EQ(output.bytes, std::string(69, 'x') + "\n");

  // The cut takes away the link end of a link that starts on the line: one is appended.
  output.bytes.clear();
  formatter.resetFormatter();
  formatter.openLink(15001, 0);
  formatter.appendWord(std::string(100, 'x'));
  formatter.appendWord("\x10");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "\x11" "15001" + std::string(69, 'x') + "\x10\n");
}

TEST_F(FormatterTest, OverwideWordAfterVisiblePrefixWritesThePrefixAlone) {
  formatter.startBlock("- ", "  ", false);
  formatter.appendWord(std::string(80, 'x'));
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "- \n  " + std::string(67, 'x') + "\n");
}

TEST_F(FormatterTest, StartBlockWritesOneEmptyLineBetweenBlocksWithText) {
  formatter.startBlock("", "", true);  // top of the page: nothing
  words("first");
  formatter.startBlock("", "", true);
  formatter.startBlock("", "", true);  // right after another block end: nothing
  words("second");
  formatter.startBlock("", "", false);
  words("third");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "first\n\nsecond\nthird\n");
}

TEST_F(FormatterTest, StartBlockDoesNotReopenALink) {
  formatter.openLink(15001, 0);
  formatter.appendWord("linked");
  formatter.startBlock("", "", false);
  words("after");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "\x11" "15001linked\x10\nafter\n"s);
}

TEST_F(FormatterTest, StartBlockKeepsAZeroWidthLineForTheNextBlock) {
  formatter.appendWord("\x01" "01");
  formatter.startBlock("\x02", "\x02", true);
  words("Heading");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "\x02\x01" "01Heading\n"s);
}

TEST_F(FormatterTest, PrefixesFirstAndContinuation) {
  formatter.startBlock("\xFE ", "  ", true);
  words("aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff gggg hhhh");
  formatter.finishPage();
  EXPECT_EQ(output.bytes,
            "\xFE aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff gggg\n  hhhh\n");
}

TEST_F(FormatterTest, PreformattedTextKeepsItsLines) {
  formatter.contextStack = "P";
  formatter.appendWord("one");
  formatter.addWhitespace("  \r\n");  // white space before the LF is dropped, CR vanishes
  formatter.appendWord("two");
  formatter.addWhitespace("\n\n  \t");  // two LFs: no empty line; the indent stays
  formatter.appendWord("three");
  formatter.addWhitespace("   ");
  formatter.appendWord("four");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "one\ntwo\n  \tthree   four\n");
}

TEST_F(FormatterTest, PreformattedLineIsCutNotWrapped) {
  formatter.contextStack = "P";
  for (int i = 0; i < 20; ++i) {
    formatter.appendWord("word");
    formatter.addWhitespace(" ");
  }
  formatter.finishPage();
  // 20 words and 20 spaces = 800 pixels, cut to 69 characters.
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += "word ";
  EXPECT_EQ(output.bytes, expected.substr(0, 69) + "\n");
}

TEST_F(FormatterTest, ZeroWidthLineSurvivesALineBreakThatWritesNothing) {
  // An anchor mark right before a line end in preformatted text, and a link that spans an
  // empty line: the mark and the link code carry on to the next line instead of vanishing.
  formatter.contextStack = "P";
  formatter.appendWord("\x01" "01");
  formatter.addWhitespace("\n");
  formatter.appendWord("code");
  formatter.addWhitespace(" ");
  formatter.openLink(15001, 0);
  formatter.appendWord("foo");
  formatter.addWhitespace("\n\n");
  formatter.appendWord("bar\x10");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "\x01" "01code \x11" "15001foo\x10\n\x11" "15001bar\x10\n"s);
}

TEST_F(FormatterTest, CodesWithoutWidthGiveWayToTheWordWhenTheyFillTheLine) {
  // Twenty anchor marks, each with a link that has no text yet: 260 bytes of codes without
  // width, more than a line holds. The word that follows is not cut off; the codes give way to
  // it, all but the link still open, which the word belongs to.
  for (int i = 1; i <= 20; ++i) {
    formatter.appendWord("\x01" + anchorCode(static_cast<std::int16_t>(i)).str());
    formatter.openLink(15001, static_cast<std::int16_t>(i));
    formatter.addWhitespace(" ");
    if (i < 20) formatter.appendWord("\x10");
  }
  formatter.appendWord("word");
  formatter.finishPage();
  std::vector<std::string> written = lines();
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(written.back().ends_with(linkCode(15001, 20).str() + "word\x10")) << written.back();
  for (const std::string& line : written) EXPECT_LE(line.size() + 1, 255u);
}

TEST_F(FormatterTest, ListIndentByDepth) {
  const std::pair<std::int16_t, std::string> cases[] = {
      {-3, ""}, {0, ""}, {1, ""}, {2, "  "}, {3, "    "}, {200, std::string(255, ' ')}};
  for (const auto& [depth, indent] : cases) {
    formatter.listDepth = depth;
    EXPECT_EQ(formatter.listIndent().str(), indent) << depth;
  }
}

TEST_F(FormatterTest, ListCountersOnlyForDepthsOneToTen) {
  EXPECT_EQ(formatter.listCounter(0), nullptr);
  EXPECT_EQ(formatter.listCounter(-32768), nullptr);
  EXPECT_EQ(formatter.listCounter(11), nullptr);
  EXPECT_EQ(formatter.listCounter(1), &formatter.listCounters[0]);
  EXPECT_EQ(formatter.listCounter(10), &formatter.listCounters[9]);
}

TEST_F(FormatterTest, NextWordAndAddText) {
  Text text = "  Pages \t of\r\n text  ";
  EXPECT_EQ(Formatter::nextWord(text).str(), "Pages");
  EXPECT_EQ(text.str(), "of\r\n text  ");
  EXPECT_EQ(Formatter::nextWord(text).str(), "of");
  EXPECT_EQ(Formatter::nextWord(text).str(), "text");
  EXPECT_EQ(text.str(), "");
  Text blank = " \t ";
  EXPECT_EQ(Formatter::nextWord(blank).str(), "");
  EXPECT_TRUE(blank.empty());

  formatter.addText("  Pages   of  text   ");
  EXPECT_EQ(formatter.currentLine.str(), "Pages of");
  EXPECT_EQ(formatter.pendingWord.str(), "text");
}

TEST_F(FormatterTest, ResetLeavesNothingOfThePreviousPage) {
  formatter.startBlock("\x02", "  ", true);
  formatter.contextStack = "PU";
  formatter.listDepth = 2;
  formatter.listCounters[0] = 5;
  formatter.openLink(15001, 0);
  formatter.appendWord("pending");
  formatter.resetFormatter();
  EXPECT_TRUE(formatter.currentLine.empty());
  EXPECT_TRUE(formatter.pendingWord.empty());
  EXPECT_TRUE(formatter.firstPrefix.empty());
  EXPECT_TRUE(formatter.continuationPrefix.empty());
  EXPECT_TRUE(formatter.openLinkCode.empty());
  EXPECT_TRUE(formatter.contextStack.empty());
  EXPECT_EQ(formatter.listDepth, 0);
  EXPECT_EQ(formatter.listCounters[0], 5);  // a list sets its counter when it opens
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "");
}

TEST_F(FormatterTest, HeadingPrefixes) {
  formatter.startHeading(1);
  EXPECT_EQ(formatter.firstPrefix.str(), "\x02");
  EXPECT_EQ(formatter.continuationPrefix.str(), "\x02");
  formatter.startHeading(2);
  EXPECT_EQ(formatter.firstPrefix.str(), "\x03<<< ");
  EXPECT_EQ(formatter.continuationPrefix.str(), "\x03");
  formatter.startHeading(3);
  EXPECT_TRUE(formatter.firstPrefix.empty());
  EXPECT_TRUE(formatter.continuationPrefix.empty());
}

// Links have no width, so a line of narrow links can grow long in bytes before it grows wide.
TEST_F(FormatterTest, LineFullOfLinksStaysWithin255Bytes) {
  for (int i = 0; i < 60; ++i) {
    formatter.openLink(15001, static_cast<std::int16_t>(i + 1));
    formatter.appendWord("x\x10");
    formatter.addWhitespace(" ");
  }
  formatter.finishPage();
  std::string all;
  for (const std::string& line : lines()) {
    EXPECT_LE(line.size() + 1, 255u);
    EXPECT_FALSE(hasOpenLink(line)) << line;
    all += line + " ";
  }
  // No link is lost: each of the 60 is there whole, with its text and its end.
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    expected += linkCode(15001, static_cast<std::int16_t>(i + 1)).str() + "x\x10 ";
  }
  EXPECT_EQ(all, expected);
  EXPECT_GT(lines().size(), 2u);
}

TEST_F(FormatterTest, LongLineCutNeverSplitsACode) {
  // A single word can still be too long: writeLine cuts it to 253 bytes, back before a code
  // the cut would split, and closes the open link.
  FontWidths narrow;
  narrow.widths.fill(1);
  Formatter cutter(narrow, &output);
  for (std::size_t lead = 240; lead <= 252; ++lead) {
    output.bytes.clear();
    output.writes.clear();
    std::string line(lead, 'x');
    line += "\x11" "01:15001" "abc";  // a 9-byte link code, then its text
    line += "\x01" "02" "def";
    line += std::string(20, 'y');
    cutter.writeLine(line);
    ASSERT_EQ(output.writes.size(), 1u);
    const std::string& written = output.writes[0];
    EXPECT_LE(written.size(), 255u) << lead;
    EXPECT_EQ(written.back(), '\n');
    std::string text = written.substr(0, written.size() - 1);
    EXPECT_FALSE(hasOpenLink(text)) << lead;
    // Whatever was kept is a start of the line, apart from a link end added at the cut.
    std::string kept = text;
    if (!kept.empty() && kept.back() == '\x10') kept.pop_back();
    EXPECT_EQ(line.compare(0, kept.size(), kept), 0) << lead;
    // The kept part ends at a code boundary: measuring it skips nothing past its end.
    for (std::size_t i = 0; i < kept.size(); ++i) {
      std::size_t length = codeLength(kept, i);
      if (length > 0) {
        EXPECT_LE(i + length, kept.size()) << lead;
        i += length - 1;
      }
    }
    // The two sides of the link code's boundary: whole at 244, cut off at 245.
    if (lead == 244) {
      EXPECT_EQ(written, line.substr(0, 253) + "\x10\n");
    }
    if (lead == 245) {
      EXPECT_EQ(written, std::string(245, 'x') + "\n");
    }
  }
}

TEST_F(FormatterTest, ByteTestBreaksBeforeTheJoinGetsTooLong) {
  // Narrow words of 40 bytes each: six of them with their spaces make 245 bytes; the seventh
  // would pass 253 and starts a new line.
  std::string word;
  for (int i = 0; i < 5; ++i) word += "\x11" "15001\x10";  // 35 bytes, no width
  word += "\x01" "01" "zz";                                 // 5 bytes, 2 visible
  for (int i = 0; i < 7; ++i) {
    formatter.appendWord(word);
    formatter.addWhitespace(" ");
  }
  formatter.finishPage();
  std::vector<std::string> written = lines();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].size(), 6 * 40 + 5u);
  EXPECT_EQ(written[1], word);
}

TEST_F(FormatterTest, OpenLinkAppendsExactlyItsCode) {
  formatter.appendWord("see");
  formatter.openLink(15001, 76);
  EXPECT_EQ(formatter.openLinkCode.str(), "\x11" "11:15001");
  EXPECT_EQ(formatter.pendingWord.str(), "see\x11" "11:15001");
  formatter.openLink(7, 0);
  EXPECT_EQ(formatter.openLinkCode.str(), "\x11" "00007");
}

TEST_F(FormatterTest, ANewLinkEndsTheLinkStillOpenOnItsLine) {
  // A frame entry's link stays open in the pending word.
  formatter.openLink(15001, 0);
  formatter.appendWord("Frame");
  formatter.openLink(15002, 0);
  EXPECT_EQ(formatter.pendingWord.str(), "\x11" "15001Frame\x10\x11" "15002"s);

  // A link code without text yet, on a line without width, moves on into the next block.
  formatter.resetFormatter();
  formatter.openLink(15001, 0);
  formatter.startBlock("- ", "  ", true);
  formatter.openLink(15002, 0);
  formatter.appendWord("x");
  formatter.finishPage();
  EXPECT_EQ(output.bytes, "- \x11" "15001\x10\x11" "15002x\x10\n"s);

  // A link that has ended gets no second end.
  formatter.resetFormatter();
  formatter.openLink(15001, 0);
  formatter.appendWord("a\x10");
  formatter.openLink(15002, 0);
  EXPECT_EQ(formatter.pendingWord.str(), "\x11" "15001a\x10\x11" "15002"s);
}

// A stream that takes nothing: every write comes up short.
class FullStream : public fixtures::MemoryStream {
 public:
  std::uint16_t write(const void*, std::uint16_t) override {
    ++attempts;
    return 0;
  }
  int attempts = 0;
};

TEST_F(FormatterTest, FailedWritesAreLeftInTheStreamStatus) {
  FullStream full;
  formatter.setOutput(full);
  formatter.addText("one");
  formatter.startBlock("", "", true);
  formatter.addText("two");
  formatter.finishPage();
  EXPECT_EQ(full.status, StreamWriteError);
  EXPECT_EQ(full.attempts, 3);  // the builder writes on as if nothing had happened
}

TEST_F(FormatterTest, WriteWithoutOutputIsAnError) {
  Formatter unconnected(widths);
  unconnected.appendWord("x");
  EXPECT_THROW(unconnected.finishPage(), std::logic_error);
}

// The builder keeps the width of the line as it grows; whatever changes the line is still
// measured as it stands when the next word is placed.
TEST_F(FormatterTest, TheLineIsMeasuredAsItStands) {
  struct Case {
    const char* what;
    std::string prefix;
    std::string line;  // set from outside after a first word was placed
    std::vector<std::string> words;
    std::string page;
  };
  const std::string x66(66, 'x');  // 528 pixels
  const std::string y25(25, 'y');  // 200 pixels
  const Case cases[] = {
      // 528 + 8 + 48 is wider than the page: the word wraps.
      {"a line replaced from outside", "", x66, {"abcdef"}, x66 + "\nabcdef\n"},
      // A link code cut at the end of the line claims the space and four letters: only "ef"
      // is seen, 528 + 16 fits. The line ends with a link open, so it gets a link end.
      {"a code cut at the line's end", "", x66 + "\x11", {"abcdef"},
       x66 + "\x11 abcdef\x10\n"},
      // The same line grows on: 40 x and "ef" are 336 pixels, so 200 more fit.
      {"a word after a cut code", "", std::string(40, 'x') + "\x11", {"abcdef", y25},
       std::string(40, 'x') + "\x11 abcdef " + y25 + "\x10\n"},
      // An anchor mark cut at the end of the prefix claims the line's "ab": 8 + 536 fits.
      {"a code cut at the prefix's end", "\x01", "ab", {std::string(67, 'w')},
       "\x01" "ab " + std::string(67, 'w') + "\n"},
  };
  for (const Case& c : cases) {
    output.bytes.clear();
    formatter.resetFormatter();
    formatter.appendWord("first");
    formatter.flushWord();
    formatter.firstPrefix = c.prefix;
    formatter.currentLine = c.line;
    for (const std::string& word : c.words) {
      formatter.appendWord(word);
      formatter.addWhitespace(" ");
    }
    formatter.finishPage();
    EXPECT_EQ(output.bytes, c.page) << c.what;
  }
}

// A text token joins the pending word in one pass: decoded, without the codes of page text,
// '[' escaped, cut where the word is full, and measured as it goes.
TEST_F(FormatterTest, TextJoinsThePendingWordInOnePass) {
  struct Case {
    std::string before;  // already in the pending word
    std::string raw;
    std::string word;
  };
  const Case cases[] = {
      {"", "AT&amp;T[1]", "AT&T\x0b[1]"},
      {"\x11" "15001", "&auml;\xe4[&#91;", "\x11" "15001\x84\x84\x0b[\x0b["},
      {"", "a\x01" "b\x02\x03\x0b\x10\x11" "c&#17;\x04", "abc\x04"},
      // The escape of a '[' that no longer fits stays, the '[' is cut.
      {std::string(253, 'w'), "x[", std::string(253, 'w') + "x\x0b"},
      {std::string(255, 'w'), "more", std::string(255, 'w')},
  };
  for (const Case& c : cases) {
    formatter.resetFormatter();
    formatter.appendWord(c.before);
    formatter.appendHtmlText(c.raw);
    EXPECT_EQ(formatter.pendingWord.str(), c.word) << c.raw;
    EXPECT_EQ(formatter.pendingWord.width(), textWidth(c.word, widths)) << c.raw;
  }
  // Text decoded elsewhere takes the same step.
  formatter.resetFormatter();
  formatter.appendDecodedText("a[\x10\x11" "b\x84");
  EXPECT_EQ(formatter.pendingWord.str(), "a\x0b[b\x84");
}

// The one pass gives what decoding, dropping the codes, escaping and appending one after
// another give, for any token and any word it joins.
TEST_F(FormatterTest, TheOnePassMatchesTheStepsOneByOne) {
  for (int c = 0; c < 256; ++c) widths.widths[c] = static_cast<std::uint8_t>(1 + c % 37);
  const char steering[] = {'&', ';', '#', '[', 'a', 'm', 'p', '\x01', '\x0b', '\x11', '\xe4'};
  std::mt19937 random(4242);
  Formatter steps(widths, &output);
  for (int round = 0; round < 3000; ++round) {
    std::string raw(random() % 256, '\0');
    for (char& c : raw) {
      c = random() % 2 ? steering[random() % sizeof steering] : static_cast<char>(random());
    }
    std::string before(random() % 3 == 0 ? random() % 256 : random() % 8, 'w');
    // Now and then the word ends in a link code cut short, which takes the first new bytes.
    if (random() % 4 == 0) before += "\x11" "15";
    formatter.resetFormatter();
    steps.resetFormatter();
    formatter.appendWord(before);
    steps.appendWord(before);
    formatter.appendHtmlText(raw);
    steps.appendWord(escapeBrackets(dropPageCodes(decodeText(raw))));
    ASSERT_EQ(formatter.pendingWord.str(), steps.pendingWord.str()) << raw;
    ASSERT_EQ(formatter.pendingWord.width(), textWidth(steps.pendingWord, widths)) << raw;
  }
}

// The same for the text of a modern page, in both encodings: UTF-8 sequences whole, cut short
// and broken (and bytes of windows-1252), references, codes.
TEST_F(FormatterTest, TheModernOnePassMatchesTheStepsOneByOne) {
  for (int c = 0; c < 256; ++c) widths.widths[c] = static_cast<std::uint8_t>(1 + c % 37);
  const char steering[] = {'&', ';', '#', '[', 'e', '\x01', '\x11', '\xc2', '\xc3', '\xdf',
                           '\xe2', '\x80', '\xa9', '\xbf', '\xc0', '\xc1', '\x7f'};
  std::mt19937 random(4343);
  Formatter steps(widths, &output);
  for (SourceEncoding encoding : {SourceEncoding::utf8, SourceEncoding::windows1252}) {
    for (int round = 0; round < 3000; ++round) {
      std::string raw(random() % 64, '\0');
      for (char& c : raw) {
        c = random() % 3 != 0 ? steering[random() % sizeof steering] : static_cast<char>(random());
      }
      // The references of the characters HTML escapes, whole and cut short, here and there.
      const std::string_view escapes[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&lt",
                                          "&gt",  "&amp", "&quot", "&qu",    "&at;"};
      for (std::size_t n = random() % 4; n > 0; --n) {
        raw.insert(random() % (raw.size() + 1), escapes[random() % std::size(escapes)]);
      }
      std::string before(random() % 3 == 0 ? random() % 256 : random() % 8, 'w');
      formatter.resetFormatter();
      steps.resetFormatter();
      formatter.sourceEncoding = encoding;
      formatter.appendWord(before);
      steps.appendWord(before);
      formatter.appendModernHtmlText(raw);
      std::string decoded;
      appendModernText(raw, encoding, TextContext::text, decoded);
      steps.appendWord(escapeBrackets(dropPageCodes(decoded)));
      ASSERT_EQ(formatter.pendingWord.str(), steps.pendingWord.str()) << raw;
      ASSERT_EQ(formatter.pendingWord.width(), textWidth(steps.pendingWord, widths)) << raw;
    }
  }
}

// A line without width is not written; it begins the next line only when it holds an anchor
// mark or an open link, and then as a whole.
TEST_F(FormatterTest, AZeroWidthLineStaysOnlyWithAnAnchorOrAnOpenLink) {
  struct Case {
    std::string line;
    std::string kept;
  };
  const Case cases[] = {
      {"\x01" "01", "\x01" "01"},
      {"\x11" "15001", "\x11" "15001"},
      {"\x11" "15001\x10\x11" "15002", "\x11" "15001\x10\x11" "15002"},
      {"\x01" "01\x11" "15001\x10", "\x01" "01\x11" "15001\x10"},
      {"\x11" "15001\x10", ""},
      {"\x10", ""},
      {"\x10\x0b", ""},
  };
  for (const Case& c : cases) {
    formatter.resetFormatter();
    formatter.currentLine = c.line;
    formatter.breakLine();
    EXPECT_EQ(formatter.currentLine.str(), c.kept) << testing::PrintToString(c.line);
  }
  EXPECT_EQ(output.bytes, "");
}

// A word that closes a link and does not fit on the line whole keeps its link end: the line's
// last byte gives way to it.
TEST_F(FormatterTest, TheEndOfALinkIsNeverCutOff) {
  struct Case {
    std::string line;
    std::string word;
    std::string placed;
  };
  const std::string open = "\x11" "15001" + std::string(240, 'a');  // 246 bytes
  const Case cases[] = {
      {open, std::string(20, 'b') + "\x10", open + std::string(8, 'b') + "\x10"},
      {open, "b\x10" + std::string(20, 'c'), open + "b\x10" + std::string(7, 'c')},
      // A word that ends no link is cut as it is.
      {open, std::string(20, 'b'), open + std::string(9, 'b')},
      // So is a word that opens a link of its own again.
      {open, "b\x10\x11" "15002" + std::string(20, 'c'), open + "b\x10\x11" "15002c"},
  };
  for (const Case& c : cases) {
    formatter.resetFormatter();
    pushContextP();
    formatter.currentLine = c.line;
    formatter.appendWord(c.word);
    formatter.flushWord();
    EXPECT_EQ(formatter.currentLine.str(), c.placed) << testing::PrintToString(c.word);
  }
}

}  // namespace

// A modern page's word that fits on no line is broken over lines at the last unit that fits:
// never between a '[' and its escape, never inside a code, and codes without width that fill
// a line's bytes go on the line with the text, which is never cut.
TEST_F(FormatterTest, ModernWordsWiderThanThePageBreakBetweenUnits) {
  formatter.rules = readingRules(Reading::modern);
  formatter.appendDecodedText(std::string(69, 'a') + "[b");
  formatter.flushWord();
  formatter.startBlock("", "", false);
  std::string marks;
  for (int i = 1; i <= 80; ++i) marks += "\x01" + std::string(anchorCode(static_cast<std::int16_t>(i)).view());
  formatter.appendWord(marks);
  formatter.appendDecodedText(std::string(100, 'x'));
  formatter.finishPage();
  EXPECT_EQ(lines(), (std::vector<std::string>{std::string(69, 'a'), "\x0b[b",
                                               marks + std::string(13, 'x'), std::string(69, 'x'),
                                               std::string(18, 'x')}));
}

// A character too wide for even an empty line takes a line alone; the last one of a link's
// text stays on its line until the next text, so that the link ends after it there and is not
// carried on without text into what follows (a frame's entry, then a block of other text).
TEST_F(FormatterTest, ModernCharacterWiderThanTheLineEndsItsLinkOnItsOwnLine) {
  formatter.rules = readingRules(Reading::modern);
  widths.widths[' '] = 255;  // the prefix "  " leaves 45 pixels of the line
  widths.widths['W'] = 100;
  formatter.startBlock("- ", "  ", true);
  formatter.openLink(15001, 0);
  formatter.appendWord("WW");
  formatter.flushWord();
  formatter.startBlock("", "", false);
  formatter.appendWord("x");
  formatter.finishPage();
  const std::vector<std::string> written = lines();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), "x");
  for (const std::string& line : written) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '\x11'),
              std::count(line.begin(), line.end(), '\x10')) << testing::PrintToString(line);
  }
}
