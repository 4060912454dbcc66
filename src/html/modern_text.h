// Decoding of the text of a modern (HTML5, UTF-8 or windows-1252) page.
//
// A modern page is read as UTF-8 when it says so (or starts with a byte order mark), else as
// windows-1252, the encoding browsers read for "ISO-8859-1". Each call decodes one text run
// (a text token, a piece of the title, one attribute value): its bytes become code points,
// every character reference (the whole HTML5 list of names, decimal and hexadecimal numbers)
// becomes the code point it stands for, and the code points are written out in the target
// character set, appended to the caller's buffer. A reference never spans two calls.
//
// What the code points become, in both targets:
// - TAB, LF, FF and CR become a space, as a reader of the page sees them; every other control
//   character (below 32, 127 and the C1 range 0x80..0x9F) is dropped, so no byte below 32
//   ever comes from text.
// - Bytes that are not valid UTF-8 (in a UTF-8 page) become U+FFFD, one for each maximal
//   invalid part, as browsers read them.
//
// The decoding holds no state, allocates nothing per character and cannot fail. Besides the
// calls that append to a string, decodeModernNext decodes one character at a time into a sink
// of the caller's, so that the line builder decodes, maps and measures each byte of a word in
// the one pass that takes it from the read buffer into the word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "html/char_tables.h"

// How the bytes of a page are read.
enum class SourceEncoding { utf8, windows1252 };

// Where a text run stands. In an attribute value a legacy name without ';' that is followed by
// a letter, a digit or '=' is no reference (so "?a=1&copy=2" keeps its "&copy").
enum class TextContext { text, attribute };

// Decodes raw into code page 437, appended to out. A code point becomes its code page 437 byte
// where code page 437 has that character (é, £, ½, α, box drawing ...); a no-break space
// becomes 0xFF, a space that joins the words on either side; a soft hyphen disappears; any
// other code point becomes a short ASCII transliteration (’ gives ', — gives --, € gives EUR)
// or, when it has none, '?'. The glyphs code page 437 shows for the bytes below 32 and for 127
// (☺ ♥ ♪ ...) never come out as those bytes: they are transliterated like any other character.
void appendModernText(std::string_view raw, SourceEncoding encoding, TextContext context,
                      std::string& out);

// Decodes raw the same way, into UTF-8 appended to out (for what is looked up on disk, such as
// the file part of a link, whose names are UTF-8). Every code point is kept as it is, the
// no-break space and the soft hyphen too; only the control characters change, as above.
void appendModernTextUtf8(std::string_view raw, SourceEncoding encoding, TextContext context,
                          std::string& out);

// Appends what one code point becomes in code page 437, by the rules of appendModernText
// (nothing for a control character other than TAB, LF, FF, CR; '?' for anything beyond
// U+10FFFF or a surrogate).
void codePointToCp437(char32_t codePoint, std::string& out);

// True for the bytes that stand for themselves in every modern text and context: printable
// ASCII other than '&'.
inline constexpr bool modernDecodesToItself(unsigned char c) {
  return c >= 0x20 && c < 0x7F && c != '&';
}

// What the text at the start of a run stands for: one or two code points (the second 0 when
// there is one), and how many of its bytes it took (at least one).
struct ModernCharacter {
  char32_t codePoints[2] = {0, 0};
  std::size_t length = 1;
};

// Reads the character reference that raw begins with (raw starts with '&'), looking no
// further than raw's end: an '&' that begins no reference is itself.
ModernCharacter readModernReference(std::string_view raw, TextContext context);

// Reads the one character of the page's encoding that raw begins with (raw is not empty and
// does not start with '&'), looking no further than raw's end.
ModernCharacter readEncodedCharacter(std::string_view raw, SourceEncoding encoding);

// Reads the character or character reference that raw begins with (raw is not empty), looking
// no further than raw's end, as appendModernText reads it there: an '&' that begins no
// reference is itself. (The two kinds are two functions, so that a character of the
// encoding, the usual case, is read without the cost of the registers a reference needs.)
inline ModernCharacter readModernCharacter(std::string_view raw, SourceEncoding encoding,
                                           TextContext context) {
  if (raw[0] == '&') return readModernReference(raw, context);
  return readEncodedCharacter(raw, encoding);
}

// The code page 437 bytes of a code point of 128 or more, by the rules of appendModernText
// (possibly none).
inline std::string_view cp437Bytes(char32_t codePoint) {
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) return {};  // controls
  return cp437Form(codePoint);
}

// Hands the code page 437 bytes of a code point of 128 or more to sink.put(unsigned char).
// (Apart from putCp437, so that an ASCII character is handed on without the cost of its
// loop.)
template <class Sink>
[[gnu::noinline]] void putCp437Bytes(char32_t codePoint, Sink& sink) {
  for (char c : cp437Bytes(codePoint)) sink.put(static_cast<unsigned char>(c));
}

// Hands the code page 437 bytes that one code point becomes to sink.put(unsigned char), as
// codePointToCp437 appends them.
template <class Sink>
void putCp437(char32_t codePoint, Sink& sink) {
  if (codePoint < 0x80) {
    if (codePoint >= 0x20 && codePoint != 0x7F) {
      sink.put(static_cast<unsigned char>(codePoint));
    } else if (codePoint == '\t' || codePoint == '\n' || codePoint == '\f' || codePoint == '\r') {
      sink.put(' ');
    }
    return;
  }
  putCp437Bytes(codePoint, sink);
}

// Decodes the text of a modern page that begins at p (before end) in text context, one
// character or reference, and hands the code page 437 bytes it becomes to sink.put. Returns
// where decoding goes on. A reference and a UTF-8 sequence end at end at the latest: decoding a
// run of text this way, character by character, gives what appendModernText gives for it.
template <class Sink>
const char* decodeModernNext(const char* p, const char* end, SourceEncoding encoding,
                             Sink& sink) {
  ModernCharacter c = readModernCharacter(
      std::string_view(p, static_cast<std::size_t>(end - p)), encoding, TextContext::text);
  putCp437(c.codePoints[0], sink);
  if (c.codePoints[1] != 0) putCp437(c.codePoints[1], sink);
  return p + c.length;
}
