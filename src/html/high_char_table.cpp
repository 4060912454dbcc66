/*
 * Holds the output byte and entity name for each byte from 128 to 255, and finds the byte that a
 * name belongs to. The output direction is a plain index into the table. For the name direction,
 * the compiler packs the 96 names into integers and sorts them next to their table positions. A
 * lookup packs the wanted name the same way, searches for an equal integer and turns the position
 * back into a byte.
 */
#include "html/high_char_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// An entry's place is its meaning: entry i answers for byte 128 + i, so inserting, dropping or
// swapping one shifts what other bytes become. The table is constexpr so that the index of names
// below can be built from it during compilation.
constexpr std::array<HighCharEntry, 128> HighCharTable = {{
    // 128..159: no names; the two curly single quotes become a double quote.
    {128, ""}, {129, ""}, {130, ""}, {131, ""}, {132, ""}, {133, ""}, {134, ""}, {135, ""},
    {136, ""}, {137, ""}, {138, ""}, {139, ""}, {140, ""}, {141, ""}, {142, ""}, {143, ""},
    {144, ""}, {34, ""},  {34, ""},  {147, ""}, {148, ""}, {149, ""}, {150, ""}, {151, ""},
    {152, ""}, {153, ""}, {154, ""}, {155, ""}, {156, ""}, {157, ""}, {158, ""}, {159, ""},
    // 160..191
    {32, "nbsp"},     // 160
    {173, "iexcl"},   // 161
    {162, "cent"},    // 162
    {163, "pound"},   // 163
    {164, "curren"},  // 164
    {165, "yen"},     // 165
    {124, "brvbar"},  // 166
    {167, "sect"},    // 167
    {34, "uml"},      // 168
    {99, "copy"},     // 169
    {166, "ordf"},    // 170
    {174, "laquo"},   // 171
    {170, "not"},     // 172
    {45, "shy"},      // 173
    {169, "reg"},     // 174
    {175, "macr"},    // 175
    {248, "deg"},     // 176
    {241, "plusmn"},  // 177
    {253, "sup2"},    // 178
    {179, "sup3"},    // 179
    {39, "acute"},    // 180
    {230, "micro"},   // 181
    {182, "para"},    // 182
    {250, "middot"},  // 183
    {44, "cedil"},    // 184
    {185, "sup1"},    // 185
    {167, "ordm"},    // 186
    {175, "raquo"},   // 187
    {172, "frac14"},  // 188
    {171, "frac12"},  // 189
    {190, "frac34"},  // 190
    {168, "iquest"},  // 191
    // 192..223
    {65, "Agrave"},   // 192
    {65, "Aacute"},   // 193
    {65, "Acirc"},    // 194
    {65, "Atilde"},   // 195
    {142, "Auml"},    // 196
    {143, "Aring"},   // 197
    {146, "AElig"},   // 198
    {128, "Ccedil"},  // 199
    {69, "Egrave"},   // 200
    {144, "Eacute"},  // 201
    {69, "Ecirc"},    // 202
    {69, "Euml"},     // 203
    {73, "Igrave"},   // 204
    {73, "Iacute"},   // 205
    {73, "Icirc"},    // 206
    {73, "Iuml"},     // 207
    {68, "ETH"},      // 208
    {165, "Ntilde"},  // 209
    {79, "Ograve"},   // 210
    {79, "Oacute"},   // 211
    {79, "Ocirc"},    // 212
    {79, "Otilde"},   // 213
    {153, "Ouml"},    // 214
    {159, "times"},   // 215
    {48, "Oslash"},   // 216
    {85, "Ugrave"},   // 217
    {85, "Uacute"},   // 218
    {85, "Ucirc"},    // 219
    {154, "Uuml"},    // 220
    {89, "Yacute"},   // 221
    {222, "THORN"},   // 222
    {225, "szlig"},   // 223
    // 224..255
    {133, "agrave"},  // 224
    {160, "aacute"},  // 225
    {131, "acirc"},   // 226
    {97, "atilde"},   // 227
    {132, "auml"},    // 228
    {134, "aring"},   // 229
    {145, "aelig"},   // 230
    {135, "ccedil"},  // 231
    {138, "egrave"},  // 232
    {130, "eacute"},  // 233
    {136, "ecirc"},   // 234
    {137, "euml"},    // 235
    {141, "igrave"},  // 236
    {161, "iacute"},  // 237
    {140, "icirc"},   // 238
    {139, "iuml"},    // 239
    {235, "eth"},     // 240
    {164, "ntilde"},  // 241
    {149, "ograve"},  // 242
    {162, "oacute"},  // 243
    {147, "ocirc"},   // 244
    {111, "otilde"},  // 245
    {148, "ouml"},    // 246
    {246, "divide"},  // 247
    {237, "oslash"},  // 248
    {151, "ugrave"},  // 249
    {163, "uacute"},  // 250
    {150, "ucirc"},   // 251
    {129, "uuml"},    // 252
    {253, "yacute"},  // 253
    {254, "thorn"},   // 254
    {152, "yuml"},    // 255
}};

