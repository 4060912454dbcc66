// Decoding of raw HTML text into the output character set, code page 437.
//
// decodeText replaces character references (&lt; &gt; &amp; &quot;, numeric references and the
// 96 Latin-1 entity names) and maps every byte from 128 to 255 through the HighCharTable.
// Each call decodes one token or one attribute value; a reference never spans two calls.
#pragma once

#include <string_view>

#include "base/short_text.h"

// The decoded text, at most 255 bytes and never longer than the input. It has no state and
// cannot fail: a reference it does not know is written as its name without '&' and ';', and
// an '&' that no ';' follows stays as it is.
Text decodeText(std::string_view text);
