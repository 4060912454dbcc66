// HtmlTokenizer: cuts one HTML file into a flat sequence of tokens.
//
// It works at the lexical level only: no nesting, comments and declarations are skipped, text
// is handed on raw (character references stay as written), and the attribute text of a start
// tag is kept raw for getAttribute to pick values from. A token lives in three fixed fields and
// is valid until the next nextToken; reading allocates nothing per token or per character.
// A run of text or white space is not even copied: tokenView shows it where it lies in the
// read buffer, and tokenText copies it only when it is asked for (or when the buffer is about
// to be filled again). The attribute text of a start tag is not copied either: it is shown
// where it lies in the buffer, and copied only when the tag goes on past the buffer's end or
// the buffer is about to be filled again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/short_text.h"
#include "html/reading.h"
#include "platform/file.h"

enum TokenKind : std::int16_t {
  TokenEnd = 0,       // end of input
  TokenSpace = 1,     // a run of TAB, LF, CR and space
  TokenText = 2,      // a run of other characters up to white space, '<' or the end mark
  TokenStartTag = 3,  // a tag name (upper-cased) with its raw attribute text
  TokenEndTag = 4,    // everything between the slash and '>' or LF, upper-cased
};

// The raw attribute text of a start tag. A classic page keeps 255 bytes of it; a modern page
// keeps more, since its tags carry classes, titles and ids beside the href.
using AttributeText = ShortText<2047>;

// What a look over the whole input found: its first bytes and whether all of it is UTF-8.
struct InputSurvey {
  std::string start;        // the first kReadingWindow bytes
  bool validUtf8 = true;    // every byte forms valid UTF-8 (a read error counts as invalid)
  bool multiByte = false;   // at least one sequence of more than one byte
};

class HtmlTokenizer {
 public:
  // The size of the read buffer.
  static constexpr std::size_t bufferSize = 8192;
  // How many bytes of attribute text each reading keeps.
  static constexpr std::size_t classicAttributeLimit = 255;
  static constexpr std::size_t modernAttributeLimit = AttributeText::capacity;

  HtmlTokenizer() = default;
  HtmlTokenizer(const HtmlTokenizer&) = delete;
  HtmlTokenizer& operator=(const HtmlTokenizer&) = delete;

  // Opens the file for reading. 0 on success, else the system's error number. On success the
  // first character is already read, so the first nextToken starts at the first byte; on
  // failure nothing is read and the tokenizer yields only TokenEnd.
  std::int16_t openHtml(std::string_view fileName);
  // Reads from memory instead of a file (tests, fuzzing); same behaviour as a file of these
  // bytes, which the tokenizer copies.
  void openHtmlBytes(std::string_view bytes);
  void closeHtml();

  // Reads the input once, right after it was opened (before the first nextToken), and starts
  // again at its first byte: all of it, or up to where neither answer can change any more.
  InputSurvey surveyInput();
  // The first kReadingWindow bytes of the input, right after it was opened, where the first
  // read brought them all; else (a shorter input, a shorter read) empty.
  std::string_view firstBytes() const {
    if (bufferPosition_ > 1 || bufferEnd_ < kReadingWindow) return {};
    return std::string_view(buffer_, kReadingWindow);
  }
  // The system's error number of a read of the open file that failed, or 0. A failed read
  // ends the input where it happened, as its end does; only this tells the two apart.
  int readError() const { return readError_; }
  // How the tokens of the open input are cut and its bytes read; classic until this is
  // called. A modern reading skips a leading byte order mark when skipByteOrderMark is set
  // (call it before the first nextToken).
  void setReading(Reading reading, SourceEncoding encoding = SourceEncoding::windows1252,
                  bool skipByteOrderMark = false);
  Reading reading() const { return modern_ ? Reading::modern : Reading::classic; }
  bool modern() const { return modern_; }
  // How a modern page's bytes are read.
  SourceEncoding encoding() const { return encoding_; }

  // Reads the next token into the token fields and returns its kind. After TokenEnd every
  // further call yields TokenEnd again.
  TokenKind nextToken();

