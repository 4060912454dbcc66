#include "format/formatter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "html/char_refs.h"
#include "html/modern_text.h"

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

// What a byte is to a text run of a page: one that joins the word as it is and has a width
// (most bytes), a code of page text (dropped, so that a stray control byte in a document never
// opens a link or a heading), a '[' (which gets its escape in front of it), or one that the
// decoding of a classic page's text replaces ('&' and the bytes 128..255).
enum class TextByte : unsigned char { plain, pageCode, bracket, decoded };

constexpr std::array<TextByte, 256> kTextBytes = [] {
  std::array<TextByte, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    bool code = c == kAnchorMark || c == kHeading1Marker || c == kHeading2Marker ||
                c == kBracketEscape || c == kLinkEnd || c == kLinkStart;
    kinds[c] = code ? TextByte::pageCode : c == '[' ? TextByte::bracket : TextByte::plain;
  }
  return kinds;
}();

// The same, for the raw bytes of a classic page: what the decoding replaces comes first.
constexpr std::array<TextByte, 256> kRawTextBytes = [] {
  std::array<TextByte, 256> kinds = kTextBytes;
  for (int c = 0; c < 256; ++c) {
    if (!decodesToItself(static_cast<unsigned char>(c))) kinds[c] = TextByte::decoded;
  }
  return kinds;
}();

// The same, for the raw bytes of a modern page: every byte but printable ASCII other than '&'
// and '[' is decoded (UTF-8 or windows-1252, references, control characters).
constexpr std::array<TextByte, 256> kModernTextBytes = [] {
  std::array<TextByte, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    kinds[c] = c == '['                                            ? TextByte::bracket
               : modernDecodesToItself(static_cast<unsigned char>(c)) ? TextByte::plain
                                                                      : TextByte::decoded;
  }
  return kinds;
}();

// The step every decoded byte of a page's text takes into the pending word: a code of page
// text is dropped, a '[' gets its escape in front of it, and each byte is stored and its
// width added up. The bytes go straight into the word's room and join it at the end, already
// measured. Where the word is full, the formatter places the word so far on lines and the
// bytes go on in an empty word (where its rules keep text whole), or the rest is cut and the
// word counts as one that lost text.
class WordSink {
 public:
  // Bytes may already have been written at the start of the word's room, with that width.
  WordSink(Formatter& formatter, std::size_t written = 0, std::int32_t width = 0)
      : formatter_(formatter), word_(formatter.pendingWord), widths_(formatter.fontWidths()),
        out_(word_.writeArea() + written), outEnd_(word_.writeArea() + word_.room()),
        width_(width) {}
  ~WordSink() { word_.appendWritten(static_cast<std::size_t>(out_ - word_.writeArea()), width_); }

  void put(unsigned char c) {
    switch (kTextBytes[c]) {
      case TextByte::pageCode:
        return;
      case TextByte::bracket:
        // The escape and its '[' stay together, so that a line never parts them.
        if (!makeRoom(2)) {
          formatter_.noteWordLost();
          if (out_ == outEnd_) return;
        }
        *out_++ = kBracketEscape;  // the escape has no width
        break;
      default:
        break;
    }
    store(c);
  }

  // Takes the raw text of a classic page: the bytes that decode to themselves as far as they
  // go straight into the word, the rest through decodeNext and put.
  void putRaw(const char* p, const char* end) {
    putRawOf(p, end, kRawTextBytes, [this](const char* from, const char* to) {
      return decodeNext(from, to, *this);
    });
  }

  // Takes the raw text of a modern page the same way: what is not plain ASCII goes through
  // decodeModernNext (a UTF-8 sequence or a reference, which ends at end at the latest).
  void putModernRaw(const char* p, const char* end, SourceEncoding encoding) {
    putRawOf(p, end, kModernTextBytes, [this, encoding](const char* from, const char* to) {
      // A letter of two bytes in UTF-8 (most letters of European languages) is read here,
      // as decodeModernNext reads it, without the call.
      unsigned char lead = static_cast<unsigned char>(from[0]);
      // So are the references of the characters that HTML escapes (&lt; &gt; &amp; &quot;,
      // most references of highlighted code), which name what they stand for exactly.
      if (lead == '&') {
        if (to - from >= 4 && from[2] == 't' && from[3] == ';' &&
            (from[1] == 'l' || from[1] == 'g')) {
          put(from[1] == 'l' ? '<' : '>');
          return from + 4;
        }
        if (to - from >= 5 && std::memcmp(from + 1, "amp;", 4) == 0) {
          put('&');
          return from + 5;
        }
        if (to - from >= 6 && std::memcmp(from + 1, "quot;", 5) == 0) {
          put('"');
          return from + 6;
        }
      }
      if (encoding == SourceEncoding::utf8 && lead >= 0xC2 && lead <= 0xDF && to - from >= 2) {
        unsigned char next = static_cast<unsigned char>(from[1]);
        if (next >= 0x80 && next <= 0xBF) {
          putCp437(static_cast<char32_t>((lead & 0x1F) << 6 | (next & 0x3F)), *this);
          return from + 2;
        }
      }
      return decodeModernNext(from, to, encoding, *this);
    });
  }

