// Tarvo's code page 437 text in UTF-8, for a terminal or a web page.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 form of the code page 437 bytes. A tab stays a tab; any other control byte (below
// 32, or 127), which no page shows as a character, becomes U+FFFD so that it is seen.
std::string utf8FromCodePage437(std::string_view bytes);
