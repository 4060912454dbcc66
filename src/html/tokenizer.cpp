#include "html/tokenizer.h"

#include <cstring>

#include "base/text_routines.h"

namespace {

constexpr unsigned char endMark = 0;
constexpr unsigned char ctrlZ = 26;

// TAB, LF, CR and space: the white space of a document.
inline bool isHtmlSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where a tag name ends: white space, '>' or the end mark.
inline bool endsTagName(unsigned char c) { return isHtmlSpace(c) || c == '>' || c == endMark; }

inline char upperByte(unsigned char c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
}

// The bytes that end a run of text or of white space when they are read, the end marks (0 and
// Ctrl-Z) included, one table for each, so that a run is scanned with one look-up a byte.
struct StopTable {
  constexpr explicit StopTable(bool space) : stops{} {
    for (int c = 0; c < 256; ++c) {
      bool isSpace = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      stops[c] = space ? !isSpace : (isSpace || c == '<' || c == endMark || c == ctrlZ);
    }
  }
  bool stops[256];
};
constexpr StopTable stopsTextRun(false);
constexpr StopTable stopsSpace(true);

// The bytes of a classic start tag's attribute text that need a look: the double quote, the
// '>' and the end marks.
struct AttributeStopTable {
  constexpr AttributeStopTable() : stops{} {
    constexpr unsigned char quote = '"', tagEnd = '>';
    stops[quote] = stops[tagEnd] = stops[endMark] = stops[ctrlZ] = true;
  }
  bool stops[256];
};
constexpr AttributeStopTable stopsAttributeText;

// Tables of the bytes that a scan of a modern tag in the read buffer stops at, the end marks
// (0, Ctrl-Z and the byte 0 behind the buffer's bytes) always among them: what ends a tag name,
// what matters in attribute text outside a value (a '=' or the closing '>'), and the quote
// that closes a value.
struct ByteSet {
  constexpr explicit ByteSet(std::string_view bytes) : has{} {
    has[endMark] = has[ctrlZ] = true;
    for (char c : bytes) has[static_cast<unsigned char>(c)] = true;
  }
  bool has[256];
};
constexpr ByteSet endsModernName(" \t\n\r>/");

// The bytes of a modern tag name upper-cased, and 0 for those that end it (see endsModernName),
// so that a name is copied with one look-up a byte.
struct NameBytes {
  constexpr NameBytes() : upper{} {
    for (int c = 0; c < 256; ++c) {
      upper[c] = endsModernName.has[c] ? 0 : static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
  }
  char upper[256];
};
constexpr NameBytes modernNameBytes;
constexpr ByteSet stopsOutsideValues("=>");
constexpr ByteSet endsDoubleQuoted("\"");
constexpr ByteSet endsSingleQuoted("'");
constexpr ByteSet endsTag(">");
constexpr ByteSet stopsRawText("<");
// What ends a classic end tag in the read buffer: '>', LF and the end marks.
constexpr ByteSet endsClassicEndTag(">\n");

// The bytes that end a name of a classic tag's attribute text (white space and '='), and those
// that matter in its value (white space and the double quote).
struct ClassicPairStops {
  constexpr explicit ClassicPairStops(char also) : has{} {
    for (char c : {' ', '\t', '\n', '\r', also}) has[static_cast<unsigned char>(c)] = true;
  }
  bool has[256];
};
constexpr ClassicPairStops endsClassicPairName('=');
constexpr ClassicPairStops stopsClassicValue('"');

// What stands between the names of attribute text: white space (FF too) and '/'.
struct NameSeparators {
  constexpr NameSeparators() : has{} {
    for (char c : {' ', '\t', '\n', '\f', '\r', '/'}) has[static_cast<unsigned char>(c)] = true;
  }
  bool has[256];
};
constexpr NameSeparators separatesNames;

inline bool isAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The white space of attribute text as HTML5 reads it: TAB, LF, FF, CR and space.
inline bool isAttributeSpace(unsigned char c) { return isHtmlSpace(c) || c == '\f'; }

// Whether a '=' of the attribute text has the name (compared upper-cased, as the pairs are)
// right before it.
bool nameBeforeEquals(std::string_view attributes, std::string_view name) {
  const char* const begin = attributes.data();
  const char* const end = begin + attributes.size();
  for (const char* p = begin; p != end;) {
    const void* at = std::memchr(p, '=', static_cast<std::size_t>(end - p));
    if (at == nullptr) return false;
    const char* equals = static_cast<const char*>(at);
    if (static_cast<std::size_t>(equals - begin) >= name.size()) {
      const char* nameStart = equals - name.size();
      std::size_t i = 0;
      while (i < name.size() && upperCaseChar(nameStart[i]) == name[i]) ++i;
      if (i == name.size()) return true;
    }
    p = equals + 1;
  }
  return false;
}

// Where a text run ends: white space, '<' or the end mark.
inline bool endsTextRun(unsigned char c) { return isHtmlSpace(c) || c == '<' || c == endMark; }

// Where a modern tag name ends: white space, '/', '>' or the end mark.
inline bool endsModernTagName(unsigned char c) { return endsTagName(c) || c == '/'; }

// The elements whose content a modern page never shows: it is skipped to their end tag.
bool isRawTextElement(std::string_view name) {
  return name == "SCRIPT" || name == "STYLE" || name == "TEMPLATE";
}

}  // namespace

void HtmlTokenizer::copyTokenText() const {
  tokenText_.assign(tokenView_);
  tokenTextCopied_ = true;
  // The view now shows the copy: the buffer may change from here on. A modern run longer
  // than tokenText holds is kept whole beside it.
  if (tokenView_.size() > Text::capacity) {
    longRun_.assign(tokenView_);
    tokenView_ = longRun_;
  } else {
    tokenView_ = tokenText_.view();
  }
}

void HtmlTokenizer::copyAttributes() {
  attributeStorage_.assign(tokenAttributes_);
  attributesCopied_ = true;
  tokenAttributes_ = attributeStorage_.view();
}

void HtmlTokenizer::copyUpperCased(const char* begin, const char* end) {
  char* name = tokenText_.resizeForWrite(static_cast<std::size_t>(end - begin));
  for (std::size_t i = 0, n = tokenText_.size(); i < n; ++i) {
    name[i] = upperByte(static_cast<unsigned char>(begin[i]));
  }
  tokenView_ = tokenText_.view();
}

inline void HtmlTokenizer::moveTo(const char* p) {
  if (p == buffer_ + bufferEnd_) {
    bufferPosition_ = bufferEnd_;
    readChar();
    return;
  }
  bufferPosition_ = static_cast<std::size_t>(p - buffer_) + 1;
  unsigned char c = static_cast<unsigned char>(*p);
  currentChar_ = c == ctrlZ ? endMark : c;
}

void HtmlTokenizer::resetInput() {
  // The token fields keep their last values between files.
  if (!tokenTextCopied_) copyTokenText();
  if (!attributesCopied_) copyAttributes();
  file_ = platform::FileHandle();
  memory_.clear();
  memoryPosition_ = 0;
  fromMemory_ = false;
  inputEnded_ = true;
  readError_ = 0;
  bufferPosition_ = 0;
  bufferEnd_ = 0;
  currentChar_ = endMark;
  modern_ = false;
  encoding_ = SourceEncoding::windows1252;
  rawTextElement_.clear();
  rawText_.clear();
}

std::int16_t HtmlTokenizer::openHtml(std::string_view fileName) {
  resetInput();
  int error = 0;
  platform::FileHandle file = platform::FileHandle::openForReading(fileName, error);
  if (!file.isOpen()) return static_cast<std::int16_t>(error != 0 ? error : -1);
  file_ = std::move(file);
  inputEnded_ = false;
  readChar();
  return 0;
}

void HtmlTokenizer::openHtmlBytes(std::string_view bytes) {
  resetInput();
  memory_.assign(bytes);
  fromMemory_ = true;
  inputEnded_ = false;
  readChar();
}

void HtmlTokenizer::closeHtml() { resetInput(); }

InputSurvey HtmlTokenizer::surveyInput() {
  // The reading below fills the buffer, which the last token may still show.
  if (!tokenTextCopied_) copyTokenText();
  InputSurvey survey;
  Utf8Check check;
  auto take = [&](std::string_view bytes) {
    if (survey.start.size() < kReadingWindow) {
      survey.start.append(bytes.substr(0, kReadingWindow - survey.start.size()));
    }
    check.feed(bytes);
  };
  if (!fromMemory_ && file_.isOpen()) {
    // openHtml has read the first buffer already. When that settles both answers (a page of
    // Latin-1 letters near its start), nothing more is read: the reading starts again at the
    // first byte of the buffer, and the file goes on where the buffer ends.
    take(std::string_view(buffer_, bufferEnd_));
    if (check.broken() && survey.start.size() == kReadingWindow) {
      survey.validUtf8 = false;
      survey.multiByte = check.multiByte();
      bufferPosition_ = 0;
      readChar();
      return survey;
    }
    survey = InputSurvey();
    check = Utf8Check();
  }
  if (fromMemory_) {
    take(memory_);
    memoryPosition_ = 0;
  } else if (file_.isOpen()) {
    // The file is read again from its start: what the first buffer's read met counts no more.
    readError_ = file_.seek(0);
    bool failed = readError_ != 0;
    // Once the start is read and a byte was no UTF-8, the rest cannot change the answer.
    while (!failed && !(check.broken() && survey.start.size() == kReadingWindow)) {
      platform::IoResult result = file_.read(buffer_, bufferSize);
      if (result.value > 0) take(std::string_view(buffer_, static_cast<std::size_t>(result.value)));
      if (result.error != 0) {
        readError_ = result.error;
        failed = true;
      }
      if (result.value <= 0) break;
    }
    // A file that cannot be read again ends where the reading fails, as any read error does.
    if (!failed) {
      readError_ = file_.seek(0);
      failed = readError_ != 0;
    }
    if (failed) survey.validUtf8 = false;
  }
  survey.validUtf8 = survey.validUtf8 && check.valid();
  survey.multiByte = check.multiByte();
  bufferPosition_ = 0;
  bufferEnd_ = 0;
  inputEnded_ = (!fromMemory_ && !file_.isOpen()) || readError_ != 0;
  readChar();
  return survey;
}

void HtmlTokenizer::setReading(Reading reading, SourceEncoding encoding, bool skipByteOrderMark) {
  modern_ = reading == Reading::modern;
  encoding_ = encoding;
  rawTextElement_.clear();
  if (modern_ && skipByteOrderMark && currentChar_ == 0xEF) {
    // The byte order mark is no text: the first token starts after it.
    if (readChar() == 0xBB && readChar() == 0xBF) readChar();
  }
}

bool HtmlTokenizer::atRealEnd() const {
  return currentChar_ == endMark && bufferPosition_ == bufferEnd_ && inputEnded_;
}

bool HtmlTokenizer::refill() {
  if (inputEnded_) return false;
  // A token that shows the buffer keeps its bytes.
  if (!tokenTextCopied_) copyTokenText();
  if (!attributesCopied_) copyAttributes();
  std::size_t count = 0;
  if (fromMemory_) {
    count = memory_.size() - memoryPosition_;
    if (count > bufferSize) count = bufferSize;
    std::memcpy(buffer_, memory_.data() + memoryPosition_, count);
    memoryPosition_ += count;
  } else {
    platform::IoResult result = file_.read(buffer_, bufferSize);
    count = result.value > 0 ? static_cast<std::size_t>(result.value) : 0;
    // The bytes read before an error still count; the input ends after them.
    if (result.error != 0) {
      inputEnded_ = true;
      readError_ = result.error;
    }
  }
  bufferPosition_ = 0;
  bufferEnd_ = count;
  buffer_[count] = static_cast<char>(endMark);  // stops every run: see readRun
  if (count == 0) {
    inputEnded_ = true;
    return false;
  }
  return true;
}

unsigned char HtmlTokenizer::readChar() {
  if (bufferPosition_ == bufferEnd_ && !refill()) return currentChar_ = endMark;
  unsigned char c = static_cast<unsigned char>(buffer_[bufferPosition_++]);
  // A Ctrl-Z reads as the end mark, like a byte 0, but the bytes after it can still be read.
  return currentChar_ = (c == ctrlZ ? endMark : c);
}

void HtmlTokenizer::skipComment() {
  // currentChar_ is the opening '-', which may be one of the two dashes before the closing '>'.
  unsigned char beforeLast = '!';
  unsigned char last = currentChar_;
  for (;;) {
    unsigned char c = readChar();
    if (c == endMark) return;
    if (c == '>' && last == '-' && beforeLast == '-') return;
    beforeLast = last;
    last = c;
  }
}

void HtmlTokenizer::skipDeclaration() {
  while (currentChar_ != '>' && currentChar_ != endMark) readChar();
}

void HtmlTokenizer::readEndTag() {
  tokenKind_ = TokenEndTag;
  tokenTextCopied_ = true;  // the name is built in tokenText_ itself
  // An end tag that lies in the buffer is copied from there at once; one that goes on past
  // its end is read byte by byte.
  const char* const start = buffer_ + bufferPosition_;  // the byte after the slash
  const char* p = start;
  while (!endsClassicEndTag.has[static_cast<unsigned char>(*p)]) ++p;
  if (p != buffer_ + bufferEnd_) {
    copyUpperCased(start, p);
    moveTo(p + 1);  // past the '>', the LF or the end mark
    return;
  }
  tokenText_.clear();
  // Nothing is trimmed: a space or CR before the closing '>' or LF belongs to the name.
  for (;;) {
    unsigned char c = readChar();
    if (c == '>' || c == '\n' || c == endMark) break;
    tokenText_.append(upperByte(c));
  }
  tokenView_ = tokenText_.view();
  readChar();
}

void HtmlTokenizer::readStartTag() {
  tokenKind_ = TokenStartTag;
  tokenTextCopied_ = true;  // the name is built in tokenText_ itself
  // The character after '<' begins the name whatever it is, even a space, '>' or the end mark.
  tokenText_.clear();
  tokenText_.append(upperByte(currentChar_));
  while (!endsTagName(readChar())) tokenText_.append(upperByte(currentChar_));
  tokenView_ = tokenText_.view();
  while (isHtmlSpace(currentChar_)) readChar();
  if (currentChar_ != endMark && currentChar_ != '>') {
    // Only a double quote protects a '>'; the text keeps its quotes and its white space.
    bool quoted = false;
    // The attribute text is scanned in the buffer in stretches up to the next byte that
    // matters; the byte 0 behind the buffer's bytes ends the last one.
    const char* const start = buffer_ + bufferPosition_ - 1;  // currentChar_
    const char* const end = buffer_ + bufferEnd_;
    const char* p = start;
    for (;;) {
      while (!stopsAttributeText.stops[static_cast<unsigned char>(*p)]) ++p;
      if (*p == '"') {
        quoted = !quoted;
      } else if (*p != '>' || !quoted) {
        break;
      }
      ++p;
    }
    std::size_t length = static_cast<std::size_t>(p - start);
    std::string_view kept(start, length < classicAttributeLimit ? length : classicAttributeLimit);
    if (p != end) {
      // A '>' outside quotes, or an end mark: the attribute text is shown where it lies, and
      // reading goes on after it.
      tokenAttributes_ = kept;
      attributesCopied_ = false;
      moveTo(p + 1);
      return;
    } else {
      // The tag goes on in the next buffer: copied, byte by byte from here.
      attributeStorage_.assign(kept);
      moveTo(p);
      while (currentChar_ != endMark && (currentChar_ != '>' || quoted)) {
        if (currentChar_ == '"') quoted = !quoted;
        if (attributeStorage_.size() < classicAttributeLimit) {
          attributeStorage_.append(static_cast<char>(currentChar_));
        }
        readChar();
      }
      tokenAttributes_ = attributeStorage_.view();
    }
  }
  // Past the '>', or past the end mark that cut the tag short.
  readChar();
}

inline void HtmlTokenizer::readRun(const bool (&stops)[256]) {
  // The run begins with currentChar, the byte before bufferPosition_ (a run never begins with
  // an end mark, so that byte is in the buffer as read). The byte 0 behind the buffer's bytes
  // stops every run, so the scan needs no other test.
  const char* start = buffer_ + bufferPosition_ - 1;
  const char* p = start + 1;
  while (!stops[static_cast<unsigned char>(*p)]) ++p;
  if (p == buffer_ + bufferEnd_) {
    readRunPastBuffer(stops, start);
    return;
  }
  // The whole run lies in the buffer: the token shows it there. A classic token holds its
  // first 255 bytes, a modern one all of them.
  std::size_t length = static_cast<std::size_t>(p - start);
  tokenCut_ = !modern_ && length > Text::capacity;
  tokenView_ = std::string_view(start, tokenCut_ ? Text::capacity : length);
  tokenTextCopied_ = false;
  // The byte that stops the run is read as readChar reads it.
  unsigned char c = static_cast<unsigned char>(*p);
  bufferPosition_ = static_cast<std::size_t>(p - buffer_) + 1;
  currentChar_ = c == ctrlZ ? endMark : c;
}

void HtmlTokenizer::readRunPastBuffer(const bool (&stops)[256], const char* start) {
  // The run is copied as the buffer is filled again: into tokenText (cut at 255 bytes), and
  // on a modern page whole into the long run beside it.
  const char* end = buffer_ + bufferEnd_;
  std::size_t length = static_cast<std::size_t>(end - start);
  tokenText_.assign(std::string_view(start, length));
  if (modern_) longRun_.assign(start, length);
  tokenTextCopied_ = true;
  bufferPosition_ = bufferEnd_;
  for (;;) {
    if (!refill()) {
      currentChar_ = endMark;
      break;
    }
    start = buffer_ + bufferPosition_;
    const char* p = start;
    while (!stops[static_cast<unsigned char>(*p)]) ++p;
    std::size_t more = static_cast<std::size_t>(p - start);
    tokenText_.append(std::string_view(start, more));
    if (modern_) longRun_.append(start, more);
    length += more;
    bufferPosition_ = static_cast<std::size_t>(p - buffer_);
    if (p != buffer_ + bufferEnd_) {
      readChar();
      break;
    }
  }
  tokenCut_ = !modern_ && length > Text::capacity;
  tokenView_ = modern_ && length > Text::capacity ? std::string_view(longRun_) : tokenText_.view();
}

[[gnu::always_inline]] inline const char* HtmlTokenizer::readModernName() {
  tokenTextCopied_ = true;  // the name is built in tokenText_ itself
  // The name is copied upper-cased from the buffer with one look-up a byte, up to the byte
  // that ends it. One that fills the token or reaches the buffer's end goes on out of line.
  const char* const start = buffer_ + bufferPosition_ - 1;  // currentChar_, a letter
  char* const name = tokenText_.resizeForWrite(Text::capacity);
  std::size_t length = 0;
  for (char c; (c = modernNameBytes.upper[static_cast<unsigned char>(start[length])]) != 0;) {
    name[length] = c;
    if (++length == Text::capacity) return finishModernName(start + length);
  }
  tokenText_.resizeForWrite(length);
  tokenView_ = tokenText_.view();
  const char* const p = start + length;
  if (p != buffer_ + bufferEnd_) return p;
  return finishModernName(p);
}

const char* HtmlTokenizer::finishModernName(const char* p) {
  // The bytes of a name longer than the token holds are dropped.
  while (!endsModernName.has[static_cast<unsigned char>(*p)]) ++p;
  tokenView_ = tokenText_.view();
  if (p != buffer_ + bufferEnd_) return p;
  moveTo(p);
  while (!endsModernTagName(currentChar_)) {
    tokenText_.append(upperByte(currentChar_));
    readChar();
  }
  tokenView_ = tokenText_.view();
  return nullptr;
}

TokenKind HtmlTokenizer::readModernStartTag() {
  tokenKind_ = TokenStartTag;
  // The tag is read where it lies in the buffer; from where it reaches the buffer's end on,
  // byte by byte. p is the byte the attribute text begins with (null at an end mark).
  const char* p = readModernName();
  if (p != nullptr) {
    while (isHtmlSpace(static_cast<unsigned char>(*p))) ++p;
    if (p == buffer_ + bufferEnd_) {
      moveTo(p);
      p = nullptr;
    }
  }
  if (p == nullptr) {
    while (isHtmlSpace(currentChar_)) readChar();
    if (currentChar_ != endMark) p = buffer_ + bufferPosition_ - 1;
  }
  bool ended = false;  // past the '>', or the end mark that cut the tag short
  // A quote protects a '>' only where it opens a value, right after '=' and white space.
  enum class State { outside, afterEquals, quoted } state = State::outside;
  unsigned char quote = 0;
  auto step = [&state, &quote](unsigned char c) {
    if (state == State::quoted) {
      if (c == quote) state = State::outside;
    } else if (c == '=') {
      state = State::afterEquals;
    } else if (state == State::afterEquals && !isHtmlSpace(c)) {
      if (c == '"' || c == '\'') {
        quote = c;
        state = State::quoted;
      } else {
        state = State::outside;
      }
    }
  };
  if (p != nullptr) {
    // The attribute text is scanned where it lies in the buffer, up to a '>' outside quotes
    // or an end mark; the byte 0 behind the buffer's bytes ends the scan there.
    const char* const start = p;
    const char* const end = buffer_ + bufferEnd_;
    const char* gap = start;  // where the text after the last quoted value begins
    pairCount_ = 0;
    equalsKnown_ = true;
    pairsKnown_ = true;
    for (;;) {
      // Outside values only a '=' or the closing '>' matters: the scan skips to them.
      while (!stopsOutsideValues.has[static_cast<unsigned char>(*p)]) ++p;
      if (*p != '=') break;  // a '>' or an end mark
      const bool noted = notePair(start, gap, p);
      state = State::afterEquals;
      ++p;
      while (isHtmlSpace(static_cast<unsigned char>(*p))) ++p;
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == '"' || c == '\'') {
        quote = c;
        state = State::quoted;
        const bool* closes = c == '"' ? endsDoubleQuoted.has : endsSingleQuoted.has;
        const char* const value = ++p;
        while (!closes[static_cast<unsigned char>(*p)]) ++p;
        if (*p != c) break;  // an end mark
        state = State::outside;
        if (noted) {
          pairs_[pairCount_ - 1].valueStart = static_cast<std::uint16_t>(value - start);
          pairs_[pairCount_ - 1].valueEnd = static_cast<std::uint16_t>(p - start);
        }
        gap = ++p;
        continue;
      }
      pairsKnown_ = false;
      if (c == '>' || c == endMark || c == ctrlZ) break;
      // An unquoted value (or one after a FF, which HTML5 skips), or a second '='.
      equalsKnown_ = false;
      if (c != '=') state = State::outside;
    }
    // A value left open, or more text than is kept, gives no known values.
    if (state != State::outside) pairsKnown_ = false;
    std::size_t length = static_cast<std::size_t>(p - start);
    if (length > modernAttributeLimit) pairsKnown_ = false;
    std::string_view kept(start, length < modernAttributeLimit ? length : modernAttributeLimit);
    if (p != end) {
      tokenAttributes_ = kept;
      attributesCopied_ = false;
      moveTo(p + 1);
      ended = true;
    } else {
      // The tag goes on in the next buffer: copied, byte by byte from here.
      equalsKnown_ = false;
      pairsKnown_ = false;
      attributeStorage_.assign(kept);
      moveTo(p);
      while (currentChar_ != endMark && (currentChar_ != '>' || state == State::quoted)) {
        attributeStorage_.append(static_cast<char>(currentChar_));
        step(currentChar_);
        readChar();
      }
      tokenAttributes_ = attributeStorage_.view();
    }
  }
  if (!ended) readChar();
  if (isRawTextElement(tokenText_.view())) rawTextElement_ = tokenText_;
  return TokenStartTag;
}

