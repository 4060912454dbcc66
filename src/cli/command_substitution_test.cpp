/*
 * Checks the text rules behind backquoted commands without running one: which directory a TEMP
 * value leads to, and how output is cut into arguments. Tables of cases go straight to
 * temporaryDirectory, and to appendOutputLines through a fresh ArgumentList each time.
 */
#include "cli/command_substitution.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Args = std::vector<std::string>;

// Reading starts at 1, the first argument after the program path, so output without a line gives
// an empty vector.
Args lines(std::string_view output) {
  ArgumentList list("pagepak");
  appendOutputLines(output, list);
  Args result;
  for (std::uint32_t i = 1; i <= list.argumentCount(); ++i) result.push_back(list.argumentAt(i).str());
  return result;
}

}  // namespace

TEST(CommandSubstitution, TemporaryDirectoryFromTemp) {
  struct Case {
    std::string temp;
    std::string directory;
  };
  // The limit is met from both sides: 100 bytes are kept and gain a '\', 101 give way to the
  // default directory.
  const Case cases[] = {
      {"", "/var/tmp/"},
      {"C:", "C:"},
      {"C:\\TEMP\\", "C:\\TEMP\\"},
      {"C:\\TEMP", "C:\\TEMP\\"},
      {"/tmp", "/tmp\\"},
      {"/tmp/", "/tmp/\\"},  // only ':' and '\' count as an end
      {std::string(100, 't'), std::string(100, 't') + "\\"},
      {std::string(101, 't'), "/var/tmp/"},
      {std::string(300, 't'), "/var/tmp/"},  // cut to 127 first, still too long
  };
  for (const Case& c : cases) {
    EXPECT_EQ(temporaryDirectory(c.temp, "/var/tmp/").str(), c.directory) << c.temp;
  }
}

TEST(CommandSubstitution, OutputLinesBecomeArguments) {
  struct Case {
    std::string output;
    Args arguments;
  };
  // An argument holds 4095 bytes; one more loses that line alone, and the y after it still
  // arrives.
  const Case cases[] = {
      {"", {}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\nb", {"a", "b"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"\r", {}},
      {"a b \"c\" *.htm {d}\n", {"a b \"c\" *.htm {d}"}},  // taken as it stands
      {"x\ry\r\r\n", {"xy"}},
      {std::string(4095, 'x') + "\ny", {std::string(4095, 'x'), "y"}},
      {std::string(4096, 'x') + "\ny", {"y"}},  // too long: left out, never cut
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.output), c.arguments) << c.output;
}
