#include "format/page_parts.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "format/page_text.h"

namespace {

// Collects the lines of the navigation formatter.
class CollectedLines : public LineSink {
 public:
  void takeLine(std::string_view line, LineStart, bool) override { text.append(line); }
  std::string text;
};

// "(part k of n)", "Previous part (k of n)": the words of the navigation lines, in ASCII,
// which every character set a page is written in holds as they are.
std::string ofParts(std::string_view k, std::string_view n) {
  return std::string(k) + " of " + std::string(n) + ")";
}

void addLink(Formatter& formatter, PageId target, std::string_view text) {
  formatter.openLink(target, 0);
  formatter.addText(text);
  formatter.appendWord(std::string_view(&kLinkEnd, 1));
}

// The lines at the top of a part: the title and "(part k of n)" as a level-1 heading, an empty
// line, the links to the part before and (from part 3 on) to part 1, an empty line.
std::string headText(Formatter& formatter, std::string_view title, std::string_view k,
                     std::string_view previous, std::string_view n, bool linkFirst,
                     PageId previousId, PageId firstId) {
  CollectedLines lines;
  formatter.setLineSink(&lines);
  formatter.resetFormatter();
  formatter.startHeading(1);
  formatter.addText(title);
  formatter.addWhitespace(" ");
  formatter.addText("(part " + ofParts(k, n));
  formatter.startBlock(Text(), Text(), true);
  addLink(formatter, previousId, "Previous part (" + ofParts(previous, n));
  if (linkFirst) {
    formatter.addWhitespace(" ");
    addLink(formatter, firstId, "First part (" + ofParts("1", n));
  }
  formatter.finishPage();
  formatter.setLineSink(nullptr);
  return lines.text + "\n";
}

// The lines at the end of a part: an empty line and the link to the next part.
std::string footText(Formatter& formatter, std::string_view next, std::string_view n,
                     PageId nextId) {
  CollectedLines lines;
  formatter.setLineSink(&lines);
  formatter.resetFormatter();
  addLink(formatter, nextId, "Next part (" + ofParts(next, n));
  formatter.finishPage();
  formatter.setLineSink(nullptr);
  return "\n" + lines.text;
}

// What stands for the end of a title too long for the heading of a part.
constexpr std::string_view kTitleCutMark = "...";

bool endsWithEmptyLine(std::string_view text) {
  return text.size() == 1 ? text[0] == '\n'
                          : text.size() >= 2 && text.substr(text.size() - 2) == "\n\n";
}

}  // namespace

PageParts::PageParts(const FontWidths& widths)
    : widths_(widths), navigation_(widths),
      bytes_(new char[static_cast<std::size_t>(kLargestPartLimit) + kLineLengthLimit]) {
  lines_.reserve(1024);
  holdBytes(0);
}

std::string PageParts::widestNumber() const {
  char widest = '0';
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (widths_[static_cast<unsigned char>(digit)] > widths_[static_cast<unsigned char>(widest)]) {
      widest = digit;
    }
  }
  return std::string(5, widest);
}

std::string PageParts::headLines(std::int32_t k, std::int32_t n, PageId previous, PageId first) {
  return headText(navigation_, headingTitle(), std::to_string(k), std::to_string(k - 1),
                  std::to_string(n), k > 2, previous, first);
}

const std::string& PageParts::headingTitle() {
  if (headingTitleKnown_) return headingTitle_;
  headingTitleKnown_ = true;
  headingTitle_ = title_;
  // The heading's words as the formatter places them: one space between them.
  std::string words;
  for (std::size_t at = 0; at < title_.size();) {
    std::size_t start = title_.find_first_not_of("\t\r\n ", at);
    if (start == std::string::npos) break;
    std::size_t end = title_.find_first_of("\t\r\n ", start);
    if (end == std::string::npos) end = title_.size();
    if (!words.empty()) words += ' ';
    words.append(title_, start, end - start);
    at = end;
  }
  const std::string widest = widestNumber();
  const std::string marker = " (part " + ofParts(widest, widest);
  if (textWidth(words + marker, widths_) <= kPageWidth) return headingTitle_;
  // Cut where the rest, the mark and the marker still fit, never inside a code, and without
  // the spaces before the cut.
  const std::int32_t room = kPageWidth - textWidth(std::string(kTitleCutMark) + marker, widths_);
  std::size_t fit = 0;
  std::int32_t used = 0;
  while (fit < words.size()) {
    std::size_t length = codeLength(words, fit);
    if (length == 0) length = 1;
    if (fit + length > words.size()) break;
    std::int32_t unit = textWidth(std::string_view(words).substr(fit, length), widths_);
    if (used + unit > room) break;
    used += unit;
    fit += length;
  }
  // After the last whole word that fits, unless that leaves less than half the room.
  if (fit < words.size() && words[fit] != ' ') {
    std::size_t space = words.rfind(' ', fit);
    if (space != std::string::npos &&
        2 * textWidth(std::string_view(words).substr(0, space), widths_) >= room) {
      fit = space;
    }
  }
  while (fit > 0 && words[fit - 1] == ' ') --fit;
  headingTitle_ = words.substr(0, fit) + std::string(kTitleCutMark);
  return headingTitle_;
}