inline bool HtmlTokenizer::notePair(const char* start, const char* gap, const char* equals) {
  if (!equalsKnown_) return false;
  const char* nameEnd = equals;
  while (nameEnd != start && isAttributeSpace(static_cast<unsigned char>(nameEnd[-1]))) --nameEnd;
  // A '=' at the start of the text, or after a '/' or the quote that ends a value, begins a
  // name; and a '=' that the kept text does not reach is none of its own.
  const std::size_t offset = static_cast<std::size_t>(equals - start);
  if (offset >= modernAttributeLimit) return false;
  if (nameEnd == start || nameEnd[-1] == '/' || nameEnd[-1] == '"' || nameEnd[-1] == '\'' ||
      pairCount_ == kKnownPairs) {
    equalsKnown_ = false;
    pairsKnown_ = false;
    return false;
  }
  // The name begins after white space or '/', and only those stand between it and the value
  // before it; anything else there is a name without a value.
  auto separates = [](const char* p) { return separatesNames.has[static_cast<unsigned char>(*p)]; };
  const char* nameStart = nameEnd;
  while (nameStart != gap && !separates(nameStart - 1)) --nameStart;
  for (const char* p = gap; p != nameStart && pairsKnown_; ++p) {
    if (!separates(p)) pairsKnown_ = false;
  }
  KnownPair& pair = pairs_[pairCount_++];
  pair.nameStart = static_cast<std::uint16_t>(nameStart - start);
  pair.nameEnd = static_cast<std::uint16_t>(nameEnd - start);
  pair.valueStart = pair.valueEnd = 0;
  return true;
}

