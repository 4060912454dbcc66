// Links to files that are no pages: an href whose path names no page of the set but a file
// on disk (a compressed page, a text file, a picture), or whose file is there only gzipped
// (changelog.html kept as changelog.html.gz, as packages ship large files). Tarvo can show no
// such file, so the link's text stays text; the run names each such link at its end.
#pragma once

#include <string_view>

#include "pages/page_list.h"
#include "platform/console.h"

// Notes the link of the holder, as written there, whose path (a key read in the holder's
// folder) names no page: when the path, or the path with ".gz" after it, names a file on
// disk that is no directory, once for each page and file.
void noteLinkToFile(const PageList& pages, PageEntry& holder, std::string_view written,
                    std::string_view path);

// Warns about every noted link: with verbose, once for each page and file, naming the href
// as written, the page that holds it and the file's name; else once for all of them, with a
// hint to use -v.
void reportLinksToFiles(const PageList& pages, bool verbose, platform::Console& console);
