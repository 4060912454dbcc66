#include "run/title_tail.h"

namespace {

// What parts a page's own title from the manual's name, in code page 437 (an em dash is
// "--", a middle dot 0xFA).
constexpr std::string_view kSeparators[] = {" -- ", " - ", " | ", " :: ", " \xFA "};

// Whether every converted page's title ends in the tail after a title of its own (a page
// without a TITLE is listed by its name, which has no tail).
bool allTitlesEndIn(const PageList& pages, std::string_view tail) {
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (!page->converted || !page->titled) continue;
    std::string_view title = page->title.view();
    if (title.size() <= tail.size() || !title.ends_with(tail)) return false;
  }
  return true;
}

}  // namespace

std::string_view sharedTitleTail(const PageList& pages) {
  const PageEntry* first = pages.head();
  int converted = 0;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (!page->converted || !page->titled) continue;
    if (converted++ == 0) first = page;
  }
  if (converted < 2) return {};
  std::string_view title = first->title.view();
  // The separator nearest the start that works gives the longest tail; a title of its own
  // comes before it, so the search begins after the first byte.
  for (std::size_t at = 1; at < title.size(); ++at) {
    for (std::string_view separator : kSeparators) {
      if (title.substr(at).starts_with(separator) && allTitlesEndIn(pages, title.substr(at))) {
        return title.substr(at);
      }
    }
  }
  return {};
}