std::string PageParts::footLines(std::int32_t k, std::int32_t n, PageId next) {
  return footText(navigation_, std::to_string(k + 1), std::to_string(n), next);
}

void PageParts::begin(std::int32_t limit, const PageEntry* page, std::string_view title) {
  limit_ = limit < kSmallestPartLimit   ? kSmallestPartLimit
           : limit > kLargestPartLimit ? kLargestPartLimit
                                       : limit;
  page_ = page;
  if (title != title_) {
    title_ = std::string(title);
    headingTitleKnown_ = false;
    roomsKnown_ = false;
  }
  part_ = 1;
  holdBytes(0);
  lines_.clear();
  afterEmptyLine_ = false;
  split_ = nullptr;
  overran_ = false;
}

void PageParts::measureRooms() {
  // Any Id is five digits in a link code; only the part numbers vary in length.
  std::string widest = widestNumber();
  headRoom_ = headText(navigation_, headingTitle(), widest, widest, widest, true, 1, 1).size();
  footRoom_ = footText(navigation_, widest, widest, 1).size();
  roomsKnown_ = true;
}

void PageParts::beginTrial(std::int32_t limit, const PageEntry* page, PageId id,
                           std::string_view title) {
  // A new page: what is measured from its title is measured anew, then stays known for its
  // writing.
  headingTitleKnown_ = false;
  roomsKnown_ = false;
  begin(limit, page, title);
  mode_ = Mode::trial;
  partIds_.assign(1, id);
  dropKept();
}

void PageParts::dropKept() {
  keeping_ = false;
  keptBytes_.clear();
  keptLines_.clear();
}

void PageParts::keep(std::string_view bytes, const Line* lines, std::size_t count) {
  if (keptBytes_.size() + bytes.size() > kKeptTrialBytes) {
    dropKept();  // a large page is read again instead
    return;
  }
  const auto base = static_cast<std::uint32_t>(keptBytes_.size());
  keptBytes_.append(bytes);
  for (std::size_t i = 0; i < count; ++i) {
    keptLines_.push_back(Line{base + lines[i].offset, lines[i].start, lines[i].continuesLink});
  }
}

void PageParts::writeKeptLines() {
  // Taken out while they go through takeLine, which keeps nothing when writing.
  std::string bytes = std::move(keptBytes_);
  std::vector<Line> lines = std::move(keptLines_);
  dropKept();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t end = i + 1 < lines.size() ? lines[i + 1].offset : bytes.size();
    // Each line was taken once, so it fits in the room, where it takes the short way in.
    std::size_t size = end - lines[i].offset;
    std::memcpy(lineRoom_, bytes.data() + lines[i].offset, size);
    takeLine(std::string_view(lineRoom_, size), lines[i].start, lines[i].continuesLink);
  }
  // Their room serves the next split page.
  bytes.clear();
  lines.clear();
  keptBytes_ = std::move(bytes);
  keptLines_ = std::move(lines);
}

void PageParts::beginWriting(std::int32_t limit, const PageEntry* page,
                             std::vector<PageId> partIds, std::string_view title) {
  begin(limit, page, title);
  mode_ = Mode::writing;
  partIds_ = std::move(partIds);
  if (page_ != nullptr) split_ = &links_->beginSplit(*page_, partIds_);
}

std::size_t PageParts::lastRoom() const {
  std::size_t limit = static_cast<std::size_t>(limit_);
  return part_ == 1 ? limit : limit - headRoom_;
}

std::size_t PageParts::middleRoom() const { return lastRoom() - footRoom_; }

void PageParts::takeLine(std::string_view line, LineStart start, bool continuesLink) {
  // Most lines come built in their room (lineRoom) and need neither keeping nor more room for
  // their records: they take the short way, on which nothing is called but to cut a part.
  if (line.data() != bytes_.get() + size_ || overran_ || keeping_ ||
      line.size() > kLineLengthLimit || lines_.size() == lines_.capacity()) {
    takeAnyLine(line, start, continuesLink);
    return;
  }
  holdLine(line.size(), start, continuesLink);
  if (size_ > lastRoom()) cutParts();
}

void PageParts::takeAnyLine(std::string_view line, LineStart start, bool continuesLink) {
  if (overran_) return;
  if (line.size() > kLineLengthLimit) throw std::logic_error("PageParts: a line over 255 bytes");
  if (keeping_) {
    // As held: the line after an empty one begins a block.
    Line kept{0, start == LineStart::none && afterEmptyLine_ ? LineStart::block : start,
              continuesLink};
    keep(line, &kept, 1);
  }
  char* room = bytes_.get() + size_;
  if (line.data() != room) std::memcpy(room, line.data(), line.size());
  holdLine(line.size(), start, continuesLink);
  cutParts();
}

