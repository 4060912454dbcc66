#include "view/site_export.h"

#include <gtest/gtest.h>

namespace {

ViewedPage page(std::int16_t id, std::string_view bytes) {
  ViewedPage viewed;
  viewed.id = id;
  viewed.ownPage = id >= 15000;
  viewed.size = static_cast<std::int32_t>(bytes.size());
  viewed.lines = decodePage(bytes, FontWidths());
  for (const PageLine& line : viewed.lines) {
    for (const PagePiece& piece : line.pieces) {
      if (piece.kind == PagePiece::Kind::Anchor) viewed.anchors.insert(piece.anchor);
    }
  }
  return viewed;
}

// The lines of the page's column, one element each.
std::string column(const std::string& document) {
  std::size_t start = document.find("<div class=\"page\">\n");
  std::size_t end = document.find("</div>\n</body>");
  return document.substr(start + 19, end - start - 19);
}

}  // namespace

TEST(SiteExport, WritesEveryStoredLineWithItsLinksAndAnchors) {
  PageSet set;
  set.add(page(15000, "\x02" "A & B\n\n  \xFE <\x11" "01:15001x\x10>\n"
                                  "\x11" "02:15001y\x10 \x11" "15009z\x10 \x11" "00001w\n"
                                  "\x11" "15001 open\x11" "15001 again\x10\n"));
  set.add(page(15001, "\x03<<< T >>>\n\x01" "01one\x01" "01\n"));
  EXPECT_EQ(column(pageDocument(*set.find(15000), set)),
            "<div class=\"line h1\">A &amp; B</div>\n"
            "<div class=\"line\"></div>\n"
            "<div class=\"line\">  ■ &lt;<a href=\"15001.html#a1\">x</a>&gt;</div>\n"
            // An anchor the page does not mark leads to its top; a missing page nowhere; a link
            // that its line does not close ends with the line.
            "<div class=\"line\"><a href=\"15001.html\">y</a> "
            "<a class=\"missing\" title=\"no resource file holds page 15009\">z</a> "
            "<a class=\"missing\" title=\"no resource file holds page 1\">w</a></div>\n"
            "<div class=\"line\"><a href=\"15001.html\"> open</a><a href=\"15001.html\"> again</a></div>\n");
  EXPECT_EQ(column(pageDocument(*set.find(15001), set)),
            "<div class=\"line h2\">&lt;&lt;&lt; T &gt;&gt;&gt;</div>\n"
            "<div class=\"line\"><span id=\"a1\"></span>one</div>\n");
}
