// Whether a modern text is plain: every byte of it stands for itself (printable ASCII other
// than '&', see modernDecodesToItself), so that decoding it would only copy it.
//
// Every href of a modern page is asked this before it is read, so the bytes are looked at
// eight at a time: a word is plain when none of its bytes is below 0x20, above 0x7E or '&'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "html/modern_text.h"

namespace plain_modern_text_detail {

// True when a byte of the word is below 0x20, above 0x7E or '&'. Each test is the usual
// one for "some byte is below n" or "above n", exact for whether any byte is; '&' is the byte
// that xoring with it turns into 0, that is below 1.
inline bool holdsOtherByte(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  const std::uint64_t below = (word - ones * 0x20) & ~word;
  const std::uint64_t above = (word + ones * (0x7F - 0x7E)) | word;
  const std::uint64_t ampersands = word ^ (ones * '&');
  const std::uint64_t ampersand = (ampersands - ones) & ~ampersands;
  return ((below | above | ampersand) & highs) != 0;
}

inline std::uint64_t wordAt(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace plain_modern_text_detail

inline bool isPlainModernText(std::string_view text) {
  using namespace plain_modern_text_detail;
  const char* p = text.data();
  const std::size_t n = text.size();
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!modernDecodesToItself(static_cast<unsigned char>(p[i]))) return false;
    }
    return true;
  }
  // Whole words, then the last eight bytes, which overlap the words before them.
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    if (holdsOtherByte(wordAt(p + i))) return false;
  }
  return !holdsOtherByte(wordAt(p + n - 8));
}
