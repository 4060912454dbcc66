// Formatter: the line builder that turns words, white space and block boundaries into lines
// of page text and writes each finished line to the output.
//
// Characters collect in the pending word; flushWord places it on the current line, one space
// after the words before it, and wraps first when the line would grow wider than the page or
// longer than a line may be. Every written line starts with the first-line prefix; after each
// line the continuation prefix takes its place. A link that runs over a line break is closed
// on the line that ends and reopened on the next. In preformatted text (a 'P' anywhere in the
// context stack) words are not wrapped and the line ends come from the white space itself.
//
// The line, the pending word and the first-line prefix know their own widths and whether they
// hold an open link (MeasuredText): a byte is measured once, when it joins the pending word,
// and a line is never scanned for an open link.
//
// Text from a page reaches the pending word in one pass, byte by byte: appendHtmlText decodes
// the raw text of a classic page (character references, 8-bit bytes), appendModernHtmlText
// that of a modern page (UTF-8 or windows-1252, HTML5 references, code page 437 forms), and
// each hands every decoded byte to the same step that appendDecodedText applies to text
// already in Tarvo's character set: the codes of page text are dropped, every '[' gets its
// escape, and each byte is stored and its width added up. Plain ASCII goes straight into the
// word in both readings.
//
// One Formatter serves the whole run: resetFormatter before each page, finishPage after it.
// Each line goes to the output with its LF in one writeExact, so a write error is recorded in
// the stream's status for the caller to find later.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_text.h"
#include "format/context_stack.h"
#include "format/measured_text.h"
#include "format/page_text.h"
#include "format/reading_rules.h"
#include "format/shared_marks.h"
#include "format/table_layout.h"
#include "html/modern_text.h"
#include "pages/page_list.h"
#include "res/font_widths.h"
#include "res/stream.h"

// What a written line begins: nothing new, a block (a paragraph, a list item, a table row, a
// preformatted block ...) or a heading.
enum class LineStart : unsigned char { none, block, heading };

// Takes the lines of a page in place of the output stream, each with its LF, with what the
// line begins and whether it goes on with a link that the line before it carried over.
class LineSink {
 public:
  virtual void takeLine(std::string_view line, LineStart start, bool continuesLink) = 0;
  // Where the next line may be built, so that it is not copied again when it is taken: room
  // for kLineLengthLimit bytes, which takeLine finds already in place when the line it is
  // given begins there. Null when the sink has no such room. Whatever is taken first (another
  // line) may overwrite it.
  char* lineRoom() const { return lineRoom_; }

 protected:
  ~LineSink() = default;
  char* lineRoom_ = nullptr;
};

class Formatter {
 public:
  // The number of list depths that have a counter (depths 1 to 10).
  static constexpr std::int16_t countedListDepths = 10;

  // The widths must outlive the formatter and stay as they are from resetFormatter to
  // finishPage; the output may be given later (setOutput).
  explicit Formatter(const FontWidths& widths, Stream* output = nullptr)
      : currentLine(widths), pendingWord(widths), firstPrefix(widths), widths_(&widths),
        measuredContinuation_(widths), output_(output) {
    prepareFlowWidths();
  }

  // The stream that receives the lines; it must be set before the first line is written.
  void setOutput(Stream& output) { output_ = &output; }
  // The sink that takes the lines instead of the output, or null for the output itself.
  void setLineSink(LineSink* sink) { sink_ = sink; }
  Stream* output() const { return output_; }
  const FontWidths& fontWidths() const { return *widths_; }

  // Empties the lines, the prefixes, the link code and the contexts for a new page. The list
  // counters keep their values: a list sets its own counter when it opens.
  void resetFormatter();

