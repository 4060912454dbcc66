/*
 * Converts each byte on its own, by its range, so the result does not depend on neighbouring
 * bytes.
 */
#include "view/utf8_text.h"

#include "platform/code_page_437.h"

std::string utf8FromCodePage437(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    // Where char is signed, bytes from 128 up would be negative and miss the first test.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 128) {
      text += platform::codePage437Character(byte);
    } else if ((byte < 32 && byte != '\t') || byte == 127) {
      text += "\xEF\xBF\xBD";
    } else {
      text += c;
    }
  }
  return text;
}
