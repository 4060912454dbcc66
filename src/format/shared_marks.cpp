#include "format/shared_marks.h"

#include "format/page_text.h"
#include "format/part_links.h"

namespace {

bool markAt(std::string_view text, std::size_t i) {
  return text[i] == kAnchorMark && i + 3 <= text.size();
}

// The length of the unit of page text at i: a code with its bytes, else one byte.
std::size_t unitAt(std::string_view text, std::size_t i) {
  std::size_t length = codeLength(text, i);
  if (length == 0) return 1;
  return length < text.size() - i ? length : text.size() - i;
}

}  // namespace

bool holdsMarkRun(std::string_view text) {
  bool afterMark = false;
  for (std::size_t i = 0; i < text.size(); i += unitAt(text, i)) {
    const bool mark = markAt(text, i);
    if (mark && afterMark) return true;
    afterMark = mark;
  }
  return false;
}

std::string shareMarkRuns(std::string_view text, std::vector<SharedMark>& shared) {
  std::string kept;
  kept.reserve(text.size());
  std::int16_t runFirst = 0;  // the number of the run's first mark, 0 outside a run
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = unitAt(text, i);
    if (markAt(text, i)) {
      const std::int16_t number = anchorCodeNumber(text.data() + i + 1);
      if (runFirst != 0) {
        if (number != runFirst) shared.push_back(SharedMark{number, runFirst});
        i += length;
        continue;
      }
      runFirst = number;
    } else {
      runFirst = 0;
    }
    kept.append(text.substr(i, length));
    i += length;
  }
  return kept;
}