 private:
  // The plain bytes of kinds go into the word as they are, as far as they go; the ones to
  // decode go through decode(p, end), which hands on their bytes to put and returns where the
  // text goes on.
  template <class Decode>
  void putRawOf(const char* p, const char* end, const std::array<TextByte, 256>& kinds,
                Decode decode) {
    while (p != end) {
      if (!makeRoom(1)) {
        formatter_.noteWordLost();
        return;
      }
      // The stretch of plain bytes is copied and measured in the tightest loop there is; it
      // ends where the word is full.
      std::size_t room = static_cast<std::size_t>(outEnd_ - out_);
      const char* stop = static_cast<std::size_t>(end - p) < room ? end : p + room;
      char* out = out_;
      std::int32_t width = width_;
      unsigned char c = 0;
      while (p != stop && kinds[c = static_cast<unsigned char>(*p)] == TextByte::plain) {
        *out++ = static_cast<char>(c);
        width += widths_[c];
        ++p;
      }
      out_ = out;
      width_ = width;
      if (p == stop) continue;
      if (kinds[c] == TextByte::decoded) {
        p = decode(p, end);
      } else {
        put(c);
        ++p;
      }
    }
  }

  void store(unsigned char c) {
    if (makeRoom(1)) {
      *out_++ = static_cast<char>(c);
      width_ += widths_[c];
    } else {
      formatter_.noteWordLost();
    }
  }

  // True when count more bytes fit in the word, after the word so far has gone on lines to
  // make room where the rules keep text whole.
  bool makeRoom(std::size_t count) {
    if (static_cast<std::size_t>(outEnd_ - out_) >= count) return true;
    word_.appendWritten(static_cast<std::size_t>(out_ - word_.writeArea()), width_);
    out_ = word_.writeArea();
    outEnd_ = out_ + word_.room();
    width_ = 0;
    // Anchor marks side by side may have filled the word, which would be cut: they share one.
    if (!formatter_.rules.textKeptWhole && formatter_.shareMarks(word_)) {
      out_ = word_.writeArea();
      outEnd_ = out_ + word_.room();
      if (static_cast<std::size_t>(outEnd_ - out_) >= count) return true;
    }
    if (!formatter_.rules.textKeptWhole) return false;
    formatter_.spillWord();
    out_ = word_.writeArea();
    outEnd_ = out_ + word_.room();
    width_ = 0;
    return true;
  }

  Formatter& formatter_;
  MeasuredText& word_;
  const FontWidths& widths_;
  char* out_;
  char* outEnd_;
  std::int32_t width_;
};

// What a byte is to flowing text taken straight from the input: one that joins the word as
// it is (a plain byte), white space, one that ends the stretch (the '<' of a tag and the end
// marks 0 and 26), or one that needs the whole way of appendHtmlText.
enum class FlowByte : unsigned char { plain, space, end, special };

// The kinds of flowing bytes for the text bytes of a reading (kRawTextBytes, kModernTextBytes).
constexpr std::array<FlowByte, 256> flowBytes(const std::array<TextByte, 256>& textBytes) {
  std::array<FlowByte, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      kinds[c] = FlowByte::space;
    } else if (c == '<' || c == 0 || c == 26) {
      kinds[c] = FlowByte::end;
    } else {
      kinds[c] = textBytes[c] == TextByte::plain ? FlowByte::plain : FlowByte::special;
    }
  }
  return kinds;
}

constexpr std::array<FlowByte, 256> kFlowBytes = flowBytes(kRawTextBytes);
constexpr std::array<FlowByte, 256> kModernFlowBytes = flowBytes(kModernTextBytes);

}  // namespace

void Formatter::resetFormatter() {
  prepareFlowWidths();
  currentLine.clear();
  pendingWord.clear();
  firstPrefix.clear();
  continuationPrefix.clear();
  measuredContinuation_.clear();
  openLinkCode.clear();
  preformattedWrapPrefix.clear();
  contextStack.clear();
  listDepth = 0;
  quoteDepth = 0;
  rules = readingRules(Reading::classic);
  sourceEncoding = SourceEncoding::windows1252;
  wrappedColumns_ = 0;
  gapWaiting_ = false;
  codeLinesWaiting_ = 0;
  codeBlockBegins_ = false;
  marksWaiting_.clear();
  lineWritten_ = false;
  widestLine = 0;
  headingRule = 0;
  nextLineStart_ = LineStart::none;
  linkCarried_ = false;
  table.clear();
  wordContinues_ = false;
  wordLost_ = false;
  lineLost_ = false;
  lostTextPlaces_ = 0;
  sharedMarks_.clear();
}

bool Formatter::shareMarks(MeasuredText& text) {
  if (!holdsMarkRun(text.view())) return false;
  text.assign(shareMarkRuns(text.view(), sharedMarks_));
  return true;
}

