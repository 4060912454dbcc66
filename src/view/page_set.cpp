/*
 * Gathers the pages a viewer shows by following links breadth first from the viewed file's own
 * pages. collectPages reads each page through readPage, which decodes it, collects its anchors and
 * heading and has findPartPlace work out its place among parts. The targets of its links join a
 * queue that is worked off after the own pages and the contents page, and PageSet keeps the pages
 * in the order they were added.
 */
#include "view/page_set.h"

#include <cstdio>
#include <deque>
#include <string_view>
#include <limits>

#include "view/rz_file.h"

void PageSet::add(ViewedPage page) {
  // Runs before push_back, so the size is the index the page is about to get.
  byId_.emplace(page.id, pages_.size());
  pages_.push_back(std::move(page));
}

const ViewedPage* PageSet::find(std::int32_t id) const {
  auto found = byId_.find(id);
  // Points into pages_, so it holds only until the next add, which may move the pages.
  return found == byId_.end() ? nullptr : &pages_[found->second];
}

namespace {

// The link that a line holds first, when its text begins with the words: its target, and the
// two numbers "(k of n)" after them.
struct NavigationLink {
  std::int32_t target = -1;
  std::int32_t k = 0;
  std::int32_t n = 0;
};

NavigationLink navigationLink(const PageLine& line, std::string_view words, std::size_t first) {
  NavigationLink link;
  const std::vector<PagePiece>& pieces = line.pieces;
  for (std::size_t i = first; i + 1 < pieces.size(); ++i) {
    if (pieces[i].kind != PagePiece::Kind::LinkStart) continue;
    // Only the first link from this index on is judged: if it has an anchor or other text, the
    // target stays -1.
    if (pieces[i + 1].kind != PagePiece::Kind::Text || pieces[i].anchor != 0) return link;
    std::string_view text = pieces[i + 1].text;
    if (!text.starts_with(words)) return link;
    int k = 0;
    int n = 0;
    if (std::sscanf(std::string(text.substr(words.size())).c_str(), "%d of %d)", &k, &n) != 2) {
      return link;
    }
    link = NavigationLink{pieces[i].page, k, n};
    return link;
  }
  return link;
}

}  // namespace

void findPartPlace(ViewedPage& page) {
  if (page.lines.empty()) return;
  NavigationLink next = navigationLink(page.lines.back(), "Next part (", 0);
  NavigationLink previous;
  NavigationLink first;
  for (const PageLine& line : page.lines) {
    previous = navigationLink(line, "Previous part (", 0);
    if (previous.target >= 0) {
      // Starting at piece 2 passes over the "Previous part" link and its text at 0 and 1.
      first = navigationLink(line, "First part (", 2);
      break;
    }
    // Heading and empty lines are passed over; the first plain line with content ends the search,
    // so a similar link further down is not taken for navigation.
    if (line.style == LineStyle::Plain && !line.pieces.empty()) break;  // past the heading
  }
  // Tested before next, since a middle part has both links. "Previous part (2 of 4)" makes this
  // part 3 of 4, with part 1 taken from the "First part" link; after "(1 of 4)" the previous part
  // is itself part 1.
  if (previous.target >= 0 && previous.n > 1) {
    page.part = previous.k + 1;
    page.parts = previous.n;
    page.firstPart = previous.k == 1 ? previous.target : first.target;
  } else if (next.target >= 0 && next.k == 2 && next.n > 1) {
    page.part = 1;
    page.parts = next.n;
    page.firstPart = page.id;
  }
}

bool readPage(ResourceReader& chain, std::int16_t id, const FontWidths& widths, ViewedPage& page) {
  std::string bytes;
  page = ViewedPage{};
  page.id = id;
  // The page was reset above, so on false it holds nothing but its id.
  if (!chain.selectResource(id)) return false;
  page.size = chain.resourceSize();
  page.whole = readWholeResource(chain, id, bytes);
  page.lines = decodePage(bytes, widths);
  for (const PageLine& line : page.lines) {
    for (const PagePiece& piece : line.pieces) {
      if (piece.kind == PagePiece::Kind::Anchor) page.anchors.insert(piece.anchor);
    }
    if (page.heading.empty() && line.style != LineStyle::Plain) page.heading = lineText(line);
  }
  findPartPlace(page);
  return true;
}

namespace {

std::string holderOf(const std::vector<ChainFile>& files, std::int16_t id) {
  for (const ChainFile& file : files) {
    if (file.reader != nullptr && file.reader->holdsResource(id)) return file.name;
  }
  return {};
}

}  // namespace

PageSet collectPages(ResourceReader& chain, const std::vector<std::int16_t>& ownIds,
                     const FontWidths& widths, const std::vector<ChainFile>& files) {
  PageSet set;
  // Ids already taken up, found or missing, so pages that link to each other do not keep the loop
  // below running.
  std::set<std::int32_t> seen;
  std::deque<std::int32_t> reached;
  auto follow = [&](const ViewedPage& page) {
    for (const PageLine& line : page.lines) {
      for (const PagePiece& piece : line.pieces) {
        if (piece.kind == PagePiece::Kind::LinkStart && piece.page >= 0) reached.push_back(piece.page);
      }
    }
  };
  for (std::int16_t id : ownIds) {
    if (id == kFontResourceId || !seen.insert(id).second) continue;
    ViewedPage page;
    readPage(chain, id, widths, page);
    page.ownPage = true;
    page.file = holderOf(files, id);
    // Has to come before the move, which empties the page's lines.
    follow(page);
    set.add(std::move(page));
  }
  // Tarvo's contents page leads from Tarvo's help into the new pages and back: it is shown
  // whenever the chain holds it, linked or not.
  if (!seen.contains(kContentsPageId)) {
    ViewedPage contents;
    if (readPage(chain, kContentsPageId, widths, contents)) {
      // Marked only once it was read: if the chain lacks it, a link to it is still tried below and
      // ends up in missing.
      seen.insert(kContentsPageId);
      contents.file = holderOf(files, kContentsPageId);
      follow(contents);
      set.add(std::move(contents));
    }
  }
  while (!reached.empty()) {
    std::int32_t id = reached.front();
    reached.pop_front();
    if (!seen.insert(id).second) continue;
    ViewedPage page;
    // A link can name up to 99999, and the cast would turn 70000 into 4464, another page's Id; the
    // range is therefore tested first.
    if (id > std::numeric_limits<std::int16_t>::max() ||
        !readPage(chain, static_cast<std::int16_t>(id), widths, page)) {
      set.missing.insert(id);
      continue;
    }
    page.file = holderOf(files, static_cast<std::int16_t>(id));
    follow(page);
    set.add(std::move(page));
  }
  return set;
}
