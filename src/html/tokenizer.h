// HtmlTokenizer: cuts one HTML file into a flat sequence of tokens.
//
// It works at the lexical level only: no nesting, comments and declarations are skipped, text
// is handed on raw (character references stay as written), and the attribute text of a start
// tag is kept raw for getAttribute to pick values from. A token lives in three fixed fields and
// is valid until the next nextToken; reading allocates nothing per token or per character.
// A run of text or white space is not even copied: tokenView shows it where it lies in the
// read buffer, and tokenText copies it only when it is asked for (or when the buffer is about
// to be filled again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/short_text.h"
#include "platform/file.h"

enum TokenKind : std::int16_t {
  TokenEnd = 0,       // end of input
  TokenSpace = 1,     // a run of TAB, LF, CR and space
  TokenText = 2,      // a run of other characters up to white space, '<' or the end mark
  TokenStartTag = 3,  // a tag name (upper-cased) with its raw attribute text
  TokenEndTag = 4,    // everything between the slash and '>' or LF, upper-cased
};

class HtmlTokenizer {
 public:
  // The size of the read buffer.
  static constexpr std::size_t bufferSize = 8192;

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

  // Reads the next token into the token fields and returns its kind. After TokenEnd every
  // further call yields TokenEnd again.
  TokenKind nextToken();

  TokenKind tokenKind() const { return tokenKind_; }
  const Text& tokenText() const {
    if (!tokenTextCopied_) copyTokenText();
    return tokenText_;
  }
  // The bytes of tokenText, without a copy; valid until the next nextToken.
  std::string_view tokenView() const { return tokenView_; }
  const Text& tokenAttributes() const { return tokenAttributes_; }

  // The value of the attribute of this name in the start tag last read, or the empty string.
  // A pair counts only when '=' follows its name directly; the first match wins; a double
  // quote protects white space and is dropped. The name is compared as given (callers pass
  // upper case); the value keeps its letter case.
  Text getAttribute(std::string_view name) const;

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

  platform::FileHandle file_;
  std::string memory_;  // what openHtmlBytes reads, through the same buffer as a file
  std::size_t memoryPosition_ = 0;
  bool fromMemory_ = false;
  bool inputEnded_ = true;  // the end of the input or a read error: every read is the end mark
  std::size_t bufferPosition_ = 0;
  std::size_t bufferEnd_ = 0;
  unsigned char currentChar_ = 0;
  TokenKind tokenKind_ = TokenEnd;
  // The token's text is tokenView_; tokenText_ holds the same bytes once tokenTextCopied_.
  mutable std::string_view tokenView_;
  mutable Text tokenText_;
  mutable bool tokenTextCopied_ = true;
  Text tokenAttributes_;
  char buffer_[bufferSize + 1];  // the bytes read, and a byte 0 behind them
};
