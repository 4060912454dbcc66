// What a page's reading does to its conversion.
//
// A page is read in one of two ways, classic or modern (html/reading). Where the two differ,
// the difference is one field of this record, named for what it does; the conversion of tags
// and the formatter ask the record of the page being converted, never which reading it has.
// The classic reading is every field off: the pages that PAGEPAK always made, byte for byte.
#pragma once

#include "format/list_spacing.h"
#include "html/reading.h"
#include "pages/anchors.h"

struct ReadingRules {
  // Text, titles and attribute values are decoded from the page's UTF-8 or windows-1252
  // through every HTML5 character reference (else byte by byte, through the 96 Latin-1 names).
  bool html5Characters = false;
  // An id on any start tag (BODY too) is a named anchor at that place.
  bool idsAreAnchors = false;
  // Anchor names count whole, or by their first 31 bytes.
  AnchorNames anchorNames = AnchorNames::cut;
  // An href is decoded (references, %XX in both of its parts) before its page is looked up,
  // and one with a scheme (https:, mailto: ...) or beginning with "//" leads out of the set
  // (HrefReading::modern; else the href as written, HrefReading::classic).
  bool hrefsDecoded = false;
  // Text glued to the end of a link stays glued to it (and wraps with it).
  bool linkEndGluedToText = false;
  // A link begins at its first visible character and ends at its last: white space right
  // after its start or before its end (around an image's text, say) stands outside it.
  bool linkTextTrimmed = false;
  // An IMG gives its ALT text, parted by a space from the text of an IMG right before it.
  bool imagesGiveAltText = false;
  // SUP right after a letter or a digit writes '^' in front of its text (2^32).
  bool superscriptsMarked = false;
  // A link without any visible text (a permalink whose sign has no form) writes no link codes.
  bool emptyLinksDropped = false;
  // A BLOCKQUOTE is indented by two spaces more than the text around it.
  bool quotesIndented = false;
  // TD, TH and BUTTON keep their texts apart.
  bool cellsStayApart = false;
  // HR ends the block, with an empty line.
  bool ruleEndsBlock = false;
  // DIV, SECTION, NAV and the other elements that a browser shows as blocks end the line.
  bool blockElementsEndLine = false;
  // A paragraph or PRE block that begins before anything visible is on the line keeps the
  // line's first prefix, so that <li><p> keeps the item's bullet or number.
  bool blockKeepsItemMarker = false;
  // A numbered list counts as its TYPE (1, a, A, i, I) and START say, and as a browser's
  // style would: a list-style-type in its STYLE, or a class loweralpha, upperalpha, lowerroman
  // or upperroman (docutils' lists), goes before TYPE.
  bool listsCountAsTypeSays = false;
  // Preformatted text drops the line end right after its start tag, keeps its empty lines,
  // turns TABs into spaces to the next multiple of 8 columns, and goes on on the next line
  // where a line is wider than the page (else TABs stay and a wide line is cut).
  bool preformattedAsShown = false;
  // An empty line parts a PRE block, and a table, from what follows it; a table inside
  // another ends with its row.
  bool gapAfterBlocks = false;
  // An empty line between blocks is written only where a line follows it, once however many
  // block starts and ends ask for it, never at the top or the end of the page; a line that
  // would hold nothing but a prefix of spaces is not written.
  bool emptyLinesCollapse = false;
  // Which items of a list begin with an empty line, and whether the list is parted from the
  // text around it (format/list_spacing.h).
  ListSpacing listSpacing = ListSpacing::byItems;
  // A list of class "simple" (docutils' compact list, whose items are one paragraph each) and
  // the lists inside it give their paragraphs no empty lines, as docutils' style sheet shows
  // them.
  bool simpleListsCompact = false;
  // H3 to H6 are underlined by a line of box-drawing characters (format/sub_headings.h).
  bool subHeadingsUnderlined = false;
  // H3 to H6 inside a list item or a definition, in no table, stay in it: the heading and
  // its line take the item's indent, and the list goes on after it (else a heading ends
  // every open list and table, and begins at the left edge).
  bool subHeadingsStayInLists = false;
  // A PRE block is indented and parted from the text around it by empty lines (its own empty
  // lines at its start and end are not written), and its lines too wide for the page go on
  // after a mark (format/code_blocks.h).
  bool codeSetApart = false;
  // A table is laid out as rows of cells, aligned in columns where it fits the page
  // (format/table_layout.h); else its cells' texts only stay apart.
  bool tableLayout = false;
  // Nothing of the text is cut: a word wider than the page is broken over lines, and text,
  // white space and codes go on whole where a word or a line is full (else they are cut
  // there, and each line that lost text counts).
  bool textKeptWhole = false;
  // A page may leave out BODY: the first tag or text that is no head content begins it.
  bool bodyTagOptional = false;
  // A TITLE without text, or only white space, is no title: the page keeps its name as a
  // browser shows it (else the title is empty, and so is its entry in a list of pages).
  bool blankTitleKeepsName = false;
};

// The rules of a reading.
ReadingRules readingRules(Reading reading);
