#include "view/page_problems.h"

#include "format/page_text.h"

namespace {

std::string linePlace(std::size_t index) { return "line " + std::to_string(index + 1) + ": "; }

void checkLinks(const PageSet& set, const ViewedPage& page, std::vector<PageProblem>& problems) {
  for (std::size_t index = 0; index < page.lines.size(); ++index) {
    for (const PagePiece& piece : page.lines[index].pieces) {
      if (piece.kind != PagePiece::Kind::LinkStart) continue;
      std::string place = linePlace(index);
      if (piece.page < 0) {
        problems.push_back({page.id, place + "a link code without a page number"});
        continue;
      }
      std::string target = "page " + std::to_string(piece.page);
      const ViewedPage* found = set.find(piece.page);
      if (found == nullptr) {
        problems.push_back({page.id, place + "link to " + target + ", which no resource file holds"});
      } else if (piece.anchor != 0 && !found->anchors.contains(piece.anchor)) {
        problems.push_back({page.id, place + "link to anchor " + std::to_string(piece.anchor) +
                                         " of " + target + ", which that page does not mark"});
      }
    }
  }
}

void checkSize(const ViewedPage& page, std::vector<PageProblem>& problems) {
  std::string size = std::to_string(page.size) + " bytes";
  if (!page.whole) {
    problems.push_back({page.id, "the file ends inside the page (" + size + " in its directory)"});
  }
  if (page.size > kPageSizeLimit) {
    problems.push_back({page.id, size + ", too large for Tarvo (at most " +
                                     std::to_string(kPageSizeLimit) + ")"});
  } else if (page.size > kOldPageSizeLimit) {
    problems.push_back({page.id, size + ", too large for Tarvo 1.0.2.3 and before (at most " +
                                     std::to_string(kOldPageSizeLimit) + ")"});
  }
}

void checkLines(const ViewedPage& page, std::vector<PageProblem>& problems) {
  for (std::size_t index = 0; index < page.lines.size(); ++index) {
    const PageLine& line = page.lines[index];
    if (line.length > kLineLengthLimit) {
      problems.push_back({page.id, linePlace(index) + std::to_string(line.length) +
                                       " bytes long, more than " + std::to_string(kLineLengthLimit)});
    }
    if (line.width > kPageWidth) {
      problems.push_back({page.id, linePlace(index) + std::to_string(line.width) +
                                       " pixels wide, more than " + std::to_string(kPageWidth)});
    }
  }
}

}  // namespace

std::vector<PageProblem> findProblems(const PageSet& set) {
  std::vector<PageProblem> problems;
  for (const ViewedPage& page : set.pages()) {
    checkSize(page, problems);
    checkLines(page, problems);
    checkLinks(set, page, problems);
  }
  return problems;
}

std::string describe(const PageProblem& problem) {
  return "page " + std::to_string(problem.page) + ", " + problem.message;
}
