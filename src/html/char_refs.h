// Decoding of raw HTML text into the output character set, code page 437.
//
// decodeText replaces character references (&lt; &gt; &amp; &quot;, numeric references and the
// 96 Latin-1 entity names) and maps every byte from 128 to 255 through the HighCharTable.
// Each call decodes one token or one attribute value; a reference never spans two calls.
//
// decodeTextInto is the same decoding, byte by byte into a sink of the caller's, so that the
// caller can do its own work on each decoded byte in the same pass (the line builder drops,
// escapes, stores and measures each byte of a word as it is decoded). decodeText is
// decodeTextInto with a sink that stores the bytes in a Text.
#pragma once

#include <cstring>
#include <string_view>

#include "base/short_text.h"
#include "html/high_char_table.h"

// What one reference stands for: at most 15 bytes (a name not in the table stands as written,
// cut to its first 15 bytes).
using ReferenceText = ShortText<15>;

// The bytes that the reference called name (the text between '&' and ';', at most 15 bytes)
// stands for: possibly none.
ReferenceText decodeReference(std::string_view name);

// Decodes text and hands every decoded byte to sink.put(unsigned char), in order. It has no
// state and cannot fail: a reference it does not know is written as its name without '&' and
// ';', and an '&' that no ';' follows stays as it is. It never hands on more bytes than the
// text holds.
template <class Sink>
void decodeTextInto(std::string_view text, Sink& sink) {
  // A reference name is cut to its first 15 bytes; the rest up to the ';' is dropped.
  constexpr std::size_t longestReferenceName = 15;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end) {
    unsigned char c = static_cast<unsigned char>(*p++);
    if (c < 128 && c != '&') {
      sink.put(c);
    } else if (c >= 128) {
      sink.put(highCharOutput(c));
    } else {
      const void* found = std::memchr(p, ';', static_cast<std::size_t>(end - p));
      if (found == nullptr) {
        sink.put('&');  // no ';' anywhere after it: an ordinary '&'
        continue;
      }
      const char* semicolon = static_cast<const char*>(found);
      std::size_t length = static_cast<std::size_t>(semicolon - p);
      ReferenceText decoded = decodeReference(
          std::string_view(p, length < longestReferenceName ? length : longestReferenceName));
      for (std::size_t i = 0; i < decoded.size(); ++i) sink.put(decoded.byte(i));
      p = semicolon + 1;
    }
  }
}

// The decoded text, at most 255 bytes and never longer than the input.
Text decodeText(std::string_view text);
