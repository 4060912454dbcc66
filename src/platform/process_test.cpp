#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/program_runner.h"
#include "platform/file.h"

namespace {

// Runs the program with its output in a new file of dir; gives the error and the output.
int run(const std::filesystem::path& dir, const std::string& program,
        const std::vector<std::string>& arguments, std::string& output) {
  std::string hostName;
  int error = 0;
  platform::FileHandle file = platform::FileHandle::createUnique(dir.string(), hostName, error);
  EXPECT_TRUE(file.isOpen());
  int result = platform::runWithOutputInto(program, arguments, file);
  output = fixtures::readFile(hostName);
  file.close();
  // Removed as the program removes it, so that the run's table of temporary files forgets it.
  EXPECT_EQ(platform::removeHostFile(hostName), 0);
  return result;
}

}  // namespace

TEST(RunProgram, OutputGoesIntoTheFile) {
  fixtures::TemporaryDirectory dir;
  std::string output;
  // The exit code is no failure to start.
  EXPECT_EQ(run(dir.path(), "/bin/sh", {"-c", "printf 'a\\nb c\\n'; exit 3"}, output), 0);
  EXPECT_EQ(output, "a\nb c\n");
  // Each argument arrives as one: no shell splits it again.
  EXPECT_EQ(run(dir.path(), "/bin/sh", {"-c", "printf '%s|' \"$0\" \"$1\"", "x y", "'z'"}, output), 0);
  EXPECT_EQ(output, "x y|'z'|");
}

TEST(RunProgram, PathIsAProgramPath) {
  fixtures::TemporaryDirectory dir;
  std::string output;
  EXPECT_EQ(run(dir.path(), "\\BIN\\SH", {"-c", "echo mapped"}, output), 0);
  EXPECT_EQ(output, "mapped\n");
}

TEST(RunProgram, ProgramThatCannotBeStarted) {
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "script", "#!/bin/sh\necho ran\n");  // not executable
  std::filesystem::create_directory(dir.path() / "folder");
  const std::string cases[] = {
      (dir.path() / "missing").string(),
      (dir.path() / "script").string(),
      (dir.path() / "folder").string(),
      "sh",  // a name without a directory is not looked up in PATH
  };
  for (const std::string& program : cases) {
    std::string output;
    EXPECT_NE(run(dir.path(), program, {"-c", "echo ran"}, output), 0) << program;
    EXPECT_EQ(output, "") << program;
  }
}