inline const HtmlTokenizer::KnownPair* HtmlTokenizer::pairNamed(std::string_view name) const {
  const char* const start = tokenAttributes_.data();
  for (std::size_t k = 0; k < pairCount_; ++k) {
    const KnownPair& pair = pairs_[k];
    if (static_cast<std::size_t>(pair.nameEnd - pair.nameStart) != name.size()) continue;
    const char* const pairName = start + pair.nameStart;
    std::size_t i = 0;
    while (i < name.size() && upperByte(static_cast<unsigned char>(pairName[i])) == name[i]) ++i;
    if (i == name.size()) return &pair;
  }
  return nullptr;
}

bool HtmlTokenizer::knownValue(std::string_view name, std::string_view& value) const {
  if (!pairsKnown_) return false;
  // No pair of that name has a value: it is missing, or it has none.
  value = {};
  if (const KnownPair* pair = pairNamed(name)) {
    value = std::string_view(tokenAttributes_.data() + pair->valueStart,
                             static_cast<std::size_t>(pair->valueEnd - pair->valueStart));
  }
  return true;
}

bool HtmlTokenizer::namedBeforeEquals(std::string_view name) const {
  // While the '=' are known, the names noted are the pairs' names as HTML5 reads them.
  return pairNamed(name) != nullptr;
}

