// DosTextLines: the lines of a DOS text file held in memory.
//
// A line ends at CR, and an LF right after the CR belongs to that line end; a lone LF also ends
// a line (a file edited on Linux). The byte 0x1A ends the text: it and whatever follows it are
// not lines. A last line without a line end is a line like the others.
#pragma once

#include <string_view>

class DosTextLines {
 public:
  explicit DosTextLines(std::string_view content);

  // The next line, without its line end; false at the end of the text.
  bool next(std::string_view& line);

  // The bytes from the 0x1A that ended the text on (empty when the text had none).
  std::string_view tail() const { return tail_; }

 private:
  std::string_view text_;
  std::string_view tail_;
};
