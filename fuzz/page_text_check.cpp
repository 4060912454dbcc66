/*
 * Checks one line of page text in a single walk from left to right, stopping the process at the
 * first rule broken. Codes are stepped over whole and add no width, while the other bytes add
 * theirs from the font table. The sum may reach 555 at most.
 */
#include "page_text_check.h"

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

namespace fuzz {

namespace {

bool isCodeCharacter(char c) { return c >= '0' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the link code body that starts at i (the byte after the 17), or 0 when the
// text does not hold a whole one there.
std::size_t linkBodyLength(std::string_view text, std::size_t i) {
  // Five digits alone give 5; "01:15001" has its colon at i + 2, so digitsAt becomes i + 3 and the
  // result is 8.
  std::size_t digitsAt = i;
  if (i + 2 < text.size() && text[i + 2] == ':') {
    if (!isCodeCharacter(text[i]) || !isCodeCharacter(text[i + 1])) return 0;
    digitsAt = i + 3;
  }
  if (digitsAt + 5 > text.size()) return 0;
  for (std::size_t k = digitsAt; k < digitsAt + 5; ++k) {
    if (!isDigit(text[k])) return 0;
  }
  return digitsAt + 5 - i;
}

}  // namespace

void checkPageLine(std::string_view line, const FontWidths& widths) {
  FUZZ_REQUIRE(!line.empty() && line.size() <= 255);
  // find gives the first LF, so a second one earlier in the line fails here too.
  FUZZ_REQUIRE(line.find('\n') == line.size() - 1);
  std::string_view text = line.substr(0, line.size() - 1);

  std::int64_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == 17) {
      std::size_t body = linkBodyLength(text, i + 1);
      FUZZ_REQUIRE(body != 0);
      i += 1 + body;
    } else if (c == 1) {
      FUZZ_REQUIRE(i + 3 <= text.size());
      FUZZ_REQUIRE(isCodeCharacter(text[i + 1]) && isCodeCharacter(text[i + 2]));
      i += 3;
    } else {
      if (c == 2 || c == 3) FUZZ_REQUIRE(i == 0);
      if (c != 2 && c != 3 && c != 11 && c != 16) width += widths[static_cast<unsigned char>(c)];
      ++i;
    }
  }
  FUZZ_REQUIRE(width <= 555);
}

}  // namespace fuzz