TokenKind HtmlTokenizer::readModernEndTag() {
  // currentChar_ is the first letter of the name.
  tokenKind_ = TokenEndTag;
  // The rest up to '>' is dropped: skipped in the buffer, byte by byte past its end. The
  // '>' or the end mark that ends the tag is read too.
  if (const char* p = readModernName()) {
    while (!endsTag.has[static_cast<unsigned char>(*p)]) ++p;
    if (p != buffer_ + bufferEnd_) {
      moveTo(p + 1);
      return TokenEndTag;
    }
    moveTo(p);
  }
  while (currentChar_ != '>' && currentChar_ != endMark) readChar();
  readChar();
  return TokenEndTag;
}

void HtmlTokenizer::readTextAfterLessThan() {
  tokenKind_ = TokenText;
  tokenTextCopied_ = true;
  longRun_.assign(1, '<');  // (GCC 12 takes an assignment of "<" for an overlapping copy)
  while (!endsTextRun(currentChar_)) {
    longRun_ += static_cast<char>(currentChar_);
    readChar();
  }
  tokenText_.assign(longRun_);
  tokenView_ = longRun_;
}

bool HtmlTokenizer::skipRawText() {
  const std::string_view name = rawTextElement_.view();
  // A STYLE element's text is kept (its rules number lists); the others' is only skipped.
  const bool keep = name == "STYLE";
  if (keep) rawText_.clear();
  auto next = [this, keep]() {
    if (keep) rawText_ += static_cast<char>(currentChar_);
    return readChar();
  };
  for (;;) {
    if (currentChar_ == endMark) {
      if (atRealEnd()) return false;
      readChar();
      continue;
    }
    if (currentChar_ != '<') {
      // Up to the next '<' at once, in the buffer: a kept text leaves out the end marks (bytes
      // 0 and 26), as they are read; a skipped one skips them with the rest.
      const char* const start = buffer_ + bufferPosition_ - 1;  // currentChar_
      const char* const end = buffer_ + bufferEnd_;
      const char* p = start;
      if (keep) {
        while (!stopsRawText.has[static_cast<unsigned char>(*p)]) ++p;
        rawText_.append(start, static_cast<std::size_t>(p - start));
      } else {
        const void* at = std::memchr(p, '<', static_cast<std::size_t>(end - p));
        p = at != nullptr ? static_cast<const char*>(at) : end;
      }
      moveTo(p);
      continue;
    }
    if (next() != '/') continue;
    std::size_t matched = 0;
    while (matched < name.size() && upperByte(next()) == name[matched]) ++matched;
    if (matched < name.size()) continue;  // the byte that broke the match is looked at again
    if (!endsModernTagName(next())) continue;
    if (keep) rawText_.resize(rawText_.size() - 2 - name.size());  // its end tag, "</STYLE"
    tokenKind_ = TokenEndTag;
    tokenTextCopied_ = true;
    tokenText_ = name;
    tokenView_ = tokenText_.view();
    while (currentChar_ != '>' && currentChar_ != endMark) readChar();
    readChar();
    return true;
  }
}

