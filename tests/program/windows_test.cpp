// The Windows program through its own command line: the raw tail split whole, wild cards by
// the system's search, backquoted commands through cmd /c, drive letters, CR LF line ends.
// These run only when the program under test is a Windows program (under wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fixtures/tarvo_directory.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fixtures::windowsProgram()) GTEST_SKIP() << "the program under test is no Windows program";
  }

  // Runs pagepak verbosely with the tail after its options; its Id list shows the arguments.
  // -f: no QX.RES is needed; the output in a directory that does not exist ends the run right
  // after the Id list, before any page is read.
  fixtures::ProgramResult runVerbose(const std::string& tail, const fixtures::Environment& environment = {}) {
    return fixtures::runCommandLine(directory.path(), " -f -v -o missing\\out.res" + tail, environment);
  }
  Names pagesOf(const std::string& tail, const fixtures::Environment& environment = {}) {
    fixtures::ProgramResult result = runVerbose(tail, environment);
    EXPECT_TRUE(result.out.starts_with(fixtures::kBanner)) << result.out << result.err;
    return fixtures::verbosePageNames(result.out);
  }
  void writeFile(const std::string& name, const std::string& bytes = "") {
    fixtures::writeFile(directory.path() / name, bytes);
  }

  fixtures::TemporaryDirectory directory;
};

// The path wine gives a POSIX path: drive Z: is the root.
std::string windowsPath(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

}  // namespace

TEST_F(Windows, RawTailIsSplitWholeWithQuotesAndBraces) {
  // Quotes and braces reach over blanks that no system splitting has seen.
  EXPECT_EQ(pagesOf(" \"a b.htm\" {c  d.htm}\t'e f'.htm x\\\"y.htm \"\" {g \"h i\"} 'k\\'x.htm"),
            (Names{"a b.htm", "{c  d.htm}", "e f.htm", "x\"y.htm", "", "{g h i}", "k\\x.htm"}));
  // An argument that stands open at the end of the line ends with it.
  EXPECT_EQ(pagesOf(" {open end.htm"), Names{"{open end.htm"});

  // No 127-byte limit: a long list of names arrives whole.
  std::string tail;
  Names many;
  for (int i = 0; i < 40; ++i) {
    many.push_back("page" + std::to_string(i) + ".htm");
    tail += " " + many.back();
  }
  EXPECT_EQ(pagesOf(tail), many);
}

