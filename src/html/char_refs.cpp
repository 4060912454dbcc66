#include "html/char_refs.h"

#include <cstdint>
#include <optional>

#include "base/text_routines.h"
#include "html/high_char_table.h"

namespace {

// A reference name is cut to its first 15 bytes; the rest up to the ';' is dropped.
constexpr std::size_t longestReferenceName = 15;

// Appends what the reference called name (the text between '&' and ';') stands for.
void appendReference(Text& result, std::string_view name) {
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
}

}  // namespace

Text decodeText(std::string_view text) {
  Text result;
  std::size_t i = 0;
  while (i < text.size()) {
    // The run up to the next '&' or 8-bit byte passes unchanged.
    std::size_t runEnd = i;
    while (runEnd < text.size() && text[runEnd] != '&' &&
           static_cast<unsigned char>(text[runEnd]) < 128) {
      ++runEnd;
    }
    result.append(text.substr(i, runEnd - i));
    if (runEnd == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[runEnd]);
    i = runEnd + 1;
    if (c >= 128) {
      result.append(static_cast<char>(highCharOutput(c)));
      continue;
    }
    std::size_t semicolon = text.find(';', i);
    if (semicolon == std::string_view::npos) {
      result.append('&');  // no ';' anywhere after it: an ordinary '&'
      continue;
    }
    std::string_view name = text.substr(i, semicolon - i);
    if (name.size() > longestReferenceName) name = name.substr(0, longestReferenceName);
    appendReference(result, name);
    i = semicolon + 1;
  }
  return result;
}