TokenKind HtmlTokenizer::nextToken() {
  tokenAttributes_ = {};
  attributesCopied_ = true;
  equalsKnown_ = false;
  pairsKnown_ = false;
  tokenCut_ = false;
  if (!rawTextElement_.empty()) {
    bool ended = skipRawText();
    rawTextElement_.clear();
    if (ended) return tokenKind_;
  }
  if (modern_ && currentChar_ == '<') {
    // A tag that begins in the buffer: its name's first letter is read without a look for
    // the buffer's end (the byte 0 behind its bytes is no letter and no '/').
    const char* const next = buffer_ + bufferPosition_;
    const unsigned char c = static_cast<unsigned char>(next[0]);
    if (isAsciiLetter(c)) {
      ++bufferPosition_;
      currentChar_ = c;
      return readModernStartTag();
    }
    if (c == '/' && isAsciiLetter(static_cast<unsigned char>(next[1]))) {
      bufferPosition_ += 2;
      currentChar_ = static_cast<unsigned char>(next[1]);
      return readModernEndTag();
    }
  }
  for (;;) {
    // An end mark where a token would begin ends the document; it is not consumed, so every
    // further call ends here too.
    if (currentChar_ == endMark) {
      tokenKind_ = TokenEnd;
      return tokenKind_;
    }
    if (currentChar_ == '<') {
      unsigned char c = readChar();
      if (modern_ && c == '?') {
        skipDeclaration();  // an XML declaration or processing instruction shows nothing
        readChar();
        continue;
      }
      if (modern_ && c == '/') {
        unsigned char first = readChar();
        if (isAsciiLetter(first)) return readModernEndTag();
        // "</>" and "</" before anything but a letter show nothing.
        skipDeclaration();
        readChar();
        continue;
      }
      if (modern_ && c != '!') {
        if (isAsciiLetter(c)) return readModernStartTag();
        readTextAfterLessThan();  // "a < b": the '<' is text
        return tokenKind_;
      }
      if (c == '!') {
        if (readChar() == '-') {
          skipComment();
        } else {
          skipDeclaration();
        }
        readChar();  // past the '>', or past the end mark that cut it short
        continue;    // comments and declarations yield no token
      }
      if (c == '/') {
        readEndTag();
      } else {
        readStartTag();
      }
      return tokenKind_;
    }
    // White space or text: one run, scanned by the table of the bytes that end it.
    bool space = isHtmlSpace(currentChar_);
    tokenKind_ = space ? TokenSpace : TokenText;
    readRun(space ? stopsSpace.stops : stopsTextRun.stops);
    return tokenKind_;
  }
}

