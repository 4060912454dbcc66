// The conversion of one fuzzed page through the tokenizer, the title scan, decodeText and the
// tag conversion into page text, written by the formatter into memory, as the html_page and
// modern_page targets run it.
//
// Flags: bit 0: named anchors off, as with -a; bit 1: the first 256 bytes of the input are the
// font's widths, a width 0 of a character other than 0 taken as 8 as the font loading does;
// bit 2: the page is read as modern HTML, as with -m; bit 3: a modern page's bytes are
// windows-1252, not UTF-8. A page without a BODY start tag is converted whole, as if it were
// all body. The page belongs to a set of four pages, so that its links lead somewhere.
//
// What must hold (checked here, the process stopped when it does not): the page gives the
// same tokens read from a file as from memory; every token is what its kind says (a text run
// holds no white space, '<' or end mark, and so on); decoding never makes a text longer; a
// title holds no code of page text; the line builder's list depth counts the open lists; and
// every line written is whole page text (pageLineFault), written with one write.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

struct ConvertedPage {
  std::string title;  // the page's title as the head scan found it
  std::string text;   // every byte the formatter wrote
};

// As the program converts a page, stretches of text are taken straight from the read buffer
// (convertFlowingText); with tokensOnly every text and white space run takes its token's way.
ConvertedPage convertFuzzedPage(std::string_view input, unsigned flags, bool tokensOnly = false);

}  // namespace fuzz
