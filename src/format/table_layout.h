// Table layout: a table whose rows read as rows, where the reading lays tables out.
//
// While a table is open, the formatter hands it every word instead of placing the word on a
// line, and the table keeps the words of each cell: a row is one block, so a paragraph or a
// DIV inside a cell only parts its words, and a nested table's words join the cell that holds
// it. Preformatted text inside a cell keeps its lines. When the outermost table ends, it is
// written in one of two ways:
//
// - aligned, when every line of every row fits the page: each column begins where the widest
//   cell before it (measured by the font's widths) ends, plus a gap of three spaces, reached
//   with spaces; a cell holds one line, or one line for each line of its preformatted text
//   (the line numbers of highlighted code beside the code). The last cell of a row that has
//   fewer cells than the table, and a cell with a COLSPAN, span the rest of the row and do
//   not widen their column;
// - otherwise row by row, the cells of a row parted by " | " and wrapped as any text is (an
//   empty cell keeps its place: "a |  | c"; empty cells at the end of a row are left out);
//   a preformatted line of a cell is a line of its own, and where it is wider than the page
//   it goes on after the mark of code that goes on.
//
// A header row (all of its cells TH) is set apart from the rows after it by a line of
// box-drawing characters as wide as the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_text.h"
#include "res/font_widths.h"

class Formatter;

class TableLayout {
 public:
  // Whether a table is being collected: the formatter hands its words here.
  bool collecting() const { return depth_ > 0; }

  // A table begins. The outermost one ends the line before it (with an empty line), takes
  // the formatter's prefixes as those of its lines, and the codes still waiting on the line
  // (anchor marks) as the start of its first word; a nested one only counts.
  void beginTable(Formatter& formatter);
  // A table ends; the outermost one is written into the formatter.
  void endTable(Formatter& formatter);
  // A row begins (in a nested table: nothing).
  void beginRow();
  // A cell begins (in a nested table: nothing). A header cell is TH; a spanning cell one with a
  // COLSPAN over 1.
  void beginCell(bool header, bool spanning);
  // Preformatted text in a cell begins or ends: its lines are lines of the cell.
  void beginPreformatted();
  void endPreformatted();

  // A word (page text with its codes) of the cell's text, with its width; with continues, the
  // rest of the word before it (a word too long for the formatter's pending word).
  void addWord(std::string_view word, std::int32_t width, bool continues = false);
  // Ends the link open in the last word of the cell's flowing text right after that word;
  // false when that word holds no open link or no visible text.
  bool endLinkAfterLastWord();
  // White space inside preformatted text of a cell: spaces, TABs to the next multiple of 8
  // columns, and line ends.
  void addPreformattedWhitespace(std::string_view whitespace);

  // Forgets everything, for a new page.
  void clear();

 private:
  struct CellLine {
    std::vector<std::string> words;  // the words of flowing text, or the one text of a line
    std::int32_t width = 0;           // of the words joined by single spaces
    bool preformatted = false;
  };
  struct Cell {
    std::vector<CellLine> lines;
    bool header = false;
    bool spanning = false;
    bool empty() const;
  };
  struct Row {
    std::vector<Cell> cells;
    bool header() const;
  };

  Cell& cell();
  CellLine& openLine();
  void write(Formatter& formatter);
  // The column starts of the aligned layout, or an empty list when some line does not fit.
  std::vector<std::int32_t> alignedColumns(const Formatter& formatter) const;
  void writeAligned(Formatter& formatter, const std::vector<std::int32_t>& starts);
  void writeParted(Formatter& formatter);
  void writeHeaderRule(Formatter& formatter, std::int32_t width);

  int depth_ = 0;
  std::vector<Row> rows_;
  bool preformatted_ = false;  // the cell's preformatted text is open
  std::size_t column_ = 0;     // the column of the next character of a preformatted line
  std::string lead_;           // codes that go in front of the first word
  const FontWidths* widths_ = nullptr;
  Text firstPrefix_;
  Text continuationPrefix_;
};
