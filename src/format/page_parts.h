// Page parts: a page too large for Tarvo is written as parts 1 to n, each at most the limit.
//
// The lines of a page come one at a time (the formatter's LineSink). Only the lines of the
// part being made are held, never more than the limit and a line: when they outgrow what a
// part may hold, the part ends before the last heading that starts within it, or, when that
// would leave a part of less than half the limit, before its last block start, or else at
// its last line end (never between two lines of one link). Part 1 keeps the page's Id;
// every part but the last ends with a link to the next part, every part but the first begins
// with the page's title and "(part k of n)" as a heading line (one line: a long title is cut
// with "..." before the marker) and links to the part before it and to part 1.
//
// The parts name how many there are, so a page is written once its lines are all known: a
// trial takes its lines and writes the page whole when it fits (the bytes the formatter wrote,
// as they are); when it does not fit, the trial counts the parts, keeping the lines from where
// the page first outgrew the limit while they take at most kKeptTrialBytes, and the parts are
// written from the kept lines, or, for a larger page, from a second reading. The cuts depend only on the sizes and kinds of
// the lines and on the room kept for the navigation lines (the most that any part number of
// five digits could take), so both readings cut at the same lines.
//
// Anchor marks get the numbers of their part (1, 2, ... in the order of their marks), noted
// in PartLinks, by which the links to them are put right once every page is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/formatter.h"
#include "format/part_links.h"
#include "pages/page_list.h"
#include "res/font_widths.h"
#include "res/stream.h"

// The smallest and largest limits a run may set (-b), and the default one.
inline constexpr std::int32_t kSmallestPartLimit = 2000;
inline constexpr std::int32_t kLargestPartLimit = 65000;
// The most bytes of lines that the trial of a split page keeps for writing its parts: a few
// parts' worth, so that memory does not grow with the size of a page.
inline constexpr std::size_t kKeptTrialBytes = 256 * 1024;

// Where the parts go: each part is a resource of its own.
class PartOutput {
 public:
  // Begins the resource of a part (part 1's may already be begun: beginning it again is
  // harmless).
  virtual void beginPart(PageId id) = 0;
  virtual void write(std::string_view bytes) = 0;

 protected:
  ~PartOutput() = default;
};

class PageParts : public LineSink {
 public:
  explicit PageParts(const FontWidths& widths);

  // Begins the trial of a page (null for a generated page) under its Id with its title.
  void beginTrial(std::int32_t limit, const PageEntry* page, PageId id, std::string_view title);
  // Begins writing the page as the parts that the trial counted, under these Ids (part 1's
  // first, as many as the trial counted).
  void beginWriting(std::int32_t limit, const PageEntry* page, std::vector<PageId> partIds,
                    std::string_view title);

  void takeLine(std::string_view line, LineStart start, bool continuesLink) override;

  // Ends the page. After a trial whose page fits, the page is written whole; after writing,
  // the last part goes out. Returns the number of parts (1 for a page written whole); after
  // writing, a number other than the trial's means that the lines were not those of the
  // trial (more parts than it counted are not written).
  std::int32_t finish();

  // After a trial that counted more than one part: whether it kept all the page's lines, so
  // that the parts can be written from them (writeKeptLines) instead of a second reading.
  bool keptTrial() const { return keeping_; }
  // Hands the lines that the trial kept on as the page's lines, after beginWriting.
  void writeKeptLines();

  // The output and the book of links; both must be set before a page is written.
  void setOutput(PartOutput& output) { output_ = &output; }
  void setLinks(PartLinks& links) { links_ = &links; }

  // The navigation lines at the top of part k of n (from 2), and at the end of part k (below n).
  std::string headLines(std::int32_t k, std::int32_t n, PageId previous, PageId first);
  std::string footLines(std::int32_t k, std::int32_t n, PageId next);

 private:
  struct Line {
    std::uint32_t offset;  // in bytes_
    LineStart start;
    bool continuesLink;
  };
  enum class Mode { trial, writing };