  // Appends to the pending word. Where the rules keep text whole, a word too long for it goes
  // on whole (its start is placed on lines already, see spillWord); else it is cut, and the
  // cut counts as a place that lost text.
  void appendWord(std::string_view text) {
    if (text.size() > pendingWord.room()) {
      appendPastRoom(text);
      return;
    }
    pendingWord.append(text);
  }
  void appendToLine(std::string_view text) {
    if (text.size() > currentLine.room()) lineLost_ = true;
    currentLine.append(text);
  }
  // Lets the anchor marks of each run in the text (the pending word or the current line)
  // share the run's first mark, noting the others in sharedMarks; for text that has no room
  // for its marks. True when a mark was taken out.
  bool shareMarks(MeasuredText& text);
  // The marks of the page so far that gave way to the first mark of their run: links to them
  // must lead to that one.
  const std::vector<SharedMark>& sharedMarks() const { return sharedMarks_; }
  // Counts the pending word as one that lost text (the tokenizer cut a run short).
  void noteWordLost() { wordLost_ = true; }
  // How many places of the page lost text so far: lines written shorter than their text, or
  // that hold a word or a line that was cut where it was full. Always 0 where the rules keep
  // text whole, however long its words and lines are.
  std::int32_t lostTextPlaces() const { return lostTextPlaces_; }
  // Where the rules keep text whole: places the start of the pending word on lines (breaking
  // it over as many as it takes), so that a word too long for the pending word goes on with
  // an empty one; the rest of it joins what was placed without a space.
  void spillWord();
  // Appends the raw text of a text token of a classic page to the pending word: decoded
  // (character references and the bytes 128..255), without the codes of page text, with byte
  // 11 in front of every '[', and cut where the word is full.
  void appendHtmlText(std::string_view raw);
  // Appends the raw text of a text token of a modern page (read in sourceEncoding) the same
  // way: decoded as appendModernText decodes it, without the codes of page text, with byte 11
  // in front of every '[', and cut where the word is full.
  void appendModernHtmlText(std::string_view raw);
  // Appends text already decoded into Tarvo's character set the same way: without the codes
  // of page text, with byte 11 in front of every '[', cut where the word is full. This is the
  // step every decoded byte takes; a reader that decodes pages of another kind hands its
  // decoded text here.
  void appendDecodedText(std::string_view decoded);
  // Adds the words of decoded text as addText does, each taken as appendDecodedText takes
  // it, however long the text is.
  void addDecodedWords(std::string_view decoded);

  // Takes flowing text (outside preformatted text) straight from the raw bytes of the input,
  // with the same result as its text and white space tokens one by one: each text run goes
  // into the pending word as appendHtmlText takes it, or where the rules read HTML5 characters
  // as appendModernHtmlText (cut to the 255 bytes a token holds), and each run of white space
  // places the word as flushWord does. Returns how many bytes it took: it stops in front of a
  // '<', a byte 0 or 26, and a run that may go on past the end of the bytes. The byte behind
  // the bytes is read too, and must be a byte 0 (as behind the tokenizer's bufferedBytes): it
  // ends the runs of plain bytes and white space without a count.
  std::size_t addFlowingText(std::string_view bytes) {
    return rules.html5Characters ? addFlowingTextOf<true>(bytes) : addFlowingTextOf<false>(bytes);
  }
  // Takes preformatted text of either reading (not in a table being collected) straight from
  // the raw bytes of the input in the same way: each text run as its text token, each run of
  // white space as addWhitespace takes it there. Returns how many bytes it took, stopping where
  // addFlowingText stops and, in the classic reading, before a run longer than a token holds;
  // 0 for rules that mix the two readings. In the modern reading it reads the byte behind the
  // bytes too, as addFlowingText does.
  std::size_t addPreformattedText(std::string_view bytes);
  // Places the pending word on the current line.
  void flushWord();
  // Ends the current line: writes it unless it has no width, carrying an open link over.
  void breakLine();
  // Writes a finished line (its prefix included, without LF), cut to the page width and to
  // 254 bytes so that it never ends inside a code and holds at most 255 bytes with its LF.
  void writeLine(std::string_view line);
  // Separates words; in preformatted text every LF in it ends the line and what follows the
  // last LF starts the next.
  void addWhitespace(std::string_view whitespace);
  // Ends the current block (with an empty line after it when one is wanted and the block had
  // visible text) and sets the prefixes of the next one (either may show firstPrefix or
  // continuationPrefix themselves).
  void startBlock(std::string_view first, std::string_view continuation, bool emptyLine);
  // The empty line that parts two blocks. Where empty lines collapse (ReadingRules) it waits
  // until a line follows and is written once however many blocks asked for it, never at the
  // top or the end of the page; else it is written at once.
  void blockGap();
  // Begins a heading block of level 1, 2, or no heading prefix for any other level.
  void startHeading(std::int16_t level);
  // Begins a sub-heading's block with these prefixes (a list item's).
  void startSubHeading(Text first, Text continuation);
  // Two spaces for every open list above the first (after the indent of open quotes).
  Text listIndent() const;
  // Two spaces for every open quote (BLOCKQUOTE, where the reading indents them).
  Text quoteIndent() const;
  // Moves the first word of the text (without the white space around it) out of the text.
  static Text nextWord(Text& text);
  // Adds the words of the text, separated as white space separates them; the last word stays
  // pending, so text that follows directly is glued to it.
  void addText(std::string_view text);
  // Writes what is left of the page (an empty line still waiting for a line to follow is
  // not written).
  void finishPage();
  // Moves the pending word into the anchor marks that wait for lines, when it holds nothing
  // but anchor marks (those of a long part that the reader view drops); else places it as
  // flushWord does. Each line written after it carries as many of the waiting marks in front
  // of its text as it has room for, and the page's end writes the rest on lines of their own.
  void holdAnchorMarks();
  // A code block begins: its empty lines before its first line are not written.
  void beginCodeLines() { codeBlockBegins_ = true; }
  // The empty lines at the end of a code block are not written (the block ends).
  void dropWaitingCodeLines() {
    codeLinesWaiting_ = 0;
    codeBlockBegins_ = false;
  }
  // Starts a link to the page (and the anchor, when not 0) in the pending word, after a link
  // end when the line being built still holds an open link: links never nest.
  void openLink(PageId pageId, std::int16_t anchorNumber);
  // Where link text is trimmed, with nothing pending: ends the open link right after the last
  // word placed (on the line, or in the table's cell), so that the white space before the
  // link's end stands after it. False when that word holds no open link with visible text.
  bool endLinkAfterPlacedWord();

