#include "html/char_tables.h"

#include <vector>

namespace {

// The names of namedReferences by a hash of their bytes (FNV-1a), in open addressing: a
// look-up hashes the name once and compares it with the one or two names of its slots.
class ReferenceIndex {
 public:
  ReferenceIndex() {
    while (mask_ + 1 < 4 * namedReferences.size()) mask_ = mask_ * 2 + 1;
    slots_.assign(mask_ + 1, kEmpty);
    for (std::size_t i = 0; i < namedReferences.size(); ++i) {
      std::size_t slot = hash(referenceName(namedReferences[i])) & mask_;
      while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
      slots_[slot] = static_cast<std::uint16_t>(i);
    }
  }

  const NamedReference* find(std::string_view name) const {
    for (std::size_t slot = hash(name) & mask_; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
      const NamedReference& reference = namedReferences[slots_[slot]];
      if (referenceName(reference) == name) return &reference;
    }
    return nullptr;
  }

 private:
  static constexpr std::uint16_t kEmpty = 0xFFFF;
  static std::uint32_t hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
  }
  std::size_t mask_ = 0;
  std::vector<std::uint16_t> slots_;
};

}  // namespace

const NamedReference* findNamedReference(std::string_view name) {
  // Made the first time a name is looked for.
  static const ReferenceIndex index;
  return index.find(name);
}

std::string_view cp437Form(char32_t codePoint) {
  constexpr std::string_view unknown = "?";
  if (codePoint < cp437Table.first) return unknown;
  std::size_t block = codePoint >> 8;
  if (block >= cp437Table.blocks.size() || cp437Table.blocks[block] == 0) return unknown;
  std::size_t entry = (cp437Table.blocks[block] - 1u) * 256u + (codePoint & 0xFF);
  std::uint16_t form = cp437Table.entries[entry];
  std::size_t start = cp437Table.starts[form];
  return cp437Table.pool.substr(start, cp437Table.starts[form + 1u] - start);
}