  TokenKind tokenKind() const { return tokenKind_; }
  const Text& tokenText() const {
    if (!tokenTextCopied_) copyTokenText();
    return tokenText_;
  }
  // The bytes of the token, without a copy; valid until the next nextToken. A classic page's
  // text and white space runs hold at most 255 bytes, as tokenText does; a modern page's hold
  // the whole run, however long (tokenText then holds its first 255 bytes).
  std::string_view tokenView() const { return tokenView_; }
  // True when the run of text or white space last read was longer than a classic token holds,
  // so that its tail was lost.
  bool tokenCut() const { return tokenCut_; }
  // The raw attribute text of the start tag last read (empty for any other token), cut to the
  // reading's limit; valid until the next nextToken.
  std::string_view tokenAttributes() const { return tokenAttributes_; }

  // The bytes that the next token begins with, from the current character up to the end of
  // the read buffer, raw and without a copy; the byte behind them is always 0. Empty when the
  // current character is an end mark. A reader that takes a stretch of text itself hands back
  // with skipBufferedBytes how many of them it took. Valid until the next nextToken. Empty too
  // right after a modern page's SCRIPT, STYLE or TEMPLATE start tag, whose content is no text.
  // Whether the next token begins with '<' (bufferedBytes then holds no text to take first).
  bool tagFollows() const { return currentChar_ == '<'; }
  std::string_view bufferedBytes() const {
    if (currentChar_ == 0 || !rawTextElement_.empty()) return {};
    const char* start = buffer_ + bufferPosition_ - 1;
    return std::string_view(start, bufferEnd_ - bufferPosition_ + 1);
  }
  // Moves past the first count bytes of bufferedBytes, fewer than all of them: the next token
  // begins at the byte after them, as if the tokens they hold had been read.
  void skipBufferedBytes(std::size_t count) {
    if (count == 0) return;
    bufferPosition_ += count;
    unsigned char c = static_cast<unsigned char>(buffer_[bufferPosition_ - 1]);
    currentChar_ = c == 26 ? 0 : c;  // a Ctrl-Z reads as the end mark
  }

  // The value of the attribute of this name in the start tag last read, or the empty string.
  // Classic: a pair counts only when '=' follows its name directly; the first match wins; a
  // double quote protects white space and is dropped. The name is compared as given (callers
  // pass upper case); the value keeps its letter case. Modern: as HTML5 reads attributes (see
  // findModernAttribute). found tells a missing attribute from an empty one.
  Text getAttribute(std::string_view name, bool* found = nullptr) const;
  // The same value as a view, without a copy: of the modern start tag's text (valid until the
  // next nextToken), else of storage, which then holds the value.
  std::string_view attributeView(std::string_view name, Text& storage) const;
  // Whether the modern start tag last read may give the attribute of this name (in upper case)
  // a value: false when no '=' of its attribute text has that name before it, which most tags
  // settle without reading their pairs. True for any other token, and where it cannot tell.
  bool mayHaveValue(std::string_view name) const {
    if (!equalsKnown_) return true;
    return pairCount_ != 0 && namedBeforeEquals(name);
  }
  // The text of the STYLE element of a modern page whose end tag was read last: what lies
  // between its tags, as it is (empty for SCRIPT and TEMPLATE, whose text is not kept). Valid
  // until the next STYLE element.
  std::string_view rawText() const { return rawText_; }

