// PageSet: the pages a viewer shows. The pages of the file being viewed, then Tarvo's own
// pages that they reach: the contents page and every page a link leads to, followed from page
// to page and looked up through the same chain of resource files Tarvo reads (the viewed file
// first, then the additional resource files of qx-res.cfg, then QX.RES).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "res/font_widths.h"
#include "res/resource_reader.h"
#include "view/page_lines.h"

// Tarvo's contents page, and its font (a resource of QX.RES that is no page).
inline constexpr std::int16_t kContentsPageId = 11111;
inline constexpr std::int16_t kFontResourceId = 3903;

struct ViewedPage {
  std::int16_t id = 0;
  bool ownPage = false;  // a page of the viewed file, not one of Tarvo's reached through a link
  std::string file;      // the name of the file of the chain that holds it ("QX.RES")
  std::int32_t size = 0;
  std::vector<PageLine> lines;
  std::set<std::int32_t> anchors;  // the anchor numbers the page marks
  std::string heading;             // the text of its first heading line, code page 437
  bool whole = true;               // false when the file ends inside the page
  // A part of a page too large for one resource: which part of how many, and the Id of part
  // 1 (the page's own). part is 0 for a page written whole.
  std::int32_t part = 0;
  std::int32_t parts = 0;
  std::int32_t firstPart = 0;
};

// Which part of a page written as parts the lines are, by their navigation lines: a last line
// that is only the link "Next part (k of n)", and, from part 2 on, a line of links that begins
// with "Previous part (k of n)" (and goes on with "First part (1 of n)" from part 3 on).
// Sets part, parts and firstPart of the page; leaves them 0 for a page written whole.
void findPartPlace(ViewedPage& page);

class PageSet {
 public:
  // Adds a page of an Id that the set does not hold yet.
  void add(ViewedPage page);
  // The page of this Id, or none.
  const ViewedPage* find(std::int32_t id) const;

  const std::vector<ViewedPage>& pages() const { return pages_; }
  std::set<std::int32_t> missing;  // Ids that links name and no file of the chain holds
  std::map<std::int32_t, std::string> sources;  // the HTML file of each Id a list file names

 private:
  std::vector<ViewedPage> pages_;  // the viewed file's pages in its order, then Tarvo's
  std::map<std::int32_t, std::size_t> byId_;  // where each Id's page is in pages_
};

// A file of the chain: the name it is shown by, and its reader (owned by the chain).
struct ChainFile {
  std::string name;
  const ResourceReader* reader = nullptr;
};

// Reads one page whole through the chain: its lines, anchors and first heading. False when no
// file of the chain holds the id.
bool readPage(ResourceReader& chain, std::int16_t id, const FontWidths& widths, ViewedPage& page);

// The pages of the file (ownIds, in order; the font resource is no page and left out), then
// the contents page and every page that links reach, read through the chain whose head is the
// file's own reader. Each page's file is the first of files (the chain's, in its order) that
// holds its Id.
PageSet collectPages(ResourceReader& chain, const std::vector<std::int16_t>& ownIds,
                     const FontWidths& widths, const std::vector<ChainFile>& files = {});