void Formatter::appendHtmlText(std::string_view raw) {
  // Most text tokens are plain words that fit: they are copied and measured by this loop
  // alone. The first byte that is not plain, if any, hands on to the sink where it stopped.
  const FontWidths& widths = *widths_;
  char* out = pendingWord.writeArea();
  std::size_t count = raw.size() < pendingWord.room() ? raw.size() : pendingWord.room();
  std::int32_t width = 0;
  std::size_t i = 0;
  for (; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (kRawTextBytes[c] != TextByte::plain) break;
    out[i] = static_cast<char>(c);
    width += widths[c];
  }
  if (i == raw.size()) {
    pendingWord.appendWritten(i, width);
    return;
  }
  appendRestOfHtmlText(raw, i, width);
}

void Formatter::prepareFlowWidths() {
  // The widths rarely change between pages (never in a run): the tables stay as they are.
  if (flowWidthsReady_ && preparedWidths_ == widths_->widths) return;
  preparedWidths_ = widths_->widths;
  flowWidthsReady_ = true;
  auto fill = [this](std::array<std::int16_t, 256>& table,
                     const std::array<FlowByte, 256>& kinds) {
    for (int c = 0; c < 256; ++c) {
      switch (kinds[c]) {
        case FlowByte::plain:
          table[c] = (*widths_)[static_cast<unsigned char>(c)];
          break;
        case FlowByte::space:
          table[c] = kFlowSpace;
          break;
        case FlowByte::end:
          table[c] = kFlowEnd;
          break;
        case FlowByte::special:
          table[c] = kFlowSpecial;
          break;
      }
    }
  };
  fill(flowWidths_, kFlowBytes);
  fill(modernFlowWidths_, kModernFlowBytes);
}

// Copies the plain bytes at the start of the count bytes at p to out and adds up their widths
// into width, up to the first byte whose entry in table (flowWidths_ or modernFlowWidths_) is
// no width; returns how many it copied. One byte a step: the words of flowing text are short
// (five bytes or so), and looking at four bytes a time cost more in the steps around the loop
// than it saved in it.
[[gnu::always_inline]] inline std::size_t copyPlainBytes(const char* p, std::size_t count,
                                                         const std::int16_t* table, char* out,
                                                         std::int32_t& width) {
  std::size_t i = 0;
  for (; i < count; ++i) {
    std::int32_t w = table[static_cast<unsigned char>(p[i])];
    if (w < 0) break;
    out[i] = p[i];
    width += w;
  }
  return i;
}

// Adds up into width the widths of the plain bytes from p on, up to the first byte whose
// entry in table (flowWidths_ or modernFlowWidths_) is no width, and returns where they end;
// that entry goes to kind. There must be such a byte: the loop has no count. Four bytes a
// step, each tested on its own: a step costs fewer instructions than a loop round per byte.
[[gnu::always_inline]] inline const char* measurePlainBytes(const char* p,
                                                            const std::int16_t* table,
                                                            std::int32_t& width,
                                                            std::int32_t& kind) {
  for (;; p += 4) {
    std::int32_t w = table[static_cast<unsigned char>(p[0])];
    if (w < 0) {
      kind = w;
      return p;
    }
    width += w;
    w = table[static_cast<unsigned char>(p[1])];
    if (w < 0) {
      kind = w;
      return p + 1;
    }
    width += w;
    w = table[static_cast<unsigned char>(p[2])];
    if (w < 0) {
      kind = w;
      return p + 2;
    }
    width += w;
    w = table[static_cast<unsigned char>(p[3])];
    if (w < 0) {
      kind = w;
      return p + 3;
    }
    width += w;
  }
}

// Inlined into the loop of addFlowingTextOf: a run is a few words long, and a call costs
// more than a word.
[[gnu::always_inline]] inline const char* Formatter::placeFlowingWords(
    const char* p, const char* end, const std::int16_t* table) {
  // Only words of plain bytes, each followed by white space, with no word pending before
  // them, that take flushWord's short way: each is written behind the line, with its space in
  // front when the line has width, and joins the line once it is known to fit. What holds for
  // the whole run is checked once; the line's end, width and limits stay in locals.
  if (!pendingWord.empty() || wordContinues_ || !currentLine.closed() || !firstPrefix.closed()) {
    return p;
  }
  char* const start = currentLine.writeArea();
  char* out = start;
  const std::int32_t startWidth = currentLine.width();
  std::int32_t width = startWidth;
  const std::int32_t spaceWidth = (*widths_)[' '];
  // A word fits while it ends within outLimit and width + its width within maxWidth: the
  // prefix, the line, one space and the word in kMaxJoinedBytes and in the page, the space
  // counted even where the line has no width yet.
  const std::size_t used = firstPrefix.size() + currentLine.size() + 1;
  if (used >= kMaxJoinedBytes) return p;
  char* const outLimit = start + (kMaxJoinedBytes - used);
  const std::int32_t maxWidth = kPageWidth - firstPrefix.width() - spaceWidth;
  for (;;) {
    // p is at a plain byte. The byte 0 behind the bytes ends every run of plain bytes and of
    // white space, so these loops need no count.
    const char* word = p;
    std::int32_t w = 0;
    std::int32_t kind = 0;
    p = measurePlainBytes(p, table, w, kind);
    std::size_t size = static_cast<std::size_t>(p - word);
    if (kind != kFlowSpace || out + size > outLimit || width + w > maxWidth) {
      if (kind != kFlowSpecial && p != end && size < MeasuredText::capacity) {
        // A word in front of a tag is pending, as its token leaves it; so is one that does
        // not fit, which the white space after it places.
        copyWord(pendingWord.writeArea(), word, size, end);
        pendingWord.appendWritten(size, w);
      } else {
        p = word;
      }
      break;
    }
    // The space is written in any case, and the word written over it where the line has no
    // width yet: that costs fewer instructions than a test.
    const bool spaced = width > 0;
    *out = ' ';
    char* const wordOut = out + (spaced ? 1 : 0);
    width += (spaced ? spaceWidth : 0) + w;
    copyWord(wordOut, word, size, end);
    out = wordOut + size;
    const char* spaces = p;
    do {
      ++p;
    } while ((kind = table[static_cast<unsigned char>(*p)]) == kFlowSpace);
    if (kind < 0) {
      // White space that may go on past the end of the bytes is left to the caller.
      if (p == end) p = spaces;
      break;
    }
  }
  if (out != start) {
    currentLine.appendWritten(static_cast<std::size_t>(out - start), width - startWidth);
    // What a word lost belongs to the line it joins.
    lineLost_ |= wordLost_;
    wordLost_ = false;
  }
  return p;
}

