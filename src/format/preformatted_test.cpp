#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fixtures/memory_stream.h"
#include "format/code_blocks.h"
#include "format/formatter.h"
#include "format/reading_rules.h"

namespace {

// The way a page's preformatted text takes: a formatter in preformatted text (a code block
// on a modern page), and the page's text as a string in which each '<' stands for a tag that
// does nothing to the text (a SPAN of highlighted code).
class PreformattedTextTest : public ::testing::Test {
 protected:
  struct Converted {
    std::string bytes;
    std::int32_t lostPlaces = 0;
  };

  // Every run of white space and of text as its token gives it.
  Converted byTokens(std::string_view page, std::string_view indent,
                     Reading reading = Reading::modern) {
    Formatter& formatter = begin(indent, reading);
    for (std::size_t i = 0; i < page.size();) i = addToken(formatter, page, i);
    return end(formatter);
  }

  // Straight from the bytes where the formatter takes them, the rest by tokens, as a page is
  // read: the bytes handed over end at the cuts (where a read buffer would end), with a byte 0
  // behind them as behind a read buffer's.
  Converted straight(std::string_view page, std::string_view indent,
                     const std::vector<std::size_t>& cuts, Reading reading = Reading::modern) {
    Formatter& formatter = begin(indent, reading);
    std::size_t i = 0;
    for (std::size_t cut : cuts) {
      if (cut <= i) continue;
      while (i < page.size() && i < cut) {
        i += formatter.addPreformattedText(std::string(page.substr(i, cut - i)));
        if (i < cut) i = addToken(formatter, page, i);
      }
    }
    while (i < page.size()) {
      i += formatter.addPreformattedText(std::string(page.substr(i)));
      if (i < page.size()) i = addToken(formatter, page, i);
    }
    return end(formatter);
  }

  // Converts 3000 random pages of the pieces both ways and requires the same bytes and the
  // same count of places that lost text. The long pieces (the last five) come rarely, so that
  // most lines are made of short words; the bytes are handed over with up to three cuts.
  template <std::size_t pieceCount, std::size_t indentCount>
  void compareRandomPages(const std::string (&pieces)[pieceCount],
                          const std::string_view (&indents)[indentCount], unsigned seed,
                          Reading reading) {
    std::mt19937 random(seed);
    for (int round = 0; round < 3000; ++round) {
      std::string page;
      std::size_t count = random() % 80;
      for (std::size_t n = 0; n < count; ++n) {
        std::size_t pick = random() % pieceCount;
        if (pick >= pieceCount - 5 && random() % 4 != 0) pick = random() % 6;
        page += pieces[pick];
      }
      std::vector<std::size_t> cuts;
      for (std::size_t n = random() % 4; n > 0; --n) cuts.push_back(random() % (page.size() + 1));
      std::sort(cuts.begin(), cuts.end());
      std::string_view indent = indents[random() % indentCount];
      Converted expected = byTokens(page, indent, reading);
      Converted got = straight(page, indent, cuts, reading);
      ASSERT_EQ(got.bytes, expected.bytes) << "page: " << page;
      ASSERT_EQ(got.lostPlaces, expected.lostPlaces) << "page: " << page;
    }
  }

  Formatter& begin(std::string_view indent, Reading reading = Reading::modern) {
    output.bytes.clear();
    formatter.resetFormatter();
    formatter.rules = readingRules(reading);
    formatter.contextStack = "P";
    if (reading == Reading::modern) {
      formatter.sourceEncoding = SourceEncoding::utf8;
      startCodeBlock(formatter, Text(indent), Text(indent));
    } else {
      formatter.startBlock(Text(indent), Text(indent), false);
    }
    return formatter;
  }

 private:
  Converted end(Formatter& formatter) {
    formatter.finishPage();
    return {output.bytes, formatter.lostTextPlaces()};
  }

