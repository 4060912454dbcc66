/*
 * Checks tarvoDirectoryOf against a table of paths: one that ends in a colon is cut back to just
 * after its last separator, others come back unchanged.
 */
#include "run/tarvo_directory.h"

#include <gtest/gtest.h>

TEST(TarvoDirectory, IsTheHostDirectoryUpToItsLastSeparatorWhenItEndsInAColon) {
  struct Case {
    const char* hostDirectory;
    const char* directory;
  };
  const Case cases[] = {
      {"", ""},          {"c:", ""},           {"help/c:", "help/"},
      {"a\\b\\c:", "a\\b\\"}, {"games\\host\\", "games\\host\\"}, {"host/", "host/"},
      {"/abs/x:/", "/abs/x:/"},
  };
  for (const Case& c : cases) EXPECT_EQ(tarvoDirectoryOf(c.hostDirectory), c.directory) << c.hostDirectory;
}
