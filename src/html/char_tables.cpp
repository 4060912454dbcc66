/*
 * Hashes a name byte by byte, then looks it up by that hash.
 */
#include "html/char_tables.h"

const NamedReference* findNamedReference(std::string_view name) {
  std::uint32_t hash = nameHashStart;
  for (char c : name) hash = nextNameHash(hash, c);
  return findNamedReference(name, hash);
}
