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
// Where the two readings of a page differ, the formatter's ReadingRules say what the page's
// reading does (format/reading_rules.h): how characters and hrefs are decoded, whether ids
// are anchors, which elements end the line, how lists count, how preformatted text and tables
// are parted from what follows.
#pragma once

#include <array>

#include "format/formatter.h"
#include "format/list_styles.h"
#include "html/tokenizer.h"
#include "pages/page_list.h"

// The page being converted and what its conversion works with.
struct PageConversion {
  PageEntry& page;        // the page of the file being read
  Formatter& formatter;   // receives the page text
  const PageList& pages;  // the set that links lead into
  bool namedAnchors;      // mark named anchors and link to them (off with -a)
  bool preformattedStart = false;  // the token before was a PRE start tag read as shown
  // The numbered lists by depth 1 to 10: the style of their numbers (1, a, A, i, I).
  std::array<char, Formatter::countedListDepths> listStyles{};
  // How the page's STYLE elements number its lists: those of the head, and of the body so far.
  ListStyleSheet styleSheet{};
  // The depth of the outermost open list whose paragraphs have no empty lines, 0 for none.
  std::int16_t compactListDepth = 0;
  bool lineNumberOpen = false;  // the SPAN of a line number of highlighted code is open
  bool blockEdge = false;  // a block element began or ended since the last text
  // In preformatted text kept as shown, a block element's edge after text on the line: the
  // line ends before what follows, a line end right after the edge being that end.
  bool lineEndDue = false;
  // The pending word ends with the text of an image: the next image's text is parted from it.
  bool afterImageText = false;
  // The size of the pending word right after the '^' of the superscript just begun, or 0.
  std::size_t superscriptMarkEnd = 0;
};

// Acts on the tokenizer's current token.
void convertToken(const HtmlTokenizer& tokenizer, PageConversion& conversion);

// The work of convertFlowingText where no tag follows the current token.
void convertBufferedText(HtmlTokenizer& tokenizer, PageConversion& conversion);

// Converts the text and white space that follow the current token, as far as the read buffer
// holds them, where they are flowing text (outside preformatted text) of a page of either
// reading: the formatter takes them straight from the buffer, with the result their tokens
// would have. The next nextToken reads on after them. It runs after every token, and a tag
// right behind the token, which leaves no text to take, is so common that it is asked here,
// before any call.
inline void convertFlowingText(HtmlTokenizer& tokenizer, PageConversion& conversion) {
  if (!tokenizer.tagFollows()) convertBufferedText(tokenizer, conversion);
}

// Marks the anchors that the current start tag of a modern page defines (its id, and an A's
// name) without converting the tag: the parts of a page that a reader view drops keep their
// anchors, at the place where the kept text goes on.
void markTagAnchors(const HtmlTokenizer& tokenizer, PageConversion& conversion);

// Opens a context: the letter goes on top of the stack (which holds at most 255 letters).
void pushContext(Formatter& formatter, char letter);
// Closes the top context, if any, with what closing it writes, and removes its letter.
void closeContext(Formatter& formatter);
// Closes contexts from the top down to and including the first with this letter; every
// context when the letter is 0 or not on the stack.
void closeUntil(Formatter& formatter, char letter);
