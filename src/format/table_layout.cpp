#include "format/table_layout.h"

#include <algorithm>

#include "format/code_blocks.h"
#include "format/formatter.h"
#include "format/page_text.h"

namespace {

constexpr std::size_t kTabWidth = 8;
// Bytes that a written line of the aligned layout may hold: room for a link end and the LF.
constexpr std::size_t kMaxAlignedBytes = 250;
constexpr char kHeaderRule = '\xC4';  // ─
// The spaces at least between two columns of the aligned layout.
constexpr std::int32_t kColumnGap = 3;
// Room taken at once for the cells of a row and the words of a line of a cell.
constexpr std::size_t kCellsAtOnce = 4;
constexpr std::size_t kWordsAtOnce = 4;

// Appends the words to the text, joined by single spaces: a space follows only what the words
// put there before it (an empty word adds none).
void appendJoined(std::string& text, const std::vector<std::string>& words) {
  std::size_t start = text.size();
  for (const std::string& word : words) {
    if (text.size() > start) text += ' ';
    text += word;
  }
}

// The size of the words so joined.
std::size_t joinedSize(const std::vector<std::string>& words) {
  std::size_t size = 0;
  for (const std::string& word : words) {
    if (size > 0) ++size;
    size += word.size();
  }
  return size;
}

// Whether the words so joined end in an open link (what hasOpenLink gives for them): the
// spaces between them are no link bytes.
bool endsInOpenLink(const std::vector<std::string>& words) {
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    for (auto c = word->rbegin(); c != word->rend(); ++c) {
      if (*c == kLinkEnd) return false;
      if (*c == kLinkStart) return true;
    }
  }
  return false;
}

// The number of characters of the text that are shown (codes and their bytes do not count).
std::size_t visibleColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = codeLength(text, i);
    if (length > 0) {
      i += length;
    } else {
      if (text[i] != kBracketEscape && text[i] != kLinkEnd) ++columns;
      ++i;
    }
  }
  return columns;
}

// The code of the link that is open at the end of the text (empty when none is).
std::string openLinkAtEnd(std::string_view text) {
  if (!hasOpenLink(text)) return {};
  std::size_t start = text.rfind(kLinkStart);
  return std::string(text.substr(start, codeLength(text, start)));
}

}  // namespace

bool TableLayout::Cell::empty() const {
  for (const CellLine& line : lines) {
    for (const std::string& word : line.words) {
      if (!word.empty()) return false;
    }
  }
  return true;
}

bool TableLayout::Row::header() const {
  if (cells.empty()) return false;
  for (const Cell& cell : cells) {
    if (!cell.header) return false;
  }
  return true;
}

void TableLayout::clear() {
  depth_ = 0;
  forgetLineBreak();
  rows_.clear();
  preformatted_ = false;
  column_ = 0;
  lead_.clear();
  widths_ = nullptr;
}

void TableLayout::beginTable(Formatter& formatter) {
  if (depth_++ > 0) return;
  rows_.clear();
  preformatted_ = false;
  widths_ = &formatter.fontWidths();
  listDepth_ = formatter.listDepth;
  forgetLineBreak();
  firstPrefix_ = Text(formatter.firstPrefix.view());
  continuationPrefix_ = formatter.continuationPrefix;
  // Codes without width that wait on the line (anchor marks) begin the table's first word.
  lead_.assign(formatter.currentLine.view());
  formatter.currentLine.clear();
}

void TableLayout::endTable(Formatter& formatter) {
  if (depth_ == 0) return;
  if (depth_ == 1) formatter.flushWord();  // the last word is the table's
  if (--depth_ > 0) return;
  write(formatter);
  rows_.clear();
}

void TableLayout::beginRow() {
  if (depth_ != 1) return;
  rows_.emplace_back();
  preformatted_ = false;
  forgetLineBreak();
}

void TableLayout::beginCell(bool header, bool spanning) {
  if (depth_ != 1) return;
  if (rows_.empty()) rows_.emplace_back();
  std::vector<Cell>& cells = rows_.back().cells;
  // Room for the cells of most rows at once, not one allocation for each cell.
  if (cells.empty()) cells.reserve(kCellsAtOnce);
  Cell& cell = cells.emplace_back();
  cell.header = header;
  cell.spanning = spanning;
  preformatted_ = false;
  forgetLineBreak();
}

