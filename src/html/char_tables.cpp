#include "html/char_tables.h"

#include <algorithm>

const NamedReference* findNamedReference(std::string_view name) {
  auto found = std::lower_bound(
      namedReferences.begin(), namedReferences.end(), name,
      [](const NamedReference& reference, std::string_view key) {
        return referenceName(reference) < key;
      });
  if (found == namedReferences.end() || referenceName(*found) != name) return nullptr;
  return &*found;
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