 private:
  // Reads the next character into currentChar_ and returns it. 0 is the end mark: the end of
  // the input, a read error, a byte 26 or a byte 0. Only the first two stay ended; reading
  // goes on after a byte 26 or 0 in the middle of the input.
  unsigned char readChar();
  // Fills the buffer with the next bytes; false at the end of the input (for good).
  bool refill();
  void skipComment();
  void skipDeclaration();
  void readEndTag();
  void readStartTag();
  // Reads a run of text or white space into the token, from currentChar up to the first byte
  // that stops says ends it.
  void readRun(const bool (&stops)[256]);
  // The rest of a run that reaches the end of the buffer, from start (in the buffer) on.
  void readRunPastBuffer(const bool (&stops)[256], const char* start);
  void resetInput();
  // Makes tokenText hold the token's bytes, so that they no longer depend on the buffer.
  void copyTokenText() const;
  // The same for the attribute text.
  void copyAttributes();
  // Makes the token's text the bytes from begin to end (cut to 255), upper-cased.
  void copyUpperCased(const char* begin, const char* end);
  // Makes the byte at p, in the buffer or the end of its bytes, the current character, as
  // readChar would have read up to it.
  void moveTo(const char* p);
  // The modern forms: a tag name ends at '/' too, quotes of either kind protect a '>', an end
  // tag's name ends at white space and the rest up to '>' is dropped, a '<' that begins no tag
  // is text, and the content of SCRIPT, STYLE and TEMPLATE is skipped. Each gives the kind
  // of the token it read, so that nextToken ends with a jump to it.
  TokenKind readModernStartTag();
  // Reads a modern tag's name from currentChar (a letter) on into the token, upper-cased.
  // Gives the byte that ends it where that lies in the buffer, and leaves the current
  // character as it was; else (a name that reaches the buffer's end) null, and the byte after
  // the name is the current character.
  const char* readModernName();
  // The rest of a name that fills the token or reaches the buffer's end, from p (in the buffer
  // or the end of its bytes) on; gives what readModernName gives.
  const char* finishModernName(const char* p);
  TokenKind readModernEndTag();
  // Notes the pair whose '=' stands at equals in the attribute text that begins at start,
  // where the text after the last value noted begins at gap (see pairs_); false when it is
  // not noted.
  bool notePair(const char* start, const char* gap, const char* equals);
  // The value of the attribute of this name (upper case) in the modern start tag last read,
  // taken from the pairs its scan noted: false when those cannot tell it.
  bool knownValue(std::string_view name, std::string_view& value) const;
  // A modern start tag's value of the attribute of this name (upper case), cut to the length
  // of a Text, as a view of its text.
  std::string_view modernValue(std::string_view name) const;
  // Whether a pair noted has this name (see mayHaveValue).
  bool namedBeforeEquals(std::string_view name) const;
  struct KnownPair;
  // The first pair noted of this name (upper case), null when none is.
  const KnownPair* pairNamed(std::string_view name) const;
  void readTextAfterLessThan();
  // Skips the content of the raw-text element just opened up to its end tag, which becomes
  // the token. False when the input ends first.
  bool skipRawText();
  // The end of the whole input (not a byte 0 or 26 inside it).
  bool atRealEnd() const;

  platform::FileHandle file_;
  std::string memory_;  // what openHtmlBytes reads, through the same buffer as a file
  std::size_t memoryPosition_ = 0;
  bool fromMemory_ = false;
  bool inputEnded_ = true;  // the end of the input or a read error: every read is the end mark
  int readError_ = 0;       // the error of the read that ended the input, or 0
  std::size_t bufferPosition_ = 0;
  std::size_t bufferEnd_ = 0;
  unsigned char currentChar_ = 0;
  TokenKind tokenKind_ = TokenEnd;
  // The token's text is tokenView_; tokenText_ holds the same bytes once tokenTextCopied_.
  mutable std::string_view tokenView_;
  mutable Text tokenText_;
  mutable bool tokenTextCopied_ = true;
  // The attribute text is tokenAttributes_; attributeStorage_ holds the same bytes once
  // attributesCopied_.
  std::string_view tokenAttributes_;
  AttributeText attributeStorage_;
  bool attributesCopied_ = true;
  // The pairs of a modern start tag's attribute text, as offsets in it, while equalsKnown_:
  // the scan of the tag noted every '=' of it, unless the tag has more, an unquoted value
  // (whose '=' and quotes the scan does not read as HTML5 does), a '=' that begins a name, or
  // goes on past the read buffer. While pairsKnown_ too, each pair's value is quoted and
  // known, and nothing but white space and '/' stands between one pair and the next: no name
  // without a value comes before a pair (it would hide a later one of its name).
  struct KnownPair {
    std::uint16_t nameStart, nameEnd;    // the name (ending before the white space at its '=')
    std::uint16_t valueStart, valueEnd;  // the value between its quotes
  };
  static constexpr std::size_t kKnownPairs = 8;
  KnownPair pairs_[kKnownPairs] = {};
  std::size_t pairCount_ = 0;
  bool equalsKnown_ = false;
  bool pairsKnown_ = false;
  mutable std::string longRun_;  // a modern run of more than 255 bytes, when the buffer moves on
  bool tokenCut_ = false;
  bool modern_ = false;
  SourceEncoding encoding_ = SourceEncoding::windows1252;
  Text rawTextElement_;  // the SCRIPT, STYLE or TEMPLATE whose content comes next (modern)
  std::string rawText_;  // the text of the last STYLE element
  char buffer_[bufferSize + 1];  // the bytes read, and a byte 0 behind them
};
