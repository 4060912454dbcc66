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

// The way a modern page's preformatted text takes: a formatter in a code block, and the
// page's text as a string in which each '<' stands for a tag that does nothing to the text
// (a SPAN of highlighted code).
class PreformattedTextTest : public ::testing::Test {
 protected:
  struct Converted {
    std::string bytes;
    std::int32_t lostPlaces = 0;
  };

  // Every run of white space and of text as its token gives it.
  Converted byTokens(std::string_view page, std::string_view indent) {
    Formatter& formatter = begin(indent);
    for (std::size_t i = 0; i < page.size();) i = addToken(formatter, page, i);
    return end(formatter);
  }

  // Straight from the bytes where the formatter takes them, the rest by tokens, as a page is
  // read: the bytes handed over end at the cuts (where a read buffer would end).
  Converted straight(std::string_view page, std::string_view indent,
                     const std::vector<std::size_t>& cuts) {
    Formatter& formatter = begin(indent);
    std::size_t i = 0;
    for (std::size_t cut : cuts) {
      if (cut <= i) continue;
      while (i < page.size() && i < cut) {
        i += formatter.addPreformattedText(page.substr(i, cut - i));
        if (i < cut) i = addToken(formatter, page, i);
      }
    }
    while (i < page.size()) {
      i += formatter.addPreformattedText(page.substr(i));
      if (i < page.size()) i = addToken(formatter, page, i);
    }
    return end(formatter);
  }

  Formatter& begin(std::string_view indent) {
    output.bytes.clear();
    formatter.resetFormatter();
    formatter.rules = readingRules(Reading::modern);
    formatter.sourceEncoding = SourceEncoding::utf8;
    formatter.contextStack = "P";
    startCodeBlock(formatter, Text(indent), Text(indent));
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
    if (space) {
      formatter.addWhitespace(run);
    } else {
      formatter.appendModernHtmlText(run);
    }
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
  std::mt19937 random(20261225);
  const std::string_view indents[] = {"", "  ", "      "};
  for (int round = 0; round < 3000; ++round) {
    std::string page;
    std::size_t count = random() % 80;
    for (std::size_t n = 0; n < count; ++n) {
      std::size_t pick = random() % std::size(pieces);
      // The long pieces come rarely, so that most lines are made of short words.
      if (pick >= std::size(pieces) - 5 && random() % 4 != 0) pick = random() % 6;
      page += pieces[pick];
    }
    std::vector<std::size_t> cuts;
    for (std::size_t n = random() % 4; n > 0; --n) cuts.push_back(random() % (page.size() + 1));
    std::sort(cuts.begin(), cuts.end());
    std::string_view indent = indents[random() % std::size(indents)];
    Converted expected = byTokens(page, indent);
    Converted got = straight(page, indent, cuts);
    ASSERT_EQ(got.bytes, expected.bytes) << "page: " << page;
    ASSERT_EQ(got.lostPlaces, expected.lostPlaces) << "page: " << page;
  }
}

TEST_F(PreformattedTextTest, StopsBeforeWhatMayGoOnAndAtTags) {
  Formatter& formatter = begin("");
  // The last word and the last spaces may go on past the bytes; a tag ends the stretch.
  EXPECT_EQ(formatter.addPreformattedText("int a = 1;"), 8u);
  EXPECT_EQ(formatter.addPreformattedText("b = 2;  "), 6u);
  EXPECT_EQ(formatter.addPreformattedText("c d<span>"), 3u);
  // Other readings' rules take nothing.
  formatter.rules = readingRules(Reading::classic);
  EXPECT_EQ(formatter.addPreformattedText("e f g"), 0u);
}

}  // namespace
