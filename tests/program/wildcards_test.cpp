// The program's own wild cards, seen through the pages of a real run.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/program_runner.h"

namespace {

using Names = std::vector<std::string>;

// Runs pagepak verbosely on the arguments and gives the names of its pages.
Names pagesOf(const std::filesystem::path& dir, std::vector<std::string> arguments) {
  // -f: no QX.RES is needed; the output in a directory that does not exist ends the run with
  // a fatal error right after the Id list, before any page is read or file written.
  arguments.insert(arguments.begin(), {"-f", "-v", "-o", "missing\\out.res"});
  fixtures::ProgramResult result = fixtures::runProgram(dir, arguments);
  EXPECT_TRUE(result.out.starts_with(fixtures::kBanner)) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  return fixtures::verbosePageNames(result.out);
}

}  // namespace

TEST(Wildcards, SortedLowerCaseMatches) {
  fixtures::TemporaryDirectory dir;
  for (const char* name : {"B.HTM", "a.htm", "c.txt", "sub/D.Htm", "sub/c.htm", "sub/e.txt"}) {
    fixtures::writeFile(dir.path() / name, "");
  }
  struct Case {
    const char* pattern;
    Names pages;
  };
  const Case cases[] = {
      {"*.htm", {"a.htm", "b.htm"}},
      {"*.HT?", {"a.htm", "b.htm"}},
      {"sub\\*.htm", {"sub\\c.htm", "sub\\d.htm"}},
      {"SUB/*.HTM", {"SUB/c.htm", "SUB/d.htm"}},
      // No match, also in a directory that does not exist: the pattern as written.
      {"*.Gif", {"*.Gif"}},
      {"none\\*.htm", {"none\\*.htm"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pagesOf(dir.path(), {c.pattern}), c.pages) << c.pattern;
}

TEST(Wildcards, AllEntriesButDotNames) {
  fixtures::TemporaryDirectory dir;
  for (const char* name : {"a.htm", "README", ".profile", ".hidden.htm"}) {
    fixtures::writeFile(dir.path() / name, "");
  }
  std::filesystem::create_directory(dir.path() / "Sub");
  // "*.*" also stands for names without a dot; a directory is never a page.
  EXPECT_EQ(pagesOf(dir.path(), {"*.*"}), (Names{"a.htm", "readme"}));
}

TEST(Wildcards, FileNamesAreNeverPatternsOrCommands) {
  if (fixtures::windowsProgram()) {
    GTEST_SKIP() << "Windows hands over the command line unsplit, as DOS did: no shell glob gives names";
  }
  fixtures::TemporaryDirectory dir;
  // What a shell glob hands over when the directory holds such names.
  for (const char* name : {"`touch ran`", "*.htm", "x.htm"}) fixtures::writeFile(dir.path() / name, "");
  EXPECT_EQ(pagesOf(dir.path(), {"`touch ran`", "*.htm"}), (Names{"`touch ran`", "*.htm"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
}
