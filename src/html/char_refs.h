// Decoding of raw HTML text into the output character set, code page 437.
//
// decodeText replaces character references (&lt; &gt; &amp; &quot;, numeric references and the
// 96 Latin-1 entity names) and maps every byte from 128 to 255 through the HighCharTable.
// Each call decodes one token or one attribute value; a reference never spans two calls. The
// references that the 96 names and the numbers up to 255 do not cover, as pages of HTML 4
// generators write them (&rsquo; &bull; &#8217; &#x2019;), are read as the modern reading
// reads them: their characters become code page 437 bytes, or short ASCII forms.
//
// decodeTextInto is the same decoding, byte by byte into a sink of the caller's, so that the
// caller can do its own work on each decoded byte in the same pass (the line builder drops,
// escapes, stores and measures each byte of a word as it is decoded); a caller with a loop of
// its own takes the bytes that decode to themselves directly and calls decodeNext for the
// others. decodeText is decodeTextInto with a sink that stores the bytes in a Text.
#pragma once

#include <cstring>
#include <string_view>

#include "base/short_text.h"
#include "html/high_char_table.h"

// What one reference stands for: at most 15 bytes (a name not in the table stands as written,
// cut to its first 15 bytes).
using ReferenceText = ShortText<15>;

// The bytes that the reference called name (the text between '&' and ';', at most 15 bytes)
// stands for: possibly none. lt, gt, amp, quot, the 96 Latin-1 names and the decimal and '$'
// numbers up to 255 give the bytes they always gave; any other name that HTML defines, a
// number over 255 and a hexadecimal number (#x2019) give their characters in code page 437
// (cut to the length of the reference, so that decoding never lengthens a text); a name HTML
// does not know stands as written.
ReferenceText decodeReference(std::string_view name);

// True for the bytes that decode to themselves: below 128 and not '&'.
inline constexpr bool decodesToItself(unsigned char c) { return c < 128 && c != '&'; }

// Decodes what begins at p, a byte that does not decode to itself (an '&' or a byte of 128 or
// more), and hands the bytes it stands for to sink.put(unsigned char): a byte of 128 or more
// becomes one byte, a reference (up to the next ';' before end) none or more, and an '&' that
// no ';' follows stays as it is. Returns where decoding goes on.
template <class Sink>
const char* decodeNext(const char* p, const char* end, Sink& sink) {
  // A reference name is cut to its first 15 bytes; the rest up to the ';' is dropped.
  constexpr std::size_t longestReferenceName = 15;
  unsigned char c = static_cast<unsigned char>(*p++);
  if (c >= 128) {
    sink.put(highCharOutput(c));
    return p;
  }
  const void* found = std::memchr(p, ';', static_cast<std::size_t>(end - p));
  if (found == nullptr) {
    sink.put('&');  // no ';' anywhere after it: an ordinary '&'
    return p;
  }
  const char* semicolon = static_cast<const char*>(found);
  std::size_t length = static_cast<std::size_t>(semicolon - p);
  ReferenceText decoded = decodeReference(
      std::string_view(p, length < longestReferenceName ? length : longestReferenceName));
  for (std::size_t i = 0; i < decoded.size(); ++i) sink.put(decoded.byte(i));
  return semicolon + 1;
}

// Decodes text and hands every decoded byte to sink.put(unsigned char), in order. It has no
// state and cannot fail: a reference it does not know is written as its name without '&' and
// ';', and an '&' that no ';' follows stays as it is. It never hands on more bytes than the
// text holds.
template <class Sink>
void decodeTextInto(std::string_view text, Sink& sink) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (decodesToItself(c)) {
      sink.put(c);
      ++p;
    } else {
      p = decodeNext(p, end, sink);
    }
  }
}

// The decoded text, at most 255 bytes and never longer than the input.
Text decodeText(std::string_view text);

// A classic page's href with each reference that stands for a printable ASCII character
// (&amp; &#45; &#x2D; &sol; ...) replaced by it, as a browser reads the attribute; every other
// reference stays as written, for a file name is no text of the page's character set.
Text hrefReferencesDecoded(std::string_view href);
