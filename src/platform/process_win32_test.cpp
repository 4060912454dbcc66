// The Windows side of running programs: command lines and the command interpreter.
#include "platform/process_win32.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/program_runner.h"
#include "platform/command_interpreter.h"
#include "platform/process.h"

namespace {

// Runs the command through the interpreter with its output in a new file of dir; gives the
// error and the output.
int interpret(const std::filesystem::path& dir, const std::string& interpreter,
              const std::string& command, std::string& output) {
  std::string hostName;
  int error = 0;
  platform::FileHandle file = platform::FileHandle::createUnique(dir.string(), hostName, error);
  EXPECT_TRUE(file.isOpen());
  int result = platform::runCommandInterpreter(interpreter, command, file);
  file.close();
  output = fixtures::readFile(hostName);
  platform::removeHostFile(hostName);
  return result;
}

}  // namespace

TEST(WindowsCommandLine, ArgumentsComeBackWholeFromTheRuntimesSplitting) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"C:\\dir\\x.exe", "C:\\dir\\x.exe"},  // backslashes before no quote are plain
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"end\\", "end\\"},
      {"dir with space\\", "\"dir with space\\\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::quoteForCommandLine(c.argument), c.quoted) << c.argument;
}

TEST(WindowsCommandInterpreter, CmdRunsTheCommandAsItStands) {
  fixtures::TemporaryDirectory dir;
  const std::string cmd = platform::defaultCommandInterpreter();
  EXPECT_TRUE(cmd.ends_with("\\cmd.exe")) << cmd;
  std::string output;
  // The exit code is no failure to start.
  EXPECT_EQ(interpret(dir.path(), cmd, "echo a.htm& echo \"b c\"& exit 3", output), 0);
  EXPECT_EQ(output, "a.htm\r\n\"b c\"\r\n");
  // Longer than the 126 characters of a DOS command line.
  std::string name(200, 'x');
  EXPECT_EQ(interpret(dir.path(), cmd, "echo " + name, output), 0);
  EXPECT_EQ(output, name + "\r\n");
}

TEST(WindowsCommandInterpreter, ProgramThatCannotBeStarted) {
  fixtures::TemporaryDirectory dir;
  std::filesystem::create_directory(dir.path() / "folder");
  fixtures::writeFile(dir.path() / "text.exe", "no program");
  const std::string cases[] = {
      (dir.path() / "missing.exe").string(),
      (dir.path() / "folder").string(),
      (dir.path() / "text.exe").string(),
      "cmd.exe",  // a name without a directory is not looked up in PATH
  };
  for (const std::string& program : cases) {
    std::string output;
    EXPECT_NE(interpret(dir.path(), program, "echo ran", output), 0) << program;
    EXPECT_EQ(output, "") << program;
  }
}

TEST(WindowsRunProgram, ArgumentsReachTheProgramWhole) {
  fixtures::TemporaryDirectory dir;
  std::string hostName;
  int error = 0;
  platform::FileHandle file = platform::FileHandle::createUnique(dir.path().string(), hostName, error);
  ASSERT_TRUE(file.isOpen());
  // cmd takes what follows /c as its command; the quotes that protect a blank stay in it.
  EXPECT_EQ(platform::runWithOutputInto(platform::defaultCommandInterpreter(), {"/c", "echo", "a b", "c"}, file), 0);
  file.close();
  EXPECT_EQ(fixtures::readFile(hostName), "\"a b\" c\r\n");
  platform::removeHostFile(hostName);
}
