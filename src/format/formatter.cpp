#include "format/formatter.h"

#include <stdexcept>

namespace {

// Room for a prefix, a line, a space, a word and a link end joined, so that a join is
// measured whole and never cut.
using JoinedText = ShortText<4 * 255 + 2>;

// Before a word joins a line, the prefix, the line, one space and the word must fit in this
// many bytes: a line full of zero-width link codes may reach 255 bytes long before it is wide,
// and the written line still needs room for a link end and its LF.
constexpr std::size_t kMaxJoinedBytes = 253;

// A line text longer than this is cut to kLineCut bytes before it is written, leaving room
// for a link end and the LF within 255 bytes.
constexpr std::size_t kMaxLineText = 254;
constexpr std::size_t kLineCut = 253;

JoinedText join(std::string_view a, std::string_view b, std::string_view c = "",
                std::string_view d = "") {
  JoinedText joined(a);
  joined.append(b).append(c).append(d);
  return joined;
}

}  // namespace

void Formatter::resetFormatter() {
  currentLine.clear();
  pendingWord.clear();
  firstPrefix.clear();
  continuationPrefix.clear();
  openLinkCode.clear();
  contextStack.clear();
  listDepth = 0;
  // The widths may have changed between pages: measure the next line afresh.
  measuredLine_.clear();
  measuredLineWidth_ = TextMeasure{};
}

bool Formatter::preformatted() const {
  return contextStack.view().find('P') != std::string_view::npos;
}

std::int16_t* Formatter::listCounter(std::int16_t depth) {
  if (depth < 1 || depth > countedListDepths) return nullptr;
  return &listCounters[static_cast<std::size_t>(depth - 1)];
}

TextMeasure Formatter::lineMeasure() {
  if (measuredLine_ != currentLine) {
    measuredLine_ = currentLine;
    measuredLineWidth_ = measureText(currentLine, *widths_);
  }
  return measuredLineWidth_;
}

TextMeasure Formatter::appendMeasured(TextMeasure line, std::string_view text) {
  std::size_t oldSize = currentLine.size();
  currentLine.append(text);
  // What did not fit is cut; only what was appended counts.
  std::string_view appended = currentLine.view().substr(oldSize);
  // After an unclosed line a code swallows the new bytes: the line is measured anew.
  if (!line.closed) return lineMeasure();
  TextMeasure added = measureText(appended, *widths_);
  measuredLine_.append(appended);
  measuredLineWidth_ = TextMeasure{line.width + added.width, added.closed};
  return measuredLineWidth_;
}

std::int32_t Formatter::widthAfterPrefixAndLine(TextMeasure line, std::string_view space,
                                                std::string_view rest) {
  TextMeasure prefix = measureText(firstPrefix, *widths_);
  // Closed parts add up (a space is closed too); a code cut at the end of one would run into
  // the next.
  if (prefix.closed && line.closed) return prefix.width + line.width + width(space) + width(rest);
  return width(join(firstPrefix, currentLine, space, rest));
}

void Formatter::flushWord() {
  if (pendingWord.empty()) return;
  TextMeasure line = lineMeasure();
  if (!preformatted()) {
    // The space and the prefix count even when the line is still empty.
    std::size_t joinedSize = firstPrefix.size() + currentLine.size() + 1 + pendingWord.size();
    if (joinedSize > kMaxJoinedBytes ||
        widthAfterPrefixAndLine(line, " ", pendingWord) > kPageWidth) {
      breakLine();
      // A line without width is not written but kept (anchor marks, link codes); when so many
      // codes have gathered that the word would not fit beside them, they go, all but the
      // link still open, so that the word and the codes it carries are not cut off instead.
      if (firstPrefix.size() + currentLine.size() + 1 + pendingWord.size() > kMaxJoinedBytes) {
        if (hasOpenLink(currentLine)) {
          currentLine = openLinkCode.view();
        } else {
          currentLine.clear();
        }
      }
      line = lineMeasure();
    }
    if (line.width > 0) line = appendMeasured(line, " ");
  }
  appendMeasured(line, pendingWord);
  pendingWord.clear();
}

void Formatter::breakLine() {
  if (widthAfterPrefixAndLine(lineMeasure(), "", "") > 0) {
    if (hasOpenLink(currentLine)) {
      if (!openLinkCode.empty() && currentLine.endsWith(openLinkCode)) {
        // The link has no text on this line yet: it starts on the next one instead.
        currentLine.truncate(currentLine.size() - openLinkCode.size());
        writeLine(join(firstPrefix, currentLine));
      } else {
        writeLine(join(firstPrefix, currentLine, std::string_view(&kLinkEnd, 1)));
      }
      currentLine = openLinkCode.view();
    } else {
      writeLine(join(firstPrefix, currentLine));
      currentLine.clear();
    }
  }
  // A line without width is not written; whatever it holds (an anchor mark, a reopened link
  // code) stays and begins the next line, so no anchor or link is lost with it.
  firstPrefix = continuationPrefix;
}

