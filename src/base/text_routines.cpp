/*
 * Works on plain byte views and keeps no state between calls. The parser walks the text once with
 * a single index, through spaces, sign and digits, and answers nullopt as soon as a byte does not
 * fit. The path edits find directory ends through isPathSeparator.
 */
#include "base/text_routines.h"

#include <cstdio>

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

CodeText intToText(std::int32_t v) {
  // The longest result, "-2147483648", takes 11 characters and a NUL, so 16 bytes never cut it and
  // n is its true length.
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(v));
  return CodeText(std::string_view(digits, static_cast<std::size_t>(n)));
}

std::string_view trimmedBlanks(std::string_view text, int flags) {
  if (flags & TrimLeading) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  }
  if (flags & TrimTrailing) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  }
  return text;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCaseChar(c);
  return result;
}

// Gives -1 for a byte that is no hexadecimal digit.
static int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> parseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
      int digit = hexDigitValue(text[i]);
      // A set top digit would be shifted out by the next one: $100000000 stands at 0x10000000
      // after eight digits and is refused at the ninth. Leading zeros may be of any number.
      if (digit < 0 || (value >> 28) != 0) return std::nullopt;
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Two's complement throughout: $FFFFFFFF is -1, and -$1 is -1.
    std::uint32_t result = negative ? 0u - value : value;
    return static_cast<std::int32_t>(result);
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Checked at each digit, so value cannot overflow however long the text is. 2147483648 passes
    // here because a minus may still make it INT32_MIN; without one, the check after the loop
    // refuses it.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

bool isPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

void replaceFileName(PathText& path, std::string_view name) {
  // Copied before the path is cut, so name may be a view into path itself.
  PathText cutName(name);
  std::size_t keep = path.size();
  while (keep > 0 && !isPathSeparator(path[keep - 1])) --keep;
  path.truncate(keep);
  path.append(cutName.view());
}

void appendPathComponent(PathText& path, std::string_view component) {
  PathText cutComponent(component);
  // "c:" already ends in a separator, so "c:" and "a.res" give "c:a.res".
  if (!path.empty() && !isPathSeparator(path.back())) path.append('\\');
  path.append(cutComponent.view());
}