// Inlined into the loop of addFlowingTextOf, its one caller.
[[gnu::always_inline]] inline void Formatter::flushFlowingWord() {
  if (pendingWord.empty()) {
    wordContinues_ = false;
    return;
  }
  // flushWord's short way, in text known not to be preformatted.
  if (firstPrefix.size() + currentLine.size() + 1 + pendingWord.size() <= kMaxJoinedBytes &&
      firstPrefix.closed() && currentLine.closed() && !wordContinues_ &&
      firstPrefix.width() + currentLine.width() + (*widths_)[' '] + pendingWord.width() <=
          kPageWidth) {
    currentLine.appendSpacedWord(pendingWord, currentLine.width() > 0);
    pendingWord.clear();
    lineLost_ |= wordLost_;
    wordLost_ = false;
    return;
  }
  placeWord();
}

template <bool modern>
std::size_t Formatter::addFlowingTextOf(std::string_view bytes) {
  if (bytes.empty()) return 0;  // an empty view may hold no pointer
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* p = begin;
  const std::int16_t* const table = modern ? modernFlowWidths_.data() : flowWidths_.data();
  // The width of a plain byte, or what else the byte is: kFlowSpace, kFlowEnd, kFlowSpecial.
  auto flow = [table](char c) -> std::int32_t { return table[static_cast<unsigned char>(c)]; };
  for (;;) {
    // Words that go straight onto the line, as many as there are; the white space after the
    // last of them has nothing to place.
    if (flow(*p) >= 0) p = placeFlowingWords(p, end, table);
    // The byte 0 behind the bytes reads as an end.
    if (flow(*p) == kFlowEnd) break;
    if (flow(*p) != kFlowSpace) {
      // A text run: its plain bytes are copied and measured into the word's room as long as
      // there is room; the rest of it, if any, takes the whole way.
      const char* run = p;
      char* out = pendingWord.writeArea();
      std::size_t room = pendingWord.room();
      std::size_t left = static_cast<std::size_t>(end - p);
      std::size_t count = left < room ? left : room;
      std::int32_t width = 0;
      std::size_t i = copyPlainBytes(p, count, table, out, width);
      p += i;
      if (p == end) return static_cast<std::size_t>(run - begin);
      if (i == count || flow(*p) == kFlowSpecial) {
        const char* runEnd = p;
        while (flow(*runEnd) >= 0 || flow(*runEnd) == kFlowSpecial) ++runEnd;  // up to end
        if (runEnd == end) return static_cast<std::size_t>(run - begin);
        std::size_t length = static_cast<std::size_t>(runEnd - run);
        if (length > Text::capacity && !rules.textKeptWhole) {
          length = Text::capacity;  // as a token holds it
          wordLost_ = true;
        }
        if constexpr (modern) {
          appendRestOfModernText(std::string_view(run, length), i, width);
        } else {
          appendRestOfHtmlText(std::string_view(run, length), i, width);
        }
        p = runEnd;
      } else {
        pendingWord.appendWritten(i, width);
      }
      if (flow(*p) == kFlowEnd) break;
    }
    // White space: the word before it is placed, unless the white space may go on past the
    // end of the bytes.
    const char* spaces = p;
    while (flow(*p) == kFlowSpace) ++p;  // the byte 0 at end stops it
    if (p == end) return static_cast<std::size_t>(spaces - begin);
    if (pendingWord.openLink() && linkStartWaitsForText()) continue;
    if (!pendingWord.empty() || wordContinues_) flushFlowingWord();
  }
  return static_cast<std::size_t>(p - begin);
}

template std::size_t Formatter::addFlowingTextOf<true>(std::string_view bytes);
template std::size_t Formatter::addFlowingTextOf<false>(std::string_view bytes);

