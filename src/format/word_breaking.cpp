// Words that fit on no line, where the reading keeps text whole: nothing of them is lost. A word wider than the
// page, or longer than a line's bytes, begins a line of its own and is broken over as many
// lines as it takes, at the last unit that fits (a code is never split, nor a '[' from its
// escape); a link in it ends at each break and goes on on the next line. A word too long for
// the pending word goes on lines as it grows, so that its rest and the codes glued to it
// (a link's start and end) are never cut. The classic reading keeps its cuts (formatter.cpp).
#include "format/formatter.h"

namespace {

// Bytes of prefix and line together that a line may hold before its link end and LF.
constexpr std::size_t kMaxLineBytes = 253;

}  // namespace

std::size_t pageTextUnit(std::string_view text, std::size_t i) {
  std::size_t length = codeLength(text, i);
  if (length == 0) {
    length = text[i] == kBracketEscape && i + 1 < text.size() && text[i + 1] == '[' ? 2 : 1;
  }
  return length < text.size() - i ? length : text.size() - i;
}

std::size_t Formatter::fittingStart(std::string_view text) const {
  std::int32_t used = lineWidthWith("", "", 0);
  std::size_t bytes = firstPrefix.size() + currentLine.size();
  // Most texts fit whole: no start of a text is wider or longer than all of it.
  if (bytes + text.size() <= kMaxLineBytes && used + textWidth(text, *widths_) <= kPageWidth) {
    return text.size();
  }
  std::size_t fit = 0;
  while (fit < text.size()) {
    std::size_t length = pageTextUnit(text, fit);
    std::int32_t unitWidth = textWidth(text.substr(fit, length), *widths_);
    if (used + unitWidth > kPageWidth || bytes + fit + length > kMaxLineBytes) break;
    used += unitWidth;
    fit += length;
  }
  return fit;
}

void Formatter::fillLines(std::string_view text) {
  while (!text.empty()) {
    std::size_t fit = fittingStart(text);
    if (fit == text.size()) {
      currentLine.append(text);
      return;
    }
    if (fit == 0) {
      if (currentLine.width() > 0) {
        breakLine();  // the rest begins the next line
        continue;
      }
      std::size_t unit = pageTextUnit(text, 0);
      if (firstPrefix.size() + currentLine.size() + unit > kMaxLineBytes &&
          !currentLine.empty() && currentLine.view() != openLinkCode.view()) {
        // Codes without width (anchor marks) have filled the line's bytes. Marks side by
        // side share one; else they give way, all but a link that is still open, so that the
        // text goes on.
        if (shareMarks(currentLine)) continue;
        if (currentLine.openLink()) {
          currentLine = openLinkCode.view();
        } else {
          currentLine.clear();
        }
        continue;
      }
      // Not one unit fits on an empty line (a prefix or a character wider than the page): it
      // takes the line alone, which is cut where it is written. The last one of the text
      // stays there until the next text breaks the line, as a line breaks before a word that
      // does not fit, so that a link ends on the line of its last text and is never carried
      // on without text into what follows.
      fit = unit;
    }
    currentLine.append(text.substr(0, fit));
    text.remove_prefix(fit);
    if (!text.empty()) breakLine();
  }
}

void Formatter::fillLines(const MeasuredText& word) {
  // What fittingStart would find, from the width the word already knows.
  if (word.closed() && firstPrefix.size() + currentLine.size() + word.size() <= kMaxLineBytes &&
      lineWidthWith("", "", 0) + word.width() <= kPageWidth) {
    currentLine.append(word);
    return;
  }
  fillLines(word.view());
}

void Formatter::placeWholeWord() {
  if (preformatted()) {
    appendPreformatted(pendingWord, !wordContinues_);
  } else if (wordContinues_) {
    fillLines(pendingWord);  // the rest of a word whose start is on the line already
  } else {
    // The space and the prefix count even when the line is still empty.
    if (firstPrefix.size() + currentLine.size() + 1 + pendingWord.size() > kMaxLineBytes ||
        lineWidthWith(" ", pendingWord, (*widths_)[' '] + pendingWord.width()) > kPageWidth) {
      breakLine();
    }
    if (currentLine.width() > 0) currentLine.appendPlainByte(' ');
    fillLines(pendingWord);
  }
  lineLost_ |= wordLost_;
  wordLost_ = false;
  pendingWord.clear();
  wordContinues_ = false;
}

void Formatter::spillWord() {
  if (pendingWord.empty()) return;
  if (table.collecting()) {
    // A table keeps its words whole: the word goes on there.
    table.addWord(pendingWord, pendingWord.closed() ? pendingWord.width() : width(pendingWord),
                  wordContinues_);
  } else if (preformatted()) {
    appendPreformatted(pendingWord, !wordContinues_);
  } else {
    // A word this long never fits behind other words: it begins a line of its own.
    if (!wordContinues_ && currentLine.width() > 0) breakLine();
    fillLines(pendingWord);
  }
  pendingWord.clear();
  wordContinues_ = true;
}
