#include "html/char_refs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "html/high_char_table.h"

namespace {

using namespace std::string_literals;

struct DecodeCase {
  std::string input;
  std::string output;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << "\"" << c.input << "\""; }

class DecodeCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCases, DecodeText) {
  EXPECT_EQ(decodeText(GetParam().input).str(), GetParam().output)
      << "input: " << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    DecodeText, DecodeCases,
    testing::Values(
        // The built-in names, and '&' without a ';' after it
        DecodeCase{"AT&amp;T", "AT&T"}, DecodeCase{"AT&T", "AT&T"}, DecodeCase{"AT&T;x", "ATTx"},
        DecodeCase{"&lt;b&gt;", "<b>"}, DecodeCase{"&quot;", "\""}, DecodeCase{"x&", "x&"},
        DecodeCase{"a&b&c;", "ab&c"}, DecodeCase{"&&amp;", "&amp"}, DecodeCase{"&;", ""},
        DecodeCase{"&Amp;", "Amp"},
        // Numeric references
        DecodeCase{"&#65;&#066;", "AB"}, DecodeCase{"&#$43;", "C"}, DecodeCase{"&#$4a;", "J"},
        DecodeCase{"&#x;&#xg1;", "xxg1"}, DecodeCase{"&#10;&#127;&#0;&#31;", ""},
        DecodeCase{"&#32;&#126;", " ~"}, DecodeCase{"&#160;", " "},
        DecodeCase{"&#233;", "\x82"}, DecodeCase{"&#128;&#145;", "\x80\""},
        DecodeCase{"&#-65;&#$FFFFFFFF;", ""}, DecodeCase{"&#;", ""},
        DecodeCase{"&#  +65;", "A"}, DecodeCase{"&#65 ;", "65 "}, DecodeCase{"&# ;", " "},
        DecodeCase{"&#2147483648;", "2147483648"}, DecodeCase{"&#$100000000;", "$100000000"},
        // Only the first 15 bytes of a name count: this one is read as "#0000000000000"
        DecodeCase{"&#0000000000000065;x", "x"},
        // Entity names, compared with their letter case
        DecodeCase{"&Auml;&auml;", "\x8e\x84"}, DecodeCase{"&AUML;", "AUML"},
        DecodeCase{"a&nbsp;b", "a b"}, DecodeCase{"&copy;2000", "c2000"},
        DecodeCase{"&abcdefghijklmnopq;!", "abcdefghijklmno!"},
        DecodeCase{"&yuml;&THORN;&AElig;", "\x98\xde\x92"},
        // What HTML defines beyond the 96 names and the numbers up to 255 is read as the
        // modern reading reads it: names of HTML 4 and 5, numbers over 255, hexadecimal ones
        DecodeCase{"Don&rsquo;t &bull; &hellip;", "Don't * ..."},
        DecodeCase{"&#8217;&#x2019;&#X2019;&#$2019;", "''''"},
        DecodeCase{"&#x41;&#x10;&#xE9;&#256;&#x2265;", "A\x82" "A\xF2"},
        DecodeCase{"&AMP;&LT;&mdash;&trade;&alpha;", "&<--(TM)\xE0"},
        DecodeCase{"&#x110000;&#1114112;&#x10FFFF;", "???"},
        // A character without a code page 437 form or an ASCII one gives '?'
        DecodeCase{"&#x2122;&ne;&hearts;", "(TM)/=?"},
        // Raw 8-bit bytes go through the table, control bytes pass unchanged
        DecodeCase{"\xe4\xf6\xfc\xdf", "\x84\x94\x81\xe1"}, DecodeCase{"\x91x\x92", "\"x\""},
        DecodeCase{"\x80\x9f", "\x80\x9f"}, DecodeCase{"a\x01\x10\x11" "b", "a\x01\x10\x11" "b"},
        DecodeCase{"", ""}));

TEST(DecodeText, EveryNamedAndNumberedHighCharacterGivesItsTableByte) {
  for (unsigned byte = 128; byte < 256; ++byte) {
    const HighCharEntry& entry = HighCharTable[byte - highCharBase];
    std::string expected(1, static_cast<char>(entry.output));
    EXPECT_EQ(decodeText("&#" + std::to_string(byte) + ";").str(), expected) << byte;
    EXPECT_EQ(decodeText(std::string(1, static_cast<char>(byte))).str(), expected) << byte;
    if (!entry.name.empty()) {
      EXPECT_EQ(decodeText("&" + std::string(entry.name) + ";").str(), expected) << entry.name;
    }
  }
}

TEST(DecodeText, ResultIsNeverLongerThanTheInputAndAtMost255Bytes) {
  EXPECT_EQ(decodeText(std::string(255, 'a')).str(), std::string(255, 'a'));
  std::mt19937 random(1997);
  const char steering[] = {'&', ';', '#', '$', ' ', '-', '1', 'a', 'm', 'p', 'A'};
  for (int round = 0; round < 2000; ++round) {
    std::string input(random() % 256, '\0');
    for (char& c : input) {
      c = random() % 2 ? steering[random() % sizeof steering] : static_cast<char>(random());
    }
    EXPECT_LE(decodeText(input).size(), input.size()) << input;
  }
}

}  // namespace

TEST(HrefReferences, OnlyThoseOfPrintableAsciiCharactersAreDecoded) {
  const std::pair<std::string, std::string> cases[] = {
      {"git-web&#45;&#45;browse.html", "git-web--browse.html"},
      {"a&amp;b.htm?x=1&amp;y=2#s&#x5F;1", "a&b.htm?x=1&y=2#s_1"},
      {"&sol;top&period;htm&num;x", "/top.htm#x"},
      // Characters beyond ASCII, controls, unknown names and '&' alone stay as written.
      {"caf&eacute;.htm&rsquo;&#233;", "caf&eacute;.htm&rsquo;&#233;"},
      {"&#9;&#127;&#x0;&#;&#x;&z;&Amp;", "&#9;&#127;&#x0;&#;&#x;&z;&Amp;"},
      {"a&b.htm", "a&b.htm"}, {"&#$41;&#+65;&#65", "&#$41;&#+65;&#65"},
      {"&#99999999999;x", "&#99999999999;x"}, {"", ""}};
  for (const auto& [href, decoded] : cases) {
    EXPECT_EQ(hrefReferencesDecoded(href).str(), decoded) << href;
  }
}