namespace {

// The longest entity name of the table.
constexpr std::size_t longestName = 7;

// A name of up to 7 bytes as one number: its length in the top byte, its bytes below, so that
// a lookup compares numbers, not texts.
constexpr std::uint64_t nameKey(std::string_view name) {
  // For "yen" the key grows from 03 to 0379656E in hexadecimal, and the last shift, by 8 * (7 - 3)
  // = 32 bits, makes it 0379656E00000000. The name must not exceed 7 bytes: the subtraction would
  // wrap around and the length would be pushed out of the top.
  std::uint64_t key = name.size();
  // Without the cast, a byte of 128 or more could be sign-extended and overwrite the bits already
  // gathered.
  for (char c : name) key = key << 8 | static_cast<unsigned char>(c);
  return key << 8 * (longestName - name.size());
}

// The keys of the named entries with their table positions, sorted by key, built once at
// compile time so a lookup is a binary search among numbers instead of a walk over all 96
// names.
constexpr unsigned firstNamed = 160 - highCharBase;
// The first named entry is at 160 - 128 = 32, which leaves 128 - 32 = 96 entries.
constexpr unsigned namedCount = 128 - firstNamed;

struct NamedEntry {
  std::uint64_t key;
  // An index into HighCharTable, not a byte value; at most 127, so 8 bits hold it.
  std::uint8_t position;
};

constexpr std::array<NamedEntry, namedCount> sortedByKey = [] {
  std::array<NamedEntry, namedCount> entries{};
  for (unsigned i = 0; i < namedCount; ++i) {
    entries[i] = {nameKey(HighCharTable[firstNamed + i].name),
                  static_cast<std::uint8_t>(firstNamed + i)};
  }
  // Key order is by length first, then by bytes: "yen" comes before "cent". The position travels
  // with its key, as sorting loses the table's order.
  std::sort(entries.begin(), entries.end(),
            [](const NamedEntry& a, const NamedEntry& b) { return a.key < b.key; });
  return entries;
}();

// Stops the build when an entry from 160 on has no name or one over 7 bytes, since findEntityName
// turns away such lengths and could never find it.
static_assert([] {
  for (unsigned i = firstNamed; i < 128; ++i) {
    if (HighCharTable[i].name.empty() || HighCharTable[i].name.size() > longestName) return false;
  }
  return true;
}());

}  // namespace

// The result is the Latin-1 byte, not yet the output byte: "eacute" is at position 105 and gives
// 233, which highCharOutput then turns into 130.
std::optional<unsigned char> findEntityName(std::string_view name) {
  // This has to come before nameKey, which cannot pack a longer name.
  if (name.empty() || name.size() > longestName) return std::nullopt;
  std::uint64_t key = nameKey(name);
  auto found = std::lower_bound(
      sortedByKey.begin(), sortedByKey.end(), key,
      [](const NamedEntry& entry, std::uint64_t wanted) { return entry.key < wanted; });
  // Equal keys mean equal names, because the key holds the length and every byte; "Auml" and
  // "auml" therefore stay distinct and no text is compared.
  if (found == sortedByKey.end() || found->key != key) return std::nullopt;
  return static_cast<unsigned char>(highCharBase + found->position);
}
