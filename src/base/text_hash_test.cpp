#include "base/text_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every byte of a text counts, at every length the hash reads in its own way (under 4 bytes,
// under 8, a multiple of 8 and not), and so does the length; the bytes around the text do not.
TEST(TextHash, EveryByteAndTheLengthCount) {
  const std::string bytes = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::set<std::size_t> prefixes;
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::string_view text(bytes.data(), n);
    prefixes.insert(textHash(text));
    const std::string copy = "##" + std::string(text) + "##";
    EXPECT_EQ(textHash(std::string_view(copy).substr(2, n)), textHash(text)) << n;
    for (std::size_t i = 0; i < n; ++i) {
      std::string changed(text);
      changed[i] = '/';
      EXPECT_NE(textHash(changed), textHash(text)) << n << " " << i;
    }
  }
  EXPECT_EQ(prefixes.size(), bytes.size() + 1);
}

}  // namespace
