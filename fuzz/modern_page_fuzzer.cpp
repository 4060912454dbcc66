// Fuzzes one HTML page read as modern HTML, as -m reads every page: UTF-8 or windows-1252
// text, every character reference, HTML5 attribute values, id anchors, preformatted text
// that keeps its long lines.
//
// Input: one byte of flags (as convertFuzzedPage reads them; the modern bit is always set),
// then the page. What must hold: all that convertFuzzedPage checks; the same page text when
// every run of text takes its token's way as when stretches of it are taken straight from
// the read buffer; and, since every character becomes a code page 437 byte, a short ASCII
// form or '?', and control characters give a space or nothing, no control byte of the page
// ever reaches the page text or the title: the text's bytes below 32 are its LFs and the
// codes of page text, and neither holds a byte 127.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/page_text.h"
#include "fuzz_support.h"
#include "page_conversion.h"

namespace {

bool isPageTextCode(char c) {
  return c == kAnchorMark || c == kHeading1Marker || c == kHeading2Marker ||
         c == kBracketEscape || c == kLinkEnd || c == kLinkStart;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const unsigned flags = static_cast<unsigned char>(input[0]) | 4u;
  input.remove_prefix(1);
  fuzz::ConvertedPage page = fuzz::convertFuzzedPage(input, flags);
  // Text taken straight from the read buffer is placed as its tokens would place it.
  FUZZ_REQUIRE(fuzz::convertFuzzedPage(input, flags, true).text == page.text);
  for (char c : page.title) {
    FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 32 && c != 127);
  }
  for (char c : page.text) {
    FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 32 || c == '\n' || isPageTextCode(c));
    FUZZ_REQUIRE(c != 127);
  }
  return 0;
}
