#include "pages/page_list.h"

#include <gtest/gtest.h>

TEST(PageKey, KeepsLongNamesApart) {
  struct Case {
    const char* path;
    const char* key;
  };
  const Case cases[] = {
      {"a\\x.htm", "X.HTM"},
      {"b/X.HTML", "X.HTM"},
      {"readme", "README."},
      {"README.", "README."},
      {"verylongname.htm", "VERYLONGNAME.HTM"},
      {"a.b.cdef", "A.B.C"},
      {".profile", ".PRO"},
      {"", "."},
      {"c:doc/help\\index.html", "INDEX.HTM"},
      {"http://host/dir/intro.htm", "INTRO.HTM"},
      {"\xE4rger.htm", "\xE4RGER.HTM"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalizeFileName(c.path), c.key) << c.path;
  EXPECT_EQ(shortFileName("VERYLONGNAME.HTM"), "VERYLONG.HTM");
  EXPECT_EQ(shortFileName("SHORT.HTM"), "SHORT.HTM");
  EXPECT_EQ(shortFileName("NODOTATALL."), "NODOTATA.");
  EXPECT_FALSE(sameFileName("chapter1.htm", "chapter10.htm"));
  EXPECT_TRUE(sameFileName("index.html", "help\\INDEX.HTM"));
}

TEST(PageList, OneEntryPerKeyInListOrder) {
  PageList pages;
  pages.addPage("a\\x.htm");
  pages.addPage("chapter01.htm");
  pages.addPage("b\\X.HTML");  // the same page as a\x.htm: dropped
  pages.addPage("chapter02.htm");
  std::vector<std::string> names;
  for (PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    names.push_back(page->fileName.str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a\\x.htm", "chapter01.htm", "chapter02.htm"}));
  ASSERT_NE(pages.findPage("X.HtM"), nullptr);
  EXPECT_EQ(pages.findPage("X.HtM")->fileName, "a\\x.htm");
  EXPECT_EQ(pages.findPage("x.htm")->title, "a\\x.htm");
  EXPECT_EQ(pages.findPage("chapter03.htm"), nullptr);
}

TEST(PageList, TitleKeepsWhatTheFileNameLoses) {
  PageList pages;
  std::string longName(200, 'n');
  pages.addPage(longName);
  EXPECT_EQ(pages.head()->title.size(), 127u);
  EXPECT_EQ(pages.head()->fileName.size(), 200u);
}
