/*
 * Decodes raw page bytes with decodePage and checks the text of the single line that results, so
 * decoding and display are tested together.
 */
#include "view/text_view.h"

#include <gtest/gtest.h>

TEST(TextView, WritesCodesInBracketsAndTextInUtf8) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  // A literal is split after a hex escape where the next character is a hex digit, which would
  // otherwise join the escape.
  const Case cases[] = {
      {"\x02" "Caf\x82", "[H1] Café"},
      {"\x03<<< Keys >>>", "[H2] <<< Keys >>>"},
      {"\x03" "1.2", "[centre] 1.2"},
      {"\xFE \x11" "03:15002find\x10", "■ [link 15002#3]find[/link]"},
      {"\x11" "00100start\x10 \x01" "01x", "[link 100]start[/link] [anchor 1]x"},
      {"\x11" "1x", "[link ?]"},
      {"tab\there \x07", "tab\there \xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::vector<PageLine> lines = decodePage(c.bytes, FontWidths());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lineAsText(lines[0]), c.shown);
  }
}