void TableLayout::forgetLineBreak() {
  lineBreak_ = false;
  breakIndent_ = 0;
  itemLine_ = false;
  gapWanted_ = false;
}

void TableLayout::breakCellLine(std::int16_t listDepth, bool gap) {
  if (!collecting()) return;
  lineBreak_ = true;
  gapWanted_ = gapWanted_ || gap;
  // The first list inside the table indents nothing: its markers show its items.
  std::int16_t lists = static_cast<std::int16_t>(listDepth - listDepth_ - 1);
  breakIndent_ = lists > 0 ? 2 * static_cast<std::size_t>(lists) : 0;
}

TableLayout::Cell& TableLayout::cell() {
  if (rows_.empty()) rows_.emplace_back();
  if (rows_.back().cells.empty()) rows_.back().cells.emplace_back();
  return rows_.back().cells.back();
}

TableLayout::CellLine& TableLayout::openLine() {
  Cell& current = cell();
  bool broken = lineBreak_ && !preformatted_;
  if (broken) lineBreak_ = false;
  if (current.lines.empty() || current.lines.back().preformatted != preformatted_ ||
      (broken && current.lines.back().width > 0)) {
    CellLine line;
    line.preformatted = preformatted_;
    if (preformatted_) line.words.emplace_back();
    if (!preformatted_) {
      line.words.reserve(kWordsAtOnce);
      line.indent = breakIndent_;
      line.item = itemLine_;
      line.gapBefore = gapWanted_;
      itemLine_ = false;
      gapWanted_ = false;
    }
    current.lines.push_back(std::move(line));
    column_ = 0;
  } else if (broken) {
    // A line that holds nothing visible yet (anchor marks) is the one that begins.
    current.lines.back().indent = breakIndent_;
    current.lines.back().item = itemLine_;
    current.lines.back().gapBefore = gapWanted_;
    itemLine_ = false;
    gapWanted_ = false;
  }
  return current.lines.back();
}

void TableLayout::appendLineText(std::string& text, const CellLine& line) {
  text.append(line.indent, ' ');
  appendJoined(text, line.words);
}

std::size_t TableLayout::lineTextSize(const CellLine& line) {
  return line.indent + joinedSize(line.words);
}

std::int32_t TableLayout::lineWidth(const CellLine& line) const {
  return line.width + static_cast<std::int32_t>(line.indent) * (*widths_)[' '];
}

bool TableLayout::rowsOfManyLines() const {
  for (const Row& row : rows_) {
    for (const Cell& cell : row.cells) {
      std::size_t flowing = 0;
      for (const CellLine& line : cell.lines) {
        if (!line.preformatted && !line.words.empty()) ++flowing;
      }
      if (flowing > 1) return true;
    }
  }
  return false;
}

void TableLayout::beginPreformatted() {
  if (!collecting()) return;
  preformatted_ = true;
  CellLine line;
  line.preformatted = true;
  line.words.emplace_back();
  cell().lines.push_back(std::move(line));
  column_ = 0;
}

void TableLayout::endPreformatted() {
  if (!collecting() || !preformatted_) return;
  preformatted_ = false;
  // The line end in front of the end tag begins no line of its own.
  std::vector<CellLine>& lines = cell().lines;
  if (!lines.empty() && lines.back().preformatted && lines.back().words[0].empty()) {
    lines.pop_back();
  }
}

void TableLayout::addWord(std::string_view word, std::int32_t width, bool continues) {
  if (word == std::string_view(&kLinkEnd, 1) && lead_.empty() && !preformatted_) {
    // The end of a link alone ends it where its text is, though a line of the cell waits to
    // begin; that of a link that a cell before ended already (a link left open in a cell ends
    // there) is no word.
    std::vector<CellLine>& lines = cell().lines;
    if (!lines.empty() && !lines.back().words.empty() && endsInOpenLink(lines.back().words)) {
      lines.back().words.back() += kLinkEnd;
    }
    return;
  }
  CellLine& line = openLine();
  // The end of a link that a cell before ended already is no word.
  if (word == std::string_view(&kLinkEnd, 1) && !endsInOpenLink(line.words)) return;
  std::string text = lead_;
  lead_.clear();
  text.append(word);
  // Links do not nest: one still open in the cell (a frame's, which nothing ends) ends before
  // the next begins.
  std::size_t start = text.find(kLinkStart);
  if (start != std::string::npos && start < text.find(kLinkEnd) && endsInOpenLink(line.words)) {
    text.insert(start, 1, kLinkEnd);
  }
  if (continues && !line.preformatted && !line.words.empty()) {
    line.words.back() += text;
    line.width += width;
  } else if (line.preformatted) {
    line.words[0] += text;
    line.width += width;
    column_ += visibleColumns(text);
  } else if (line.width > 0 || line.words.empty()) {
    // A word follows the one before it after a space, as on a line; codes without width
    // glue to what comes next.
    if (line.width > 0) line.width += (*widths_)[' '];
    line.words.push_back(std::move(text));
    line.width += width;
  } else {
    line.words.back() += text;
    line.width += width;
  }
}

