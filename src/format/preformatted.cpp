// Preformatted text. Modern pages keep its lines as the page shows them: an empty source line
// is an empty page line, a TAB moves to the next multiple of 8 columns, and a line too wide
// for the page goes on on the next line, where the classic reading cuts it. Both readings take
// it straight from the read buffer, as their tokens would place it.
#include "format/formatter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kTabWidth = 8;

// Empty lines of a code block that wait at most for a line to follow; more are written.
constexpr std::int32_t kMaxWaitingCodeLines = 1000;

// Bytes of prefix, line and word together that a line may hold before its link end and LF.
constexpr std::size_t kMaxLineBytes = 253;

// Spaces to join a line: more than a line holds.
constexpr std::string_view kSpaces =
    "                                                                                    "
    "                                                                                    "
    "                                                                                    "
    "                                                                                    ";
static_assert(kSpaces.size() > kMaxLineBytes);

// The unit of text at i: the bytes it takes (a code with the bytes it carries, or one byte)
// and whether it is a character that is shown (codes and markers are not). Every code and
// marker is below 18, so most bytes take one test.
struct TextUnit {
  std::size_t length;
  bool shown;
};

TextUnit unitAt(std::string_view text, std::size_t i) {
  const char c = text[i];
  if (static_cast<unsigned char>(c) > static_cast<unsigned char>(kLinkStart)) return {1, true};
  if (std::size_t length = codeLength(text, i); length > 0) return {length, false};
  return {1, c != kHeading1Marker && c != kHeading2Marker && c != kBracketEscape && c != kLinkEnd};
}

// Calls shown(c) for each character of the text that is shown, until it returns true; gives
// whether it did.
template <typename Shown>
bool findShown(std::string_view text, Shown shown) {
  for (std::size_t i = 0; i < text.size();) {
    const TextUnit unit = unitAt(text, i);
    if (unit.shown && shown(text[i])) return true;
    i += unit.length;
  }
  return false;
}

// Whether one of the eight bytes at p is below 18 (a code or a marker may begin there): the
// bytes minus 18 borrow into the high bit of just such a byte, and the high bit of a byte of
// 128 or more is left out.
bool holdsByteBelow18(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::uint64_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  return ((bytes - 18 * kOnes) & ~bytes & kHighBits) != 0;
}

// The number of characters of the text that are shown, as findShown finds them. A line of
// code is counted each time it goes on on a further line: most of its bytes are eight at a
// time that hold no code.
std::size_t visibleColumns(std::string_view text) {
  std::size_t columns = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (text.size() - i >= 8 && !holdsByteBelow18(text.data() + i)) {
      columns += 8;
      i += 8;
    }
    if (i == text.size()) break;
    const TextUnit unit = unitAt(text, i);
    columns += unit.shown ? 1 : 0;
    i += unit.length;
  }
  return columns;
}

// Whether the text shows at least one character other than a space, found at the first one.
bool showsText(std::string_view text) {
  return findShown(text, [](char c) { return c != ' '; });
}

