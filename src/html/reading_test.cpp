#include "html/reading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DeclarationCase {
  std::string start;
  bool byteOrderMark;
  bool html5Doctype;
  bool declaresUtf8;
};

TEST(ReadDeclaration, FindsTheMarksOfAModernPage) {
  const DeclarationCase cases[] = {
      {"<html><head><title>Old</title></head><body>", false, false, false},
      {"\xEF\xBB\xBF<html>", true, false, false},
      {"<!DOCTYPE html>\n<html>", false, true, false},
      {"<!doctype HTML>", false, true, false},
      {"<!DocType   html  >", false, true, false},
      {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", false, true, false},
      {"<!doctype HTML system 'about:legacy-compat' >", false, true, false},
      {"<!DOCTYPE html SYSTEM \"about:other\">", false, false, false},
      // A doctype with anything else in it is an older one.
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">", false, false, false},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", false, false, false},
      {"<!DOCTYPE htmlx>", false, false, false},
      {"<meta charset=\"utf-8\">", false, false, true},
      {"<META CHARSET=UTF-8>", false, false, true},
      {"<meta charset='utf8' />", false, false, true},
      {"<meta charset = \"UTF-8\">", false, false, true},
      {"<meta charset=\"iso-8859-1\">", false, false, false},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">", false, false,
       true},
      {"<META HTTP-EQUIV=content-type CONTENT='text/html;charset=utf-8'>", false, false, true},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">", false,
       false, false},
      // Without http-equiv the content says nothing about the page.
      {"<meta name=\"x\" content=\"text/html; charset=UTF-8\">", false, false, false},
      {"<metadata charset=\"utf-8\">", false, false, false},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html>", false, false, true},
      {"<?xml version='1.0' encoding='UTF-8' ?>", false, false, true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false, false, false},
      // A declaration inside a comment does not count.
      {"<!-- <meta charset=\"utf-8\"> <!DOCTYPE html> -->", false, false, false},
      // A byte order mark counts only at the very start.
      {"<html>\xEF\xBB\xBF", false, false, false},
  };
  for (const DeclarationCase& c : cases) {
    PageDeclaration declaration = readDeclaration(c.start);
    EXPECT_EQ(declaration.byteOrderMark, c.byteOrderMark) << c.start;
    EXPECT_EQ(declaration.html5Doctype, c.html5Doctype) << c.start;
    EXPECT_EQ(declaration.declaresUtf8, c.declaresUtf8) << c.start;
    EXPECT_EQ(declaration.modern(), c.byteOrderMark || c.html5Doctype || c.declaresUtf8);
  }
}

TEST(ReadDeclaration, LooksAtTheFirst1024BytesOnly) {
  std::string padding(1024 - 22, ' ');
  EXPECT_TRUE(readDeclaration(padding + "<meta charset=\"utf-8\">").declaresUtf8);
  EXPECT_FALSE(readDeclaration(padding + " <meta charset=\"utf-8\">").declaresUtf8);
  EXPECT_FALSE(readDeclaration(std::string(1024, ' ') + "<!DOCTYPE html>").html5Doctype);
}

struct Utf8Case {
  std::string bytes;
  bool valid;
  bool multiByte;
};

TEST(Utf8Check, TellsValidUtf8AndMultiByteSequences) {
  const Utf8Case cases[] = {
      {"plain ASCII", true, false},
      {"caf\xC3\xA9", true, true},
      {"\xE2\x80\x99 \xF0\x9F\x98\x80", true, true},
      {"caf\xE9", false, true},            // Latin-1
      {"\xC3", false, true},               // cut short at the end
      {"\xC0\xAF", false, true},           // overlong
      {"\xE0\x80\xAF", false, true},       // overlong
      {"\xED\xA0\x80", false, true},       // a surrogate
      {"\xF4\x90\x80\x80", false, true},   // beyond U+10FFFF
      {"\x80", false, true},               // a lone continuation byte
  };
  for (const Utf8Case& c : cases) {
    // The same between runs of ASCII of every length, which are checked in blocks of eight:
    // the sequence falls on every place of a block, and ASCII after it is read as such.
    for (std::size_t before = 0; before <= 17; ++before) {
      for (std::size_t after : {0, 1, 9, 16}) {
        std::string bytes = std::string(before, 'a') + c.bytes + std::string(after, 'z');
        Utf8Check check;
        check.feed(bytes);
        EXPECT_EQ(check.valid(), c.valid) << bytes;
        EXPECT_EQ(check.multiByte(), c.multiByte) << bytes;
      }
    }
  }
  // A sequence cut short by ASCII is no sequence, wherever the ASCII is.
  Utf8Check cut;
  cut.feed("\xE2\x80" + std::string(16, 'a'));
  EXPECT_FALSE(cut.valid());
  // A sequence split between two pieces is still whole.
  Utf8Check split;
  split.feed("ab\xE2\x80");
  EXPECT_FALSE(split.valid());
  split.feed("\x99");
  EXPECT_TRUE(split.valid());
}