  void begin(std::int32_t limit, const PageEntry* page, std::string_view title);
  // What the held lines of the current part may take when it is the last part, and when
  // another part follows it.
  std::size_t lastRoom() const;
  std::size_t middleRoom() const;
  // Ends the current part before one of its held lines and hands it on.
  void cutPart();
  // takeLine for any line: one that is to be copied into the room, or kept, or that needs
  // more room for the records of the lines.
  [[gnu::noinline]] void takeAnyLine(std::string_view line, LineStart start, bool continuesLink);
  // Adds the record of the line of this size that stands behind the held bytes, and holds it.
  [[gnu::always_inline]] void holdLine(std::size_t size, LineStart start, bool continuesLink) {
    // The line after an empty one begins a block, whatever began it.
    if (start == LineStart::none && afterEmptyLine_) start = LineStart::block;
    afterEmptyLine_ = size == 1;
    lines_.push_back(Line{static_cast<std::uint32_t>(size_), start, continuesLink});
    holdBytes(size_ + size);
  }
  // Cuts parts off the held lines while they outgrow the part's room.
  [[gnu::noinline]] void cutParts();
  // The index of the line before which the current part ends.
  std::size_t chooseCut();
  // Hands on the first `size` bytes (lines) of the held ones as part k.
  void emitPart(std::size_t size, bool last);
  // Gives the anchor marks of the part's text (these bytes) the numbers of the part.
  void numberMarks(char* bytes, std::size_t size);
  void dropHeld(std::size_t lineCount, std::size_t size);
  // Keeps lines of the trial (their offsets in bytes), unless they outgrow kKeptTrialBytes.
  void keep(std::string_view bytes, const Line* lines, std::size_t count);
  void dropKept();
  // The title as the heading of parts 2 to n shows it: whole when it fits on one line beside
  // the widest marker a part can have ("(part 99999 of 99999)" in the font's widest digit),
  // else cut where it fits there, with "..." for the rest. So the heading is always one line,
  // the same in every part of the page, and its "(part k of n)" is never broken.
  const std::string& headingTitle();
  // The widest digit of the font, five times: the longest a part number can be.
  std::string widestNumber() const;
  void measureRooms();
  std::string_view held() const { return std::string_view(bytes_.get(), size_); }
  // Sets how many bytes are held; the next line may be built right behind them (lineRoom):
  // they are never more than the limit, and the room holds the limit and a line.
  void holdBytes(std::size_t size) {
    size_ = size;
    lineRoom_ = bytes_.get() + size;
  }

  const FontWidths& widths_;
  Formatter navigation_;  // lays out the navigation lines
  PartOutput* output_ = nullptr;
  PartLinks* links_ = nullptr;

  Mode mode_ = Mode::trial;
  std::int32_t limit_ = kLargestPartLimit;
  const PageEntry* page_ = nullptr;
  std::string title_;
  bool headingTitleKnown_ = false;
  std::string headingTitle_;
  std::vector<PageId> partIds_;
  SplitPage* split_ = nullptr;
  // The most the lines at the top and at the end of a part can take; measured when a page
  // first outgrows the limit, since most pages never need them.
  bool roomsKnown_ = false;
  std::size_t headRoom_ = 0;
  std::size_t footRoom_ = 0;

  std::int32_t part_ = 1;  // the part being made
  // Its lines so far: never more than the limit and a line, so the room is made once.
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::vector<Line> lines_;
  bool afterEmptyLine_ = false;
  bool overran_ = false;  // writing needed more parts than the trial counted
  // The lines of the trial of a split page, from its first line on, with their starts as held;
  // keeping_ while they are all there (none is kept once they outgrow kKeptTrialBytes).
  bool keeping_ = false;
  std::string keptBytes_;
  std::vector<Line> keptLines_;  // offsets in keptBytes_
};
