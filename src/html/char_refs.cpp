#include "html/char_refs.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <optional>

#include "base/text_routines.h"
#include "html/char_tables.h"
#include "html/modern_text.h"

namespace {

// The hexadecimal number of a reference such as #x2019 (the text after the '#': an 'x' or 'X'
// and hexadecimal digits, nothing else), beyond U+10FFFF as 0x110000.
std::optional<char32_t> hexadecimalReference(std::string_view text) {
  if (text.size() < 2 || (text[0] != 'x' && text[0] != 'X')) return std::nullopt;
  char32_t value = 0;
  for (char c : text.substr(1)) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    value = value > 0x10FFFF ? 0x110000 : value * 16 + static_cast<char32_t>(digit);
  }
  return value > 0x10FFFF ? 0x110000 : value;
}

// Appends the code page 437 form of the code points, as the modern reading writes them, cut
// to at most limit bytes.
void appendModernForm(std::initializer_list<char32_t> codePoints, std::size_t limit,
                      ReferenceText& result) {
  std::string form;
  for (char32_t c : codePoints) {
    if (c != 0) codePointToCp437(c, form);
  }
  result.append(std::string_view(form).substr(0, limit));
}

// The HTML reference of this name (the text between '&' and ';'), or null.
const NamedReference* namedReferenceWithSemicolon(std::string_view name) {
  char withSemicolon[32];
  if (name.empty() || name.size() + 1 > sizeof withSemicolon) return nullptr;
  std::memcpy(withSemicolon, name.data(), name.size());
  withSemicolon[name.size()] = ';';
  return findNamedReference(std::string_view(withSemicolon, name.size() + 1));
}

}  // namespace

ReferenceText decodeReference(std::string_view name) {
  ReferenceText result;
  // A form is never longer than the reference it stands for, '&' and ';' included.
  const std::size_t limit = name.size() + 2;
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
      if (std::optional<char32_t> hex = hexadecimalReference(digits)) {
        appendModernForm({*hex}, limit, result);
      } else {
        result.append(digits);  // not a number: the text after '#' stands as written
      }
    } else if (*number >= 32 && *number <= 126) {
      result.append(static_cast<char>(*number));
    } else if (*number >= 128 && *number <= 255) {
      result.append(static_cast<char>(highCharOutput(static_cast<unsigned char>(*number))));
    } else if (*number > 255) {
      appendModernForm({static_cast<char32_t>(*number > 0x10FFFF ? 0x110000 : *number)}, limit,
                       result);
    }
    // Control characters, 127 and negative numbers give nothing.
  } else if (std::optional<unsigned char> byte = findEntityName(name)) {
    result.append(static_cast<char>(highCharOutput(*byte)));
  } else if (const NamedReference* reference = namedReferenceWithSemicolon(name)) {
    appendModernForm({reference->codePoints[0], reference->codePoints[1]}, limit, result);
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

Text hrefReferencesDecoded(std::string_view href) {
  // Most hrefs hold no reference: they stay as they are.
  std::size_t i = href.find('&');
  Text decoded(href.substr(0, i));
  if (i == std::string_view::npos) return decoded;
  for (; i < href.size(); ++i) {
    std::size_t semicolon = href[i] == '&' ? href.find(';', i + 1) : std::string_view::npos;
    if (semicolon != std::string_view::npos) {
      std::string_view name = href.substr(i + 1, semicolon - i - 1);
      std::optional<char32_t> character;
      if (name.starts_with('#') && name.size() > 1 &&
          name.find_first_not_of("0123456789", 1) == std::string_view::npos) {
        std::optional<std::int32_t> number = parseWholeNumber(name.substr(1));
        if (number) character = static_cast<char32_t>(*number);
      } else if (name.starts_with('#')) {
        character = hexadecimalReference(name.substr(1));
      } else if (const NamedReference* reference = namedReferenceWithSemicolon(name)) {
        if (reference->codePoints[1] == 0) character = reference->codePoints[0];
      }
      if (character && *character >= 32 && *character <= 126) {
        decoded.append(static_cast<char>(*character));
        i = semicolon;
        continue;
      }
    }
    decoded.append(href[i]);
  }
  return decoded;
}
