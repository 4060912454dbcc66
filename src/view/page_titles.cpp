/*
 * Titles are taken from link texts in two passes: the contents page's links settle on one start
 * page, whose own links then name the other pages. Both passes gather links with linksOf and use
 * ownPage to drop targets that are absent or not the file's own. Without a usable contents link
 * the map stays empty.
 */
#include "view/page_titles.h"

#include <vector>

namespace {

struct NamingLink {
  std::int32_t page = -1;
  std::int32_t anchor = 0;
  std::string text;
};

// The page's links in their order, each with the text it shows, over as many lines as it runs
// (a line end inside a link is a space, as the wrapped entry of a contents page reads).
std::vector<NamingLink> linksOf(const ViewedPage& page) {
  std::vector<NamingLink> links;
  bool open = false;
  auto appendText = [&](std::string_view text) {
    std::string& shown = links.back().text;
    for (char c : text) {
      bool space = c == ' ' || c == '\t';
      // Drops leading and repeated blanks: "A", a line end, then "  B" gives "A B".
      if (space && (shown.empty() || shown.back() == ' ')) continue;
      shown += space ? ' ' : c;
    }
  };
  for (const PageLine& line : page.lines) {
    if (open) appendText(" ");
    for (const PagePiece& piece : line.pieces) {
      switch (piece.kind) {
        case PagePiece::Kind::LinkStart:
          links.push_back({piece.page, piece.anchor, {}});
          // Stays set across line ends, so links.back() exists whenever appendText runs.
          open = true;
          break;
        case PagePiece::Kind::LinkEnd:
          open = false;
          break;
        case PagePiece::Kind::Text:
          if (open) appendText(piece.text);
          break;
        case PagePiece::Kind::Anchor:
          break;
      }
    }
  }
  for (NamingLink& link : links) {
    // One pop is enough, as runs are already collapsed.
    if (!link.text.empty() && link.text.back() == ' ') link.text.pop_back();
  }
  return links;
}

bool ownPage(const PageSet& set, std::int32_t id) {
  const ViewedPage* page = set.find(id);
  return page != nullptr && page->ownPage;
}

}  // namespace

std::map<std::int32_t, std::string> contentsTitles(const PageSet& set) {
  std::map<std::int32_t, std::string> titles;
  const ViewedPage* contents = set.find(kContentsPageId);
  if (contents == nullptr || !contents->ownPage) return titles;
  std::int32_t start = -1;
  for (const NamingLink& link : linksOf(*contents)) {
    if (link.page == kContentsPageId || !ownPage(set, link.page) || link.text.empty()) continue;
    start = link.page;
    titles[start] = link.text;
  }
  if (start < 0) return titles;
  // Discards titles from earlier links; the braces copy the start title before the map is
  // replaced.
  titles = {{start, titles[start]}};
  // ownPage has already found start, so find is not null here.
  for (const NamingLink& link : linksOf(*set.find(start))) {
    if (link.anchor != 0 || link.page == start || link.text.empty()) continue;
    // emplace keeps an existing entry, so later links to a page change nothing.
    if (ownPage(set, link.page)) titles.emplace(link.page, link.text);
  }
  return titles;
}
