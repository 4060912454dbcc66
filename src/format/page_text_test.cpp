#include "format/page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

FontWidths widthsByByte() {
  // Distinct widths show which bytes were counted: 'a' is 1, 'b' 2, and so on.
  FontWidths widths;
  for (int c = 0; c < 256; ++c) widths.widths[c] = static_cast<std::uint8_t>(c % 64);
  for (int c = 'a'; c <= 'z'; ++c) widths.widths[c] = static_cast<std::uint8_t>(c - 'a' + 1);
  return widths;
}

TEST(PageTextTest, FontWidthsStartAtEight) {
  FontWidths widths;
  for (int c = 0; c < 256; ++c) EXPECT_EQ(widths[static_cast<unsigned char>(c)], 8);
}

TEST(PageTextTest, TextWidthSkipsCodesAndTheirBytes) {
  FontWidths widths = widthsByByte();
  struct Case {
    std::string text;
    std::int32_t width;
  };
  const Case cases[] = {
      {"", 0},
      {"ab", 3},
      {"\x02\x03\x0b\x10", 0},                  // markers, escape and link end
      {"\x01" "01\x11" "15001\x10", 0},        // an anchor mark and a link code alone
      {"\x11" "01:15001ab", 3},                 // link code with an anchor part
      {"\x11" "15001ab", 3},                    // link code without one
      {"\x11" "0::15001ab", 3},                 // anchor code 10 is "0:"; the separator is third
      {"\x11" "150", 0},                        // a link code cut short measures 0 from its 17
      {"a\x01", 1},                             // an anchor mark as the last byte
      {"a\x01z", 1},                            // ... and as the second-last
      {"\x01" "01c", 3},                        // the anchor code's characters do not count
      {"\x0b[x]", widthsByByte()['['] + 24 + widthsByByte()[']']},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textWidth(c.text, widths), c.width) << c.text;
  }
}

TEST(PageTextTest, MeasureTextTellsWhetherACodeRunsPastTheEnd) {
  FontWidths widths = widthsByByte();
  struct Case {
    std::string text;
    bool closed;
  };
  const Case cases[] = {
      {"", true},
      {"ab", true},
      {"a" "15001", true},      // a link code that ends with the text
      {"a" "01:15001", true},
      {"a" "01", true},          // an anchor mark and its code
      {"a" "1500", false},       // cut short: it claims a byte beyond the end
      {"a" "01:1500", false},
      {"a" "01", false},         // too short to show its separator: it claims 5 bytes
      {"a" "0", false},
      {"a", false},
  };
  for (const Case& c : cases) {
    TextMeasure measure = measureText(c.text, widths);
    EXPECT_EQ(measure.closed, c.closed) << c.text;
    EXPECT_EQ(measure.width, textWidth(c.text, widths)) << c.text;
  }
}

TEST(PageTextTest, AClosedTextAddsItsWidthToWhatFollows) {
  // Every pair of fragments: when the first is closed, measuring the two apart gives the
  // width of the two joined. The fragments cut codes at every place.
  FontWidths widths = widthsByByte();
  const std::string fragments[] = {
      "", "ab", "", "" "1", "" "15", "" "150", "" "1500", "" "15001",
      "" "01:", "" "01:15001", "", "" "0", "" "01", ":", "01:150", "z[",
      "[", "éþ",
  };
  for (const std::string& a : fragments) {
    TextMeasure first = measureText(a, widths);
    if (!first.closed) continue;
    for (const std::string& b : fragments) {
      EXPECT_EQ(first.width + textWidth(b, widths), textWidth(a + b, widths)) << a << "|" << b;
    }
  }
  // An open one does not: its code swallows the bytes that follow.
  EXPECT_NE(textWidth("" "150", widths) + textWidth("01ab", widths),
            textWidth("" "15001ab", widths));
}

TEST(PageTextTest, TextWidthSumsBeyondSixteenBits) {
  FontWidths wide;
  wide.widths.fill(255);
  std::string text(255, 'x');
  EXPECT_EQ(textWidth(text, wide), 255 * 255);  // 65025 would wrap in 16 bits
}

TEST(PageTextTest, WidthFitIsTheLongestStartWithinTheLimit) {
  FontWidths widths;  // 8 for every byte
  EXPECT_EQ(widthFit(std::string(69, 'x'), widths, 555), 69u);
  EXPECT_EQ(widthFit(std::string(100, 'x'), widths, 555), 69u);
  // A code after the last fitting character stays: it adds no width.
  std::string text = std::string(69, 'x') + "\x11" "15001" + "yy";
  EXPECT_EQ(widthFit(text, widths, 555), 75u);
  // A cut never falls inside a code's bytes.
  text = std::string(69, 'x') + "\x11" "01:15001" + "yy";
  EXPECT_EQ(widthFit(text, widths, 555), 78u);
}

TEST(PageTextTest, HasOpenLinkReadsFromTheEnd) {
  EXPECT_FALSE(hasOpenLink(""));
  EXPECT_FALSE(hasOpenLink("\x11" "15001ab\x10"));
  EXPECT_TRUE(hasOpenLink("\x11" "15001a\x10 \x11" "15002b"));
  EXPECT_TRUE(hasOpenLink("\x11" "15001"));
  EXPECT_FALSE(hasOpenLink("plain text"));
}

TEST(PageTextTest, AnchorCodes) {
  struct Case {
    std::int16_t number;
    const char* code;
  };
  const Case cases[] = {{1, "01"}, {10, "0:"}, {74, "0z"}, {75, "10"}, {76, "11"}, {5624, "zz"}};
  for (const Case& c : cases) EXPECT_EQ(anchorCode(c.number).str(), c.code) << c.number;
}

TEST(PageTextTest, LinkCodes) {
  struct Case {
    PageId id;
    std::int16_t anchor;
    std::string code;
  };
  const Case cases[] = {
      {15001, 0, "\x11" "15001"},
      {42, 0, "\x11" "00042"},
      {7, 0, "\x11" "00007"},
      {15001, 1, "\x11" "01:15001"},
      {15003, 76, "\x11" "11:15003"},
      {32767, 10, "\x11" "0::32767"},
      {-12, 3, "\x11" "03:00-12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linkCode(c.id, c.anchor).str(), c.code) << c.id;
    // Written over the code of another link.
    CodeText code = "\x11" "77:12345";
    writeLinkCode(c.id, c.anchor, code);
    EXPECT_EQ(code.str(), c.code) << c.id;
  }
}

TEST(PageTextTest, EscapeBrackets) {
  EXPECT_EQ(escapeBrackets("a[b]").str(), "a\x0b[b]");
  EXPECT_EQ(escapeBrackets("[[").str(), "\x0b[\x0b[");
  EXPECT_EQ(escapeBrackets("no brackets]").str(), "no brackets]");
  // The result is cut at 255 bytes.
  Text escaped = escapeBrackets(std::string(200, '['));
  EXPECT_EQ(escaped.size(), 255u);
  EXPECT_EQ(escaped[253], '[');
  EXPECT_EQ(escaped[254], '\x0b');
}

TEST(PageTextTest, DropPageCodesKeepsOtherControlBytes) {
  std::string text = "a\x01" "b\x02" "c\x03\x0b\x10\x11" "d\t\r\x04\x1f" "e";
  EXPECT_EQ(dropPageCodes(text).str(), "abcd\t\r\x04\x1f" "e");
  EXPECT_EQ(dropPageCodes("\x11" "15001").str(), "15001");
}

}  // namespace
