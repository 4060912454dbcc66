/*
 * Decodes short pages written by hand and compares style, pieces, width and stored length with
 * what is expected. The first test gives each case a page of its own, so no heading is open when
 * its line is read; the second decodes one page of five lines to see what carries over from line
 * to line.
 */
#include "view/page_lines.h"

#include <gtest/gtest.h>

namespace {

using Kind = PagePiece::Kind;

// The pieces of a line written compactly: text as it is, [L page#anchor], [/L], [A anchor].
std::string pieces(const PageLine& line) {
  std::string shown;
  for (const PagePiece& piece : line.pieces) {
    switch (piece.kind) {
      case Kind::Text:
        shown += piece.text;
        break;
      case Kind::LinkStart:
        shown += "[L " + std::to_string(piece.page) + "#" + std::to_string(piece.anchor) + "]";
        break;
      case Kind::LinkEnd:
        shown += "[/L]";
        break;
      case Kind::Anchor:
        shown += "[A " + std::to_string(piece.anchor) + "]";
        break;
    }
  }
  return shown;
}

}  // namespace

TEST(PageLines, DecodesCodesAsTheWidthMeasureReadsThem) {
  struct Case {
    std::string bytes;
    LineStyle style;
    std::string pieces;
    std::int32_t width;  // 8 pixels a character
  };
  // A literal is split after a hex escape when the next character is a hex digit, as in "\x03"
  // "centred", because \x takes in every hex digit that follows.
  const Case cases[] = {
      {"", LineStyle::Plain, "", 0},
      {"\x02Title", LineStyle::Heading1, "Title", 40},
      {"\x03<<< Part >>>", LineStyle::Heading2, "<<< Part >>>", 96},
      {"\x03" "centred", LineStyle::Centred, "centred", 56},
      {"\xFE \x11" "15001ab\x10.", LineStyle::Plain, "\xFE [L 15001#0]ab[/L].", 40},
      // Anchor 10 has the code "0:"; the separator is the third byte after the 17.
      {"\x11" "0::15001x\x10", LineStyle::Plain, "[L 15001#10]x[/L]", 8},
      {"\x11" "11:00042x\x10", LineStyle::Plain, "[L 42#76]x[/L]", 8},
      {"a\x01" "zzb", LineStyle::Plain, "a[A 5624]b", 16},
      {"\x0b[1]", LineStyle::Plain, "[1]", 24},
      // A code cut off by the line's end names nothing.
      {"ab\x11" "150", LineStyle::Plain, "ab[L -1#0]", 16},
      {"\x11" "1500x", LineStyle::Plain, "[L -1#0]", 0},
  };
  FontWidths widths;
  for (const Case& c : cases) {
    std::vector<PageLine> lines = decodePage(c.bytes + "\n", widths);
    // Has to be an ASSERT: lines[0] below must not be read from an empty vector.
    ASSERT_EQ(lines.size(), 1u) << c.bytes;
    EXPECT_EQ(lines[0].style, c.style) << c.bytes;
    EXPECT_EQ(pieces(lines[0]), c.pieces) << c.bytes;
    EXPECT_EQ(lines[0].width, c.width) << c.bytes;
    // The one byte more is the LF added to the case above.
    EXPECT_EQ(lines[0].length, c.bytes.size() + 1) << c.bytes;
  }
}

TEST(PageLines, KeepsEveryStoredLineAndTheHeadingItContinues) {
  // The second line has no "<<< " and is a heading only because it follows one. The empty third
  // line ends that, so the fourth, also begun with byte 3, is Centred.
  std::vector<PageLine> lines =
      decodePage("\x03<<< A long\n\x03heading >>>\n\n\x03" "centred\nlast without LF", FontWidths());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].style, LineStyle::Heading2);
  EXPECT_EQ(lines[1].style, LineStyle::Heading2);
  EXPECT_EQ(lines[2].style, LineStyle::Plain);
  EXPECT_EQ(lines[2].length, 1u);
  EXPECT_EQ(lines[3].style, LineStyle::Centred);
  EXPECT_EQ(lineText(lines[4]), "last without LF");
  // The 15 bytes of the text alone, as no LF is stored.
  EXPECT_EQ(lines[4].length, 15u);
}