bool Formatter::linkStartWaitsForText() {
  if (!rules.linkTextTrimmed || openLinkCode.empty() || !pendingWord.endsWith(openLinkCode)) {
    return false;
  }
  if (pendingWord.size() > openLinkCode.size()) {
    CodeText code = openLinkCode;
    pendingWord.truncate(pendingWord.size() - code.size());
    flushWord();
    appendWord(code);
  }
  return true;
}

bool Formatter::endLinkAfterPlacedWord() {
  if (!rules.linkTextTrimmed || !pendingWord.empty()) return false;
  if (table.collecting()) return table.endLinkAfterLastWord();
  // The link's code alone at the end of the line (carried over, or waiting for its text) has
  // no text to end after.
  if (!currentLine.openLink() || currentLine.endsWith(openLinkCode) || currentLine.full()) {
    return false;
  }
  currentLine.append(std::string_view(&kLinkEnd, 1));
  return true;
}

void Formatter::appendRestOfHtmlText(std::string_view raw, std::size_t done, std::int32_t width) {
  WordSink sink(*this, done, width);
  sink.putRaw(raw.data() + done, raw.data() + raw.size());
}

void Formatter::appendModernHtmlText(std::string_view raw) {
  // The plain ASCII at the start goes straight into the word, as in appendHtmlText.
  const FontWidths& widths = *widths_;
  char* out = pendingWord.writeArea();
  std::size_t count = raw.size() < pendingWord.room() ? raw.size() : pendingWord.room();
  std::int32_t width = 0;
  std::size_t i = 0;
  for (; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (kModernTextBytes[c] != TextByte::plain) break;
    out[i] = static_cast<char>(c);
    width += widths[c];
  }
  if (i == raw.size()) {
    pendingWord.appendWritten(i, width);
    return;
  }
  appendRestOfModernText(raw, i, width);
}

void Formatter::appendRestOfModernText(std::string_view raw, std::size_t done,
                                       std::int32_t width) {
  WordSink sink(*this, done, width);
  sink.putModernRaw(raw.data() + done, raw.data() + raw.size(), sourceEncoding);
}

void Formatter::appendDecodedText(std::string_view decoded) {
  WordSink sink(*this);
  for (char c : decoded) sink.put(static_cast<unsigned char>(c));
}

void Formatter::addDecodedWords(std::string_view decoded) {
  constexpr std::string_view kWhitespace = "\t\r\n ";
  for (;;) {
    std::size_t start = decoded.find_first_not_of(kWhitespace);
    if (start == std::string_view::npos) return;
    decoded.remove_prefix(start);
    std::size_t end = decoded.find_first_of(kWhitespace);
    appendDecodedText(decoded.substr(0, end));
    if (end == std::string_view::npos) return;
    decoded.remove_prefix(end);
    if (decoded.find_first_not_of(kWhitespace) == std::string_view::npos) return;
    addWhitespace(" ");
  }
}

void Formatter::appendPastRoom(std::string_view text) {
  // Anchor marks side by side may have filled the word, which would be cut: they share one.
  if (!rules.textKeptWhole && shareMarks(pendingWord) && text.size() <= pendingWord.room()) {
    pendingWord.append(text);
    return;
  }
  if (!rules.textKeptWhole) {
    wordLost_ = true;
    pendingWord.append(text);  // cut where the word is full
    return;
  }
  while (!text.empty()) {
    if (pendingWord.room() < text.size()) spillWord();
    std::size_t count = text.size() < pendingWord.room() ? text.size() : pendingWord.room();
    pendingWord.append(text.substr(0, count));
    text.remove_prefix(count);
  }
}

std::int32_t Formatter::lineAndWordWidth() const {
  if (currentLine.closed()) return currentLine.width() + pendingWord.width();
  return width(join(currentLine, pendingWord));
}

std::int16_t* Formatter::listCounter(std::int16_t depth) {
  if (depth < 1 || depth > countedListDepths) return nullptr;
  return &listCounters[static_cast<std::size_t>(depth - 1)];
}

std::int32_t Formatter::joinedWidth(std::string_view more, std::string_view last) const {
  return width(join(firstPrefix, currentLine, more, last));
}

void Formatter::flushWord() {
  if (pendingWord.empty()) {
    wordContinues_ = false;  // a word that went on lines whole ends here
    return;
  }
  // Most words join a line of text outside preformatted text, with room and width to spare:
  // they take this short way. Everything else takes the whole way.
  std::size_t joinedSize = firstPrefix.size() + currentLine.size() + 1 + pendingWord.size();
  if (joinedSize <= kMaxJoinedBytes && firstPrefix.closed() && currentLine.closed() &&
      !preformatted() && !table.collecting() && !wordContinues_) {
    std::int32_t spaceWidth = (*widths_)[' '];
    if (firstPrefix.width() + currentLine.width() + spaceWidth + pendingWord.width() <=
        kPageWidth) {
      if (currentLine.width() > 0) currentLine.appendPlainByte(' ');
      currentLine.append(pendingWord);
      pendingWord.clear();
      lineLost_ |= wordLost_;
      wordLost_ = false;
      return;
    }
  }
  placeWord();
}