bool TableLayout::endLinkAfterLastWord() {
  if (rows_.empty() || rows_.back().cells.empty()) return false;
  std::vector<CellLine>& lines = rows_.back().cells.back().lines;
  if (lines.empty() || lines.back().preformatted || lines.back().words.empty()) return false;
  std::string& last = lines.back().words.back();
  if (!endsInOpenLink(lines.back().words) || textWidth(last, *widths_) == 0) return false;
  last += kLinkEnd;
  return true;
}

void TableLayout::addPreformattedWhitespace(std::string_view whitespace) {
  // Preformatted text that began in a cell before goes on as preformatted text here.
  preformatted_ = true;
  for (char c : whitespace) {
    if (c == '\r') continue;
    if (c == '\n') {
      // The spaces in front of a line end go with it, so that a line of spaces alone is an
      // empty line of the code.
      std::vector<CellLine>& lines = cell().lines;
      if (!lines.empty() && lines.back().preformatted) {
        std::string& text = lines.back().words[0];
        while (!text.empty() && text.back() == ' ') {
          text.pop_back();
          lines.back().width -= (*widths_)[' '];
        }
      }
      CellLine line;
      line.preformatted = true;
      line.words.emplace_back();
      cell().lines.push_back(std::move(line));
      column_ = 0;
      continue;
    }
    CellLine& line = openLine();
    std::size_t spaces = c == '\t' ? kTabWidth - column_ % kTabWidth : 1;
    line.words[0].append(spaces, ' ');
    line.width += static_cast<std::int32_t>(spaces) * (*widths_)[' '];
    column_ += spaces;
  }
}

void TableLayout::write(Formatter& formatter) {
  std::erase_if(rows_, [](const Row& row) {
    return std::all_of(row.cells.begin(), row.cells.end(),
                       [](const Cell& cell) { return cell.empty(); });
  });
  formatter.firstPrefix = firstPrefix_;
  formatter.continuationPrefix = continuationPrefix_;
  if (!rows_.empty()) {
    std::vector<std::int32_t> starts = alignedColumns(formatter);
    if (!starts.empty()) {
      writeAligned(formatter, starts);
    } else {
      writeParted(formatter);
    }
  }
  // Codes that waited for a word the table never had go on to the text after it.
  if (!lead_.empty()) formatter.appendWord(lead_);
  lead_.clear();
}

std::vector<std::int32_t> TableLayout::alignedColumns(const Formatter& formatter) const {
  const FontWidths& widths = formatter.fontWidths();
  std::int32_t space = widths[' '];
  if (space <= 0) return {};
  std::size_t columns = 0;
  for (const Row& row : rows_) columns = std::max(columns, row.cells.size());
  std::vector<std::int32_t> columnWidths(columns, 0);
  for (const Row& row : rows_) {
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const Cell& cell = row.cells[i];
      bool spans = cell.spanning || (i + 1 == row.cells.size() && row.cells.size() < columns);
      if (spans) continue;
      for (const CellLine& line : cell.lines) {
        columnWidths[i] = std::max(columnWidths[i], lineWidth(line));
      }
    }
  }
  std::vector<std::int32_t> starts(columns, 0);
  for (std::size_t i = 1; i < columns; ++i) {
    std::int32_t gap = columnWidths[i - 1] > 0 ? kColumnGap * space : 0;
    starts[i] = starts[i - 1] + columnWidths[i - 1] + gap;
  }
  std::int32_t prefixWidth = std::max(textWidth(firstPrefix_, widths),
                                      textWidth(continuationPrefix_, widths));
  std::size_t prefixBytes = std::max(firstPrefix_.size(), continuationPrefix_.size());
  for (const Row& row : rows_) {
    std::size_t lines = 0;
    for (const Cell& cell : row.cells) lines = std::max(lines, cell.lines.size());
    for (std::size_t k = 0; k < lines; ++k) {
      std::int32_t x = 0;
      std::size_t bytes = 0;
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const Cell& cell = row.cells[i];
        if (k >= cell.lines.size() || cell.lines[k].words.empty()) continue;
        if (x < starts[i]) {
          std::int32_t pad = (starts[i] - x + space - 1) / space;
          x += pad * space;
          bytes += static_cast<std::size_t>(pad);
        }
        x += lineWidth(cell.lines[k]);
        bytes += lineTextSize(cell.lines[k]) + 1;
      }
      if (prefixWidth + x > kPageWidth || prefixBytes + bytes > kMaxAlignedBytes) return {};
    }
  }
  return starts;
}