  bool preformatted() const { return contextStack.holdsPreformatted(); }
  // The width of the current line followed by the pending word: 0 while nothing visible has
  // been placed on the line.
  std::int32_t lineAndWordWidth() const;
  // Whether the current line or the pending word shows a character other than a space.
  bool lineShowsText() const;

  // What the page's reading does (set for each page after resetFormatter, which makes them
  // the classic reading's). The formatter asks preformattedAsShown: in preformatted text an
  // LF on an empty line writes an empty line, a TAB moves to the next multiple of 8 columns,
  // and a line wider than the page goes on on the next line instead of being cut.
  ReadingRules rules;
  // How the page's bytes are read where its rules read HTML5 characters (set with rules).
  SourceEncoding sourceEncoding = SourceEncoding::windows1252;
  // The counter of the list at this depth, or null for a depth without one (below 1 or
  // above 10).
  std::int16_t* listCounter(std::int16_t depth);

  ContextStack contextStack;
  MeasuredText currentLine;  // the line being filled, without its prefix
  MeasuredText pendingWord;  // the word being collected, codes glued to its characters
  MeasuredText firstPrefix;  // written in front of the next line
  Text continuationPrefix;   // becomes firstPrefix whenever a line ends
  CodeText openLinkCode;     // the code of the link opened last; kept after it closes
  // The prefix of the lines on which a modern page's preformatted line too wide for the page
  // goes on; when empty, the continuation prefix.
  Text preformattedWrapPrefix;
  // The widest line (prefix included) that breakLine has written since this was last set to
  // 0: how wide the heading just written is.
  std::int32_t widestLine = 0;
  // The table being collected, if any: while it is, every word and the white space of
  // preformatted text go into it instead of onto a line, and no line or empty line is
  // written, until it lays itself out when it ends.
  TableLayout table;
  // The byte that underlines the heading being written (a sub-heading where the reading
  // underlines them), 0 for none.
  char headingRule = 0;
  // The indent of the open sub-heading's lines (a list item's, with its marker as spaces),
  // which the line under it takes too.
  Text headingIndent;
  std::int16_t listDepth = 0;
  std::int16_t quoteDepth = 0;  // open quotes that are indented
  // Per depth 1 to 10 (index depth - 1): -1 for a bulleted list, else the last item number.
  std::array<std::int16_t, countedListDepths> listCounters{};

