/*
 * These tests pin down which names count as temporary file names and check that the table hands
 * back what was put in and not yet taken out. The table is shared by the whole process, so the
 * second test compares it with a snapshot taken first.
 */
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(TemporaryFiles, NamesHaveOneForm) {
  for (const char* name : {".pagepak-abc123", ".pagepak-ABCdef1", ".pagepak-Ab12cD34"}) {
    EXPECT_TRUE(platform::isTemporaryFileName(name)) << name;
  }
  // Five and nine characters after the prefix fall just outside the range of six to eight; the
  // last name has the right length, but its sixth character is not ASCII.
  for (const char* name : {".pagepak-", ".pagepak-abc12", ".pagepak-abc123456", ".pagepak-ab_123",
                           ".pagepak-lock", "pagepak-abc123", ".PAGEPAK-abc123", ".pagepak-abc12\xE4"}) {
    EXPECT_FALSE(platform::isTemporaryFileName(name)) << name;
  }
}

TEST(TemporaryFiles, TheTableKeepsWhatIsRemembered) {
  auto remembered = [] {
    std::vector<std::string> names;
    for (int slot = 0; slot < platform::temporaryFileSlots(); ++slot) {
      if (const char* name = platform::temporaryFileInSlot(slot)) names.push_back(name);
    }
    return names;
  };
  const std::vector<std::string> before = remembered();
  platform::rememberTemporaryFile("/tmp/.pagepak-one111");
  platform::rememberTemporaryFile("/tmp/.pagepak-two222");
  platform::forgetTemporaryFile("/tmp/.pagepak-one111");
  std::vector<std::string> now = remembered();
  EXPECT_EQ(now.size(), before.size() + 1);
  EXPECT_NE(std::find(now.begin(), now.end(), "/tmp/.pagepak-two222"), now.end());
  platform::forgetTemporaryFile("/tmp/.pagepak-two222");
  EXPECT_EQ(remembered(), before);
}