void PageParts::cutParts() {
  while (size_ > lastRoom()) cutPart();
}

std::size_t PageParts::chooseCut() {
  if (!roomsKnown_) measureRooms();
  const std::size_t room = middleRoom();
  const std::size_t half = static_cast<std::size_t>(limit_) / 2;
  std::size_t heading = 0;
  std::size_t block = 0;
  std::size_t lineEnd = 0;
  std::size_t anyEnd = 1;
  for (std::size_t i = 1; i < lines_.size() && lines_[i].offset <= room; ++i) {
    anyEnd = i;
    if (lines_[i].continuesLink) continue;  // a link never runs over a part's end
    lineEnd = i;
    if (lines_[i].start == LineStart::heading) heading = i;
    if (lines_[i].start != LineStart::none) block = i;
  }
  if (heading != 0 && lines_[heading].offset >= half) return heading;
  if (block != 0 && lines_[block].offset >= half) return block;
  return lineEnd != 0 ? lineEnd : anyEnd;
}

void PageParts::cutPart() {
  if (mode_ == Mode::trial && part_ == 1) {
    // The page does not fit: its lines so far are part 1's held ones, and the lines that
    // follow are kept as they come.
    keeping_ = true;
    keep(held(), lines_.data(), lines_.size());
  }
  std::size_t at = chooseCut();
  std::size_t size = lines_[at].offset;
  if (mode_ == Mode::writing && static_cast<std::size_t>(part_) >= partIds_.size()) {
    // More parts than the trial counted: the page is not what it was. Nothing more goes out.
    overran_ = true;
    holdBytes(0);
    lines_.clear();
    return;
  }
  emitPart(size, false);
  dropHeld(at, size);
  ++part_;
}

void PageParts::dropHeld(std::size_t lineCount, std::size_t size) {
  std::memmove(bytes_.get(), bytes_.get() + size, size_ - size);
  holdBytes(size_ - size);
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(lineCount));
  for (Line& line : lines_) line.offset -= static_cast<std::uint32_t>(size);
}

void PageParts::numberMarks(char* bytes, std::size_t size) {
  std::string_view text(bytes, size);
  const PageId id = partIds_[static_cast<std::size_t>(part_ - 1)];
  std::int16_t marks = 0;
  for (std::size_t at = text.find(kAnchorMark); at != std::string::npos && at + 2 < text.size();
       at = text.find(kAnchorMark, at + 3)) {
    std::int16_t number = anchorCodeNumber(text.data() + at + 1);
    AnchorPlace place;
    if (split_ != nullptr && split_->placed(number) &&
        split_->places[static_cast<std::size_t>(number)].id == id) {
      place = split_->places[static_cast<std::size_t>(number)];  // a name marked twice here
    } else {
      place = AnchorPlace{id, ++marks};
      if (split_ != nullptr && number > 0 && !split_->placed(number)) {
        if (split_->places.size() <= static_cast<std::size_t>(number)) {
          split_->places.resize(number + 1u);
        }
        split_->places[static_cast<std::size_t>(number)] = place;
      }
    }
    ShortText<2> code = anchorCode(place.number);
    bytes[at + 1] = code[0];
    bytes[at + 2] = code[1];
  }
  if (part_ == 1 && split_ != nullptr) split_->firstPartNumbers = marks;
}

void PageParts::emitPart(std::size_t size, bool last) {
  if (mode_ == Mode::trial) return;  // the trial only counts
  const std::int32_t n = static_cast<std::int32_t>(partIds_.size());
  const std::size_t index = static_cast<std::size_t>(part_ - 1);
  output_->beginPart(partIds_[index]);
  // Numbered where they are held: the part's bytes are dropped once it is written.
  numberMarks(bytes_.get(), size);
  const std::string_view text(bytes_.get(), size);
  if (part_ > 1) {
    std::string head = headLines(part_, n, partIds_[index - 1], partIds_.front());
    // No second empty line where the part's own text begins with one.
    if (!text.empty() && text[0] == '\n') head.pop_back();
    output_->write(head);
  }
  output_->write(text);
  if (!last) {
    std::string foot = footLines(part_, n, partIds_[index + 1]);
    if (endsWithEmptyLine(text)) foot.erase(0, 1);
    output_->write(foot);
  }
}

std::int32_t PageParts::finish() {
  std::int32_t parts = part_;
  if (mode_ == Mode::trial) {
    if (parts == 1) {
      // The page fits: written whole, as the formatter wrote it.
      output_->write(held());
    }
  } else if (overran_) {
    ++parts;
  } else {
    emitPart(size_, true);
  }
  holdBytes(0);
  lines_.clear();
  return parts;
}
