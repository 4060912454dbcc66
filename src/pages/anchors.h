// Anchors and link targets: the numbers of a page's named anchors, the page and anchor a link
// leads to, and the report of anchors that links use but no page defines.
//
// A page numbers its anchors from 1 in the order they are first mentioned, by a definition or
// by a link, so a link can be written before the anchor it leads to is met. A page numbers at
// most 5624 anchors (the last number whose code stays within '0' to 'z'); a further name gets
// the number 0: no mark is written for it and links to it lead to the page as a whole.
#pragma once

#include <cstdint>
#include <string_view>

#include "pages/page_list.h"
#include "platform/console.h"

// The most anchors a page numbers.
inline constexpr std::int16_t kMaxAnchorsPerPage = 5624;

// What a mention of an anchor says about it.
enum class AnchorMark { Defined, Used };

// How much of an anchor name counts. A classic page's names are cut to their first 31 bytes,
// so two names that share those are one anchor; a modern page's names count whole (generated
// manuals give ids that share long prefixes).
enum class AnchorNames { cut, whole };

// The number of the anchor of this name in the page (compared byte for byte), made at its
// first mention; the mark sets the entry's defined or used flag.
std::int16_t anchorNumber(PageEntry& page, std::string_view name, AnchorMark mark,
                          AnchorNames names = AnchorNames::cut);

// Where a link leads: the page Id (0 when the link leads nowhere the program can express) and
// the anchor number (0 for the page as a whole).
struct LinkTarget {
  PageId pageId = 0;
  std::int16_t anchorNumber = 0;
};

// The target of an href met in the current page. A file part names a page of the set by its
// file name alone (directories, schemes and letter case do not matter); a long name that
// matches no page reaches the page whose name is its 8.3 form. An empty file part is the
// current page. "QX-" and a number (no extension, or one beginning with HTM) is Tarvo's own
// help page of that number. Without namedAnchors anchor parts are ignored.
LinkTarget resolveLink(std::string_view href, PageEntry& currentPage, const PageList& pages,
                       bool namedAnchors);

// The same for an href already split at its first '#', whose parts are taken whole: the
// anchor part is not cut to 127 bytes, nor its name to 31 when names count whole.
LinkTarget resolveLinkParts(std::string_view filePart, std::string_view anchorPart,
                            PageEntry& currentPage, const PageList& pages, bool namedAnchors,
                            AnchorNames names);

// Warns about every anchor that a link used but its page never defined: each one by name in
// verbose mode, else once for all of them with a hint to use -v.
void reportUndefinedAnchors(const PageList& pages, bool verbose, platform::Console& console);