void Formatter::placeWord() {
  if (table.collecting()) {
    table.addWord(pendingWord, pendingWord.closed() ? pendingWord.width() : width(pendingWord),
                  wordContinues_);
    pendingWord.clear();
    wordContinues_ = false;
    return;
  }
  if (rules.textKeptWhole) {
    placeWholeWord();
    return;
  }
  if (rules.preformattedAsShown && preformatted()) {
    appendPreformatted(pendingWord, true);
    pendingWord.clear();
    return;
  }
  if (!preformatted()) {
    // The space and the prefix count even when the line is still empty.
    if (firstPrefix.size() + currentLine.size() + 1 + pendingWord.size() > kMaxJoinedBytes ||
        lineWidthWith(" ", pendingWord, (*widths_)[' '] + pendingWord.width()) > kPageWidth) {
      breakBeforeWord();
    }
    if (currentLine.width() > 0) currentLine.appendPlainByte(' ');
  }
  // What the word lost belongs to the line it joins.
  lineLost_ |= wordLost_;
  wordLost_ = false;
  if (pendingWord.size() > currentLine.room()) {
    placeCutWord();
  } else {
    currentLine.append(pendingWord);
  }
  pendingWord.clear();
}

void Formatter::placeCutWord() {
  lineLost_ = true;
  currentLine.append(pendingWord);
  // The bytes beyond the line's limit are cut, and with them the end of a link that the word
  // closes. The end is never lost: the line's last byte gives way to it, so that the link does
  // not run on into the text that follows. The byte that gives way would never be written
  // anyway, since a line that long is cut shorter when it is written.
  bool wordEndsLink = pendingWord.holdsLinkByte() && !pendingWord.openLink();
  if (wordEndsLink && currentLine.openLink()) {
    currentLine.popBack();
    currentLine.append(kLinkEnd);
  }
}

void Formatter::breakBeforeWord() {
  breakLine();
  if (firstPrefix.size() + currentLine.size() + 1 + pendingWord.size() > kMaxJoinedBytes) {
    // Anchor marks side by side take the bytes the word needs: each run shares one mark.
    shareMarks(currentLine);
    shareMarks(pendingWord);
  }
  // A line without width is not written but kept (anchor marks, link codes); when so many
  // codes have gathered that the word would not fit beside them, they go, all but the link
  // still open, so that the word and the codes it carries are not cut off instead.
  if (firstPrefix.size() + currentLine.size() + 1 + pendingWord.size() > kMaxJoinedBytes) {
    if (currentLine.openLink()) {
      currentLine = openLinkCode.view();
    } else {
      currentLine.clear();
    }
  }
}

void Formatter::takeOtherPrefix() {
  if (measuredContinuation_.view() != continuationPrefix.view()) {
    measuredContinuation_ = continuationPrefix.view();
  }
  firstPrefix = measuredContinuation_;
}

inline void Formatter::putLine(const char* bytes, std::uint16_t size, LineStart start,
                               bool continuesLink) {
  if (sink_ != nullptr) {
    sink_->takeLine(std::string_view(bytes, size), start, continuesLink);
    return;
  }
  writeToOutput(bytes, size);
}

void Formatter::writeToOutput(const char* bytes, std::uint16_t size) {
  if (output_ == nullptr) throw std::logic_error("Formatter: a line is written with no output");
  output_->writeExact(bytes, size);
}

// beginLine, endLine and putLine are inline: every line of a page takes them.
inline char* Formatter::lineRoom() {
  char* room = sink_ != nullptr ? sink_->lineRoom() : nullptr;
  return room != nullptr ? room : ownLine_;
}

inline char* Formatter::beginLine() {
  if (gapWaiting_ || codeLinesWaiting_ > 0) writeWaitingLines();
  codeBlockBegins_ = false;
  return lineRoom();
}

inline void Formatter::endLine(char* line, std::size_t size) {
  if (!marksWaiting_.empty()) size = insertWaitingMarks(line, size);
  putLine(line, static_cast<std::uint16_t>(size), nextLineStart_, linkCarried_);
  nextLineStart_ = LineStart::none;
  linkCarried_ = false;
  lineWritten_ = true;
}

// Inline: breakLine, its only caller, takes it for every line.
inline void Formatter::writeCurrentLine(std::string_view more, std::int32_t knownWidth) {
  std::size_t size = firstPrefix.size() + currentLine.size() + more.size();
  bool lost = lineLost_;
  lineLost_ = false;
  if (knownWidth < 0 || knownWidth > kPageWidth || size > kMaxLineText) {
    writeJoinedLine(more, lost);
    return;
  }
  if (lost) ++lostTextPlaces_;
  // Known to fit the page and the line's bytes: built, with its LF, where it is taken. The
  // prefix is most often empty and more is a link end at most: only the text needs a copy.
  char* line = beginLine();
  char* at = line;
  if (!firstPrefix.empty()) {
    std::memcpy(at, firstPrefix.data(), firstPrefix.size());
    at += firstPrefix.size();
  }
  std::memcpy(at, currentLine.data(), currentLine.size());
  at += currentLine.size();
  for (char c : more) *at++ = c;
  *at = '\n';
  endLine(line, size + 1);
}