void TableLayout::writeAligned(Formatter& formatter, const std::vector<std::int32_t>& starts) {
  const FontWidths& widths = formatter.fontWidths();
  std::int32_t space = widths[' '];
  // Calls cellText(i, line) for each cell i of the row whose k-th line has text, and
  // pad(spaces) before it where its column begins further on; gives the width of the whole.
  auto placeCells = [&](const Row& row, std::size_t k, auto pad, auto cellText) {
    std::int32_t x = 0;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const Cell& cell = row.cells[i];
      if (k >= cell.lines.size() || cell.lines[k].words.empty()) continue;
      const CellLine& line = cell.lines[k];
      if (lineTextSize(line) == 0) continue;
      if (x < starts[i]) {
        std::int32_t spaces = (starts[i] - x + space - 1) / space;
        pad(static_cast<std::size_t>(spaces));
        x += spaces * space;
      }
      cellText(line);
      x += lineWidth(line);
    }
    return x;
  };
  auto lineCount = [](const Row& row) {
    std::size_t count = 0;
    for (const Cell& cell : row.cells) count = std::max(count, cell.lines.size());
    return count;
  };
  std::int32_t tableWidth = 0;
  for (const Row& row : rows_) {
    for (std::size_t k = 0, count = lineCount(row); k < count; ++k) {
      tableWidth = std::max(tableWidth, placeCells(row, k, [](std::size_t) {},
                                                   [](const CellLine&) {}));
    }
  }
  bool first = true;
  const bool rowsParted = rowsOfManyLines();
  std::string out;  // a written line, its prefix first
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    // Rows of many lines are parted by an empty line, where no header rule parts them.
    if (rowsParted && r > 0 && !rows_[r - 1].header()) formatter.writeLine("");
    const Row& row = rows_[r];
    for (std::size_t k = 0, count = lineCount(row); k < count; ++k) {
      out.assign(first ? firstPrefix_.view() : continuationPrefix_.view());
      first = false;
      std::size_t prefixSize = out.size();
      placeCells(
          row, k, [&out](std::size_t spaces) { out.append(spaces, ' '); },
          [&out](const CellLine& line) {
            appendLineText(out, line);
            // A link does not run on into the next cell.
            if (endsInOpenLink(line.words)) out += kLinkEnd;
          });
      // A line with no cell's text (an empty line of preformatted text) is an empty line, not
      // one of the prefix's spaces alone.
      if (out.size() == prefixSize && out.find_first_not_of(' ') == std::string::npos) {
        out.clear();
      }
      formatter.writeLine(out);
    }
    if (row.header() && r + 1 < rows_.size() && !rows_[r + 1].header()) {
      writeHeaderRule(formatter, tableWidth);
    }
  }
  formatter.firstPrefix = continuationPrefix_;
}

