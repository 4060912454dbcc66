// The hash of the program's own look-up tables of texts (page paths, names, anchor names).
//
// The texts are short, a few words, and one is hashed for every link a page holds, so the
// hash reads them eight bytes at a time (the last eight overlapping the ones before them) and
// a shorter text in two loads at most, rather than byte by byte. Its values are for tables in
// memory only: they are never written or compared between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace text_hash_detail {

inline std::uint64_t load64(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline std::uint64_t load32(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0xBF58476D1CE4E5B9ULL;
  return hash ^ (hash >> 31);
}

}  // namespace text_hash_detail

inline std::size_t textHash(std::string_view text) {
  using namespace text_hash_detail;
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL * (n + 1);
  if (n >= 8) {
    for (; n > 8; p += 8, n -= 8) hash = mix(hash, load64(p));
    hash = mix(hash, load64(p + n - 8));
  } else if (n >= 4) {
    hash = mix(hash, load32(p) << 32 | load32(p + n - 4));
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    hash = mix(hash, byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1));
  }
  hash *= 0x94D049BB133111EBULL;
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}
