#include "html/char_refs.h"

#include <cstdint>
#include <optional>

#include "base/text_routines.h"

ReferenceText decodeReference(std::string_view name) {
  ReferenceText result;
  if (name == "lt") {
    result.append('<');
  } else if (name == "gt") {
    result.append('>');
  } else if (name == "amp") {
    result.append('&');
  } else if (name == "quot") {
    result.append('"');
  } else if (!name.empty() && name.front() == '#') {
    std::string_view digits = name.substr(1);
    std::optional<std::int32_t> number = parseWholeNumber(digits);
    if (!number) {
      result.append(digits);  // not a number: the text after '#' stands as written
    } else if (*number >= 32 && *number <= 126) {
      result.append(static_cast<char>(*number));
    } else if (*number >= 128 && *number <= 255) {
      result.append(static_cast<char>(highCharOutput(static_cast<unsigned char>(*number))));
    }
    // Control characters, 127 and anything beyond a byte give nothing.
  } else if (std::optional<unsigned char> byte = findEntityName(name)) {
    result.append(static_cast<char>(highCharOutput(*byte)));
  } else {
    result.append(name);  // an unknown name stands as written, without '&' and ';'
  }
  return result;
}

namespace {

struct TextSink {
  void put(unsigned char c) { text.append(static_cast<char>(c)); }
  Text text;
};

}  // namespace

Text decodeText(std::string_view text) {
  TextSink sink;
  decodeTextInto(text, sink);
  return sink.text;
}
