// Preformatted text of modern pages: its lines are kept as the page shows them. An empty
// source line is an empty page line, a TAB moves to the next multiple of 8 columns, and a
// line too wide for the page goes on on the next line, where the classic reading cuts it.
#include "format/formatter.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kTabWidth = 8;

// Empty lines of a code block that wait at most for a line to follow; more are written.
constexpr std::int32_t kMaxWaitingCodeLines = 1000;

// Bytes of prefix, line and word together that a line may hold before its link end and LF.
constexpr std::size_t kMaxLineBytes = 253;

// The number of characters of the text that are shown: codes and the bytes they carry do not
// count.
std::size_t visibleColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = codeLength(text, i);
    if (length > 0) {
      i += length;
      continue;
    }
    char c = text[i++];
    if (c != kHeading1Marker && c != kHeading2Marker && c != kBracketEscape && c != kLinkEnd) {
      ++columns;
    }
  }
  return columns;
}

// Whether the text shows at least one character other than a space, found at the first one.
bool showsText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = codeLength(text, i);
    if (length > 0) {
      i += length;
      continue;
    }
    char c = text[i++];
    if (c != kHeading1Marker && c != kHeading2Marker && c != kBracketEscape && c != kLinkEnd &&
        c != ' ') {
      return true;
    }
  }
  return false;
}

}  // namespace

bool Formatter::lineShowsText() const { return showsText(currentLine) || showsText(pendingWord); }

std::size_t Formatter::preformattedColumn() const {
  return wrappedColumns_ + visibleColumns(currentLine);
}

void Formatter::appendPreformatted(std::string_view text, bool word, std::int32_t knownWidth,
                                   const MeasuredText* measured) {
  // The prefix and the line know their widths: joined with more text, their widths and the
  // text's add up as long as no code at their ends claims bytes beyond them.
  auto lineClosed = [this] { return firstPrefix.closed() && currentLine.closed(); };
  std::int32_t textWidth = knownWidth;
  if (word && showsText(currentLine)) {
    // A word that does not fit behind the line's text but fits on a line of its own begins
    // the next line, so that it is not split. Behind nothing but the line's indent it stays
    // and is split where the line ends: a line of spaces alone would read as an empty line
    // of the code, and the indent would be lost.
    bool fitsBehind;
    if (lineClosed()) {
      fitsBehind = firstPrefix.width() + currentLine.width() + textWidth <= kPageWidth &&
                   firstPrefix.size() + currentLine.size() + text.size() <= kMaxLineBytes;
    } else {
      ShortText<3 * 255> joined(firstPrefix.view());
      joined.append(currentLine.view()).append(text);
      fitsBehind = width(joined) <= kPageWidth && joined.size() <= kMaxLineBytes;
    }
    if (!fitsBehind) {
      ShortText<2 * 255> alone(wrapPrefix());
      alone.append(text);
      if (width(alone) <= kPageWidth && alone.size() <= kMaxLineBytes) {
        wrappedColumns_ += visibleColumns(currentLine);
        breakLine();
        firstPrefix = wrapPrefix();
      }
    }
  }
  while (!text.empty()) {
    std::int32_t used;
    std::size_t bytes = firstPrefix.size() + currentLine.size();
    if (lineClosed()) {
      used = firstPrefix.width() + currentLine.width();
      // Text that fits whole joins the line as it is: its width is what its parts add up to,
      // and no start of it is wider or longer than all of it.
      if (used + textWidth <= kPageWidth && bytes + text.size() <= kMaxLineBytes) {
        if (text.size() > currentLine.room()) lineLost_ = true;
        if (measured == nullptr) {
          currentLine.appendPlain(text, textWidth);
        } else if (text.size() == measured->size()) {
          currentLine.append(*measured);
        } else {
          currentLine.append(text);
        }
        return;
      }
    } else {
      ShortText<2 * 255> line(firstPrefix.view());
      line.append(currentLine.view());
      used = width(line);
    }
    // The longest start of the text that still fits, never cut inside a code.
    std::size_t fit = 0;
    while (fit < text.size()) {
      std::size_t length = pageTextUnit(text, fit);
      std::int32_t unitWidth = width(text.substr(fit, length));
      if (used + unitWidth > kPageWidth || bytes + fit + length > kMaxLineBytes) break;
      used += unitWidth;
      fit += length;
    }
    if (fit == text.size()) {
      appendToLine(text);
      return;
    }
    if (fit == 0 && visibleColumns(currentLine) == 0 && shareMarks(currentLine)) {
      continue;  // anchor marks side by side filled the line's bytes: they share one
    }
    if (fit == 0 && visibleColumns(currentLine) == 0) {
      // Not even one character fits on an empty line (a prefix or a character wider than the
      // page): it takes the line alone, and writeLine cuts it.
      fit = pageTextUnit(text, 0);
    }
    appendToLine(text.substr(0, fit));
    text.remove_prefix(fit);
    textWidth = width(text);
    wrappedColumns_ += visibleColumns(currentLine);
    breakLine();
    firstPrefix = wrapPrefix();
    if (!word && rules.codeSetApart) {
      // Spaces where a line goes on begin no line that goes on: the mark stands for them.
      std::size_t spaces = text.find_first_not_of(' ');
      if (spaces == std::string_view::npos) spaces = text.size();
      wrappedColumns_ += spaces;
      text.remove_prefix(spaces);
    }
  }
}

void Formatter::endPreformattedLine() {
  ShortText<2 * 255> line(firstPrefix.view());
  line.append(currentLine.view());
  if (width(line) > 0 && !onlyBlankPrefix()) {
    breakLine();
  } else {
    // An empty source line is an empty page line; codes on it (an anchor mark, a link that
    // goes on) stay and begin the next line. In a code block set apart it waits for a line
    // of the block to follow: at the block's start and end, the empty line before or after
    // the block stands for it.
    if (rules.codeSetApart && codeLinesWaiting_ < kMaxWaitingCodeLines) {
      if (!codeBlockBegins_) ++codeLinesWaiting_;
    } else {
      writeLine("");
    }
    firstPrefix = continuationPrefix;
  }
  wrappedColumns_ = 0;
}

void Formatter::addModernPreformattedWhitespace(std::string_view whitespace) {
  // The spaces before an LF are dropped with it; the others are kept, TABs as spaces, however
  // many there are.
  std::string spaces;
  for (char c : whitespace) {
    if (c == '\r') continue;
    if (c == '\n') {
      spaces.clear();
      endPreformattedLine();
    } else if (c == '\t') {
      std::size_t column = preformattedColumn() + spaces.size();
      std::size_t stop = (column / kTabWidth + 1) * kTabWidth;
      spaces.append(stop - column, ' ');
    } else {
      spaces += ' ';
    }
  }
  appendPreformattedSpaces(spaces);
}
