// Fuzzes one HTML page through its conversion into page text, in either reading.
//
// Input: one byte of flags (as convertFuzzedPage reads them: -a, a font, -m, windows-1252),
// then the page. What must hold: all that convertFuzzedPage checks, and the same page text
// when every run of text takes its token's way as when stretches of it are taken straight
// from the read buffer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "page_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const unsigned flags = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  fuzz::ConvertedPage page = fuzz::convertFuzzedPage(input, flags);
  FUZZ_REQUIRE(fuzz::convertFuzzedPage(input, flags, true).text == page.text);
  return 0;
}
