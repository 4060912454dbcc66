// The web site a viewer writes: index.html, listing every page with its Id and first heading
// and the problems found, and one file per page, <Id>.html.
//
// A page shows its lines exactly as stored, one element each (nothing is rewrapped), in a
// column of Tarvo's page width (555 px) in a proportional font: level-1 and level-2 headings
// and centred lines styled as such, list prefixes and indents as stored, link texts as links
// to the target page's file and anchor (an anchor mark is the element id "a" + its number),
// code page 437 in UTF-8. A link whose page no file holds is a link without target; one whose
// anchor its page does not mark leads to the top of that page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/page_problems.h"
#include "view/page_set.h"

// The file name of a page's document: "15001.html".
std::string pageFileName(std::int32_t id);

// The HTML document of one page of the set.
std::string pageDocument(const ViewedPage& page, const PageSet& set);

// The HTML document of the index: the pages of the file named sourceName, Tarvo's pages
// reached from them, and the problems.
std::string indexDocument(std::string_view sourceName, const PageSet& set,
                          const std::vector<PageProblem>& problems);

// Writes index.html and every page's document into the directory, which is made when it is
// missing. False when a file or the directory cannot be written; failed then names it.
bool exportSite(std::string_view directory, std::string_view sourceName, const PageSet& set,
                const std::vector<PageProblem>& problems, std::string& failed);
