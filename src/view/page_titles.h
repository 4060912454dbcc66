// PageTitles: the title a help set gives each of its pages, found in its own pages.
//
// The converter keeps no page's file name or TITLE in the page itself, but its contents do:
// the new contents page (Tarvo's 11111, as the file holds it) ends with an entry that links to
// the set's start page with that page's title, and the start page, when it is the generated
// section contents page, holds one entry per page with the page's title as link text; an
// index page of the set's own names its pages in its links in the same way. Many generated
// manuals begin every page with the same heading (the manual's name), so it is these names,
// not the first heading, that tell their pages apart.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "view/page_set.h"

// The title of every page of the viewed file that its contents name, code page 437, white
// space runs as one space, by Id: the start page by the last link of the file's own contents
// page 11111 to a page of the file, every other page by the first link to it, without anchor,
// on the start page. A page its contents do not name has none.
std::map<std::int32_t, std::string> contentsTitles(const PageSet& set);
