/*
 * Checks how paths are turned into keys and names, and how a page list relies on both. The first
 * three tests run tables of inputs through the free functions for file names, path keys and whole
 * paths. The later ones fill a PageList, then look pages up by whole path or by file name alone.
 * Each test builds its own data, so none depends on another having run.
 */
#include "pages/page_list.h"
#include "pages/page_path.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_routines.h"

// The key drops the folders and folds ASCII letters, while a byte such as 0xE4 stays as it is. The
// extension starts at the first dot and is cut to three characters: a.b.cdef has b.cdef after that
// dot, which leaves b.c and so A.B.C. A name without a dot gains one, so readme and README. share
// a key.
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
  // Only the part before the dot is cut, to eight characters; the dot stays even when nothing
  // follows it.
  EXPECT_EQ(shortFileName("VERYLONGNAME.HTM"), "VERYLONG.HTM");
  EXPECT_EQ(shortFileName("SHORT.HTM"), "SHORT.HTM");
  EXPECT_EQ(shortFileName("NODOTATALL."), "NODOTATA.");
  EXPECT_FALSE(sameFileName("chapter1.htm", "chapter10.htm"));
  EXPECT_TRUE(sameFileName("index.html", "help\\INDEX.HTM"));
}

TEST(PagePathKey, PathsAreMadeWhole) {
  struct Case {
    const char* folder;
    const char* path;
    const char* key;
  };
  // Rows with an empty folder show the path rules alone. A path with a root discards the folder,
  // so /abs/x.htm ignores how-to/. For a/b/ and ../../c/../../x.htm, two ".." empty the key, c
  // comes and goes, and the last ".." finds nothing to take away and stays: ../x.htm.
  const Case cases[] = {
      {"", "a.htm", "a.htm"},
      {"", "./a.htm", "a.htm"},
      {"", "sub\\..\\A.Htm", "A.Htm"},
      {"", "a//b/./c.html", "a/b/c.html"},
      {"", "../x/index.html", "../x/index.html"},
      {"", "../../x.htm", "../../x.htm"},
      {"", "/doc/../x.htm", "/x.htm"},
      {"", "/../x.htm", "/x.htm"},  // nothing is above the root
      {"", "C:\\help\\x.htm", "C:/help/x.htm"},
      {"", "r-3.10.1.html", "r-3.10.1.html"},  // every dot of a name counts
      {"", "dir/", "dir/"},                    // a folder keeps its separator
      {"", "dir/..", ""},
      {"how-to/", "../reference/fixtures.html", "reference/fixtures.html"},
      {"how-to/", "./assert.html", "how-to/assert.html"},
      {"how-to/", "../../up.html", "../up.html"},
      {"../a/", "../b.htm", "../b.htm"},
      {"/doc/", "../../x.htm", "/x.htm"},
      {"how-to/", "/abs/x.htm", "/abs/x.htm"},
      // ".." takes away what the path added, then the folder's own components.
      {"a/b/", "c/../../x.htm", "a/x.htm"},
      {"a/b/", "../../c/../../x.htm", "../x.htm"},
      {"../", "../x.htm", "../../x.htm"},
      {"x/../", "../y.htm", "x/../../y.htm"},
      {"/doc/", "sub/../../../x.htm", "/x.htm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pagePathKey(c.folder, c.path), c.key) << c.folder << " " << c.path;
  }
  // pagePathKey keeps letters as written, so comparing without case needs this separate fold.
  PagePathKey folded = pagePathKey("Help/Index.html");
  foldLetterCase(folded);
  EXPECT_EQ(folded, "HELP/INDEX.HTML");
  // Every byte at every place of a key folds as upperCaseChar folds it.
  for (std::size_t n = 1; n <= 20; ++n) {
    // Lengths up to 20 cover keys shorter than the eight bytes foldLetterCase takes at once, whole
    // words, and words followed by single bytes. The other bytes are all q, so a carry out of the
    // tested byte into its neighbour would show.
    for (std::size_t at = 0; at < n; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        PagePathKey key(std::string(n, 'q'));
        key[at] = static_cast<char>(byte);
        foldLetterCase(key);
        std::string expected(n, 'Q');
        expected[at] = upperCaseChar(static_cast<char>(byte));
        // ASSERT ends the test at the first mismatch instead of reporting up to 210 * 256 = 53760
        // of them.
        ASSERT_EQ(key, expected) << n << " " << at << " " << byte;
      }
    }
  }
  EXPECT_EQ(keyFolder("A/B/C.HTM"), "A/B/");
  EXPECT_EQ(keyFolder("C.HTM"), "");
  EXPECT_EQ(keyFileName("A/B/C.HTM"), "C.HTM");
  EXPECT_EQ(keyDepth("A/B/C.HTM"), 2u);
}

