// Fuzzes one HTML page through its conversion into page text, in either reading.
//
// Input: one byte of flags (as convertFuzzedPage reads them: -a, a font, -m, windows-1252),
// then the page. What must hold is checked by convertFuzzedPage.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "page_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const unsigned flags = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  fuzz::convertFuzzedPage(input, flags);
  return 0;
}
