#include "view/page_set.h"

#include <deque>
#include <limits>

#include "view/rz_file.h"

void PageSet::add(ViewedPage page) {
  byId_.emplace(page.id, pages_.size());
  pages_.push_back(std::move(page));
}

const ViewedPage* PageSet::find(std::int32_t id) const {
  auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : &pages_[found->second];
}

bool readPage(ResourceReader& chain, std::int16_t id, const FontWidths& widths, ViewedPage& page) {
  std::string bytes;
  page = ViewedPage{};
  page.id = id;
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
  return true;
}

PageSet collectPages(ResourceReader& chain, const std::vector<std::int16_t>& ownIds,
                     const FontWidths& widths) {
  PageSet set;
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
    follow(page);
    set.add(std::move(page));
  }
  // Tarvo's contents page leads from Tarvo's help into the new pages and back: it is shown
  // whenever the chain holds it, linked or not.
  if (!seen.contains(kContentsPageId)) {
    ViewedPage contents;
    if (readPage(chain, kContentsPageId, widths, contents)) {
      seen.insert(kContentsPageId);
      follow(contents);
      set.add(std::move(contents));
    }
  }
  while (!reached.empty()) {
    std::int32_t id = reached.front();
    reached.pop_front();
    if (!seen.insert(id).second) continue;
    ViewedPage page;
    if (id > std::numeric_limits<std::int16_t>::max() ||
        !readPage(chain, static_cast<std::int16_t>(id), widths, page)) {
      set.missing.insert(id);
      continue;
    }
    follow(page);
    set.add(std::move(page));
  }
  return set;
}
