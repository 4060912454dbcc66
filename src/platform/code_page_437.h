// Code page 437, Tarvo's character set: the UTF-8 form of each of its bytes 128..255.
//
// Bytes below 128 are ASCII and stand for themselves. The table is generated from a codec of
// the character set (scripts/generate_char_tables.py), never typed by hand; a test makes it again
// and compares.
#pragma once

#include <array>
#include <string_view>

namespace platform {

// Entry i is the UTF-8 form of byte 128 + i.
extern const std::array<std::string_view, 128> kCodePage437;

// The UTF-8 form of a byte 128..255 of code page 437.
inline std::string_view codePage437Character(unsigned char byte) { return kCodePage437[byte - 128]; }

}  // namespace platform