  // Takes the token at i and returns where the next one begins.
  static std::size_t addToken(Formatter& formatter, std::string_view page, std::size_t i) {
    if (page[i] == '<') return i + 1;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    bool space = isSpace(page[i]);
    std::size_t next = i;
    while (next < page.size() && page[next] != '<' && isSpace(page[next]) == space) ++next;
    std::string_view run = page.substr(i, next - i);
    // A classic token holds the first 255 bytes of its run; the cut counts as lost text.
    bool cut = !formatter.rules.html5Characters && run.size() > Text::capacity;
    if (cut) run = run.substr(0, Text::capacity);
    if (space) {
      formatter.addWhitespace(run);
    } else if (formatter.rules.html5Characters) {
      formatter.appendModernHtmlText(run);
    } else {
      formatter.appendHtmlText(run);
    }
    if (cut) formatter.noteWordLost();
    return next;
  }

  FontWidths widths;
  fixtures::MemoryStream output;
  Formatter formatter{widths, &output};
};

TEST_F(PreformattedTextTest, TextStraightFromTheBytesIsPlacedAsItsTokensPlaceIt) {
  // Words and spaces of every kind beside tags, references and UTF-8 that need decoding,
  // words too wide for a line and too long for one, long runs of spaces, TABs after text
  // that went on on a further line, CRs and empty lines.
  const std::string pieces[] = {"a",  "int",  "word",   " ",        "  ",     "\t",
                                "\n", "\r\n", "\n\n\n", "<",        "&quot;", "&lt;",
                                "\xC3\xA9", "[", "x[y", std::string(40, 'w'), std::string(70, 'm'),
                                std::string(300, 'l'), std::string(120, ' '), std::string(300, ' ')};
  const std::string_view indents[] = {"", "  ", "      "};
  compareRandomPages(pieces, indents, 20261225, Reading::modern);
}

TEST_F(PreformattedTextTest, ClassicTextStraightFromTheBytesIsPlacedAsItsTokensPlaceIt) {
  // Classic lines are never broken but cut where they are full, TABs stay, and a run longer
  // than a token holds loses its tail: words and white space that fill a line to its last
  // byte and beyond, runs of 255 and 256 bytes, codes and bytes that need decoding, a word
  // cut before spaces that follow it.
  const std::string pieces[] = {"a",  "int",  "word", " ",      "  ",          "\t",
                                "\n", "\r\n", "\r",   "<",      "&quot;",      "&lt",
                                "\xE9", "[",    "x\x01y", "\x10", std::string(40, 'w'),
                                std::string(70, 'm'), std::string(255, 'l'), std::string(256, 'k'),
                                std::string(255, ' '), std::string(300, ' '),
                                std::string(200, '\n')};
  const std::string_view indents[] = {"", "  "};
  compareRandomPages(pieces, indents, 20261226, Reading::classic);
}

TEST_F(PreformattedTextTest, StopsBeforeWhatMayGoOnAndAtTags) {
  Formatter& formatter = begin("");
  // The last word and the last spaces may go on past the bytes; a tag ends the stretch.
  EXPECT_EQ(formatter.addPreformattedText("int a = 1;"), 8u);
  EXPECT_EQ(formatter.addPreformattedText("b = 2;  "), 6u);
  EXPECT_EQ(formatter.addPreformattedText("c d<span>"), 3u);
  // The classic reading leaves a run longer than its token holds to the token.
  formatter.rules = readingRules(Reading::classic);
  EXPECT_EQ(formatter.addPreformattedText("e f g"), 4u);
  EXPECT_EQ(formatter.addPreformattedText("h " + std::string(256, 'i') + " j"), 2u);
  EXPECT_EQ(formatter.addPreformattedText("h" + std::string(256, ' ') + "j "), 1u);
  // Rules that mix the readings take nothing.
  formatter.rules.textKeptWhole = true;
  EXPECT_EQ(formatter.addPreformattedText("e f g"), 0u);
}

}  // namespace
