// Pages that only send the reader on.
//
// A page whose head holds a refresh to another page of the set (<meta http-equiv="refresh"
// content="0; url=chapter.html#node">) and whose body says nothing beyond a notice that links
// there (generated manuals write one such page for every node and index entry) has no page of
// its own: no Id, no resource, no entry in the section contents page, and every link to it
// leads to the page it sends to, and to that page's anchor.
#pragma once

#include <string>
#include <string_view>

struct Run;

// The URL of a refresh's content ("5; url=next.html", "0;URL='a.htm'", "0; ./cli.html"); empty
// when it names none (a refresh of the page itself, or no delay at all).
std::string refreshUrl(std::string_view content);

// Looks at every page of the set before Ids are given and marks those that send the reader on
// (PageEntry::redirectTarget, redirectAnchor). A chain of them leads to its last page; pages
// that send each other round in a circle stay pages. A file that cannot be opened is passed
// over here, kept in Run::unlookedPages (checkInputFiles reports it). A read that fails ends
// the run ("Error reading file").
void findRedirects(Run& run);
