#include "pages/id_assignment.h"

#include <bitset>
#include <string>
#include <unordered_map>

#include "base/messages.h"
#include "base/text_routines.h"
#include "pages/page_path.h"

namespace {

// A reader of the output finds only the first resource of an Id: a second page under it
// would be lost without a word. Names every page whose Id an earlier page holds, and, when
// the section contents page is generated, every page that holds its Id.
void reportSharedIds(const PageList& pages, const PageEntry* indexPage, std::int16_t baseId,
                     platform::Console& console) {
  std::unordered_map<PageId, const PageEntry*> firstHolder;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (page->redirectTarget != nullptr) continue;  // no page of its own
    auto [holder, first] = firstHolder.emplace(page->id, page);
    if (!first) {
      warning(console, "File " + page->fileName.str() + " has the same Id number as " +
                           holder->second->fileName.str());
    }
  }
  if (indexPage != nullptr) return;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (page->id == baseId && page->redirectTarget == nullptr) {
      warning(console, "File " + page->fileName.str() +
                           " has the same Id number as the section contents page");
    }
  }
}

// The page named index.htm or index.html in the fewest folders, the first given of those; a
// name in small letters before one in other letters (Texinfo writes index.html beside the
// Index.html of its index).
PageEntry* topIndexPage(const PageList& pages) {
  PageEntry* top = nullptr;
  std::size_t topRank = 0;
  for (PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    std::string_view name = keyFileName(page->key);
    Text upper = upperCase(Text(name.substr(0, Text::capacity)));
    if (upper != "INDEX.HTM" && upper != "INDEX.HTML") continue;
    std::size_t rank = keyDepth(page->key) * 2 + (name == "index.htm" || name == "index.html" ? 0 : 1);
    if (top == nullptr || rank < topRank) {
      top = page;
      topRank = rank;
    }
  }
  return top;
}

}  // namespace

PageEntry* assignIds(PageList& pages, PathText& indexFile, std::int16_t baseId,
                     platform::Console& console) {
  // The counter is a 16-bit Id: past 32767 it wraps, and no page may get such a number.
  std::int16_t n = baseId;
  auto advance = [&n] { n = static_cast<std::int16_t>(static_cast<std::uint16_t>(n) + 1u); };

  PageEntry* indexPage = nullptr;
  if (indexFile.empty()) {
    indexPage = topIndexPage(pages);
    if (indexPage != nullptr) indexFile = indexPage->fileName;
  } else {
    indexPage = pages.findNamedPage(indexFile);
    if (indexPage == nullptr) indexPage = pages.addPage(indexFile);
    if (indexPage == nullptr) fatalError(console, "Houston, we have a problem.");
  }
  // A page that sends the reader on is no page: the index is where it sends him.
  if (indexPage != nullptr && indexPage->redirectTarget != nullptr) {
    indexPage = indexPage->redirectTarget;
  }

  // The numbers the list file gave: the counter hands none of them out again.
  std::bitset<32768> held;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (page->id > 0) held.set(static_cast<std::size_t>(page->id));
  }
  // Gives the page the counter's next free number; the numbers passed over go to no page.
  auto giveNextId = [&](PageEntry& page) {
    while (n > 0 && held.test(static_cast<std::size_t>(n))) advance();
    if (n <= 0) fatalError(console, "Argument to `-s' is too big for this file set.");
    page.id = n;
    held.set(static_cast<std::size_t>(n));
    advance();
  };

  if (indexPage != nullptr) {
    if (indexPage->id == 0) giveNextId(*indexPage);
  } else {
    advance();  // baseId is the section contents page's
  }
  for (PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (page->id == 0 && page->redirectTarget == nullptr) giveNextId(*page);
  }
  if (n > 17000) {
    warning(console, "Argument to `-s' too big for this file set.");
    warning(console, "  Id numbers outside reserved range assigned.");
  }
  reportSharedIds(pages, indexPage, baseId, console);
  return indexPage;
}

void printIdAssignments(const PageList& pages, platform::Console& console) {
  progress(console, "Id assignments:");
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (page->redirectTarget != nullptr) continue;
    console.line("  - " + intToText(page->id).str() + ": " + page->fileName.str());
  }
}