struct AttributeCase {
  std::string attributes;
  std::string name;
  std::string value;
  bool found;
};

TEST(FindModernAttribute, ReadsEveryQuotingHtmlAllows) {
  const AttributeCase cases[] = {
      {"href=\"b.htm\"", "HREF", "b.htm", true},
      {"href='b.htm'", "HREF", "b.htm", true},
      {"href=b.htm", "HREF", "b.htm", true},
      {"href = \"b.htm\"", "HREF", "b.htm", true},
      {"HREF  =\t'a b.htm'", "HREF", "a b.htm", true},
      {"alt=\"it's\" href=x", "HREF", "x", true},
      {"alt='say \"hi\"' id=y", "ALT", "say \"hi\"", true},
      {"class=\"a\" id=\"top\"", "ID", "top", true},
      {"id=first id=second", "ID", "first", true},
      {"disabled id=x", "DISABLED", "", true},
      {"disabled id=x", "ID", "x", true},
      {"hidden", "ID", "", false},
      {"id=\"unterminated", "ID", "unterminated", true},
      {"src=a.png/", "SRC", "a.png/", true},
      {"/", "ID", "", false},
      {"data-id=x", "ID", "", false},
  };
  for (const AttributeCase& c : cases) {
    bool found = !c.found;
    EXPECT_EQ(std::string(findModernAttribute(c.attributes, c.name, &found)), c.value)
        << c.name << " in " << c.attributes;
    EXPECT_EQ(found, c.found) << c.name << " in " << c.attributes;
  }
}

}  // namespace

namespace {

// A declaration of another character set than UTF-8 is noted too: such a page keeps it.
TEST(ReadDeclaration, NotesADeclarationOfAnotherCharacterSet) {
  const std::pair<std::string, bool> cases[] = {
      {"<meta charset=\"iso-8859-1\">", true},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", true},
      {"<meta charset=\"utf-8\">", false},
      {"<meta charset=\"  \">", false},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html\">", false},
      {"<html><title>x</title>", false},
      {"<!-- <meta charset=\"iso-8859-1\"> -->", false},
  };
  for (const auto& [start, other] : cases) {
    EXPECT_EQ(readDeclaration(start).declaresOther, other) << start;
    EXPECT_FALSE(readDeclaration(start).declaresOther && readDeclaration(start).declaresUtf8);
  }
}

}  // namespace

namespace {

// A character set that the program cannot read is named as the page writes it; UTF-8 and the
// labels of windows-1252 (ISO-8859-1, US-ASCII ...) are read, so they name none.
TEST(ReadDeclaration, NamesACharacterSetItCannotRead) {
  const std::pair<std::string, std::string> cases[] = {
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-KR\">", "EUC-KR"},
      {"<meta charset=\" Shift_JIS \">", "Shift_JIS"},
      {"<meta charset=ks_c_5601-1987>", "ks_c_5601-1987"},
      {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?>", "KOI8-R"},
      {"<meta charset=\"gb2312\"><meta charset=\"big5\">", "gb2312"},
      {"<meta charset=\"utf-16\">", "utf-16"},
      {"<meta charset=\"x-no-such-set\">", "x-no-such-set"},
      {"<meta charset=\"" + std::string(60, 'x') + "\">", std::string(kCharsetNameLimit, 'x')},
      {"<meta charset=\"ISO-8859-1\">", ""},
      {"<meta charset=\"latin1\"><meta charset=\"US-ASCII\">", ""},
      {"<meta charset=\"windows-1252\">", ""},
      {"<meta charset=\"UTF-8\">", ""},
      {"<!-- <meta charset=\"euc-kr\"> -->", ""},
      {"<html><title>x</title>", ""},
  };
  for (const auto& [start, name] : cases) {
    EXPECT_EQ(readDeclaration(start).unreadableCharset, name) << start;
  }
}

// A UTF-16 byte order mark says which one the page is in; UTF-8's says nothing of it.
TEST(ReadDeclaration, NotesAUtf16ByteOrderMark) {
  EXPECT_EQ(readDeclaration(std::string("\xFF\xFE<\0h\0", 6)).utf16ByteOrderMark, "UTF-16LE");
  EXPECT_EQ(readDeclaration(std::string("\xFE\xFF\0<\0h", 6)).utf16ByteOrderMark, "UTF-16BE");
  EXPECT_EQ(readDeclaration("\xEF\xBB\xBF<html>").utf16ByteOrderMark, "");
  EXPECT_EQ(readDeclaration("<html>\xFF\xFE").utf16ByteOrderMark, "");
}

}  // namespace
