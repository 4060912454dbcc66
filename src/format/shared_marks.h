// Shared marks: anchor marks that stand side by side, with nothing between them, mark one
// place, and where a line has no room for them all they share one mark.
//
// A line holds at most 255 bytes and a mark takes 3, so no more than 84 marks fit on a line,
// fewer beside a word; generated indexes and Texinfo pages put hundreds of names in a row. A
// line without width is never written, so marks that do not fit beside the word they stand
// before would be lost. Instead every mark of a run but its first is taken out, and noted
// with the number of the first one, so that the links to it can be led there once the page
// is written (PartLinks). Only text that has no room for its marks is treated so: the bytes
// of every other line stay as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An anchor mark taken out of a run: links to its number lead to keptNumber, the run's first
// mark, instead.
struct SharedMark {
  std::int16_t number = 0;
  std::int16_t keptNumber = 0;
};

// The text without every anchor mark that directly follows another one (nothing between
// them but other marks of the run), each of them noted in shared. A mark of the same number
// as the run's first is taken out without a note. The text is walked by its codes, so the
// bytes of a link code are never taken for a mark.
std::string shareMarkRuns(std::string_view text, std::vector<SharedMark>& shared);

// True when the text holds two anchor marks side by side.
bool holdsMarkRun(std::string_view text);