// Unlike a key, the name keeps its backslashes. A component goes together with the separator after
// it, so help\sub/../A.HTM loses "sub/" and becomes help\A.HTM.
TEST(WholePath, APageNameReadsWithoutDotsAndKeepsItsSeparators) {
  struct Case {
    const char* path;
    const char* whole;
  };
  const Case cases[] = {
      {"a.htm", "a.htm"},
      {"./a.htm", "a.htm"},
      {".\\help\\a.htm", "help\\a.htm"},
      {"./manual/./sub//a.html", "manual/sub/a.html"},
      {"./top/../top/index.html", "top/index.html"},
      {"help\\sub/../A.HTM", "help\\A.HTM"},
      {"../x/./a.htm", "../x/a.htm"},
      {"../../a.htm", "../../a.htm"},
      {"x/../../a.htm", "../a.htm"},
      {"/doc/./x/../a.htm", "/doc/a.htm"},
      {"/../a.htm", "/a.htm"},
      {"C:\\help\\.\\a.htm", "C:\\help\\a.htm"},
      {"c:a.htm", "c:a.htm"},
      {"my page.html", "my page.html"},
      {"dir/", "dir/"},
      {".", "."},
      // A path that comes back to where it began is that folder, never an empty name.
      {"u/..", "."},
      {"u\\v\\..\\..\\", "."},
      {"./", "."},
  };
  for (const Case& c : cases) EXPECT_EQ(wholePath(c.path), c.whole) << c.path;
}

TEST(PageList, OnePageForEachPathInListOrder) {
  PageList pages;
  pages.addPage("a\\x.htm");
  pages.addPage("chapter01.htm");
  pages.addPage("b\\X.HTML");   // another path: another page
  pages.addPage("./A/X.htm");     // the path of the first page
  pages.addPage("chapter02.htm");
  std::vector<std::string> names;
  for (PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    names.push_back(page->fileName.str());
  }
  // Five calls leave four pages: the repeated path adds nothing, and the first spelling keeps its
  // place and its name.
  EXPECT_EQ(names, (std::vector<std::string>{"a\\x.htm", "chapter01.htm", "b\\X.HTML",
                                             "chapter02.htm"}));
  ASSERT_NE(pages.findPage("A/X.HtM"), nullptr);
  EXPECT_EQ(pages.findPage("a/sub/../X.HtM")->fileName, "a\\x.htm");
  EXPECT_EQ(pages.findPage("x.htm"), nullptr);
  EXPECT_EQ(pages.findPage("b/x.htm"), nullptr);  // the extension counts whole
  EXPECT_EQ(pages.findPage("b/x.html")->title, "b\\X.HTML");
  EXPECT_EQ(pages.findPage("chapter03.htm"), nullptr);
}

// A lookup by name ignores folders and gives null when several pages fit, rather than picking the
// first.
TEST(PageList, TheNameRuleCountsOnlyWhenItNamesOnePage) {
  PageList pages;
  for (const char* name : {"a/x.htm", "b/x.html", "help/intro.htm", "VERYLONG.HTM",
                           "long/VERYLONGNAMEA.HTM", "long/VERYLONGNAMEB.HTM"}) {
    pages.addPage(name);
  }
  struct Case {
    const char* path;
    const char* page;  // null: none
  };
  // A full name is tried before its 8.3 form: verylongnamea.htm finds its own page although it
  // also shortens to VERYLONG.HTM. The two long pages do not compete for that short form, or
  // verylongnamec.htm would find none.
  const Case cases[] = {
      {"x.htm", nullptr},  // a/x.htm and b/x.html
      {"other/intro.html", "help/intro.htm"},
      {"http://host/intro.htm", "help/intro.htm"},
      {"verylongnamec.htm", "VERYLONG.HTM"},  // its 8.3 form
      {"verylongnamea.htm", "long/VERYLONGNAMEA.HTM"},
      {"missing.htm", nullptr},
  };
  for (const Case& c : cases) {
    const PageEntry* page = pages.findPageByName(c.path);
    // A null page becomes the text "(none)", so a miss is compared and printed like a name.
    EXPECT_EQ(page == nullptr ? "(none)" : page->fileName.str(),
              c.page == nullptr ? "(none)" : c.page)
        << c.path;
  }
  // Two long names of one 8.3 form: the form names neither.
  pages.addPage("other/VERYLONG.HTM");
  EXPECT_EQ(pages.findPageByName("verylongnamec.htm"), nullptr);
}

TEST(PageList, TitleKeepsWhatTheFileNameLoses) {
  PageList pages;
  std::string longName(200, 'n');
  pages.addPage(longName);
  // The title is cut at 127 characters, while the file name must stay whole.
  EXPECT_EQ(pages.head()->title.size(), 127u);
  EXPECT_EQ(pages.head()->fileName.size(), 200u);
}