 private:
  std::int32_t width(std::string_view text) const { return textWidth(text, *widths_); }
  // The width of firstPrefix, currentLine, more and last joined; the widths of more and last
  // add up to moreWidth, and more is closed.
  std::int32_t lineWidthWith(std::string_view more, std::string_view last,
                             std::int32_t moreWidth) const {
    // Closed parts add up; a code cut at the end of one would run into the next.
    if (firstPrefix.closed() && currentLine.closed()) {
      return firstPrefix.width() + currentLine.width() + moreWidth;
    }
    return joinedWidth(more, last);
  }
  // The same, measured on the joined bytes.
  std::int32_t joinedWidth(std::string_view more, std::string_view last) const;
  // Goes on with a text run whose first done bytes are already written into the pending
  // word's room, with that width: the bytes that need more than a copy. It and placeWord are
  // kept out of line, so that the common way through their callers stays short.
  [[gnu::noinline]] void appendRestOfHtmlText(std::string_view raw, std::size_t done,
                                              std::int32_t width);
  [[gnu::noinline]] void appendRestOfModernText(std::string_view raw, std::size_t done,
                                                std::int32_t width);
  // addFlowingText in the one reading or the other.
  template <bool modern>
  std::size_t addFlowingTextOf(std::string_view bytes);
  // At white space outside preformatted text, where link text is trimmed: when the pending
  // word ends with the code of a link that has no text yet, the word before the code is
  // placed and the code stays pending, so that the white space stands in front of the link.
  // True when so (nothing else is to be placed).
  bool linkStartWaitsForText();
  // Places the pending word on the current line, breaking the line first when it does not
  // fit: flushWord for every word that does not simply join the line.
  [[gnu::noinline]] void placeWord();
  // flushWord outside preformatted text.
  void flushFlowingWord();
  // Places the words that begin at p on the line straight from the bytes, as their text
  // tokens and the white space after each would place them, and returns where they end with
  // the white space after the last (in front of that white space where it reaches end). It
  // stops in front of the first word that needs more than that, or after it where the word
  // is only to be pending (one in front of a tag, or one that does not fit behind the line,
  // which the white space after it is to place). The byte at end is read and ends a word (a
  // byte 0). table is the reading's flowWidths_ or modernFlowWidths_.
  const char* placeFlowingWords(const char* p, const char* end, const std::int16_t* table);
  // Fills flowWidths_ and modernFlowWidths_ from the font's widths, unless they were filled
  // from the same widths before.
  void prepareFlowWidths();
  // Puts the pending word on a line that has no room for all of it.
  void placeCutWord();
  // appendWord for a text that does not fit in the pending word's room.
  void appendPastRoom(std::string_view text);
  // flushWord's placing of the pending word where the rules keep text whole: a word that fits
  // nowhere on a line (wider than the page, or longer than a line holds) is broken over lines.
  void placeWholeWord();
  // Appends the text to the current line as far as it fits the page and the line's bytes,
  // then goes on on new lines; the last part stays on the current line. Never breaks inside
  // a code or between a '[' and its escape.
  void fillLines(std::string_view text);
  // The same for a measured word, which joins the line without being measured again when it
  // fits whole.
  void fillLines(const MeasuredText& word);
  // The number of bytes of the longest start of text that fits behind the line's prefix and
  // text, in whole units (a code with its bytes, an escaped '[').
  std::size_t fittingStart(std::string_view text) const;
  // writeLine, with lost set when the line already lost text before it came here.
  void writeLineCounting(std::string_view line, bool lost);
  // Breaks the line because the pending word does not fit on it.
  void breakBeforeWord();
  void addPreformattedWhitespace(std::string_view whitespace);
  // Writes firstPrefix, currentLine and then more as one line. knownWidth is the width of the
  // three joined, or -1 when it is not known.
  void writeCurrentLine(std::string_view more, std::int32_t knownWidth);
  // writeCurrentLine for a line that may need a cut: joined, then written by writeLineCounting.
  [[gnu::noinline]] void writeJoinedLine(std::string_view more, bool lost);

