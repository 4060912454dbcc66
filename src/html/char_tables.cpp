#include "html/char_tables.h"

#include <cstring>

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
        std::memcmp(namedReferenceNames.data() + reference.nameOffset, name.data(),
                    name.size()) == 0) {
      return &reference;
    }
  }
  return nullptr;
}
