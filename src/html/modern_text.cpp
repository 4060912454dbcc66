#include "html/modern_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "html/char_tables.h"
#include "html/plain_modern_text.h"

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr char32_t lastCodePoint = 0x10FFFF;

// The bytes of a reference's name.
constexpr std::array<bool, 256> nameBytes = [] {
  std::array<bool, 256> bytes{};
  for (int c = 0; c < 256; ++c) {
    bytes[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return bytes;
}();

bool isAsciiAlphanumeric(char c) { return nameBytes[static_cast<unsigned char>(c)]; }

// TAB, LF, FF and CR: white space in HTML, a space to a reader.
bool isWhiteSpaceControl(char32_t c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The C0 controls, DEL and the C1 controls.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Reads one UTF-8 character at raw[i] and moves i past it. A byte that starts no character,
// and the start of a sequence that breaks off, give U+FFFD; the byte that breaks it off is read
// again as the start of the next character.
char32_t readUtf8(std::string_view raw, std::size_t& i) {
  unsigned char lead = static_cast<unsigned char>(raw[i++]);
  if (lead < 0x80) return lead;
  if (lead >= 0xC2 && lead <= 0xDF && i < raw.size()) {
    // Two bytes (Latin letters, Greek, Cyrillic ...): the short way.
    std::uint32_t next = static_cast<unsigned char>(raw[i]) ^ 0x80u;  // 0..0x3F if it follows
    if (next > 0x3F) return replacementCharacter;
    ++i;
    return (static_cast<char32_t>(lead & 0x1F) << 6) | next;
  }
  std::size_t following;
  char32_t value;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) lower = 0xA0;  // no overlong forms
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
    value = lead & 0x07;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return replacementCharacter;
  }
  for (; following > 0; --following) {
    if (i == raw.size()) return replacementCharacter;
    unsigned char next = static_cast<unsigned char>(raw[i]);
    if (next < lower || next > upper) return replacementCharacter;
    value = (value << 6) | (next & 0x3F);
    lower = 0x80;
    upper = 0xBF;
    ++i;
  }
  return value;
}

// Reads one character of the page's encoding at raw[i] and moves i past it.
char32_t readCharacter(std::string_view raw, std::size_t& i, SourceEncoding encoding) {
  if (encoding == SourceEncoding::utf8) return readUtf8(raw, i);
  unsigned char byte = static_cast<unsigned char>(raw[i++]);
  if (byte >= 0x80 && byte < 0xA0) return windows1252High[byte - 0x80];
  return byte;
}

// What an '&' that begins no reference reads as: itself.
constexpr ModernCharacter ampersand{{'&', 0}, 1};

// The value of a hexadecimal digit, or 16 for a byte that is none.
std::uint32_t hexDigitValue(char c) {
  std::uint32_t digit = static_cast<unsigned char>(c) - std::uint32_t{'0'};
  if (digit <= 9) return digit;
  digit = (static_cast<unsigned char>(c) | 0x20u) - std::uint32_t{'a'};  // either case
  return digit <= 5 ? digit + 10 : 16;
}

// Reads a numeric reference: raw starts with "&#". The "&#" is ordinary text when no digit
// follows. The ';' after the digits is optional. (This and readNamedReference are functions of
// their own, so that each saves only the registers it needs.)
[[gnu::noinline]] ModernCharacter readNumericReference(std::string_view raw) {
  std::size_t i = 2;
  bool hexadecimal = i < raw.size() && (raw[i] == 'x' || raw[i] == 'X');
  if (hexadecimal) ++i;
  std::size_t digitsStart = i;
  // Beyond the last code point the value no longer matters: it stays just beyond it.
  std::uint32_t value = 0;
  if (hexadecimal) {
    for (std::uint32_t digit; i < raw.size() && (digit = hexDigitValue(raw[i])) < 16; ++i) {
      value = std::min<std::uint32_t>(value * 16 + digit, lastCodePoint + 1);
    }
  } else {
    for (std::uint32_t digit;
         i < raw.size() && (digit = static_cast<unsigned char>(raw[i]) - std::uint32_t{'0'}) <= 9;
         ++i) {
      value = std::min<std::uint32_t>(value * 10 + digit, lastCodePoint + 1);
    }
  }
  if (i == digitsStart) return ampersand;
  if (i < raw.size() && raw[i] == ';') ++i;
  char32_t codePoint = value;
  if (value == 0 || value > lastCodePoint || (value >= 0xD800 && value <= 0xDFFF)) {
    codePoint = replacementCharacter;
  } else if (value >= 0x80 && value < 0xA0) {
    codePoint = windows1252High[value - 0x80];  // what such a number meant on old pages
  }
  return {{codePoint, 0}, i};
}

// Reads a named reference without ';' (raw starts with '&' and runLength letters and digits):
// the longest legacy name that the run starts with. In an attribute value such a name followed
// by a letter, a digit or '=' is no reference. (Apart from readNamedReference, which is cheaper
// without this loop: most references end with ';'.)
[[gnu::noinline]] ModernCharacter readLegacyReference(std::string_view raw,
                                                      std::size_t runLength,
                                                      TextContext context) {
  for (std::size_t length = std::min(runLength, longestLegacyReference); length > 0; --length) {
    const NamedReference* found = findNamedReference(raw.substr(1, length));
    if (!found) continue;
    std::size_t end = 1 + length;
    if (context == TextContext::attribute && end < raw.size() &&
        (isAsciiAlphanumeric(raw[end]) || raw[end] == '=')) {
      return ampersand;
    }
    return {{found->codePoints[0], found->codePoints[1]}, end};
  }
  return ampersand;
}

// Reads a named reference (raw starts with '&'): the longest name of the list that the text
// there starts with, a name with ';' or else a legacy name. When there is none, the '&' is
// ordinary text.
[[gnu::noinline]] ModernCharacter readNamedReference(std::string_view raw, TextContext context) {
  constexpr std::size_t nameStart = 1;
  // The name is hashed as it is read, for the look-up of the usual form, a name and ';'.
  std::uint32_t hash = nameHashStart;
  std::size_t runEnd = nameStart;
  for (; runEnd < raw.size() && isAsciiAlphanumeric(raw[runEnd]); ++runEnd) {
    hash = nextNameHash(hash, raw[runEnd]);
  }
  std::size_t runLength = runEnd - nameStart;
  if (runLength == 0) return ampersand;
  if (runEnd < raw.size() && raw[runEnd] == ';' && runLength < longestNamedReference) {
    const NamedReference* found =
        findNamedReference(raw.substr(nameStart, runLength + 1), nextNameHash(hash, ';'));
    if (found) return {{found->codePoints[0], found->codePoints[1]}, runEnd + 1};
  }
  return readLegacyReference(raw, runLength, context);
}

// Where the run of bytes that decode to themselves from raw[i] on ends. Ids, hrefs and most
// text are long such runs, so this loop takes eight bytes at a time while none of them is
// another byte, and the bytes of the last word one by one.
std::size_t plainRunEnd(std::string_view raw, std::size_t i) {
  using plain_modern_text_detail::holdsOtherByte;
  using plain_modern_text_detail::wordAt;
  while (raw.size() - i >= 8 && !holdsOtherByte(wordAt(raw.data() + i))) i += 8;
  while (i < raw.size() && modernDecodesToItself(static_cast<unsigned char>(raw[i]))) ++i;
  return i;
}

// Decodes raw into code points and hands each to emit; runs of printable ASCII other than '&'
// go to emitAscii whole.
template <typename Emit, typename EmitAscii>
void decode(std::string_view raw, SourceEncoding encoding, TextContext context, Emit emit,
            EmitAscii emitAscii) {
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t runEnd = plainRunEnd(raw, i);
    if (runEnd > i) {
      emitAscii(raw.substr(i, runEnd - i));
      i = runEnd;
      continue;
    }
    ModernCharacter c = readModernCharacter(raw.substr(i), encoding, context);
    emit(c.codePoints[0]);
    if (c.codePoints[1] != 0) emit(c.codePoints[1]);
    i += c.length;
  }
}