  // Modern preformatted text: appends to the line, going on on further lines where the page
  // is too narrow (a word that fits on a line of its own begins the next one instead of
  // being split); white space with its LFs and TABs; an LF.
  // A measured word (the pending word) that joins the line whole is not measured again, nor
  // are spaces, whose width is known.
  void appendPreformatted(const MeasuredText& text, bool word) {
    appendPreformatted(text.view(), word, text.width(), &text);
  }
  void appendPreformattedSpaces(std::string_view spaces) {
    appendPreformatted(spaces, false, static_cast<std::int32_t>(spaces.size()) * (*widths_)[' '],
                       nullptr);
  }
  // The text's width is knownWidth; measured is the text as measured, or null for spaces.
  void appendPreformatted(std::string_view text, bool word, std::int32_t knownWidth,
                          const MeasuredText* measured);
  void addModernPreformattedWhitespace(std::string_view whitespace);
  // addPreformattedText for the classic reading's rules.
  std::size_t addClassicPreformattedText(std::string_view bytes);
  void endPreformattedLine();
  const Text& wrapPrefix() const {
    return preformattedWrapPrefix.empty() ? continuationPrefix : preformattedWrapPrefix;
  }
  // The column at which the next character of the source line stands.
  std::size_t preformattedColumn() const;
  // Whether the line to be written holds nothing but a prefix of spaces where empty lines
  // collapse: such a line is not written (a list's indent with no text after it).
  bool onlyBlankPrefix() const;
  // Writes a finished line with its LF, after the empty line that waits for it, if any.
  void emit(const char* bytes, std::uint16_t size);
  // emit in two steps, so that a line is built where it is taken: beginLine writes the empty
  // lines that wait in front of the line and returns where to build it (room for
  // kLineLengthLimit bytes); endLine writes the line built there, size bytes with its LF.
  char* beginLine();
  void endLine(char* line, std::size_t size);
  [[gnu::noinline]] void writeWaitingLines();
  // Where the next line is built: the sink's room, else ownLine_.
  char* lineRoom();
  // Hands an empty line to the sink or the output, without what waits for a line.
  void putEmptyLine();
  // Puts as many waiting anchor marks into the line as it has room for; returns its new size.
  [[gnu::noinline]] std::size_t insertWaitingMarks(char* line, std::size_t size);
  // The prefix of the next line after a line ends: most often it is the same already, and
  // then its measure is kept; else it is measured once for as long as it stays the same.
  void takeContinuationPrefix() {
    if (continuationPrefix.empty()) {
      firstPrefix.clear();
    } else if (firstPrefix.view() != continuationPrefix.view()) {
      takeOtherPrefix();
    }
  }
  [[gnu::noinline]] void takeOtherPrefix();

  const FontWidths* widths_;
  // The continuation prefix as last measured for takeContinuationPrefix.
  MeasuredText measuredContinuation_;
  // For addFlowingText, per byte: the width of a byte that joins a word as it is, else one of
  // these three.
  static constexpr std::int16_t kFlowSpace = -1;    // white space
  static constexpr std::int16_t kFlowEnd = -2;      // '<', or an end mark (0 or 26)
  static constexpr std::int16_t kFlowSpecial = -3;  // needs decoding, is a code or a '['
  std::array<std::int16_t, 256> flowWidths_{};
  std::array<std::int16_t, 256> modernFlowWidths_{};  // the same for a modern page's bytes
  std::array<std::uint8_t, 256> preparedWidths_{};  // the widths the two tables were filled from
  bool flowWidthsReady_ = false;
  Stream* output_;
  std::size_t wrappedColumns_ = 0;  // columns of the source line already on written lines
  bool gapWaiting_ = false;  // an empty line between blocks waits for the next line
  // Empty lines of the code block being written that wait for a line of it to follow.
  std::int32_t codeLinesWaiting_ = 0;
  bool codeBlockBegins_ = false;  // no line of the code block begun has been written
  std::string marksWaiting_;      // anchor marks that wait for lines to carry them
  bool lineWritten_ = false;  // a line of the page has been written
  // Where a line is built when the sink has no room for it (or there is no sink).
  char ownLine_[kLineLengthLimit];
  // Hands a line (with its LF) to the sink or the output.
  void putLine(const char* bytes, std::uint16_t size, LineStart start, bool continuesLink);
  [[gnu::noinline]] void writeToOutput(const char* bytes, std::uint16_t size);
  LineSink* sink_ = nullptr;
  LineStart nextLineStart_ = LineStart::none;  // what the next written line begins
  bool linkCarried_ = false;  // the next written line goes on with a link carried over to it
  // The start of the pending word is already on lines (spillWord): the rest joins it.
  bool wordContinues_ = false;
  bool wordLost_ = false;  // the pending word lost text
  bool lineLost_ = false;  // the current line lost text
  std::int32_t lostTextPlaces_ = 0;
  std::vector<SharedMark> sharedMarks_;
};

// The number of bytes of the unit of page text that starts at position i: a code with the
// bytes it carries, a byte 11 with the '[' it escapes, or one byte; never beyond the end.
std::size_t pageTextUnit(std::string_view text, std::size_t i);
