#include "pages/id_assignment.h"

#include <string>

#include "base/messages.h"
#include "base/text_routines.h"

PageEntry* assignIds(PageList& pages, PathText& indexFile, std::int16_t baseId,
                     platform::Console& console) {
  // The counter is a 16-bit Id: past 32767 it wraps, and no page may get such a number.
  std::int16_t n = baseId;
  auto advance = [&n] { n = static_cast<std::int16_t>(static_cast<std::uint16_t>(n) + 1u); };

  if (indexFile.empty() && pages.findPage("index.htm") != nullptr) {
    indexFile = "index.htm";
  }
  PageEntry* indexPage = nullptr;
  if (!indexFile.empty()) {
    pages.addPage(indexFile);
    indexPage = pages.findPage(indexFile);
    if (indexPage == nullptr) fatalError(console, "Houston, we have a problem.");
    if (indexPage->id == 0) {
      indexPage->id = n;
      advance();
    }
  } else {
    advance();  // baseId is the section contents page's
  }

  for (PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (page->id != 0) continue;
    if (n <= 0) fatalError(console, "Argument to `-s' is too big for this file set.");
    page->id = n;
    advance();
  }
  if (n > 17000) {
    warning(console, "Argument to `-s' too big for this file set.");
    warning(console, "  Id numbers outside reserved range assigned.");
  }
  return indexPage;
}

void printIdAssignments(const PageList& pages, platform::Console& console) {
  progress(console, "Id assignments:");
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    console.line("  - " + intToText(page->id).str() + ": " + page->fileName.str());
  }
}