void Formatter::writeLine(std::string_view line) {
  std::string_view kept = line;
  bool closeLink = false;
  std::size_t fit = widthFit(kept, *widths_, kPageWidth);
  if (fit < kept.size()) {
    kept = kept.substr(0, fit);
    // Only a line that was cut here gets a link end of its own.
    closeLink = hasOpenLink(kept);
  }
  if (kept.size() + (closeLink ? 1 : 0) > kMaxLineText) {
    // Cut to kLineCut bytes, then further back to before a code the cut would split.
    std::size_t cut = kLineCut;
    for (std::size_t i = 0; i < cut;) {
      std::size_t length = codeLength(kept, i);
      if (length == 0) {
        ++i;
      } else if (i + length > cut) {
        cut = i;
      } else {
        i += length;
      }
    }
    kept = kept.substr(0, cut);
    closeLink = hasOpenLink(kept);
  }
  ShortText<255> written;
  // An empty line may come as a view without bytes at all; copy only what there is.
  if (!kept.empty()) written.assign(kept);
  if (closeLink) written.append(kLinkEnd);
  written.append('\n');
  if (output_ == nullptr) throw std::logic_error("Formatter: a line is written with no output");
  output_->writeExact(written.data(), static_cast<std::uint16_t>(written.size()));
}

void Formatter::addWhitespace(std::string_view whitespace) {
  flushWord();
  if (!preformatted()) return;
  Text rest;
  for (char c : whitespace) {
    if (c != '\r') rest.append(c);
  }
  // The white space in front of each LF is dropped with it.
  for (std::size_t lf = rest.view().find('\n'); lf != std::string_view::npos;
       lf = rest.view().find('\n')) {
    rest.erase(0, lf + 1);
    breakLine();
  }
  appendToLine(rest);
}

void Formatter::startBlock(Text first, Text continuation, bool emptyLine) {
  flushWord();
  if (lineMeasure().width > 0) {
    breakLine();
    if (emptyLine) writeLine("");
    // A link open on the line just written is not reopened in the new block.
    currentLine.clear();
  }
  firstPrefix = first;
  continuationPrefix = continuation;
}

void Formatter::startHeading(std::int16_t level) {
  switch (level) {
    case 1:
      startBlock(Text(std::string_view(&kHeading1Marker, 1)),
                 Text(std::string_view(&kHeading1Marker, 1)), true);
      break;
    case 2:
      startBlock(Text("\x03<<< "), Text(std::string_view(&kHeading2Marker, 1)), true);
      break;
    default:
      startBlock(Text(), Text(), true);
  }
}

Text Formatter::listIndent() const {
  Text indent;
  for (std::int32_t n = 1; n < listDepth && !indent.full(); ++n) indent.append("  ");
  return indent;
}

Text Formatter::nextWord(Text& text) {
  constexpr std::string_view kWhitespace = "\t\r\n ";
  std::string_view rest = text.view();
  std::size_t start = rest.find_first_not_of(kWhitespace);
  if (start == std::string_view::npos) {
    text.clear();
    return Text();
  }
  rest.remove_prefix(start);
  std::size_t end = rest.find_first_of(kWhitespace);
  Text word(rest.substr(0, end));
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  std::size_t next = rest.find_first_not_of(kWhitespace);
  rest.remove_prefix(next == std::string_view::npos ? rest.size() : next);
  text = Text(rest);
  return word;
}

void Formatter::addText(std::string_view text) {
  Text rest(text);
  for (;;) {
    Text word = nextWord(rest);
    if (word.empty()) return;
    appendWord(word);
    if (!rest.empty()) addWhitespace(" ");
  }
}

void Formatter::finishPage() {
  flushWord();
  breakLine();
}

void Formatter::openLink(PageId pageId, std::int16_t anchorNumber) {
  // Links do not nest: a link still open on this line ends before the new one begins. That is
  // a frame entry's link, which stays open until its line is written, or a link code that
  // still waits for its text when a block ends and the code moves on into the next block.
  std::string_view pending = pendingWord.view();
  bool open = pending.find_last_of("\x10\x11") != std::string_view::npos ? hasOpenLink(pending)
                                                                          : hasOpenLink(currentLine);
  if (open) appendWord(std::string_view(&kLinkEnd, 1));
  openLinkCode = linkCode(pageId, anchorNumber);
  appendWord(openLinkCode);
}
