// The two pages a run generates besides the converted ones.
//
// The section contents page lists and links every page of the run under the heading runTitle;
// it is written under baseId when no index page was chosen. The new contents page is a copy of
// Tarvo's own contents page (resource 11111, found through the lookup chain) with one more
// entry that links to the index page, or to the section contents page.
#pragma once

struct Run;

void makeSectionContents(Run& run);
void makeNewContents(Run& run);
