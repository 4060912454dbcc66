// Table layout: a table whose rows read as rows, where the reading lays tables out.
//
// While a table is open, the formatter hands it every word instead of placing the word on a
// line, and the table keeps the words of each cell: a row is one block, and its cells stay on
// the row's lines. Inside a cell, as a browser shows it, each block (a paragraph, a DIV, a list
// item, a line after a BR, a row of a nested table, whose words join the cell that holds it)
// begins a line of the cell, the items of a list inside a list indented by two spaces for each
// list it is in; preformatted text keeps its lines. When the outermost table ends, it is
// written in one of two ways:
//
// - aligned, when every line of every row fits the page: each column begins where the widest
//   cell before it (measured by the font's widths) ends, plus a gap of three spaces, reached
//   with spaces; the lines of a cell are lines of its row (the line numbers of highlighted code
//   beside the code), and where a row of flowing text has more than one line, an empty line
//   parts each row from the next. The last cell of a row that has
//   fewer cells than the table, and a cell with a COLSPAN, span the rest of the row and do
//   not widen their column;
// - otherwise row by row, the cells of a row parted by " | " and wrapped as any text is (an
//   empty cell keeps its place: "a |  | c"; empty cells at the end of a row are left out); a
//   cell's line after its first begins a line of the row (indented: it belongs to the row,
//   unless the row's text is one cell's, a table that lays a page out),
//   after an empty line where its block asked for one (the paragraphs of libxml2's pages,
//   laid out in cells), and so does the bar in front of the cell after a cell of many lines;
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
  // A block begins or ends in the cell: the cell's next word of flowing text begins a line of
  // the cell (unless the cell's last line holds nothing visible yet), indented for the lists
  // open at that list depth that began inside the table; with gap, the block asks for an
  // empty line before that line (a paragraph's), which a row laid out with bars gives it.
  void breakCellLine(std::int16_t listDepth, bool gap = false);
  // The line of the cell that begins is a list item's: its marker comes as its first word, and
  // where the line wraps, it goes on under the item's text.
  void beginItemLine() { itemLine_ = collecting(); }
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
    std::size_t indent = 0;  // the spaces in front of the words (a list's inside the cell)
    bool item = false;       // the line begins with a list item's marker
    bool gapBefore = false;  // a block before it asked for an empty line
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
  // No line of a cell waits to begin (a row, a cell, a table begins).
  void forgetLineBreak();
  // Appends the line's text, with its indent, to text; its size; its width.
  static void appendLineText(std::string& text, const CellLine& line);
  static std::size_t lineTextSize(const CellLine& line);
  std::int32_t lineWidth(const CellLine& line) const;
  // Whether a row of flowing text has more than one line: then rows are parted by empty lines.
  bool rowsOfManyLines() const;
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
  bool lineBreak_ = false;     // the cell's next word of flowing text begins a line
  std::size_t breakIndent_ = 0;  // and this is the indent of that line
  bool itemLine_ = false;        // and it is a list item's
  bool gapWanted_ = false;       // and an empty line is asked for before it
  std::int16_t listDepth_ = 0;   // the list depth around the table
  std::string lead_;           // codes that go in front of the first word
  const FontWidths* widths_ = nullptr;
  Text firstPrefix_;
  Text continuationPrefix_;
};
