#include "view/site_export.h"

#include <algorithm>
#include <map>
#include <set>

#include "format/page_text.h"
#include "platform/file.h"
#include "platform/temporary_files.h"
#include "view/utf8_text.h"

namespace {

// The page's look: Tarvo's page width, a proportional font, lines kept as they are.
constexpr const char* kStyle = R"(body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 12px;
  background: #e8e8e0; color: #1a1a1a; margin: 16px; }
nav { margin-bottom: 8px; }
.page { width: 555px; background: #fcfcf4; border: 1px solid #888; padding: 8px 10px; }
.line { white-space: pre; line-height: 16px; min-height: 16px; }
.line span { display: inline-block; text-align: center; }
.wide { background: #f6dcdc; }
.line:target { outline: 2px solid #c80; }
.h1 { font-weight: bold; color: #14286e; }
.h2 { font-weight: bold; text-align: center; color: #14286e; }
.centred { text-align: center; }
a { color: #0645ad; }
a.missing { color: #b00; text-decoration: underline wavy; }
table { border-collapse: collapse; }
td, th { padding: 2px 10px 2px 0; text-align: left; vertical-align: top; }
.problems li { color: #900; }
.notes li { color: #6a5000; }
)";

// Narrows every character whose glyph in the browser's font is wider than its box, so that no
// glyph runs into the next one: the boxes keep their widths, and the scale of a glyph is found
// once for each character and width. A broad glyph far wider than its box (a sign such as the
// square of a list or "<") is made smaller as a whole, so that it keeps its shape; a narrow one
// ("!", ":") only narrower, so that it keeps its height.
constexpr std::string_view kFitGlyphs = R"((function () {
  const boxes = document.querySelectorAll('div.line span[class]');
  const scales = new Map();
  const glyph = document.createRange();
  for (const box of boxes) {
    const key = box.className + box.textContent;
    if (scales.has(key)) continue;
    glyph.selectNodeContents(box);
    const drawn = glyph.getBoundingClientRect().width;
    const scale = box.offsetWidth / drawn;
    scales.set(key, !(scale < 1) ? '' : (scale < 0.75 && box.offsetWidth >= 6 ? 'scale(' : 'scaleX(') +
                                        scale.toFixed(3) + ')');
  }
  for (const box of boxes) {
    const transform = scales.get(box.className + box.textContent);
    if (transform) box.style.transform = transform;
  }
})();
)";

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string shownText(std::string_view cp437) { return escaped(utf8FromCodePage437(cp437)); }

std::string documentStart(std::string_view title, std::string_view moreStyle = {}) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         std::string(title) + "</title>\n<style>\n" + kStyle + std::string(moreStyle) +
         "</style>\n</head>\n<body>\n";
}

// The element id of line n (from 1) of a page: "l3".
std::string lineId(std::size_t n) { return std::string(1, 'l').append(std::to_string(n)); }

// (Appended, not added to a literal: GCC 12 takes "w" + text for an overlapping copy.)
std::string widthClass(unsigned width) { return std::string(1, 'w').append(std::to_string(width)); }

// A rule for the box of every width the page's characters have.
std::string widthRules(const ViewedPage& page, const FontWidths& widths) {
  std::set<unsigned> used;
  for (const PageLine& line : page.lines) {
    for (const PagePiece& piece : line.pieces) {
      for (char c : piece.text) used.insert(widths[static_cast<unsigned char>(c)]);
    }
  }
  std::string rules;
  for (unsigned width : used) {
    rules.append(".").append(widthClass(width)).append(" { width: ");
    rules.append(std::to_string(width)).append("px; }\n");
  }
  return rules;
}

// Each character in a box of its width in Tarvo's font. A tab, which Tarvo draws as one
// character of its width, is a space here.
void appendDrawn(std::string& html, std::string_view cp437, const FontWidths& widths) {
  for (char c : cp437) {
    html += "<span class=\"" + widthClass(widths[static_cast<unsigned char>(c)]) + "\">";
    html += c == '\t' ? std::string(" ") : shownText(std::string_view(&c, 1));
    html += "</span>";
  }
}

const char* lineClass(LineStyle style) {
  switch (style) {
    case LineStyle::Heading1:
      return "line h1";
    case LineStyle::Heading2:
      return "line h2";
    case LineStyle::Centred:
      return "line centred";
    case LineStyle::Plain:
      break;
  }
  return "line";
}

std::string linkStart(const PagePiece& link, const PageSet& set) {
  const ViewedPage* target = link.page < 0 ? nullptr : set.find(link.page);
  if (target == nullptr) {
    std::string what = link.page < 0 ? "a link code without a page number"
                                     : "no resource file holds page " + std::to_string(link.page);
    return "<a class=\"missing\" title=\"" + what + "\">";
  }
  std::string href = pageFileName(link.page);
  if (link.anchor != 0 && target->anchors.contains(link.anchor)) {
    href += "#a" + std::to_string(link.anchor);
  }
  return "<a href=\"" + href + "\">";
}

std::string pageTitle(const ViewedPage& page) {
  std::string title = (page.ownPage ? "Page " : "Tarvo's page ") + std::to_string(page.id);
  if (!page.heading.empty()) title += " \xE2\x80\x93 " + shownText(page.heading);
  return title;
}

std::string headingCell(const ViewedPage& page) {
  return page.heading.empty() ? "<i>(no heading)</i>" : shownText(page.heading);
}

std::string pageRow(const ViewedPage& page) {
  std::string id = std::to_string(page.id);
  // A part after the first stands under its page, named by its place.
  std::string heading = page.part > 1 ? "\xE2\x80\x83part " + std::to_string(page.part) + " of " +
                                            std::to_string(page.parts)
                                      : headingCell(page);
  if (page.part == 1) heading += " (part 1 of " + std::to_string(page.parts) + ")";
  return "<tr><td><a href=\"" + pageFileName(page.id) + "\">" + id + "</a></td><td>" + heading +
         "</td><td>" + escaped(page.file) + "</td><td>" + std::to_string(page.size) + " bytes, " +
         std::to_string(page.lines.size()) + " lines</td></tr>\n";
}

// The table of the pages that are (or are not) the viewed file's own, sorted by Id; a page
// written as parts has its parts after it, in their order.
std::string pageTable(const PageSet& set, bool ownPages) {
  std::vector<const ViewedPage*> rows;
  std::map<std::int32_t, std::vector<const ViewedPage*>> partsOf;  // by the Id of part 1
  for (const ViewedPage& page : set.pages()) {
    if (page.ownPage != ownPages) continue;
    const ViewedPage* first = page.part > 1 ? set.find(page.firstPart) : nullptr;
    if (first != nullptr && first->ownPage == ownPages && first->part == 1) {
      partsOf[first->id].push_back(&page);
    } else {
      rows.push_back(&page);
    }
  }
  auto byId = [](const ViewedPage* a, const ViewedPage* b) { return a->id < b->id; };
  std::sort(rows.begin(), rows.end(), byId);
  std::string html =
      "<table>\n<tr><th>Id</th><th>First heading</th><th>File</th><th>Size</th></tr>\n";
  for (const ViewedPage* page : rows) {
    html += pageRow(*page);
    auto parts = partsOf.find(page->id);
    if (parts == partsOf.end()) continue;
    std::stable_sort(parts->second.begin(), parts->second.end(),
                     [](const ViewedPage* a, const ViewedPage* b) { return a->part < b->part; });
    for (const ViewedPage* part : parts->second) html += pageRow(*part);
  }
  return html + "</table>\n";
}

// The list of the problems, or of the notes, or the text for none.
std::string problemList(const std::vector<PageProblem>& problems, bool notes, std::string_view none) {
  std::string items;
  for (const PageProblem& problem : problems) {
    if (problem.note != notes) continue;
    std::string href = pageFileName(problem.page);
    // Appended: GCC 12 takes "#" + text for an overlapping copy.
    if (problem.line > 0) href.append(1, '#').append(lineId(problem.line));
    items += "<li><a href=\"" + href + "\">page " + std::to_string(problem.page) + "</a>";
    if (!problem.file.empty()) items += " (" + escaped(problem.file) + ")";
    items += ", " + escaped(problem.message) + "</li>\n";
  }
  if (items.empty()) return std::string(none);
  std::string list = notes ? "<h2>Notes</h2>\n<ul class=\"notes\">\n" : "<ul class=\"problems\">\n";
  return list + items + "</ul>\n";
}

std::string joinedPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + std::string(name);
}

}  // namespace

std::string pageFileName(std::int32_t id) { return std::to_string(id) + ".html"; }

std::string_view glyphFittingScript() { return kFitGlyphs; }

std::string pageDocument(const ViewedPage& page, const PageSet& set, const FontWidths& widths) {
  std::string html = documentStart(pageTitle(page), widthRules(page, widths));
  html += "<nav><a href=\"index.html\">All pages</a>";
  if (page.id != kContentsPageId && set.find(kContentsPageId) != nullptr) {
    html += " \xC2\xB7 <a href=\"" + pageFileName(kContentsPageId) + "\">Tarvo's contents</a>";
  }
  html += " \xC2\xB7 " + pageTitle(page) + "</nav>\n<div class=\"page\">\n";
  std::set<std::int32_t> marked;
  std::size_t number = 0;
  for (const PageLine& line : page.lines) {
    html += "<div id=\"" + lineId(++number) + "\" class=\"";
    html += lineClass(line.style);
    if (line.width > kPageWidth) html += " wide";
    html += "\">";
    bool open = false;
    for (const PagePiece& piece : line.pieces) {
      switch (piece.kind) {
        case PagePiece::Kind::Text:
          appendDrawn(html, piece.text, widths);
          break;
        case PagePiece::Kind::LinkStart:
          if (open) html += "</a>";  // links do not nest: a new one ends the last
          html += linkStart(piece, set);
          open = true;
          break;
        case PagePiece::Kind::LinkEnd:
          if (open) html += "</a>";
          open = false;
          break;
        case PagePiece::Kind::Anchor:
          // An element id is unique in its document: a second mark of the anchor is only a place.
          if (marked.insert(piece.anchor).second) {
            html += "<span id=\"a" + std::to_string(piece.anchor) + "\"></span>";
          }
          break;
      }
    }
    if (open) html += "</a>";
    html += "</div>\n";
  }
  html += "</div>\n";
  html.append("<script>\n").append(kFitGlyphs).append("</script>\n");
  html += "</body>\n</html>\n";
  return html;
}

std::string indexDocument(std::string_view sourceName, const PageSet& set,
                          const std::vector<PageProblem>& problems) {
  std::string source = escaped(sourceName);
  std::string html = documentStart("The pages of " + source);
  html += "<h1>The pages of " + source + "</h1>\n" + pageTable(set, true);
  bool tarvoPages = false;
  for (const ViewedPage& page : set.pages()) tarvoPages = tarvoPages || !page.ownPage;
  if (tarvoPages) {
    html += "<h2>Tarvo's own pages that they reach</h2>\n" + pageTable(set, false);
  }
  html += "<h2>Problems</h2>\n" + problemList(problems, false, "<p>None found.</p>\n");
  html += problemList(problems, true, "");
  html += "</body>\n</html>\n";
  return html;
}

bool exportSite(std::string_view directory, std::string_view sourceName, const PageSet& set,
                const std::vector<PageProblem>& problems, const FontWidths& widths,
                std::string& failed) {
  if (platform::makeDirectories(directory) != 0) {
    failed = std::string(directory);
    return false;
  }
  // The folder's name is looked up once. Each file is then written under the very name that
  // the links use (never another letter case of it that the folder holds), as a new file
  // renamed over whatever stood there, so nothing is written through a link or into a FIFO.
  std::string folder = platform::hostPath(directory);
  platform::removeStaleTemporaryFiles(folder);
  auto write = [&](const std::string& name, const std::string& document) {
    if (platform::writeDirectoryEntry(folder, name, document) == 0) return true;
    failed = joinedPath(directory, name);
    return false;
  };
  if (!write("index.html", indexDocument(sourceName, set, problems))) return false;
  for (const ViewedPage& page : set.pages()) {
    if (!write(pageFileName(page.id), pageDocument(page, set, widths))) return false;
  }
  return true;
}
