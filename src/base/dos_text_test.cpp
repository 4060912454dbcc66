/*
 * Reads each content with next() until it gives false, then compares the collected lines and the
 * tail with a table.
 */
#include "base/dos_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DosTextLines, LineEndsAndTheEndOfText) {
  struct Case {
    // A string can hold a zero byte: the last case passes its length, 5, because a bare literal
    // would end at the zero.
    std::string content;
    std::vector<std::string> lines;
    std::string tail;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"a", {"a"}, ""},
      {"a\r\nb\r\n", {"a", "b"}, ""},
      {"a\rb\nc", {"a", "b", "c"}, ""},
      {"a\n\rb", {"a", "", "b"}, ""},  // LF then CR: two line ends
      {"\r\n\r\n", {"", ""}, ""},
      {"a\r\n\x1A" "b\r\n", {"a"}, "\x1A" "b\r\n"},
      {"\x1A", {}, "\x1A"},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}, ""},
  };
  for (const Case& c : cases) {
    DosTextLines text(c.content);
    std::vector<std::string> lines;
    std::string_view line;
    while (text.next(line)) lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines) << c.content;
    EXPECT_EQ(text.tail(), c.tail) << c.content;
  }
}
