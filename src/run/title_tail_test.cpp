#include "run/title_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shared tail of pages with these titles; a title that begins with '!' is of a page that
// was not converted, "?" stands for a page without TITLE, which keeps its name.
std::string tailOf(const std::vector<std::string>& titles) {
  PageList pages;
  for (std::size_t i = 0; i < titles.size(); ++i) pages.addPage("p" + std::to_string(i) + ".htm");
  PageEntry* page = pages.head();
  for (const std::string& title : titles) {
    page->converted = !title.starts_with('!');
    page->titled = title != "?";
    if (page->titled) page->title = page->converted ? title : title.substr(1);
    page = page->next;
  }
  return std::string(sharedTitleTail(pages));
}

TEST(SharedTitleTail, IsTheManualsNameAfterASeparator) {
  struct Case {
    std::vector<std::string> titles;
    std::string tail;
  };
  const Case cases[] = {
      {{"Assertions -- pytest documentation", "Fixtures -- pytest documentation"},
       " -- pytest documentation"},
      {{"File system | Node.js v18", "Path | Node.js v18", "Index | Node.js v18"}, " | Node.js v18"},
      // The longest tail every title shares, separators inside it included.
      {{"A - Part - Site", "B - Part - Site"}, " - Part - Site"},
      {{"A - Part - Site", "B - Other - Site"}, " - Site"},
      {{"Core :: Manual", "Mods \xFA Manual"}, ""},
      // Every page needs a title of its own before the tail.
      {{"Intro -- Guide", "Guide"}, ""},
      {{"Intro -- Guide", " -- Guide"}, ""},
      // A tail must follow a separator: a shared ending alone is none.
      {{"First chapter", "Second chapter"}, ""},
      {{"Only -- one page"}, ""},
      // Pages that were not converted have no entry and do not count.
      {{"Intro -- Guide", "!Other", "Usage -- Guide"}, " -- Guide"},
      {{"Intro -- Guide", "!Other -- Guide"}, ""},
      // Nor do pages without a title: their entries show their names.
      {{"Intro -- Guide", "?", "Usage -- Guide"}, " -- Guide"},
      {{"?", "Intro -- Guide", "?"}, ""},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(tailOf(test.titles), test.tail) << test.titles[0] << " / " << test.titles[1 % test.titles.size()];
  }
}

}  // namespace