void Formatter::breakLine() {
  if (table.collecting()) {
    takeContinuationPrefix();
    return;
  }
  std::int32_t lineWidth = lineWidthWith("", "", 0);
  if (lineWidth > 0 && !onlyBlankPrefix()) {
    if (lineWidth > widestLine) widestLine = lineWidth;
    const bool carried = currentLine.openLink();  // the link goes on on the next line
    std::int32_t knownWidth = firstPrefix.closed() && currentLine.closed() ? lineWidth : -1;
    std::string_view linkEnd;
    if (carried) {
      if (!openLinkCode.empty() && currentLine.endsWith(openLinkCode)) {
        // The link has no text on this line yet: it starts on the next one instead.
        currentLine.truncate(currentLine.size() - openLinkCode.size());
        knownWidth = -1;
      } else {
        linkEnd = std::string_view(&kLinkEnd, 1);
      }
    }
    writeCurrentLine(linkEnd, knownWidth);
    if (carried) {
      currentLine = openLinkCode.view();
      linkCarried_ = true;
    } else {
      currentLine.clear();
    }
  } else if (!currentLine.openLink() &&
             currentLine.view().find(kAnchorMark) == std::string_view::npos) {
    // A line without width is not written. One that holds an anchor mark or an open link
    // stays and begins the next line, so no anchor or link is lost with it; anything else
    // (link ends, links that have already ended) goes with the line, so an empty link is
    // never carried into text that does not belong to it.
    currentLine.clear();
    if (lineLost_) ++lostTextPlaces_;
    lineLost_ = false;
  }
  takeContinuationPrefix();
}

void Formatter::writeJoinedLine(std::string_view more, bool lost) {
  writeLineCounting(join(firstPrefix, currentLine, more), lost);
}

void Formatter::writeWaitingLines() {
  if (gapWaiting_) {
    gapWaiting_ = false;
    if (lineWritten_) putEmptyLine();
  }
  for (; codeLinesWaiting_ > 0; --codeLinesWaiting_) putEmptyLine();
}

void Formatter::putEmptyLine() {
  char* line = lineRoom();
  line[0] = '\n';
  putLine(line, 1, LineStart::none, false);
}

std::size_t Formatter::insertWaitingMarks(char* line, std::size_t size) {
  // As many whole marks as the line has room for go in front of its text, behind a heading
  // or centring marker, which stays its first byte, and the "<<< " of a level-2 heading.
  constexpr std::size_t kMarkBytes = 3;
  std::size_t room = kMaxLineText + 1 - size;
  std::size_t take = std::min(room / kMarkBytes * kMarkBytes, marksWaiting_.size());
  if (take == 0) return size;
  std::string_view start(line, size);
  std::size_t at = 0;
  if (start.starts_with("\x03<<< ")) {
    at = 5;
  } else if (!start.empty() && (start[0] == kHeading1Marker || start[0] == kHeading2Marker)) {
    at = 1;
  }
  std::memmove(line + at + take, line + at, size - at);
  std::memcpy(line + at, marksWaiting_.data(), take);
  marksWaiting_.erase(0, take);
  return size + take;
}

void Formatter::emit(const char* bytes, std::uint16_t size) {
  char* line = beginLine();
  std::memcpy(line, bytes, size);
  endLine(line, size);
}

void Formatter::holdAnchorMarks() {
  std::string_view word = pendingWord;
  for (std::size_t i = 0; i < word.size(); i += 3) {
    if (word[i] != kAnchorMark || i + 3 > word.size()) {
      flushWord();
      return;
    }
  }
  marksWaiting_.append(word);
  pendingWord.clear();
}

void Formatter::blockGap() {
  if (table.collecting()) return;
  if (rules.emptyLinesCollapse) {
    gapWaiting_ = true;
  } else {
    writeLine("");
  }
}

bool Formatter::onlyBlankPrefix() const {
  if (!rules.emptyLinesCollapse || currentLine.width() != 0) return false;
  for (char c : firstPrefix.view()) {
    if (c != ' ') return false;
  }
  return true;
}

void Formatter::writeLine(std::string_view line) { writeLineCounting(line, false); }

void Formatter::writeLineCounting(std::string_view line, bool lost) {
  if (line.empty()) {
    // The empty line between blocks, which needs no cut.
    if (lost) ++lostTextPlaces_;
    char* written = beginLine();
    written[0] = '\n';
    endLine(written, 1);
    return;
  }
  std::string_view kept = line;
  bool closeLink = false;
  std::size_t fit = widthFit(kept, *widths_, kPageWidth);
  if (fit < kept.size()) {
    kept = kept.substr(0, fit);
    // Only a line that was cut here gets a link end of its own.
    closeLink = hasOpenLink(kept);
    lost = true;  // what is cut is wider than nothing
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
    if (textWidth(kept.substr(cut), *widths_) > 0) lost = true;
    kept = kept.substr(0, cut);
    closeLink = hasOpenLink(kept);
  }
  if (lost) ++lostTextPlaces_;
  char* written = beginLine();
  std::size_t size = kept.size();
  // An empty line may come as a view without bytes at all; copy only what there is.
  if (size > 0) std::memcpy(written, kept.data(), size);
  if (closeLink) written[size++] = kLinkEnd;
  written[size++] = '\n';
  endLine(written, size);
}

