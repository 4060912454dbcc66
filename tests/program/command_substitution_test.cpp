// Backquoted commands on the command line, through the real binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/program_runner.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Runs pagepak verbosely on the arguments, so that its Id list shows the argument list.
fixtures::ProgramResult runVerbose(const fs::path& dir, std::vector<std::string> arguments,
                                   const fixtures::Environment& environment = {}) {
  // -f: no QX.RES is needed; the output in a directory that does not exist ends the run with
  // a fatal error right after the Id list, before any page is read or file written.
  arguments.insert(arguments.begin(), {"-f", "-v", "-o", "missing\\out.res"});
  return fixtures::runProgram(dir, arguments, environment);
}

Names pagesOf(const fs::path& dir, const std::vector<std::string>& arguments,
              const fixtures::Environment& environment = {}) {
  fixtures::ProgramResult result = runVerbose(dir, arguments, environment);
  EXPECT_TRUE(result.out.starts_with(fixtures::kBanner)) << result.out << result.err;
  return fixtures::verbosePageNames(result.out);
}

const char* const kFailure = ": Error during backquote substitution.\n";

}  // namespace

TEST(CommandSubstitution, OutputLinesTakeTheCommandsPlace) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "the commands are POSIX shell commands";
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "star.htm", "");
  EXPECT_EQ(pagesOf(dir.path(), {"first.htm", "`printf 'a.htm\\r\\n\\r\\nb.htm\\r\\n'`", "last.htm"}),
            (Names{"first.htm", "a.htm", "", "b.htm", "last.htm"}));
  // Lines are taken as they stand: no splitting, quotes or wild cards; a last line without LF
  // counts.
  EXPECT_EQ(pagesOf(dir.path(), {"`printf '%s\\n' 'a  b.htm' '*.htm'; printf '\"q\".htm'`"}),
            (Names{"a  b.htm", "*.htm", "\"q\".htm"}));
}

TEST(CommandSubstitution, NoCommandOrNoOutputGivesNoArgument) {
  fixtures::TemporaryDirectory dir;
  // With an interpreter that cannot start, running anything would end the program.
  fixtures::Environment broken = {{"COMSPEC", "./missing"}};
  EXPECT_EQ(pagesOf(dir.path(), {"a.htm", "``", "`", "b.htm"}, broken), (Names{"a.htm", "b.htm"}));
  EXPECT_EQ(pagesOf(dir.path(), {"a.htm", "`true`", "b.htm"}), (Names{"a.htm", "b.htm"}));
}

TEST(CommandSubstitution, LaterPatternsSeeWhatACommandMade) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "the commands are POSIX shell commands";
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "old.htm", "");
  EXPECT_EQ(pagesOf(dir.path(), {"`touch new.htm; echo first.htm`", "*.htm"}),
            (Names{"first.htm", "new.htm", "old.htm"}));
}

