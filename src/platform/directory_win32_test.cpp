// The Windows side of the directory search: the system's own search and wild-card rules.
#include "platform/directory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "fixtures/directory_search.h"
#include "fixtures/program_runner.h"

using fixtures::Found;
using fixtures::search;

TEST(WindowsDirectorySearch, EntriesOfEveryKindInAnyLetterCase) {
  fixtures::TemporaryDirectory dir;
  const auto& root = dir.path();
  for (const char* name : {"SUB/A.HTM", "SUB/b.htm", "SUB/C.TXT", "SUB/HIDDEN.HTM", "SUB/PAGES.HTM/x"}) {
    fixtures::writeFile(root / name, "");
  }
  ASSERT_TRUE(SetFileAttributesA((root / "SUB" / "HIDDEN.HTM").string().c_str(),
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  int error = -1;
  // Hidden and system files and directories are found; the names are as the directory holds them.
  std::vector<Found> expected = {
      {"A.HTM", false}, {"HIDDEN.HTM", false}, {"PAGES.HTM", true}, {"b.htm", false}};
  EXPECT_EQ(search(root.string() + "\\sub\\*.htm", &error), expected);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(search(root.string() + "/Sub/?.HTM"), (std::vector<Found>{{"A.HTM", false}, {"b.htm", false}}));
  // "*.*" takes every name, and "." and ".." come too: hiding them is the caller's business.
  std::vector<Found> all = search(root.string() + "\\SUB\\*.*");
  EXPECT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0], (Found{".", true}));
  EXPECT_EQ(all[1], (Found{"..", true}));
}

TEST(WindowsDirectorySearch, NoMatchAndNoDirectory) {
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "file", "");
  int error = -1;
  EXPECT_TRUE(search(dir.path().string() + "\\*.gif", &error).empty());
  EXPECT_EQ(error, 0);  // an existing directory without a match
  for (const char* missing : {"\\missing\\*.htm", "\\file\\*.htm"}) {
    EXPECT_TRUE(search(dir.path().string() + missing, &error).empty()) << missing;
    EXPECT_NE(error, 0) << missing;
  }
}
