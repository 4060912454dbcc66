/*
 * Checks the label lookup from two sides: chosen labels against the encodings expected for them,
 * and the whole table for the order and letter case that the binary search depends on.
 */
#include "html/charset_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

TEST(CharsetLabels, NameTheirEncoding) {
  const std::pair<std::string, std::string> cases[] = {
      {"utf-8", "utf-8"},
      {"UTF8", "utf-8"},
      {"Unicode-1-1-UTF-8", "utf-8"},
      {"ISO-8859-1", "windows-1252"},
      {" latin1\t", "windows-1252"},
      {"US-ASCII", "windows-1252"},
      {"EUC-KR", "euc-kr"},
      {"ks_c_5601-1987", "euc-kr"},
      {"Shift_JIS", "shift_jis"},
      {"GB2312", "gbk"},
      {"KOI8-R", "koi8-r"},
      {"utf-16", "utf-16le"},
      // Labels HTML does not know, and near misses
      {"x-no-such-set", ""},
      {"utf-8x", ""},
      {"utf", ""},
      {"utf-8 utf-8", ""},
      {"", ""},
  };
  for (const auto& [label, encoding] : cases) {
    EXPECT_EQ(encodingOfLabel(label), encoding) << label;
  }
}

TEST(CharsetLabels, AreSortedAndLowerCase) {
  // Equal neighbours pass this check; two entries with one label but different encodings fail in
  // the loop below, since the search returns the first of them.
  EXPECT_TRUE(std::is_sorted(charsetLabels.begin(), charsetLabels.end(),
                             [](const CharsetLabel& a, const CharsetLabel& b) {
                               return a.label < b.label;
                             }));
  for (const CharsetLabel& entry : charsetLabels) {
    EXPECT_EQ(encodingOfLabel(entry.label), entry.encoding) << entry.label;
    // The lookup lower-cases its key, so a label holding a capital letter could never be matched.
    EXPECT_TRUE(std::none_of(entry.label.begin(), entry.label.end(),
                             [](char c) { return c >= 'A' && c <= 'Z'; }))
        << entry.label;
  }
}

}  // namespace