std::string_view HtmlTokenizer::modernValue(std::string_view name) const {
  // Without a value of that name the value is empty, whether the attribute is there or not.
  std::string_view value;
  if (!knownValue(name, value) && mayHaveValue(name)) {
    value = findModernAttribute(tokenAttributes_, name, nullptr);
  }
  return value.substr(0, Text::capacity);
}

std::string_view HtmlTokenizer::attributeView(std::string_view name, Text& storage) const {
  if (modern_) return modernValue(name);
  storage = getAttribute(name);
  return storage.view();
}

Text HtmlTokenizer::getAttribute(std::string_view name, bool* found) const {
  if (modern_) {
    if (found == nullptr) return Text(modernValue(name));
    return Text(findModernAttribute(tokenAttributes_, name, found));
  }
  if (found != nullptr) *found = false;
  // A pair of that name with a value has the name right before a '=': a tag without one has
  // no such pair, which most look-ups settle with a memchr a '='.
  if (!nameBeforeEquals(tokenAttributes_, name)) return Text();
  std::string_view s = tokenAttributes_;
  while (!s.empty()) {
    std::size_t i = 0;
    while (i < s.size() && isHtmlSpace(static_cast<unsigned char>(s[i]))) ++i;
    s.remove_prefix(i);

    // The pair's name, compared upper-cased with the wanted name.
    std::size_t nameLength = 0;
    auto endsName = [](char c) { return endsClassicPairName.has[static_cast<unsigned char>(c)]; };
    while (nameLength < s.size() && !endsName(s[nameLength])) ++nameLength;
    bool nameMatches = nameLength == name.size();
    for (std::size_t k = 0; k < nameLength && nameMatches; ++k) {
      nameMatches = upperCaseChar(s[k]) == name[k];
    }
    // Only a '=' right after the name gives the pair a value: "href = x" has none.
    bool hasValue = nameLength < s.size() && s[nameLength] == '=';
    s.remove_prefix(nameLength < s.size() ? nameLength + 1 : nameLength);
    if (!hasValue) continue;

    // The value runs to white space outside quotes; its quotes are dropped, so it is taken in
    // the stretches between them.
    bool quoted = false;
    std::size_t valueLength = 0;
    for (; valueLength < s.size(); ++valueLength) {
      const char c = s[valueLength];
      if (!stopsClassicValue.has[static_cast<unsigned char>(c)]) continue;
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted) {
        break;
      }
    }
    if (nameMatches) {
      Text value;
      std::string_view rest = s.substr(0, valueLength);
      for (std::size_t quote = rest.find('"'); quote != std::string_view::npos;
           quote = rest.find('"')) {
        value.append(rest.substr(0, quote));
        rest.remove_prefix(quote + 1);
      }
      value.append(rest);
      if (found != nullptr) *found = true;
      return value;
    }
    s.remove_prefix(valueLength < s.size() ? valueLength + 1 : valueLength);
  }
  return Text();
}
