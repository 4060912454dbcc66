// The web site a viewer writes: index.html, listing every page with its Id and first heading,
// the problems found and the notes, and one file per page, <Id>.html.
//
// A page shows its lines exactly as stored, one element each (nothing is rewrapped), in a
// column of Tarvo's page width (555 px): each character is drawn in a box of its width in
// Tarvo's font (an element of class "w" + the width), so a line takes the width that Tarvo
// measures and what fits Tarvo's page fits the column; a line wider than that is marked
// ("line wide"); a script of the page narrows each glyph of the browser's font that is wider
// than its box to it. Level-1 and level-2 headings and centred lines are styled as such, list
// prefixes and indents kept as stored, link texts are links to the target page's file and
// anchor (an anchor mark is the element id "a" + its number), code page 437 in UTF-8. A link
// whose page no file holds is a link without target; one whose anchor its page does not mark
// leads to the top of that page.
//
// The index lists the pages sorted by Id, each with the title its set's contents give it (see
// page_titles.h), the HTML file a list file names for it (when one was given), its first
// heading and the file of the chain that holds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "res/font_widths.h"
#include "view/page_problems.h"
#include "view/page_set.h"

// The file name of a page's document: "15001.html".
std::string pageFileName(std::int32_t id);

// The script of every page's document that narrows glyphs wider than their boxes (the text of
// its element, which holds no "</").
std::string_view glyphFittingScript();

// The HTML document of one page of the set, drawn in the widths of Tarvo's font.
std::string pageDocument(const ViewedPage& page, const PageSet& set, const FontWidths& widths);

// The HTML document of the index: the pages of the file named sourceName, Tarvo's pages
// reached from them, and the problems.
std::string indexDocument(std::string_view sourceName, const PageSet& set,
                          const std::vector<PageProblem>& problems);

// Writes index.html and every page's document into the directory, which is made when it is
// missing. False when a file or the directory cannot be written; failed then names it.
bool exportSite(std::string_view directory, std::string_view sourceName, const PageSet& set,
                const std::vector<PageProblem>& problems, const FontWidths& widths,
                std::string& failed);
