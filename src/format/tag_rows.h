// Tag rows: a table of tag names, each with what a part of the conversion does with the tag,
// and the look-up of a name's row in it.
//
// A table is an array of rows, each with a field name (the upper-case tag name, no two rows
// with one). findTagRow finds a name in one slot of a hash of the names, built once at compile
// time, so that every question about a tag is answered from its row, with no compare of
// texts for a tag the table does not hold.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace tag_rows {

// The most bytes of a name that its number key holds.
constexpr std::size_t kKeyBytes = 7;

// A tag name as one number: its length (at most 255) in the top byte, its first 7 bytes below
// (the first in the lowest), so that looking a tag up compares numbers, not texts (a name may
// hold any byte, 0 too); the number is the whole name where it is 7 bytes long or shorter. On a
// little-endian machine the bytes are read as two words that overlap, where the tables are
// built byte by byte.
constexpr std::uint64_t nameKey(std::string_view name) {
  const std::uint64_t length = std::min<std::size_t>(name.size(), 255);
  const std::size_t n = std::min(name.size(), kKeyBytes);
  std::uint64_t bytes = 0;
  if (std::endian::native == std::endian::little && !std::is_constant_evaluated()) {
    const char* p = name.data();
    if (n >= 4) {
      std::uint32_t first = 0;
      std::uint32_t last = 0;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      bytes = first | std::uint64_t{last} << 8 * (n - 4);
    } else if (n >= 2) {
      std::uint16_t first = 0;
      std::uint16_t last = 0;
      std::memcpy(&first, p, 2);
      std::memcpy(&last, p + n - 2, 2);
      bytes = first | std::uint64_t{last} << 8 * (n - 2);
    } else if (n == 1) {
      bytes = static_cast<unsigned char>(p[0]);
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      bytes |= std::uint64_t{static_cast<unsigned char>(name[i])} << 8 * i;
    }
  }
  return length << 56 | bytes;
}

// The number of bits of a slot's number: at least four slots a row.
constexpr unsigned hashBits(std::size_t rows) {
  unsigned bits = 4;
  while ((std::size_t{1} << bits) < 4 * rows) ++bits;
  return bits;
}

// Whether no two rows of the table have one name.
template <const auto& Rows>
constexpr bool namesDistinct() {
  for (std::size_t i = 0; i < std::size(Rows); ++i) {
    for (std::size_t j = i + 1; j < std::size(Rows); ++j) {
      if (Rows[i].name == Rows[j].name) return false;
    }
  }
  return true;
}

}  // namespace tag_rows

// The row of the table Rows whose name is the tag's name, or null.
template <const auto& Rows>
[[gnu::always_inline]] inline const auto* findTagRow(std::string_view name) {
  using Row = std::remove_cvref_t<decltype(Rows[0])>;
  static_assert(tag_rows::namesDistinct<Rows>());
  constexpr std::size_t count = std::size(Rows);
  constexpr unsigned bits = tag_rows::hashBits(count);
  constexpr auto slotOf = [](std::uint64_t key, std::uint64_t multiplier) {
    return static_cast<std::size_t>((key * multiplier) >> (64 - bits));
  };
  struct Slot {
    // An empty slot has no row. (Its key is that of a name of 255 bytes or more beginning
    // with seven bytes 0xFF, which the look-up tells by the missing row.)
    std::uint64_t key = ~std::uint64_t{0};
    const Row* row = nullptr;
  };
  struct Hash {
    std::uint64_t multiplier = 0;
    std::array<Slot, std::size_t{1} << bits> slots{};
  };
  static constexpr Hash hash = [slotOf] {
    // Odd multipliers are tried in turn until the names' keys fall into distinct slots (names
    // longer than a key differ from the others in their first 7 bytes or their length).
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15u;; multiplier += 2) {
      Hash made{multiplier, {}};
      bool distinct = true;
      for (std::size_t i = 0; i < count && distinct; ++i) {
        std::uint64_t key = tag_rows::nameKey(Rows[i].name);
        Slot& slot = made.slots[slotOf(key, multiplier)];
        if (slot.row == nullptr) {
          slot = {key, &Rows[i]};
        } else {
          distinct = false;
        }
      }
      if (distinct) return made;
    }
  }();
  const std::uint64_t key = tag_rows::nameKey(name);
  const Slot& slot = hash.slots[slotOf(key, hash.multiplier)];
  if (slot.row == nullptr || slot.key != key ||
      (name.size() > tag_rows::kKeyBytes && slot.row->name != name)) {
    return static_cast<const Row*>(nullptr);
  }
  return slot.row;
}
