#include "view/site_export.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

ViewedPage page(std::int16_t id, std::string_view bytes, const FontWidths& widths = FontWidths()) {
  ViewedPage viewed;
  viewed.id = id;
  viewed.ownPage = id >= 15000;
  viewed.size = static_cast<std::int32_t>(bytes.size());
  viewed.lines = decodePage(bytes, widths);
  for (const PageLine& line : viewed.lines) {
    for (const PagePiece& piece : line.pieces) {
      if (piece.kind == PagePiece::Kind::Anchor) viewed.anchors.insert(piece.anchor);
    }
  }
  return viewed;
}

// The lines of the page's column, one element each.
std::string drawnColumn(const std::string& document) {
  std::size_t start = document.find("<div class=\"page\">\n");
  std::size_t end = document.find("</div>\n<script>");
  return document.substr(start + 19, end - start - 19);
}

// The same with the characters out of their boxes.
std::string column(const std::string& document) {
  static const std::regex box("<span class=\"w[0-9]+\">([^<]*)</span>");
  return std::regex_replace(drawnColumn(document), box, "$1");
}

}  // namespace

TEST(SiteExport, WritesEveryStoredLineWithItsLinksAndAnchors) {
  PageSet set;
  set.add(page(15000, "\x02" "A & B\n\n  \xFE <\x11" "01:15001x\x10>\n"
                                  "\x11" "02:15001y\x10 \x11" "15009z\x10 \x11" "00001w\n"
                                  "\x11" "15001 open\x11" "15001 again\x10\n"));
  set.add(page(15001, "\x03<<< T >>>\n\x01" "01one\x01" "01\n"));
  EXPECT_EQ(column(pageDocument(*set.find(15000), set, FontWidths())),
            "<div id=\"l1\" class=\"line h1\">A &amp; B</div>\n"
            "<div id=\"l2\" class=\"line\"></div>\n"
            "<div id=\"l3\" class=\"line\">  ■ &lt;<a href=\"15001.html#a1\">x</a>&gt;</div>\n"
            // An anchor the page does not mark leads to its top; a missing page nowhere; a link
            // that its line does not close ends with the line.
            "<div id=\"l4\" class=\"line\"><a href=\"15001.html\">y</a> "
            "<a class=\"missing\" title=\"no resource file holds page 15009\">z</a> "
            "<a class=\"missing\" title=\"no resource file holds page 1\">w</a></div>\n"
            "<div id=\"l5\" class=\"line\"><a href=\"15001.html\"> open</a><a href=\"15001.html\"> again</a></div>\n");
  EXPECT_EQ(column(pageDocument(*set.find(15001), set, FontWidths())),
            "<div id=\"l1\" class=\"line h2\">&lt;&lt;&lt; T &gt;&gt;&gt;</div>\n"
            "<div id=\"l2\" class=\"line\"><span id=\"a1\"></span>one</div>\n");
}

TEST(SiteExport, DrawsEachCharacterInABoxOfItsWidthInTarvosFont) {
  FontWidths widths;
  widths.widths['A'] = 5;
  widths.widths['B'] = 9;
  widths.widths[' '] = 3;
  widths.widths['\t'] = 4;
  widths.widths['x'] = 111;  // five of them are 555 pixels
  PageSet set;
  set.add(page(15000, "\x02" "A B\n\x11" "15000A\x10\tB\nxxxxx\nxxxxxA\n", widths));
  std::string document = pageDocument(*set.find(15000), set, widths);
  std::string x = "<span class=\"w111\">x</span>";
  EXPECT_EQ(drawnColumn(document),
            "<div id=\"l1\" class=\"line h1\"><span class=\"w5\">A</span><span class=\"w3\"> </span>"
            "<span class=\"w9\">B</span></div>\n"
            // A tab is one character of its width.
            "<div id=\"l2\" class=\"line\"><a href=\"15000.html\"><span class=\"w5\">A</span></a>"
            "<span class=\"w4\"> </span><span class=\"w9\">B</span></div>\n"
            // 555 pixels fit the column; 560 do not, and the line is marked.
            "<div id=\"l3\" class=\"line\">" + x + x + x + x + x + "</div>\n"
            "<div id=\"l4\" class=\"line wide\">" + x + x + x + x + x + "<span class=\"w5\">A</span></div>\n");
  // A rule for each width the page draws, and none for the others.
  for (const char* rule : {".w3 { width: 3px; }", ".w4 { width: 4px; }", ".w5 { width: 5px; }",
                           ".w9 { width: 9px; }", ".w111 { width: 111px; }"}) {
    EXPECT_NE(document.find(rule), std::string::npos) << rule;
  }
  EXPECT_EQ(document.find(".w8 {"), std::string::npos);
}