void appendUtf8(char32_t c, std::string& out) {
  if (isControl(c)) {
    if (isWhiteSpaceControl(c)) out.push_back(' ');
    return;
  }
  char bytes[4];
  std::size_t length;
  if (c < 0x80) {
    bytes[0] = static_cast<char>(c);
    length = 1;
  } else if (c < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    length = 2;
  } else if (c < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    length = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (c >> 18));
    bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    length = 4;
  }
  out.append(bytes, length);
}

}  // namespace

ModernCharacter readModernReference(std::string_view raw, TextContext context) {
  if (raw.size() > 1 && raw[1] == '#') return readNumericReference(raw);
  return readNamedReference(raw, context);
}

ModernCharacter readEncodedCharacter(std::string_view raw, SourceEncoding encoding) {
  ModernCharacter character;
  std::size_t i = 0;
  character.codePoints[0] = readCharacter(raw, i, encoding);
  character.length = i;
  return character;
}

void codePointToCp437(char32_t codePoint, std::string& out) {
  if (isControl(codePoint)) {
    if (isWhiteSpaceControl(codePoint)) out.push_back(' ');
  } else if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else {
    out.append(cp437Form(codePoint));
  }
}

void appendModernText(std::string_view raw, SourceEncoding encoding, TextContext context,
                      std::string& out) {
  decode(
      raw, encoding, context, [&out](char32_t c) { codePointToCp437(c, out); },
      [&out](std::string_view ascii) { out.append(ascii); });
}

void appendModernTextUtf8(std::string_view raw, SourceEncoding encoding, TextContext context,
                          std::string& out) {
  decode(
      raw, encoding, context, [&out](char32_t c) { appendUtf8(c, out); },
      [&out](std::string_view ascii) { out.append(ascii); });
}
