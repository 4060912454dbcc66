#include "platform/command_tail.h"

#include <gtest/gtest.h>

TEST(RawCommandTail, FollowsTheProgramsName) {
  struct Case {
    const char* commandLine;
    const char* tail;
  };
  const Case cases[] = {
      {"pagepak a  b", " a  b"},
      {"pagepak\t*.htm", "\t*.htm"},
      {"pagepak", ""},
      {"", ""},
      {"\"C:\\Program Files\\pagepak.exe\" \"a b\"", " \"a b\""},
      {"C:\\tools\\\"my dir\"\\pagepak.exe {x}", " {x}"},  // quotes in the middle of the name
      {"\"unended name a b", ""},
      {"pagepak.exe\"\" x", " x"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::commandTailOf(c.commandLine), c.tail) << c.commandLine;
}

TEST(RawCommandTail, OnlyWindowsKeepsTheRawTail) {
#ifdef _WIN32
  // This test program's own command line: whatever followed its name.
  EXPECT_TRUE(platform::rawCommandTail().has_value());
#else
  EXPECT_EQ(platform::rawCommandTail(), std::nullopt);
#endif
}
