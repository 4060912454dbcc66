/*
 * Turns the decoded pages of a set into messages about their size, their lines and their links.
 * findProblems runs checkSize, checkLines and checkLinks on each page, and all three append to one
 * vector, so a page's size comes first, then its long or wide lines, then its links. Link targets
 * are looked up in the set itself, so the set has to be fully collected, with the pages that links
 * reach, before it is checked.
 */
#include "view/page_problems.h"

#include "format/page_text.h"
#include "view/utf8_text.h"

namespace {

std::string linePlace(std::size_t index) { return "line " + std::to_string(index + 1) + ": "; }

// A problem of the line at index, its place in front of the message.
void addLineProblem(std::vector<PageProblem>& problems, const ViewedPage& page, std::size_t index,
                    const std::string& message) {
  problems.push_back({page.id, page.file, linePlace(index) + message, false, index + 1});
}

// The longest link text a problem quotes, in bytes of the page.
constexpr std::size_t kQuotedTextLimit = 40;

// "link "the keys" " for the link that starts at pieces[start]: its text on this line, as far
// as the next link code.
std::string linkNamed(const std::vector<PagePiece>& pieces, std::size_t start) {
  // Text on both sides of an anchor mark is joined; a link that goes on in the next line is named
  // by its first line only.
  std::string text;
  for (std::size_t i = start + 1; i < pieces.size(); ++i) {
    if (pieces[i].kind == PagePiece::Kind::LinkStart || pieces[i].kind == PagePiece::Kind::LinkEnd) break;
    if (pieces[i].kind == PagePiece::Kind::Text) text += pieces[i].text;
  }
  // The space at the end stays, because callers append "to page ..." directly.
  if (text.empty()) return "link ";
  // The cut is made before the conversion: a code page 437 character is one byte, while a cut in
  // the UTF-8 text could split a character.
  std::string quoted = text.size() > kQuotedTextLimit
                           ? utf8FromCodePage437(text.substr(0, kQuotedTextLimit)) + "..."
                           : utf8FromCodePage437(text);
  return "link \"" + quoted + "\" ";
}

void checkLinks(const PageSet& set, const ViewedPage& page, std::vector<PageProblem>& problems) {
  for (std::size_t index = 0; index < page.lines.size(); ++index) {
    const std::vector<PagePiece>& pieces = page.lines[index].pieces;
    for (std::size_t at = 0; at < pieces.size(); ++at) {
      const PagePiece& piece = pieces[at];
      if (piece.kind != PagePiece::Kind::LinkStart) continue;
      std::string link = linkNamed(pieces, at);
      // There is no target to look up, so the checks of page and anchor are skipped.
      if (piece.page < 0) {
        addLineProblem(problems, page, index, link + "with a code that holds no page number");
        continue;
      }
      std::string target = "page " + std::to_string(piece.page);
      const ViewedPage* found = set.find(piece.page);
      if (found == nullptr) {
        // The anchor is checked only on a page that was found; anchor 0 links to the page as a
        // whole.
        addLineProblem(problems, page, index, link + "to " + target + ", which no resource file holds");
      } else if (piece.anchor != 0 && !found->anchors.contains(piece.anchor)) {
        addLineProblem(problems, page, index,
                       link + "to anchor " + std::to_string(piece.anchor) + " of " + target +
                           ", which that page does not mark");
      }
    }
  }
}

void checkSize(const ViewedPage& page, std::int32_t limit, std::vector<PageProblem>& problems) {
  std::string size = std::to_string(page.size) + " bytes";
  // Stands apart from the size cases below, so a page cut off can be reported for its size too.
  if (!page.whole) {
    problems.push_back({page.id, page.file, "the file ends inside the page (" + size + " in its directory)"});
  }
  // At most one of these cases applies, the strictest first. With a limit of 40000, a page of
  // 70000 bytes is too large for Tarvo, one of 45000 is over the limit, and one of 35000 gets only
  // the note. With the default limit the second case is never reached.
  if (page.size > kPageSizeLimit) {
    problems.push_back({page.id, page.file, size + ", too large for Tarvo (at most " +
                                     std::to_string(kPageSizeLimit) + ")"});
  } else if (page.size > limit) {
    problems.push_back({page.id, page.file, size + ", more than the limit of " +
                                     std::to_string(limit) + " (-b)"});
  } else if (page.size > kOldPageSizeLimit) {
    problems.push_back({page.id, page.file, size + ", too large for Tarvo 1.0.2.3 and before (at most " +
                                     std::to_string(kOldPageSizeLimit) + ")", true});
  }
}

void checkLines(const ViewedPage& page, std::vector<PageProblem>& problems) {
  for (std::size_t index = 0; index < page.lines.size(); ++index) {
    const PageLine& line = page.lines[index];
    // length includes the LF, so a line's text has one byte less than the limit.
    if (line.length > kLineLengthLimit) {
      addLineProblem(problems, page, index, std::to_string(line.length) + " bytes long, more than " +
                                                std::to_string(kLineLengthLimit));
    }
    if (line.width > kPageWidth) {
      addLineProblem(problems, page, index, std::to_string(line.width) + " pixels wide, more than " +
                                                std::to_string(kPageWidth));
    }
  }
}

}  // namespace

std::vector<PageProblem> findProblems(const PageSet& set, std::int32_t sizeLimit) {
  std::vector<PageProblem> problems;
  for (const ViewedPage& page : set.pages()) {
    checkSize(page, sizeLimit, problems);
    checkLines(page, problems);
    checkLinks(set, page, problems);
  }
  return problems;
}

std::string describe(const PageProblem& problem) {
  std::string page = "page " + std::to_string(problem.page);
  if (!problem.file.empty()) page += " (" + problem.file + ")";
  return page + ", " + problem.message;
}
