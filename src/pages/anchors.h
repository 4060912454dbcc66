// Anchors and link targets: the numbers of a page's named anchors, the page and anchor a link
// leads to, and the report of anchors that links use but no page defines.
//
// A page numbers its anchors from 1 in the order they are first mentioned, by a definition or
// by a link, so a link can be written before the anchor it leads to is met. A page numbers at
// most 5624 anchors (the last number whose code stays within '0' to 'z'); a further name gets
// the number 0: no mark is written for it and links to it lead to the page as a whole.
#pragma once

#include <cstdint>
#include <string>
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

// How a page's reading reads its hrefs. Classic: the href as written (the references of
// ASCII characters decoded, by the caller), %XX decoded in its path, its anchor part cut to
// 127 bytes and its name to 31, and a scheme is part of the path (so the last component of
// http://host/intro.htm still names intro.htm by the name rule). Modern: the href decoded
// (references first, by the caller), %XX also in the anchor part, names whole, and an href
// with a scheme (http:, mailto: ...) or beginning with "//" leads out of the set, as does a
// path with folders that no page has (the name rule is for a bare file name only).
enum class HrefReading { classic, modern };

// The target of an href met in the current page, read as a browser reads it: the part before
// '#' is a path relative to the current page's folder, %XX decoded and a query ('?...') left
// out; the part after it names an anchor. An empty path is the current page. A path that
// names no page of the set is looked up by its name as DOS knew it (see
// PageList::findPageByName), when that names exactly one page; else "QX-" and a number (no
// extension, or one beginning with HTM) is Tarvo's own help page of that number. A link to a
// page that sends the reader on leads where it sends him. Without namedAnchors anchor parts
// are ignored. written is the href as the page holds it, for the report of undefined anchors.
LinkTarget resolveHref(std::string_view href, std::string_view written, HrefReading reading,
                       PageEntry& currentPage, const PageList& pages, bool namedAnchors);

// An href taken apart as its reading says: the path (%XX decoded, without a query) and the
// anchor part; leavesTheSet when it leads out of the set. A part that decoding leaves as it
// is stays a view of the href (cut to 255 bytes, as a decoded part is); only a part that it
// changes is held in a text of the parts' own. So reading the links of a page neither
// allocates nor copies them, and the parts, which may show their own texts, are never copied.
struct HrefParts {
  HrefParts(std::string_view href, HrefReading reading, bool namedAnchors);
  HrefParts(const HrefParts&) = delete;
  HrefParts& operator=(const HrefParts&) = delete;

  std::string_view path;
  std::string_view anchor;
  bool leavesTheSet = false;
  bool byName = true;  // the name rule may find its page when no page has the path
  bool bareName = false;  // the path is a file name alone (no folders, not "." or "..")

 private:
  Text decodedPath_;
  Text decodedAnchor_;
};
// The parts of the href, valid as long as the href is.
inline HrefParts readHref(std::string_view href, HrefReading reading, bool namedAnchors) {
  return HrefParts(href, reading, namedAnchors);
}

// The page of the set that an href's parts name, read in the current page's folder (the
// current page itself for an anchor alone), before any redirect is followed; null when none.
PageEntry* linkedPage(const HrefParts& parts, PageEntry& currentPage, const PageList& pages);

// A classic page's href (as written).
inline LinkTarget resolveLink(std::string_view href, PageEntry& currentPage,
                              const PageList& pages, bool namedAnchors) {
  return resolveHref(href, href, HrefReading::classic, currentPage, pages, namedAnchors);
}

// The text with every %XX replaced by the byte XX; a '%' not followed by two hexadecimal
// digits stays.
Text percentDecoded(std::string_view text);

// True when the href begins with a scheme (letters, digits, '+', '-' and '.' after a first
// letter, then ':'; a single letter is a drive) or with "//": it leads out of the set.
bool leavesTheSet(std::string_view href);

// Warns about every link to an anchor that its page never defined: with verbose, once for
// each page that holds such links and each anchor, naming the page and the href as written
// there, in the order the links were met; else once for all of them with a hint to use -v.
void reportUndefinedAnchors(const PageList& pages, bool verbose, platform::Console& console);