TEST_F(Windows, ConsoleLinesEndInCrLf) {
  fixtures::ProgramResult result = fixtures::runCommandLine(directory.path(), "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.rawOut.starts_with("PAGEPAK v0.21\r\n\r\nUsage: PAGEPAK ")) << result.rawOut;
  EXPECT_TRUE(result.rawOut.ends_with(">\r\n")) << result.rawOut;
  EXPECT_EQ(std::count(result.rawOut.begin(), result.rawOut.end(), '\n'),
            std::count(result.rawOut.begin(), result.rawOut.end(), '\r'));

  // The progress bullet is the byte 0xFE as it stands.
  result = runVerbose(" a.htm");
  EXPECT_NE(result.rawOut.find("\r\n\xFE Id assignments:\r\n  - 15001: a.htm\r\n"), std::string::npos)
      << result.rawOut;
}

TEST_F(Windows, WildCardsInASubdirectoryWithUpperCaseNames) {
  for (const char* name : {"SUB/B.HTM", "SUB/A.HTM", "SUB/C.TXT", "SUB/.HIDDEN.HTM", "SUB/DEEP.HTM/X"}) {
    writeFile(name);
  }
  struct Case {
    const char* pattern;
    Names pages;
  };
  const Case cases[] = {
      // Names in lower case behind the directory part as written; directories and names
      // beginning with '.' are no pages.
      {" sub\\*.htm", {"sub\\a.htm", "sub\\b.htm"}},
      {" SUB/?.HTM", {"SUB/a.htm", "SUB/b.htm"}},
      {" Sub\\*.*", {"Sub\\a.htm", "Sub\\b.htm", "Sub\\c.txt"}},
      // No match, or a quoted pattern: the argument as written.
      {" sub\\*.gif", {"sub\\*.gif"}},
      {" none\\*.htm", {"none\\*.htm"}},
      {" \"sub\\*.htm\"", {"sub\\*.htm"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pagesOf(c.pattern), c.pages) << c.pattern;
}

TEST_F(Windows, BackquotedCommandsRunThroughCmd) {
  writeFile("old.htm");
  // Each output line is one argument, an empty one included, in the command's place; the
  // command text reaches cmd as it stands, its quotes too.
  EXPECT_EQ(pagesOf(" first.htm `echo a.htm& echo.& echo \"b c.htm\"` last.htm"),
            (Names{"first.htm", "a.htm", "", "\"b c.htm\"", "last.htm"}));
  // The interpreter is COMSPEC's, else the system's cmd.
  const std::string cmd = "C:\\windows\\system32\\cmd.exe";
  EXPECT_EQ(pagesOf(" `echo x.htm`", {{"COMSPEC", cmd}}), Names{"x.htm"});
  // A later pattern sees what the command made.
  EXPECT_EQ(pagesOf(" `type nul > new.htm& echo first.htm` *.htm"),
            (Names{"first.htm", "new.htm", "old.htm"}));
  // Nothing runs for an empty command, and a command without output gives no argument.
  EXPECT_EQ(pagesOf(" a.htm `` b.htm `", {{"COMSPEC", "missing.exe"}}), (Names{"a.htm", "b.htm"}));
  EXPECT_EQ(pagesOf(" a.htm `rem` b.htm"), (Names{"a.htm", "b.htm"}));
}

TEST_F(Windows, CommandOutputGoesThroughATemporaryFileInTemp) {
  fs::create_directory(directory.path() / "tmp");
  // While the command runs, its output file is the one entry of TEMP.
  Names pages = pagesOf(" `dir /b /a %TEMP%`", {{"TEMP", windowsPath(directory.path() / "tmp")}});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].starts_with(".")) << pages[0];
  EXPECT_EQ(fixtures::hiddenEntries(directory.path() / "tmp"), Names{});
  // Without TEMP it is made in the working directory, and goes too.
  EXPECT_EQ(pagesOf(" `echo a.htm`"), Names{"a.htm"});
  EXPECT_EQ(fixtures::hiddenEntries(directory.path()), Names{});
}

TEST_F(Windows, SubstitutionFailuresEndTheProgramBeforeTheBanner) {
  fs::create_directory(directory.path() / "folder");
  const fixtures::Environment cases[] = {
      {{"COMSPEC", "missing.exe"}},
      {{"COMSPEC", "folder"}},
      {{"COMSPEC", "cmd.exe"}},  // a path, not looked up in PATH
      {{"TEMP", "no-such-directory"}},
  };
  for (const fixtures::Environment& environment : cases) {
    std::string shown = environment.begin()->second.value_or("");
    fixtures::ProgramResult result = runVerbose(" a.htm `echo b.htm`", environment);
    EXPECT_EQ(result.exitCode, 255) << shown;
    EXPECT_EQ(result.rawOut, "") << shown;
    EXPECT_EQ(result.rawErr, fixtures::programPath() + ": Error during backquote substitution.\r\n") << shown;
    EXPECT_EQ(fixtures::hiddenEntries(directory.path()), Names{}) << shown;
  }
}

TEST_F(Windows, PathsWithADriveLetter) {
  fixtures::TarvoDirectory tarvo;
  tarvo.write("a.htm", "<body>a");
  tarvo.write("b.htm", "<body>b");
  const std::string host = windowsPath(tarvo.path());
  fixtures::ProgramResult result = fixtures::runCommandLine(
      directory.path(), " -v -d " + host + " " + host + "\\a.htm " + host + "\\*.HTM");
  ASSERT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("  - 15001: " + host + "\\a.htm\n  - 15002: " + host + "\\b.htm\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\xFE Output file: " + host + "\\pagepak.res\n"), std::string::npos);
  EXPECT_EQ(fixtures::parseRz(tarvo.read("pagepak.res")).entries.size(), 4u);  // two pages, two made
  EXPECT_EQ(tarvo.entries(), (Names{"QX.RES", "a.htm", "b.htm", "pagepak.res", "qx-res.cfg"}));

  // A device is written directly.
  result = fixtures::runCommandLine(directory.path(), " -n -o NUL -d " + host + " " + host + "\\a.htm");
  EXPECT_EQ(result.exitCode, 0) << result.out;
}