void TableLayout::writeParted(Formatter& formatter) {
  const FontWidths& widths = formatter.fontWidths();
  bool first = true;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    // Empty cells keep their places between the bars, so that the cells after them stay in
    // their columns; those at the end of the row part nothing.
    std::size_t cells = row.cells.size();
    while (cells > 0 && row.cells[cells - 1].empty()) --cells;
    // The lines of a row after its first are indented: they belong to the row. The lines of
    // a row whose text is one cell's (a table that lays a page out) are that cell's blocks.
    Text rowGoesOn = continuationPrefix_;
    if (cells > 1) rowGoesOn.append("  ");
    formatter.startBlock(first ? firstPrefix_ : continuationPrefix_, rowGoesOn, false);
    first = false;
    formatter.widestLine = 0;
    for (std::size_t i = 0; i < cells; ++i) {
      const Cell& cell = row.cells[i];
      if (i > 0) {
        // A cell after one of many lines begins a line of the row, with its bar.
        if (row.cells[i - 1].lines.size() > 1) formatter.startBlock(rowGoesOn, rowGoesOn, false);
        formatter.addWhitespace(" ");
        // After an empty cell, the bar stands two spaces after the one before it.
        bool afterEmpty = i > 1 && row.cells[i - 1].empty();
        formatter.appendWord(afterEmpty ? " |" : "|");
        formatter.addWhitespace(" ");
      }
      for (std::size_t k = 0; k < cell.lines.size(); ++k) {
        const CellLine& line = cell.lines[k];
        if (!line.preformatted) {
          // A line of the cell after its first begins a line of the row.
          if (k > 0 && !line.words.empty()) {
            Text linePrefix = rowGoesOn;
            linePrefix.append(std::string(line.indent, ' '));
            Text goesOn = linePrefix;
            if (line.item) goesOn.append("  ");
            formatter.startBlock(linePrefix, goesOn, line.gapBefore);
          }
          for (const std::string& word : line.words) {
            std::size_t start = word.rfind(kLinkStart);
            if (start != std::string::npos && word.find(kLinkStart) < word.find(kLinkEnd) &&
                formatter.currentLine.openLink()) {
              formatter.appendWord(std::string_view(&kLinkEnd, 1));
            }
            if (start != std::string::npos) {
              formatter.openLinkCode = std::string_view(word).substr(start, codeLength(word, start));
            }
            formatter.appendWord(word);
            formatter.addWhitespace(" ");
          }
          continue;
        }
        // A line of code is a line of its own; one wider than the page goes on after the mark.
        formatter.startBlock(continuationPrefix_, continuationPrefix_, false);
        std::string rest = line.words[0];
        Text prefix = continuationPrefix_;
        prefix.append(kCodeIndent);
        Text goesOn = continuationPrefix_;
        goesOn.append(kCodeGoesOn);
        // An empty line of the code is an empty line, not one of the indent's spaces alone.
        if (line.words[0].empty() && prefix.view().find_first_not_of(' ') == std::string::npos) {
          formatter.writeLine("");
          continue;
        }
        do {
          std::string out(prefix.view());
          std::size_t fit = widthFit(rest, widths, kPageWidth - textWidth(prefix, widths));
          // However little room the prefix leaves, a piece takes the first unit after the
          // codes it begins with: a link's code alone, begun again on the next line, would
          // be every piece, without end.
          std::size_t codes = 0;
          while (codes < rest.size() && codeLength(rest, codes) > 0) codes += codeLength(rest, codes);
          if (fit <= codes) fit = codes < rest.size() ? codes + pageTextUnit(rest, codes) : rest.size();
          std::string piece = rest.substr(0, fit);
          rest.erase(0, fit);
          out += piece;
          std::string link = openLinkAtEnd(piece);
          if (!link.empty()) {
            out += kLinkEnd;
            if (!rest.empty()) rest.insert(0, link);
          }
          formatter.writeLine(out);
          prefix = goesOn;
        } while (!rest.empty());
      }
    }
    formatter.startBlock(continuationPrefix_, continuationPrefix_, false);
    if (row.header() && r + 1 < rows_.size() && !rows_[r + 1].header()) {
      writeHeaderRule(formatter, formatter.widestLine - textWidth(continuationPrefix_, widths));
    }
  }
}

void TableLayout::writeHeaderRule(Formatter& formatter, std::int32_t width) {
  std::int32_t ruleWidth = formatter.fontWidths()[static_cast<unsigned char>(kHeaderRule)];
  if (width <= 0 || ruleWidth <= 0) return;
  std::int32_t count = std::max((width + ruleWidth / 2) / ruleWidth, 1);
  std::int32_t room = kPageWidth - textWidth(continuationPrefix_, formatter.fontWidths());
  if (count * ruleWidth > room) count = room / ruleWidth;
  if (count <= 0) return;
  std::string line(continuationPrefix_.view());
  line.append(static_cast<std::size_t>(std::min(count, 240)), kHeaderRule);
  formatter.writeLine(line);
}
