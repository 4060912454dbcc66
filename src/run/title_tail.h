// The tail that the titles of a help set share: the name of the manual that a generator
// writes after every page's own title (" -- pytest documentation", " | Node.js v18
// Documentation"), which the section contents entries leave out.
#pragma once

#include <string_view>

#include "pages/page_list.h"

// The longest text that every converted page's title ends in, beginning with a separator
// (" -- ", " - ", " | ", " :: ", " \xFA "), with a title of its own before it in every one;
// empty when fewer than two pages are converted or no such tail exists.
std::string_view sharedTitleTail(const PageList& pages);