TEST(CommandSubstitution, TemporaryFileFollowsTemp) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "the commands are POSIX shell commands";
  fixtures::TemporaryDirectory dir;
  fs::path root = fs::canonical(dir.path());
  fs::create_directory(root / "tmp");
  fs::create_directory(root / "C:");
  struct Case {
    std::optional<std::string> temp;
    fs::path directory;
  };
  fs::create_directory(root / "system");
  // Without TEMP the system's directory for temporary files holds it (TMPDIR, else /tmp), as
  // the working directory may not be writable; on Windows the working directory, as on DOS.
  const bool windows = fixtures::windowsProgram();
  const fs::path unset = windows ? root : root / "system";
  const fs::path unsetTmpdir = windows ? root : fs::path("/tmp");
  const Case cases[] = {
      {std::nullopt, unset},
      {"", unset},
      {(root / "tmp").string(), root / "tmp"},  // no final separator
      {"tmp\\", root / "tmp"},
      {"TMP", root / "tmp"},
      {"C:", root / "C:"},  // no '\' after ':'
      {std::string(101, 'x'), unset},  // too long for a directory
  };
  struct TmpdirCase {
    std::optional<std::string> tmpdir;
    fs::path directory;
  };
  const TmpdirCase tmpdirCases[] = {
      {std::nullopt, unsetTmpdir},
      {"", unsetTmpdir},
      {(root / "system").string() + "/", unset},
  };
  for (const TmpdirCase& c : tmpdirCases) {
    std::string shown = c.tmpdir.value_or("(unset)");
    Names pages = pagesOf(root, {"`readlink /proc/self/fd/1`"}, {{"TMPDIR", c.tmpdir}});
    ASSERT_EQ(pages.size(), 1u) << shown;
    EXPECT_EQ(fs::path(pages[0]).parent_path(), c.directory) << shown;
  }
  for (const Case& c : cases) {
    std::string shown = c.temp.value_or("(unset)");
    // The command's standard output is the temporary file: it prints that file's path.
    Names pages = pagesOf(root, {"`readlink /proc/self/fd/1`"},
                          {{"TEMP", c.temp}, {"TMPDIR", (root / "system").string()}});
    ASSERT_EQ(pages.size(), 1u) << shown;
    fs::path temporary = pages[0];
    EXPECT_EQ(temporary.parent_path(), c.directory) << shown;
    EXPECT_TRUE(temporary.filename().string().starts_with(".")) << shown;
    EXPECT_FALSE(fs::exists(temporary)) << shown;
  }
  EXPECT_EQ(fixtures::hiddenEntries(root), Names{});
  EXPECT_EQ(fixtures::hiddenEntries(root / "tmp"), Names{});
  EXPECT_EQ(fixtures::hiddenEntries(root / "system"), Names{});
}

TEST(CommandSubstitution, InterpreterFromComspec) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "the commands are POSIX shell commands";
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "bin" / "shell", "#!/bin/sh\nprintf 'x%s\\n' \"$1\" \"$2\"\n");
  fs::permissions(dir.path() / "bin" / "shell", fs::perms::owner_all);
  // A relative path from the working directory, called with "-c" and the command as it stands.
  EXPECT_EQ(pagesOf(dir.path(), {"`a  'b' \"c\"`"}, {{"COMSPEC", "bin\\shell"}}),
            (Names{"x-c", "xa  'b' \"c\""}));
  // Empty means the system's shell.
  EXPECT_EQ(pagesOf(dir.path(), {"`echo a.htm`"}, {{"COMSPEC", ""}}), Names{"a.htm"});
}

TEST(CommandSubstitution, CommandSharesStandardError) {
  if (fixtures::windowsProgram()) GTEST_SKIP() << "the commands are POSIX shell commands";
  fixtures::TemporaryDirectory dir;
  fixtures::ProgramResult result = runVerbose(dir.path(), {"`echo said >&2; echo a.htm`"});
  EXPECT_EQ(fixtures::verbosePageNames(result.out), Names{"a.htm"});
  EXPECT_TRUE(result.err.starts_with("said\n")) << result.err;
}

TEST(CommandSubstitution, FailuresEndTheProgramBeforeTheBanner) {
  fixtures::TemporaryDirectory dir;
  fs::path root = dir.path();
  fs::create_directory(root / "tmp");
  fs::create_directory(root / "folder");
  fixtures::writeFile(root / "plain", "#!/bin/sh\necho a.htm\n");  // not executable
  const fixtures::Environment cases[] = {
      {{"COMSPEC", "./missing"}, {"TEMP", "tmp"}},
      {{"COMSPEC", "plain"}, {"TEMP", "tmp"}},
      {{"COMSPEC", "folder"}, {"TEMP", "tmp"}},
      {{"COMSPEC", "sh"}, {"TEMP", "tmp"}},  // not looked up in PATH
      {{"TEMP", "no-such-directory"}},       // no temporary file
  };
  for (const fixtures::Environment& environment : cases) {
    std::string shown = environment.begin()->second.value_or("");
    fixtures::ProgramResult result = runVerbose(root, {"a.htm", "`echo b.htm`"}, environment);
    EXPECT_EQ(result.exitCode, 255) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(result.err, fixtures::programPath() + kFailure) << shown;
    // The temporary file goes on the failure too.
    EXPECT_EQ(fixtures::hiddenEntries(root / "tmp"), Names{}) << shown;
  }
}
