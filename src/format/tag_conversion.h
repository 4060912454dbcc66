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
//
// A page that the tokenizer reads as modern HTML is converted the same way, with these
// differences: characters and references are decoded from UTF-8 or windows-1252 (text, title
// and attribute values alike); an id on any start tag is a named anchor, and anchor names
// count whole; an href is decoded (references, %XX) before its page is looked up; text glued
// to the end of a link stays glued; an IMG's ALT text is words; TD, TH and BUTTON keep their
// texts apart; HR ends the block; DIV and the other elements that a browser shows as blocks
// end the line; a numbered list counts as its TYPE and START say; the LF right after a PRE
// start tag is dropped, preformatted text keeps its empty lines, TABs and long lines (see
// Formatter::modernReading) and an empty line parts it, and a table, from what follows.
#pragma once

#include <array>

#include "format/formatter.h"
#include "html/tokenizer.h"
#include "pages/page_list.h"

// The page being converted and what its conversion works with.
struct PageConversion {
  PageEntry& page;        // the page of the file being read
  Formatter& formatter;   // receives the page text
  const PageList& pages;  // the set that links lead into
  bool namedAnchors;      // mark named anchors and link to them (off with -a)
  bool preformattedStart = false;  // the token before was a modern page's PRE start tag
  // A modern page's numbered lists, by depth 1 to 10: the style of their numbers (1, a, A, i, I).
  std::array<char, Formatter::countedListDepths> listStyles{};
  bool blockEdge = false;  // a modern page's block began or ended since the last text
  // A modern page's PRE block or table ended, and nothing has followed it yet.
  bool gapAfterBlock = false;
};

// Acts on the tokenizer's current token.
void convertToken(const HtmlTokenizer& tokenizer, PageConversion& conversion);

// Converts the text and white space that follow the current token, as far as the read buffer
// holds them, where they are flowing text of a classic page (outside preformatted text): the
// formatter takes them straight from the buffer, with the result their tokens would have. The
// next nextToken reads on after them.
void convertFlowingText(HtmlTokenizer& tokenizer, PageConversion& conversion);

// Opens a context: the letter goes on top of the stack (which holds at most 255 letters).
void pushContext(Formatter& formatter, char letter);
// Closes the top context, if any, with what closing it writes, and removes its letter.
void closeContext(Formatter& formatter);
// Closes contexts from the top down to and including the first with this letter; every
// context when the letter is 0 or not on the stack.
void closeUntil(Formatter& formatter, char letter);
