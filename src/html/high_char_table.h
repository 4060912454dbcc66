// HighCharTable: what the bytes 128..255 become in the output character set, code page 437.
//
// One entry per byte from 128 to 255, in byte order. The bytes 160..255 are read as Latin-1
// characters and carry their HTML entity names; each maps to the same character in code page
// 437 where it has one, else to a plain ASCII substitute or a similar-looking sign, and a few
// stay as they are. The bytes 128..159 have no name and stay as they are, except 145 and 146
// (the curly single quotes of some editors), which become a double quote.
#pragma once

#include <array>
#include <optional>
#include <string_view>

struct HighCharEntry {
  unsigned char output;   // what the byte, or the entity naming it, becomes
  std::string_view name;  // the entity name (exact letter case), empty for 128..159
};

// The first byte the table covers; entry i stands for byte highCharBase + i.
inline constexpr unsigned highCharBase = 128;

extern const std::array<HighCharEntry, 128> HighCharTable;

// The output byte of a byte from 128 to 255.
inline unsigned char highCharOutput(unsigned char byte) {
  return HighCharTable[byte - highCharBase].output;
}

// The byte (160..255) whose entity is called exactly this name, if there is one.
std::optional<unsigned char> findEntityName(std::string_view name);
