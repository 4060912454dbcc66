// writeDirectoryEntry on POSIX: what stands under the name is replaced, never written through.
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fixtures/program_runner.h"

namespace {

// Uses lstat so that a link still in place reports its own type and fails S_ISREG, even when it
// points to a regular file.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

}  // namespace

TEST(WriteDirectoryEntry, ReplacesLinksAndFifosAndLeavesDirectories) {
  fixtures::TemporaryDirectory directory;
  const std::filesystem::path& dir = directory.path();
  fixtures::writeFile(dir / "target", "keep\n");
  std::filesystem::create_symlink("target", dir / "link.html");
  // Writing through this link would create "missing", which must still not exist after the loop.
  std::filesystem::create_symlink("missing", dir / "dangling.html");
  ASSERT_EQ(mkfifo((dir / "fifo.html").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.html");
  // Pins the expected mode: 0666 & ~022 = 0644. The mask belongs to the whole process, so the
  // checks below use EXPECT: a failing ASSERT would return before it is restored.
  mode_t mask = umask(022);

  // Each name doubles as the content, so an entry holding another's data shows up.
  for (const char* name : {"link.html", "dangling.html", "fifo.html", "new.html"}) {
    EXPECT_EQ(platform::writeDirectoryEntry(dir.string(), name, name), 0) << name;
    EXPECT_TRUE(S_ISREG(modeOf(dir / name))) << name;
    EXPECT_EQ(modeOf(dir / name) & 07777, 0644u) << name;  // as a new file, not the 0600 of a temporary one
    EXPECT_EQ(fixtures::readFile(dir / name), name);
  }
  EXPECT_EQ(fixtures::readFile(dir / "target"), "keep\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  EXPECT_NE(platform::writeDirectoryEntry(dir.string(), "folder.html", "x"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.html"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.html"));
  EXPECT_EQ(fixtures::hiddenEntries(dir), std::vector<std::string>{});  // the new file is gone again
  umask(mask);
}
