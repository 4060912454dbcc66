// The small text and path routines that every subsystem shares.
//
// Texts are byte strings; only the ASCII letters a..z and A..Z ever change case, bytes 128..255
// never do. A path separator is '\', '/' or ':', as on DOS.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/short_text.h"

// True for the blanks of a text: space, tab and NUL.
bool isBlank(char c);

// The decimal text of v, with a leading '-' when negative, no leading spaces or zeros.
CodeText intToText(std::int32_t v);

enum TrimFlags : int { TrimLeading = 1, TrimTrailing = 2, TrimBoth = 3 };

// The view without the blanks that flags select, at its start and/or end.
std::string_view trimmedBlanks(std::string_view text, int flags);

// Removes blanks from the start and/or the end of the text, in place.
template <std::size_t N>
void trimBlanks(ShortText<N>& text, int flags) {
  text = trimmedBlanks(text.view(), flags);
}

inline char upperCaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char lowerCaseChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The text with a..z changed to A..Z; every other byte stays.
template <std::size_t N>
ShortText<N> upperCase(const ShortText<N>& text) {
  ShortText<N> result = text;
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = upperCaseChar(result[i]);
  return result;
}
std::string upperCase(std::string_view text);

// Reads a whole number as the command line, the list file and character references write it:
// optional leading spaces, an optional '+' or '-', then decimal digits or '$' and hexadecimal
// digits, and nothing after them. A decimal value must lie in the signed 32-bit range; a
// hexadecimal one must fit in 32 bits, and one with the top bit set is negative.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// True for '\', '/' and ':'.
bool isPathSeparator(char c);

// Cuts the path back to its directory part (up to its last separator, or nothing) and appends
// the name.
void replaceFileName(PathText& path, std::string_view name);

// Appends the component, with a '\' in front of it when the path is not empty and does not
// already end in a separator. With an empty component this gives a directory its final
// separator.
void appendPathComponent(PathText& path, std::string_view component);
