/*
 * Runs expandWildcards against real files in temporary directories and compares the arguments it
 * appends. The cases cover letter case, hidden names, sort order, patterns without a match and
 * long paths.
 */
#include "cli/wildcards.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/program_runner.h"

namespace {

using Args = std::vector<std::string>;

// Puts one argument in the list first, so the matches start at 2 and a change to what was already
// there shows up.
Args expand(const std::string& pattern) {
  ArgumentList list("pagepak");
  list.appendArgument("before");
  expandWildcards(pattern, list);
  Args result;
  for (std::uint32_t i = 2; i <= list.argumentCount(); ++i) result.push_back(list.argumentAt(i).str());
  EXPECT_EQ(list.argumentAt(1), "before");  // matches go behind what the list held
  return result;
}

}  // namespace

// The directory Pages.htm is expected among the matches: expansion only marks directories, and
// parseOptions is what passes over them.
TEST(ExpandWildcards, SortedLowerCaseNamesBehindTheDirectoryPart) {
  fixtures::TemporaryDirectory dir;
  for (const char* name : {"B.HTM", "a.htm", "Ab.Htm", "c.txt", ".hidden.htm"}) {
    fixtures::writeFile(dir.path() / name, "");
  }
  std::filesystem::create_directory(dir.path() / "Pages.htm");
  std::string root = dir.path().string();
  // The directory part stays as written, separators and letter case included.
  EXPECT_EQ(expand(root + "\\*.HTM"),
            (Args{root + "\\a.htm", root + "\\ab.htm", root + "\\b.htm", root + "\\pages.htm"}));
}

// '-' (0x2D) comes before '.' (0x2E), so "a-b" precedes "a.htm". The byte 0xE9 must follow 'z'
// (0x7A); compared as signed it would come first.
TEST(ExpandWildcards, OrderIsByUnsignedBytesWithPrefixesFirst) {
  fixtures::TemporaryDirectory dir;
  for (const char* name : {"a.htm", "\xE9t\xE9", "a", "A-B", "z"}) {
    fixtures::writeFile(dir.path() / name, "");
  }
  std::string root = dir.path().string() + "/";
  EXPECT_EQ(expand(root + "*"),
            (Args{root + "a", root + "a-b", root + "a.htm", root + "z", root + "\xE9t\xE9"}));
}

// Three ways to find nothing: only a hidden name fits, the directory is missing, or a file stands
// where the directory should be.
TEST(ExpandWildcards, PatternStandsForItselfWithoutMatches) {
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / ".only-hidden.HTM", "");
  std::string root = dir.path().string();
  for (const std::string& pattern :
       {root + "\\*.HTM", root + "/missing/*.htm", root + "/.only-hidden.HTM/*"}) {
    EXPECT_EQ(expand(pattern), Args{pattern});
  }
}

// The path exceeds 300 bytes, so a short fixed-size buffer on the way would cut it.
TEST(ExpandWildcards, LongPathsStayWhole) {
  fixtures::TemporaryDirectory dir;
  std::string directory = dir.path().string() + "/" + std::string(200, 'd');
  fixtures::writeFile(directory + "/" + std::string(100, 'n') + ".htm", "");
  Args result = expand(directory + "/*.htm");
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], directory + "/" + std::string(100, 'n') + ".htm");
}
