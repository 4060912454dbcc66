// The two readings of a page, and what decides between them.
//
// A classic page is the Latin-1 HTML of the program's first days and is read exactly as it
// always was. A modern page (HTML5, UTF-8 or windows-1252) is read the way a browser reads it:
// every character reference, UTF-8, attribute values in any quoting, id anchors. A page is
// modern when its first 1024 bytes show it: a UTF-8 byte order mark, the HTML5 doctype, or a
// declaration of UTF-8 (meta charset, a Content-Type meta, an XML declaration).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "html/modern_text.h"

enum class Reading { classic, modern };

// How much of the start of a page may tell its reading.
inline constexpr std::size_t kReadingWindow = 1024;

// What the start of a page says about itself.
struct PageDeclaration {
  bool byteOrderMark = false;  // it begins with the bytes EF BB BF
  bool html5Doctype = false;   // <!DOCTYPE html> with nothing else in it, in any letter case
  bool declaresUtf8 = false;   // a meta charset, Content-Type meta or XML declaration of UTF-8
  bool declaresOther = false;  // one of another character set (ISO-8859-1, windows-1252 ...)
  // The first character set declared that the program cannot read, as the page writes it (at
  // most kCharsetNameLimit bytes): neither UTF-8 nor one that stands for windows-1252
  // (ISO-8859-1, US-ASCII ...), such as EUC-KR, Shift_JIS, KOI8-R or a label HTML does not
  // know. Empty when there is none.
  std::string unreadableCharset;
  // "UTF-16LE" or "UTF-16BE" when the page begins with the byte order mark of one, else empty.
  std::string_view utf16ByteOrderMark;
  bool modern() const { return byteOrderMark || html5Doctype || declaresUtf8; }
};

// How much of a declared character set's name a declaration keeps.
inline constexpr std::size_t kCharsetNameLimit = 40;

// Reads the declarations in the first kReadingWindow bytes of start (the rest is not looked
// at). A declaration inside a comment does not count.
PageDeclaration readDeclaration(std::string_view start);

// Whether a run of bytes is valid UTF-8, fed piece by piece (a sequence may be split between
// two pieces), and whether it holds a sequence of more than one byte.
class Utf8Check {
 public:
  void feed(std::string_view bytes);
  // True when every byte fed so far forms whole, valid UTF-8 (no sequence left open).
  bool valid() const { return valid_ && pending_ == 0; }
  // True once a byte fed was no valid UTF-8: nothing fed later makes the bytes valid again.
  bool broken() const { return !valid_; }
  bool multiByte() const { return multiByte_; }

 private:
  bool valid_ = true;
  bool multiByte_ = false;
  int pending_ = 0;                 // continuation bytes still due
  unsigned char low_ = 0x80;        // the range of the next continuation byte
  unsigned char high_ = 0xBF;
};

// The value of the attribute of this name (compared ignoring ASCII case; pass it in upper
// case) in the attribute text of a start tag, read as HTML5 reads it: white space around '='
// is allowed, a value may be double-quoted, single-quoted or unquoted, and the first pair of
// that name wins. Empty when it is missing. found tells a missing attribute from an empty one.
std::string_view findModernAttribute(std::string_view attributes, std::string_view upperName,
                                     bool* found = nullptr);
