#include "html/char_tables.h"

#include <cstring>

namespace {

// True when the bytes from p on are those of name. (Names are short: a loop of its own, four
// bytes at a time, keeps the look-up a function that calls none, cheaper than memcmp.)
bool sameBytes(const char* p, std::string_view name) {
  const char* q = name.data();
  std::size_t left = name.size();
  for (; left >= 4; left -= 4, p += 4, q += 4) {
    std::uint32_t a;
    std::uint32_t b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, q, sizeof b);
    if (a != b) return false;
  }
  for (; left > 0; --left) {
    if (*p++ != *q++) return false;
  }
  return true;
}

}  // namespace

const NamedReference* findNamedReference(std::string_view name) {
  std::uint32_t hash = nameHashStart;
  for (char c : name) hash = nextNameHash(hash, c);
  return findNamedReference(name, hash);
}

const NamedReference* findNamedReference(std::string_view name, std::uint32_t hash) {
  constexpr std::uint16_t free = 0xFFFF;
  const std::size_t mask = namedReferenceSlots.size() - 1;
  for (std::size_t slot = hash & mask; namedReferenceSlots[slot] != free;
       slot = (slot + 1) & mask) {
    const NamedReference& reference = namedReferences[namedReferenceSlots[slot]];
    if (reference.nameLength == name.size() &&
        sameBytes(namedReferenceNames.data() + reference.nameOffset, name)) {
      return &reference;
    }
  }
  return nullptr;
}
