/*
 * Checks the table for bytes 128 to 255, which gives each byte an output character and, from 160
 * on, an entity name. One test sorts the outputs into kinds and pins their counts; the other takes
 * each name back through findEntityName.
 */
#include "html/high_char_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Where code page 437 holds a character of Latin-1: its position there and the Latin-1 code.
const std::map<unsigned, unsigned> latin1InCodePage437 = {
    {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE2}, {0x84, 0xE4}, {0x85, 0xE0},
    {0x86, 0xE5}, {0x87, 0xE7}, {0x88, 0xEA}, {0x89, 0xEB}, {0x8A, 0xE8}, {0x8B, 0xEF},
    {0x8C, 0xEE}, {0x8D, 0xEC}, {0x8E, 0xC4}, {0x8F, 0xC5}, {0x90, 0xC9}, {0x91, 0xE6},
    {0x92, 0xC6}, {0x93, 0xF4}, {0x94, 0xF6}, {0x95, 0xF2}, {0x96, 0xFB}, {0x97, 0xF9},
    {0x98, 0xFF}, {0x99, 0xD6}, {0x9A, 0xDC}, {0x9B, 0xA2}, {0x9C, 0xA3}, {0x9D, 0xA5},
    {0xA0, 0xE1}, {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA}, {0xA4, 0xF1}, {0xA5, 0xD1},
    {0xA6, 0xAA}, {0xA7, 0xBA}, {0xA8, 0xBF}, {0xAA, 0xAC}, {0xAB, 0xBD}, {0xAC, 0xBC},
    {0xAD, 0xA1}, {0xAE, 0xAB}, {0xAF, 0xBB}, {0xE1, 0xDF}, {0xE6, 0xB5}, {0xF1, 0xB1},
    {0xF6, 0xF7}, {0xF8, 0xB0}, {0xFA, 0xB7}, {0xFD, 0xB2}, {0xFF, 0xA0},
};

TEST(HighCharTable, OutputsFallIntoTheFourKindsWithTheirCounts) {
  int same = 0, ascii = 0, unchanged = 0;
  std::set<unsigned> similar;
  for (unsigned byte = 128; byte < 256; ++byte) {
    unsigned output = HighCharTable[byte - highCharBase].output;
    auto inCodePage = latin1InCodePage437.find(output);
    if (output == byte) {
      ++unchanged;
    } else if (output < 128) {
      ++ascii;
    } else if (inCodePage != latin1InCodePage437.end() && inCodePage->second == byte) {
      // An output of 0x82 for byte 0xE9 counts here, since the map gives 0xE9 for 0x82.
      ++same;
    } else {
      similar.insert(byte);
    }
  }
  // The three counts and the four bytes of the set add up to 128, so an entry that changes kind
  // upsets two expectations.
  EXPECT_EQ(same, 49);
  EXPECT_EQ(ascii, 32);
  EXPECT_EQ(unchanged, 43);
  EXPECT_EQ(similar, (std::set<unsigned>{174, 215, 240, 248}));
}

TEST(HighCharTable, NamesAreTheDistinctEntitiesOfTheLatin1Half) {
  std::set<std::string> names;
  for (unsigned byte = 128; byte < 256; ++byte) {
    std::string_view name = HighCharTable[byte - highCharBase].name;
    if (byte < 160) {
      EXPECT_TRUE(name.empty()) << byte;
      continue;
    }
    EXPECT_FALSE(name.empty()) << byte;
    EXPECT_LE(name.size(), 6u) << name;
    names.insert(std::string(name));
    // The look-up must lead back to the byte whose entry holds the name.
    EXPECT_EQ(findEntityName(name), byte) << name;
  }
  // Bytes 160 to 255 are 96, so a name used twice would make the set smaller.
  EXPECT_EQ(names.size(), 96u);
  // Near misses: wrong case, a name cut short or run on, and lt, whose character is below 128.
  for (std::string_view unknown : {"", "AUML", "Nbsp", "nbs", "nbspx", "lt", "zzzzzz", "AAAA"}) {
    EXPECT_EQ(findEntityName(unknown), std::nullopt) << unknown;
  }
  // The only unnamed bytes that change are the two curly quotes.
  EXPECT_EQ(HighCharTable[145 - highCharBase].output, '"');
  EXPECT_EQ(HighCharTable[146 - highCharBase].output, '"');
}

}  // namespace