// Whether text of this size and width joins the line behind the prefix whole: both are closed
// (no code at their ends claims bytes beyond them, so the widths add up) and the page and the
// line's bytes have room for it.
bool joinsWhole(const MeasuredText& prefix, const MeasuredText& line, std::size_t size,
                std::int32_t width) {
  return prefix.closed() && line.closed() && prefix.width() + line.width() + width <= kPageWidth &&
         prefix.size() + line.size() + size <= kMaxLineBytes;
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
  // Text that fits whole behind the line joins it as it is: its width is what its parts add
  // up to, and no start of it is wider or longer than all of it. A word that fits there stays
  // on the line, whatever the line holds.
  auto joinWhole = [&](std::string_view rest, std::int32_t restWidth) {
    if (!joinsWhole(firstPrefix, currentLine, rest.size(), restWidth)) return false;
    if (rest.size() > currentLine.room()) lineLost_ = true;
    if (measured == nullptr) {
      currentLine.appendPlain(rest, restWidth);
    } else if (rest.size() == measured->size()) {
      currentLine.append(*measured);
    } else {
      currentLine.append(rest);
    }
    return true;
  };
  std::int32_t textWidth = knownWidth;
  if (joinWhole(text, textWidth)) return;
  if (word && showsText(currentLine)) {
    // A word that does not fit behind the line's text but fits on a line of its own begins
    // the next line, so that it is not split. Behind nothing but the line's indent it stays
    // and is split where the line ends: a line of spaces alone would read as an empty line
    // of the code, and the indent would be lost.
    bool fitsBehind = false;
    if (!lineClosed()) {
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
      if (joinWhole(text, textWidth)) return;
      used = firstPrefix.width() + currentLine.width();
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
  if (lineWidthWith("", "", 0) > 0 && !onlyBlankPrefix()) {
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
  // many there are. White space without a TAB (most of it) needs no counting of columns: each
  // LF ends a line, and the spaces after the last one, CRs left out, join the line.
  if (whitespace.find('\t') == std::string_view::npos) {
    std::size_t lastLf = whitespace.rfind('\n');
    if (lastLf != std::string_view::npos) {
      for (std::size_t i = 0; i <= lastLf; ++i) {
        if (whitespace[i] == '\n') endPreformattedLine();
      }
      whitespace.remove_prefix(lastLf + 1);
    }
    std::size_t count = whitespace.size();
    for (char c : whitespace) count -= c == '\r' ? 1 : 0;
    if (count <= kSpaces.size()) {
      if (count > 0) appendPreformattedSpaces(kSpaces.substr(0, count));
      return;
    }
  }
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

std::size_t Formatter::addClassicPreformattedText(std::string_view bytes) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  // The width of a plain byte, or what else the byte is: kFlowSpace, kFlowEnd, kFlowSpecial.
  const std::int16_t* const table = flowWidths_.data();
  auto flow = [table](char c) -> std::int32_t { return table[static_cast<unsigned char>(c)]; };
  const char* p = begin;
  while (p != end && flow(*p) != kFlowEnd) {
    if (flow(*p) != kFlowSpace) {
      const char* run = p;
      // A word of plain bytes followed by white space, with nothing pending before it, that
      // the line has room for, is written straight behind the line: its token would go into
      // the pending word and placeWord would append it there as it is.
      bool placed = false;
      if (pendingWord.empty() && currentLine.closed()) {
        std::size_t left = static_cast<std::size_t>(end - p);
        std::size_t count = currentLine.room() < left ? currentLine.room() : left;
        char* out = currentLine.writeArea();
        std::int32_t width = 0;
        std::size_t i = 0;
        for (; i < count; ++i) {
          std::int32_t w = flow(p[i]);
          if (w < 0) break;
          out[i] = p[i];
          width += w;
        }
        if (i > 0 && i < count && flow(p[i]) == kFlowSpace) {
          currentLine.appendWritten(i, width);
          lineLost_ |= wordLost_;
          wordLost_ = false;
          p += i;
          placed = true;
        }
      }
      if (!placed) {
        // Any other text run takes its token's way; one longer than a token holds, whose
        // token is cut, is left to the token, as is one that may go on past the bytes.
        while (p != end && flow(*p) != kFlowSpace && flow(*p) != kFlowEnd) ++p;
        std::size_t length = static_cast<std::size_t>(p - run);
        if (p == end || length > Text::capacity) return static_cast<std::size_t>(run - begin);
        appendHtmlText(std::string_view(run, length));
        if (flow(*p) == kFlowEnd) break;
      }
    }
    // White space, as its token takes it (addWhitespace: the word before it is placed, each
    // LF ends the line, what follows the last one joins the line), unless it may go on past
    // the bytes or is longer than a token holds.
    const char* spaces = p;
    const char* lineStart = p;  // behind the last LF
    std::size_t lineEnds = 0;
    bool onlySpaces = true;  // behind the last LF
    for (; p != end && flow(*p) == kFlowSpace; ++p) {
      if (*p == '\n') {
        ++lineEnds;
        lineStart = p + 1;
        onlySpaces = true;
      } else {
        onlySpaces = onlySpaces && *p == ' ';
      }
    }
    if (p == end || static_cast<std::size_t>(p - spaces) > Text::capacity) {
      return static_cast<std::size_t>(spaces - begin);
    }
    if (pendingWord.empty()) {
      wordContinues_ = false;
    } else {
      flushWord();
    }
    for (; lineEnds > 0; --lineEnds) breakLine();
    std::size_t count = static_cast<std::size_t>(p - lineStart);
    if (!onlySpaces || count > currentLine.room()) {
      addPreformattedWhitespace(std::string_view(lineStart, count));
    } else if (count == 1) {
      currentLine.appendPlainByte(' ');
    } else if (count > 1) {
      currentLine.appendPlain(std::string_view(lineStart, count),
                              static_cast<std::int32_t>(count) * (*widths_)[' ']);
    }
  }
  return static_cast<std::size_t>(p - begin);
}

std::size_t Formatter::addPreformattedText(std::string_view bytes) {
  if (!rules.preformattedAsShown && !rules.html5Characters && !rules.textKeptWhole) {
    return addClassicPreformattedText(bytes);
  }
  if (!rules.preformattedAsShown || !rules.html5Characters) return 0;
  if (bytes.empty()) return 0;  // an empty view may hold no pointer
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  // The width of a plain byte, or what else the byte is: kFlowSpace, kFlowEnd, kFlowSpecial.
  const std::int16_t* const table = modernFlowWidths_.data();
  auto flow = [table](char c) -> std::int32_t { return table[static_cast<unsigned char>(c)]; };
  // The byte 0 behind the bytes ends every run of plain bytes and of white space, so the loops
  // over them need no count.
  const char* p = begin;
  while (flow(*p) != kFlowEnd) {
    if (flow(*p) != kFlowSpace) {
      const char* run = p;
      std::int32_t width = 0;
      std::int32_t kind;
      while ((kind = flow(*p)) >= 0) {
        width += kind;
        ++p;
      }
      std::size_t size = static_cast<std::size_t>(p - run);
      if (kind == kFlowEnd && p == end) return static_cast<std::size_t>(run - begin);
      if (kind == kFlowSpace && pendingWord.empty() && !wordContinues_ &&
          firstPrefix.size() + currentLine.size() + size < kMaxLineBytes &&
          joinsWhole(firstPrefix, currentLine, size, width)) {
        // A word of plain bytes followed by white space, with nothing pending before it, that
        // fits whole behind the line: it is written straight behind the line, as its text
        // token and the white space after it would place it.
        copyWord(currentLine.writeArea(), run, size, end);
        currentLine.appendWritten(size, width);
        lineLost_ |= wordLost_;
        wordLost_ = false;
      } else if (kind != kFlowSpecial && size <= pendingWord.room()) {
        // Plain bytes in front of white space or a tag go into the pending word, as
        // appendModernHtmlText takes them.
        copyWord(pendingWord.writeArea(), run, size, end);
        pendingWord.appendWritten(size, width);
        if (kind == kFlowEnd) break;
      } else {
        // A text run that takes its token's way: into the pending word, decoded.
        while (flow(*p) >= 0 || flow(*p) == kFlowSpecial) ++p;
        if (p == end) return static_cast<std::size_t>(run - begin);
        appendModernHtmlText(std::string_view(run, static_cast<std::size_t>(p - run)));
        if (flow(*p) == kFlowEnd) break;
      }
    }
    // White space: the word before it is placed, then its line ends and spaces, unless it may
    // go on past the end of the bytes.
    const char* spaces = p;
    while (*p == ' ') ++p;
    const bool onlySpaces = flow(*p) != kFlowSpace;
    while (flow(*p) == kFlowSpace) ++p;
    if (p == end) return static_cast<std::size_t>(spaces - begin);
    // Most words and most runs of spaces join the line whole, as flushWord and
    // addModernPreformattedWhitespace would place them.
    if (pendingWord.empty()) {
      wordContinues_ = false;
    } else if (rules.textKeptWhole && !wordContinues_ &&
               joinsWhole(firstPrefix, currentLine, pendingWord.size(), pendingWord.width())) {
      currentLine.append(pendingWord);
      pendingWord.clear();
      lineLost_ |= wordLost_;
      wordLost_ = false;
    } else {
      flushWord();
    }
    std::size_t count = static_cast<std::size_t>(p - spaces);
    std::int32_t spacesWidth = static_cast<std::int32_t>(count) * (*widths_)[' '];
    if (onlySpaces && joinsWhole(firstPrefix, currentLine, count, spacesWidth)) {
      currentLine.appendPlain(kSpaces.substr(0, count), spacesWidth);
    } else {
      addModernPreformattedWhitespace(std::string_view(spaces, count));
    }
  }
  return static_cast<std::size_t>(p - begin);
}
