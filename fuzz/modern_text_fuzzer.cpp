// Fuzzes the decoding of the text of modern pages.
//
// Input: one byte of flags (bit 0: the page is windows-1252, else UTF-8; bit 1: the text is an
// attribute value), then the raw text. What must hold:
// - the code page 437 text holds no byte below 32 and no 127;
// - the UTF-8 text is valid UTF-8 (no surrogate, nothing beyond U+10FFFF, no overlong form) and
//   holds no control character but the space;
// - both say the same: each code point of the UTF-8 text, through codePointToCp437, gives the
//   code page 437 text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "html/modern_text.h"

namespace {

// The code point of the valid UTF-8 sequence at text[i], moving i past it; stops the target
// when the sequence is not valid.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  std::size_t following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  FUZZ_REQUIRE(lead >= 0xC2 && lead <= 0xF4);
  FUZZ_REQUIRE(i + following <= text.size());
  char32_t value = lead & (0x3F >> following);
  for (std::size_t k = 0; k < following; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i++]);
    FUZZ_REQUIRE((next & 0xC0) == 0x80);
    value = (value << 6) | (next & 0x3F);
  }
  constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  FUZZ_REQUIRE(value >= smallest[following]);
  FUZZ_REQUIRE(value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SourceEncoding encoding = (data[0] & 1) ? SourceEncoding::windows1252 : SourceEncoding::utf8;
  TextContext context = (data[0] & 2) ? TextContext::attribute : TextContext::text;
  std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string cp437;
  appendModernText(raw, encoding, context, cp437);
  for (char byte : cp437) {
    unsigned char b = static_cast<unsigned char>(byte);
    FUZZ_REQUIRE(b >= 32 && b != 127);
  }

  std::string utf8;
  appendModernTextUtf8(raw, encoding, context, utf8);
  std::string again;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = nextCodePoint(utf8, i);
    FUZZ_REQUIRE(c >= 32 && (c < 0x7F || c >= 0xA0));
    codePointToCp437(c, again);
  }
  FUZZ_REQUIRE(again == cp437);
  return 0;
}
