/*
 * Pins the exact results of number parsing, trimming, case change and path editing, mostly at
 * their limits: the ends of the 32-bit range, empty texts and paths without a directory. The last
 * test covers the bounded texts these routines work on.
 */
#include "base/text_routines.h"

#include <gtest/gtest.h>

TEST(WholeNumber, AcceptsTheCommandLineSyntax) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Both ends of the range stand beside their first refused neighbour. "\t1" fails because only
  // spaces are skipped in front, and "15000 " because nothing may follow the digits.
  const Case cases[] = {
      {"15000", 15000},     {"  +42", 42},         {"-5", -5},
      {"$3A98", 15000},     {"$3a98", 15000},      {"-$10", -16},
      {"$FFFFFFFF", -1},    {"$80000000", INT32_MIN}, {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN}, {"007", 7},
      {"", std::nullopt},   {"abc", std::nullopt}, {"12x", std::nullopt},
      {"15000 ", std::nullopt}, {"$", std::nullopt}, {"-", std::nullopt},
      {"$100000000", std::nullopt}, {"2147483648", std::nullopt}, {"\t1", std::nullopt},
      {"+-1", std::nullopt}, {"$ 1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextRoutines, TrimCaseAndNumbers) {
  // The length is given because the text holds a NUL, at which a plain C string would end.
  Text blanks(std::string_view(" \t\0 ", 4));
  trimBlanks(blanks, TrimBoth);
  EXPECT_TRUE(blanks.empty());
  Text text("  a b  ");
  trimBlanks(text, TrimLeading);
  EXPECT_EQ(text, "a b  ");
  trimBlanks(text, TrimTrailing);
  EXPECT_EQ(text, "a b");
  // Byte E4 lies outside a..z and must stay. The escape ends before z, which is no hexadecimal
  // digit.
  EXPECT_EQ(upperCase(Text("ab\xE4z")), "AB\xE4Z");
  EXPECT_EQ(intToText(-15000), "-15000");
  EXPECT_EQ(intToText(0), "0");
  EXPECT_EQ(intToText(INT32_MIN), "-2147483648");
}

TEST(PathRoutines, ReplaceAndAppend) {
  PathText path("c:\\x\\*.htm");
  replaceFileName(path, "a.htm");
  EXPECT_EQ(path, "c:\\x\\a.htm");
  PathText bare("*.htm");
  replaceFileName(bare, "b.htm");
  EXPECT_EQ(bare, "b.htm");
  // The colon counts as a separator, so the drive survives although no backslash follows it.
  PathText drive("c:*.htm");
  replaceFileName(drive, "b.htm");
  EXPECT_EQ(drive, "c:b.htm");

  struct Case {
    const char* path;
    const char* component;
    const char* result;
  };
  const Case cases[] = {
      {"", "a.res", "a.res"}, {"c:", "", "c:"},          {"games\\host", "", "games\\host\\"},
      {"host/", "", "host/"}, {"", "", ""},              {"dir", "a.res", "dir\\a.res"},
  };
  for (const Case& c : cases) {
    PathText p(c.path);
    appendPathComponent(p, c.component);
    EXPECT_EQ(p, c.result) << c.path << " + " << c.component;
  }
}

TEST(ShortText, CutsAtItsLimit) {
  AnchorName name(std::string(40, 'x'));
  EXPECT_EQ(name.size(), 31u);
  name.append("more");
  EXPECT_EQ(name.size(), 31u);
  CodeText code("12345");
  // Twenty zeros go in front of five digits, but the text holds 15 bytes: the digits are pushed
  // out and only zeros remain.
  code.insert(0, std::string(20, '0'));
  EXPECT_EQ(code, std::string(15, '0'));
}
