// The Windows side of file access, on the system's own files (under wine in the cross build).
#include "platform/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fixtures/program_runner.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entriesOf(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string inDir(const fixtures::TemporaryDirectory& dir, const std::string& name) {
  return dir.path().string() + "\\" + name;
}

}  // namespace

TEST(WindowsFiles, PathsGoToTheSystemAsWritten) {
  for (const char* path : {"a.res", "C:\\x\\QX.RES", "c:qx-res.cfg", "sub/x.htm", "\\\\server\\share\\a"}) {
    EXPECT_EQ(platform::hostPath(path), path);
  }
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "QX.RES", "font");
  // The system finds a name in any letter case and with either separator.
  std::string lower = dir.path().string() + "/qx.res";
  std::string content;
  EXPECT_EQ(platform::readWholeFile(lower, content), 0);
  EXPECT_EQ(content, "font");
  EXPECT_TRUE(platform::sameFile(lower, inDir(dir, "QX.RES")));
  EXPECT_FALSE(platform::sameFile(lower, dir.path().string()));
}

TEST(WindowsFiles, OpeningWhatIsNoFile) {
  fixtures::TemporaryDirectory dir;
  int error = 0;
  EXPECT_FALSE(platform::FileHandle::openForReading(inDir(dir, "missing.htm"), error).isOpen());
  EXPECT_TRUE(platform::isNotFound(error));
  // The reasons read as they do on POSIX.
  EXPECT_EQ(platform::errorDescription(error), "No such file or directory");
  EXPECT_FALSE(platform::FileHandle::openForReading(inDir(dir, "no\\such.htm"), error).isOpen());
  EXPECT_TRUE(platform::isNotFound(error));
  EXPECT_EQ(platform::errorDescription(error), "No such file or directory");
  // A directory is not a file: it counts as a missing one.
  EXPECT_FALSE(platform::FileHandle::openForReading(dir.path().string(), error).isOpen());
  EXPECT_TRUE(platform::isNotFound(error));
  EXPECT_EQ(platform::errorDescription(error), "Is a directory");
  EXPECT_FALSE(platform::FileHandle::create(dir.path().string(), error).isOpen());
  EXPECT_EQ(platform::errorDescription(error), "Is a directory");
  // A file where a directory is looked for.
  fixtures::writeFile(dir.path() / "a.htm", "");
  EXPECT_FALSE(platform::isSearchableDirectory(inDir(dir, "a.htm\\"), &error));
  EXPECT_EQ(platform::errorDescription(error), "Not a directory");
  EXPECT_TRUE(platform::isSearchableDirectory(dir.path().string() + "\\", &error));
  EXPECT_EQ(error, 0);
  // A device is no file either, and is never read: it is there, but cannot be opened.
  EXPECT_FALSE(platform::FileHandle::openForReading("NUL", error).isOpen());
  EXPECT_NE(error, 0);
  EXPECT_FALSE(platform::isNotFound(error));
}

TEST(WindowsFiles, DevicesAndDirectoriesAreSpecial) {
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "plain.res", "");
  EXPECT_TRUE(platform::isSpecialFile("NUL"));
  EXPECT_TRUE(platform::isSpecialFile(dir.path().string()));
  EXPECT_FALSE(platform::isSpecialFile(inDir(dir, "plain.res")));
  EXPECT_FALSE(platform::isSpecialFile(inDir(dir, "missing.res")));

  // The null device takes every byte and holds none.
  int error = 0;
  platform::FileHandle device = platform::FileHandle::create("NUL", error);
  ASSERT_TRUE(device.isOpen()) << error;
  EXPECT_EQ(device.write("abc", 3).value, 3);
  EXPECT_EQ(device.size().value, 0);
  EXPECT_EQ(device.close(), 0);
}

TEST(WindowsFiles, UniqueFilesAreNewPlainAndBeginWithADot) {
  fixtures::TemporaryDirectory dir;
  std::string first, second;
  int error = 0;
  platform::FileHandle a = platform::FileHandle::createUnique(dir.path().string(), first, error);
  platform::FileHandle b = platform::FileHandle::createUnique(dir.path().string() + "\\", second, error);
  ASSERT_TRUE(a.isOpen() && b.isOpen());
  EXPECT_NE(first, second);
  for (const std::string& name : {first, second}) {
    fs::path path = name;
    EXPECT_EQ(fs::canonical(path.parent_path()), fs::canonical(dir.path())) << name;
    EXPECT_TRUE(path.filename().string().starts_with(".pagepak-")) << name;
  }
  // Readable and writable, and deleted by its name.
  EXPECT_EQ(a.write("xyz", 3).value, 3);
  EXPECT_EQ(a.seek(1), 0);
  char buffer[2];
  EXPECT_EQ(a.read(buffer, 2).value, 2);
  EXPECT_EQ(std::string(buffer, 2), "yz");
  a.close();
  b.close();
  EXPECT_EQ(platform::removeHostFile(first), 0);
  EXPECT_EQ(platform::removeHostFile(second), 0);
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{});

  EXPECT_FALSE(platform::FileHandle::createUnique(inDir(dir, "missing"), first, error).isOpen());
  EXPECT_NE(error, 0);
}

TEST(WindowsFiles, DirectoryOfAPath) {
  struct Case {
    const char* path;
    const char* directory;
  };
  const Case cases[] = {
      {"pagepak.res", "."},
      {"C:pagepak.res", "C:"},  // the working directory of drive C
      {"C:\\pagepak.res", "C:\\"},
      {"\\pagepak.res", "\\"},
      {"host\\pagepak.res", "host"},
      {"Z:\\tarvo/res\\pagepak.res", "Z:\\tarvo/res"},
      {"\\\\server\\share\\pagepak.res", "\\\\server\\share"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::directoryOfHostPath(c.path), c.directory) << c.path;
}

TEST(WindowsFiles, ReplacementKeepsTheNameTheFileHas) {
  fixtures::TemporaryDirectory dir;
  fixtures::writeFile(dir.path() / "QX-RES.CFG", "old");
  std::string target = platform::replacementTarget(inDir(dir, "qx-res.cfg"));
  EXPECT_EQ(fs::path(target).filename().string(), "QX-RES.CFG") << target;

  std::string temporary;
  int error = 0;
  platform::FileHandle file =
      platform::FileHandle::createUnique(platform::directoryOfHostPath(target), temporary, error);
  ASSERT_TRUE(file.isOpen());
  file.write("new", 3);
  ASSERT_EQ(file.close(), 0);
  EXPECT_EQ(platform::replaceWith(temporary, target), 0);
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"QX-RES.CFG"});
  EXPECT_EQ(fixtures::readFile(dir.path() / "QX-RES.CFG"), "new");

  // A file that is not there yet is made under the name as written; a wild card finds nothing.
  EXPECT_EQ(fs::path(platform::replacementTarget(inDir(dir, "pagepak.res"))).filename(), "pagepak.res");
  EXPECT_EQ(platform::replacementTarget(inDir(dir, "*.CFG")), inDir(dir, "*.CFG"));
}
