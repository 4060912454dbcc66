#include "html/modern_text.h"

#include <gtest/gtest.h>

#include <string>

#include "html/char_tables.h"

namespace {

using enum SourceEncoding;
using enum TextContext;

struct ModernCase {
  std::string input;
  std::string output;
  SourceEncoding encoding = utf8;
  TextContext context = text;
};

void PrintTo(const ModernCase& c, std::ostream* out) {
  static constexpr char hex[] = "0123456789ABCDEF";
  *out << '"';
  for (char byte : c.input) {
    unsigned char b = static_cast<unsigned char>(byte);
    if (b >= 32 && b < 127 && b != '\\') {
      *out << byte;
    } else {
      *out << "\\x" << hex[b >> 4] << hex[b & 15];
    }
  }
  *out << '"'
       << (c.encoding == utf8 ? " (UTF-8" : " (windows-1252")
       << (c.context == text ? ", text)" : ", attribute)");
}

std::string toCp437(const ModernCase& c) {
  std::string out = "[";  // the text is appended, never replaced
  appendModernText(c.input, c.encoding, c.context, out);
  return out.substr(1);
}

std::string toUtf8(const ModernCase& c) {
  std::string out = "[";
  appendModernTextUtf8(c.input, c.encoding, c.context, out);
  return out.substr(1);
}

class ToCp437 : public testing::TestWithParam<ModernCase> {};

TEST_P(ToCp437, Decodes) { EXPECT_EQ(toCp437(GetParam()), GetParam().output); }

INSTANTIATE_TEST_SUITE_P(
    ModernText, ToCp437,
    testing::Values(
        // Characters that code page 437 has become its bytes
        ModernCase{"caf\xC3\xA9 \xC2\xA3\xC2\xA5 \xE2\x89\xA5\xC2\xB1\xC2\xBD",
                   "caf\x82 \x9c\x9d \xf2\xf1\xab"},
        ModernCase{"\xCE\xB1\xE2\x94\x80\xE2\x96\x88\xE2\x95\x94", "\xe0\xc4\xdb\xc9"},
        // ... or the one whose compatibility form it is: Greek mu for the micro sign, OHM SIGN
        ModernCase{"\xCE\xBC\xE2\x84\xA6", "\xe6\xea"},
        // Others become short ASCII forms
        ModernCase{"\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D", "''\"\""},
        ModernCase{"\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA6", "---..."},
        ModernCase{"5\xE2\x82\xAC \xE2\x84\xA2 \xE2\x86\x92 \xE2\x86\x90 \xE2\x87\x92",
                   "5EUR (TM) -> <- =>"},
        ModernCase{"\xC2\xA9\xC2\xAE \xC3\x81ngstr\xC3\xB6m \xC5\x92", "(c)(r) Angstr\x94m OE"},
        // The glyphs of the bytes below 32 and 127 are never those bytes; the pilcrow (which
        // generated manuals put behind every heading) gives nothing
        ModernCase{"\xE2\x80\xA2\xC2\xB6\xC2\xA7\xE2\x98\xBA\xE2\x99\xA5\xE2\x8C\x82",
                   "*SS:-)??"},
        // Signs that have no ASCII transliteration of their own: check marks are the square
        // root, ballot crosses X, stars '*'; the prolonged sound mark of kana is '-'
        ModernCase{"\xE2\x9C\x93\xE2\x9C\x94 \xE2\x9C\x97 \xE2\x98\x85 "
                   "\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x92\xE3\x83\xBC",
                   "\xfb\xfb X * ko-hi-"},
        // No-break space joins, soft hyphen, zero-width space, BOM and combining marks vanish
        ModernCase{"a\xC2\xA0" "b a&nbsp;b &#160;", "a\xff" "b a\xff" "b \xff"},
        ModernCase{"co\xC2\xADop co&shy;op \xE2\x80\x8B\xEF\xBB\xBF" "e\xCC\x81", "coop coop e"},
        // Characters with no form, and the ideographs, become '?'
        ModernCase{"\xEE\x80\x80 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xEF\xBF\xBD", "? ? ? ?"},
        // Beyond the BMP: mathematical letters read as letters
        ModernCase{"\xF0\x9D\x90\x80&fopf;&#x1D6C2;", "Af\xe0"},
        // Named references: the whole list, the longest name that the text starts with
        ModernCase{"AT&amp;T &lt;&gt;&quot;&apos;", "AT&T <>\"'"},
        ModernCase{"&Eacute;&ecirc;&hellip;&rarr;&mdash;&NotEqualTilde;", "\x90\x88...->--?"},
        ModernCase{"&amp &copy2 &notit; &notin; &not", "& (c)2 \xaait; ? \xaa"},
        ModernCase{"&ampx &AMP; &Amp; &nosuch; &nosuch & &; &#", "&x & &Amp; &nosuch; &nosuch & &; &#"},
        ModernCase{"AT&T AT&T; &Tab;&NewLine;x", "AT&T AT&T;   x"},
        // In an attribute, a legacy name before a letter, a digit or '=' is no reference
        ModernCase{"?a=1&copy=2&copy2&copy;2&amp;x&amp-&notit", "?a=1&copy=2&copy2(c)2&x&-&notit", utf8,
                   attribute},
        // Numeric references
        ModernCase{"&#65;&#x42;&#X43;&#0068;&#x000045;&#70&#x47x", "ABCDEFGx"},
        ModernCase{"&#x2014;&#8212;&#x20AC;", "----EUR"},
        ModernCase{"&#; &#x; &#xG; &#-1; &# 1;", "&#; &#x; &#xG; &#-1; &# 1;"},
        ModernCase{"&#0;&#xD800;&#xDFFF;&#x110000;&#99999999999999999999;", "?????"},
        // Numbers 0x80..0x9F stand for windows-1252 characters; the five it leaves out are controls
        ModernCase{"&#x93;&#x94;&#150;&#x85;&#x80;&#x81;&#x9D;", "\"\"-...EUR"},
        // Control characters: white space is a space, the rest is dropped
        ModernCase{"a\tb\nc\rd\fe", "a b c d e", utf8, attribute},
        ModernCase{"a\x01" "b\x1F" "c\x7F" "d\xC2\x85" "e&#9;&#10;&#1;&#127;&#x9F;", "abcde  Y"},
        // Bytes that are not UTF-8: one '?' for each broken piece
        ModernCase{"a\xFF" "b\xC3" "(\xE2\x80" "c\xC0\xAF" "d", "a?b?(?c??d"},
        ModernCase{"\xED\xA0\x80 \xF4\x90\x80\x80 \xF0\x9F\x98", "??? ???? ?"},
        ModernCase{"\xC3", "?"},
        // windows-1252 pages
        ModernCase{"\x93" "quoted\x94 \x96 \x97 \x85 \x80 \x99 \x91x\x92", "\"quoted\" - -- ... EUR (TM) 'x'",
                   windows1252},
        ModernCase{"caf\xE9 \xA0 \xAD \x81\x8D\x8F\x90\x9D|\xC3\xA9", "caf\x82 \xff  |A(c)",
                   windows1252},
        ModernCase{"", ""}));

class ToUtf8 : public testing::TestWithParam<ModernCase> {};

TEST_P(ToUtf8, Decodes) { EXPECT_EQ(toUtf8(GetParam()), GetParam().output); }

INSTANTIATE_TEST_SUITE_P(
    ModernText, ToUtf8,
    testing::Values(
        ModernCase{"caf&eacute;.html#x", "caf\xC3\xA9.html#x", utf8, attribute},
        ModernCase{"caf\xC3\xA9.html", "caf\xC3\xA9.html", utf8, attribute},
        ModernCase{"caf\xE9.html", "caf\xC3\xA9.html", windows1252, attribute},
        ModernCase{"\x93\x80\x81", "\xE2\x80\x9C\xE2\x82\xAC", windows1252},
        // Every character stays, the no-break space and the soft hyphen too
        ModernCase{"a&nbsp;b&shy;c&#x1F600;&fopf;", "a\xC2\xA0" "b\xC2\xAD" "c\xF0\x9F\x98\x80\xF0\x9D\x95\x97"},
        ModernCase{"a\xFF" "b&#0;", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        // Two-byte sequences that break off, or start with a lead byte of an overlong form
        ModernCase{"\xC3" "A\xC3\xC3\xA9\xC1\x81\xDF\xBF\xC2\x80\xC3",
                   "\xEF\xBF\xBD" "A\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD\xDF\xBF\xEF\xBF\xBD"},
        ModernCase{"a\tb\x01" "c&#10;%20&copy=", "a bc %20&copy=", utf8, attribute}));

// Every name of the list is found, with and without what may follow it, and gives what the
// same code points written as numbers give.
TEST(ModernText, EveryNamedReferenceGivesItsCodePoints) {
  for (const NamedReference& reference : namedReferences) {
    std::string numbers;
    for (char32_t c : reference.codePoints) {
      if (c != 0) numbers += "&#" + std::to_string(c) + ";";
    }
    std::string expected;
    appendModernTextUtf8(numbers, utf8, text, expected);
    std::string name = "&" + std::string(referenceName(reference));
    std::string decoded;
    appendModernTextUtf8(name + " " + name + "x", utf8, text, decoded);
    EXPECT_EQ(decoded, expected + " " + expected + "x") << name;
  }
}

TEST(ModernText, NoCodePointGivesAControlByte) {
  std::string out;
  for (char32_t c = 0; c <= 0x110000; ++c) {
    out.clear();
    codePointToCp437(c, out);
    for (char byte : out) {
      unsigned char b = static_cast<unsigned char>(byte);
      ASSERT_TRUE(b >= 32 && b != 127) << std::hex << "U+" << static_cast<unsigned>(c);
    }
    bool isControl = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (isControl) {
      ASSERT_TRUE(out.empty() || out == " ") << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace

namespace {

// A long run of plain bytes is taken several bytes at a time: whatever byte stands at any
// place of it decodes as it does on its own, and the plain bytes around it stay.
TEST(ModernText, AnyByteAnywhereInAPlainRunDecodesAsOnItsOwn) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string alone;
    appendModernTextUtf8(std::string(1, static_cast<char>(byte)), utf8, text, alone);
    for (std::size_t place = 0; place < 20; ++place) {
      std::string input(20, 'x');
      input[place] = static_cast<char>(byte);
      std::string decoded;
      appendModernTextUtf8(input, utf8, text, decoded);
      ASSERT_EQ(decoded, std::string(place, 'x') + alone + std::string(19 - place, 'x'))
          << "byte " << byte << " at " << place;
    }
  }
}

}  // namespace
