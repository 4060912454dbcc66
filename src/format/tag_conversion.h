// Tag conversion: what each token of a page body does to the page being written.
//
// Text becomes words and white space separates them (or is copied in preformatted text). A
// fixed set of tags makes headings, paragraphs, lists with bullets and numbers, links, named
// anchors, frame entries, centred and preformatted blocks; every other tag is dropped and the
// text inside it converted like any other. The open elements that matter are one letter each
// on the formatter's context stack, the top first:
//   '1' '2' '3' headings (only ever at the bottom), 'A' link, 'P' preformatted text,
//   'T' table, 'U' list.
// Closing a context is what ends a heading, a link, a list or a preformatted block.
#pragma once

#include "format/formatter.h"
#include "html/tokenizer.h"
#include "pages/page_list.h"

// The page being converted and what its conversion works with.
struct PageConversion {
  PageEntry& page;        // the page of the file being read
  Formatter& formatter;   // receives the page text
  const PageList& pages;  // the set that links lead into
  bool namedAnchors;      // mark named anchors and link to them (off with -a)
};

// Acts on the tokenizer's current token.
void convertToken(const HtmlTokenizer& tokenizer, PageConversion& conversion);

// Opens a context: the letter goes on top of the stack (which holds at most 255 letters).
void pushContext(Formatter& formatter, char letter);
// Closes the top context, if any, with what closing it writes, and removes its letter.
void closeContext(Formatter& formatter);
// Closes contexts from the top down to and including the first with this letter; every
// context when the letter is 0 or not on the stack.
void closeUntil(Formatter& formatter, char letter);