void Formatter::addWhitespace(std::string_view whitespace) {
  if (!pendingWord.openLink() || preformatted() || !linkStartWaitsForText()) flushWord();
  // Outside preformatted text any run of white space only separates words.
  if (!preformatted()) return;
  if (table.collecting()) {
    table.addPreformattedWhitespace(whitespace);
  } else {
    addPreformattedWhitespace(whitespace);
  }
}

void Formatter::addPreformattedWhitespace(std::string_view whitespace) {
  if (rules.preformattedAsShown) {
    addModernPreformattedWhitespace(whitespace);
    return;
  }
  // Every LF ends the line; the white space in front of each LF is dropped with it, and what
  // follows the last one, without its CRs, starts the next line.
  std::size_t lastLf = whitespace.rfind('\n');
  if (lastLf != std::string_view::npos) {
    for (char c : whitespace.substr(0, lastLf + 1)) {
      if (c == '\n') breakLine();
    }
    whitespace.remove_prefix(lastLf + 1);
  }
  if (whitespace.empty()) return;
  if (whitespace.size() <= Text::capacity && whitespace.find('\r') == std::string_view::npos) {
    // Spaces and TABs (most white space, at most as much as a token holds) are no codes:
    // their width is what their widths add up to.
    const FontWidths& widths = *widths_;
    std::int32_t spacesWidth = 0;
    for (char c : whitespace) spacesWidth += widths[static_cast<unsigned char>(c)];
    if (whitespace.size() > currentLine.room()) lineLost_ = true;
    currentLine.appendPlain(whitespace, spacesWidth);
    return;
  }
  Text rest;
  for (char c : whitespace) {
    if (c != '\r') rest.append(c);
  }
  appendToLine(rest);
}

void Formatter::startBlock(std::string_view first, std::string_view continuation,
                           bool emptyLine) {
  // Ending the line sets the first prefix: a prefix shown from it is kept aside before that.
  Text keptFirst;
  Text keptContinuation;
  if (first.data() == firstPrefix.data()) first = keptFirst = first;
  if (continuation.data() == firstPrefix.data()) continuation = keptContinuation = continuation;
  flushWord();
  // In a table being collected, a block begins a line of its cell.
  if (table.collecting()) table.breakCellLine(listDepth, emptyLine);
  if (currentLine.width() > 0) {
    breakLine();
    if (emptyLine) blockGap();
    // A link open on the line just written is not reopened in the new block.
    currentLine.clear();
    linkCarried_ = false;
  } else if (emptyLine && rules.emptyLinesCollapse) {
    // A block asks for its empty line even when it follows another block's end: where empty
    // lines collapse the two are one.
    blockGap();
  }
  firstPrefix = first;
  continuationPrefix = continuation;
  wrappedColumns_ = 0;
  if (nextLineStart_ == LineStart::none) nextLineStart_ = LineStart::block;
}

void Formatter::startHeading(std::int16_t level) {
  headingIndent.clear();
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
  nextLineStart_ = LineStart::heading;
}

void Formatter::startSubHeading(Text first, Text continuation) {
  headingIndent.clear();
  for (std::size_t i = 0; i < first.size(); ++i) headingIndent.append(' ');
  startBlock(first, continuation, true);
  nextLineStart_ = LineStart::heading;
}

Text Formatter::quoteIndent() const {
  Text indent;
  for (std::int32_t n = 0; n < quoteDepth && !indent.full(); ++n) indent.append("  ");
  return indent;
}

Text Formatter::listIndent() const {
  Text indent = quoteIndent();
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
  // A table still open at the end of the page is written as it stands.
  while (table.collecting()) table.endTable(*this);
  flushWord();
  breakLine();
  gapWaiting_ = false;
  codeLinesWaiting_ = 0;
  // Marks that no line carried stand on lines of their own.
  while (!marksWaiting_.empty()) emit("\n", 1);
}

void Formatter::openLink(PageId pageId, std::int16_t anchorNumber) {
  // Links do not nest: a link still open on this line ends before the new one begins. That is
  // a frame entry's link, which stays open until its line is written, or a link code that
  // still waits for its text when a block ends and the code moves on into the next block.
  bool open = pendingWord.holdsLinkByte() ? pendingWord.openLink() : currentLine.openLink();
  if (open) appendWord(std::string_view(&kLinkEnd, 1));
  writeLinkCode(pageId, anchorNumber, openLinkCode);
  // The code of a page of the list needs no measuring.
  if (pageId >= 0 && openLinkCode.size() <= pendingWord.room()) {
    pendingWord.appendCode(openLinkCode);
  } else {
    appendWord(openLinkCode);
  }
}
