/*
 * Takes one variable through set, empty and unset, checking that an empty value comes back as
 * empty text and only an unset one as nothing.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

TEST(Environment, SetEmptyAndUnsetDiffer) {
  const char* name = "PAGEPAK_ENVIRONMENT_TEST";
  ASSERT_EQ(setenv(name, "C:\\TEMP", 1), 0);
  EXPECT_EQ(platform::environmentVariable(name), std::optional<std::string>("C:\\TEMP"));
  ASSERT_EQ(setenv(name, "", 1), 0);
  EXPECT_EQ(platform::environmentVariable(name), std::optional<std::string>(""));
  ASSERT_EQ(unsetenv(name), 0);
  EXPECT_EQ(platform::environmentVariable(name), std::nullopt);
}
