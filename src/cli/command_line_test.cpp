/*
 * Runs raw command tails through the split and compares the resulting arguments, checks that
 * quoteForTail and the split undo each other, and exercises the list's look-ups directly. No case
 * runs a command or needs a file to match a pattern, so the results do not depend on the machine.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the arguments of a tail without the program path, which is number 0; hence the loop starts
// at 1.
std::vector<std::string> split(std::string_view tail) {
  platform::Console console = platform::Console::forCapture();
  ArgumentList list("pagepak");
  splitCommandTail(tail, list, console);
  std::vector<std::string> result;
  for (std::uint32_t i = 1; i <= list.argumentCount(); ++i) result.push_back(list.argumentAt(i).str());
  return result;
}

using Args = std::vector<std::string>;

}  // namespace

TEST(CommandTail, SplitsByTheDosRules) {
  struct Case {
    const char* tail;
    Args arguments;
  };
  // An open quote or brace keeps blanks but not the CR, which ends the split at once, so y in
  // "x\ry" is lost. The quoted "*.htm" stays literal because a quoted argument is added before its
  // wild cards are considered.
  const Case cases[] = {
      {"a  b\r", {"a", "b"}},
      {"   \r", {}},
      {"\"a b\"\r", {"a b"}},
      {"\"\"\r", {""}},
      {"''\r", {""}},
      {"'a\"b'\r", {"a\"b"}},
      {"\"a'b\"\r", {"a'b"}},
      {"\"open quote\r", {"open quote"}},
      {"{open brace\r", {"{open brace"}},
      {"\\\"a\r", {"\"a"}},
      {"'a\\b'\r", {"a\\b"}},
      {"{a b} c\r", {"{a b}", "c"}},
      {"a} b\r", {"a}", "b"}},
      {"\"*.htm\"\r", {"*.htm"}},
      {"x\ry\r", {"x"}},
      {"a\tb\r", {"a", "b"}},
      {"a\"b c\"d\r", {"ab cd"}},
      {"no-cr", {"no-cr"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.tail), c.arguments) << c.tail;
}

TEST(CommandTail, AnArgumentHolds4095BytesAndALongerOneIsLeftOut) {
  Args result = split(std::string(4095, 'x') + " y\r");
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], std::string(4095, 'x'));
  EXPECT_EQ(result[1], "y");

  // Too long: neither cut nor expanded nor run, and the list says so.
  for (const std::string& tooLong : {std::string(4096, 'x'), std::string(4096, '*'),
                                     "`" + std::string(4094, 'x') + "`"}) {
    // Built here rather than through split, since the too-long mark can be read only from the
    // list. The backquoted text is 4094 bytes plus its two quotes, just one over the limit, and is
    // dropped before it could run.
    ArgumentList list("pagepak");
    platform::Console console = platform::Console::forCapture();
    splitCommandTail(tooLong + " y\r", list, console);
    EXPECT_TRUE(list.argumentTooLong());
    ASSERT_EQ(list.argumentCount(), 1u);
    EXPECT_EQ(list.argumentAt(1), "y");
  }
}

TEST(CommandTail, QuotingGivesEveryArgumentBack) {
  const char* arguments[] = {
      "plain",   "My Page.htm", "",        "a\"b",   "it's",   "a\\'b",  "a\\\"b", "end\\",
      "end\\\\", "{a b}",       "}",       "`ls`x",  "\\`x",   "tab\there", "x\\",  "a'b\\",
      "\"",      "''",          "\\\\\"",
  };
  for (const char* argument : arguments) {
    std::string tail = quoteForTail(argument) + "\r";
    EXPECT_EQ(split(tail), Args{argument}) << argument << " as " << tail;
  }
}

TEST(ArgumentList, CursorAndCount) {
  ArgumentList list("/usr/bin/pagepak");
  for (const char* text : {"a", "b", "c"}) list.appendArgument(text);
  EXPECT_EQ(list.argumentCount(), 3u);
  EXPECT_EQ(list.argumentAt(0), "/usr/bin/pagepak");
  // Moves the cursor to the last node, so that the next look-up has to go backwards.
  EXPECT_EQ(list.argumentAt(3), "c");
  EXPECT_EQ(list.argumentAt(1), "a");  // a smaller index restarts from the head
  EXPECT_EQ(list.argumentAt(2), "b");
  // Walks the cursor past the end, where its node is null; -1 is then refused without touching the
  // cursor.
  EXPECT_EQ(list.argumentAt(4), "");
  EXPECT_EQ(list.argumentAt(-1), "");
}
