#include "platform/directory.h"

#include <gtest/gtest.h>

#include "fixtures/directory_search.h"

#include <algorithm>
#include <filesystem>

#include "fixtures/program_runner.h"

using fixtures::Found;
using fixtures::search;

TEST(WildcardMatch, DosStyleRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.htm", "a.htm", true},
      {"*.htm", "B.HTM", true},  // letter case never matters
      {"*.HTM", "b.htm", true},
      {"*.htm", "a.html", false},
      {"*.htm", "a.htm.bak", false},
      {"*.htm", ".htm", true},  // the search itself does not hide dot names
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"?", "", false},
      {"*", "", true},
      {"*", "anything", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc Z", false},
      {"**x", "x", true},
      {"*ab", "aab", true},  // a star gives back what it took
      {"*a*b", "xaxxb", true},
      {"*a*b", "xaxxbx", false},
      {"*.*", "readme", true},  // ".*" also stands for no extension
      {"*.*", "a.b.c", true},
      {"a.*", "a", true},
      {"a.*", "ab", false},
      {"a*.*", "abc", true},
      {"x.*", "x.", true},
      {"*.?", "readme", false},  // only ".*" stands for no extension
      {"\xC9*", "\xC9t\xE9", true},
      {"\xC9*", "\xE9t\xE9", false},  // bytes above 127 keep their case
      {"", "", true},
      {"", "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::matchesWildcard(c.pattern, c.name), c.matches)
        << c.pattern << " against " << c.name;
  }
}

TEST(DirectorySearch, FindsEntriesOfEveryKind) {
  fixtures::TemporaryDirectory dir;
  const auto& root = dir.path();
  fixtures::writeFile(root / "a.htm", "");
  fixtures::writeFile(root / "B.HTM", "");
  fixtures::writeFile(root / "c.txt", "");
  fixtures::writeFile(root / ".hidden.htm", "");
  std::filesystem::create_directory(root / "pages.htm");
  std::filesystem::create_symlink(root / "pages.htm", root / "link.htm");

  int error = -1;
  std::vector<Found> expected = {{".hidden.htm", false}, {"B.HTM", false}, {"a.htm", false},
                                 {"link.htm", true},     {"pages.htm", true}};
  EXPECT_EQ(search(root.string() + "/*.htm", &error), expected);
  EXPECT_EQ(error, 0);

  // "*" sees "." and ".." too: hiding them is the caller's business.
  std::vector<Found> all = search(root.string() + "/*");
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0], (Found{".", true}));
  EXPECT_EQ(all[1], (Found{"..", true}));
}

TEST(DirectorySearch, DirectoryPartIsAProgramPath) {
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "Sub" / "x.htm", "");
  std::vector<Found> expected = {{"x.htm", false}};
  // A '\' is a separator, and a directory is found in any letter case.
  EXPECT_EQ(search(dir.path().string() + "\\SUB\\*.HTM"), expected);
  EXPECT_EQ(search(dir.path().string() + "/sub/X*"), expected);
  // ':' ends the directory part as well.
  fixtures::writeFile(dir.path() / "d:" / "y.htm", "");
  EXPECT_EQ(search(dir.path().string() + "/d:*.htm"), (std::vector<Found>{{"y.htm", false}}));
}

TEST(DirectorySearch, DirectoryThatCannotBeSearched) {
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "file", "");
  for (const char* missing : {"/missing/*.htm", "/file/*.htm"}) {
    int error = 0;
    EXPECT_TRUE(search(dir.path().string() + missing, &error).empty()) << missing;
    EXPECT_NE(error, 0) << missing;
  }
}
