#include "html/plain_modern_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// At every length and every place, each byte that is not plain makes the text not plain, and
// a text of the bytes on either side of those is plain.
TEST(PlainModernText, EveryByteIsLookedAt) {
  const std::string plain = "x:/~ !%#?abcdefghijklmnopq";
  EXPECT_TRUE(isPlainModernText(plain));
  for (std::size_t n = 1; n <= plain.size(); ++n) {
    const std::string text = plain.substr(0, n);
    EXPECT_TRUE(isPlainModernText(text)) << n;
    for (std::size_t i = 0; i < n; ++i) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string changed = text;
        changed[i] = static_cast<char>(byte);
        EXPECT_EQ(isPlainModernText(changed), modernDecodesToItself(static_cast<unsigned char>(byte)))
            << n << " " << i << " " << byte;
      }
    }
  }
  EXPECT_TRUE(isPlainModernText(""));
}

}  // namespace
