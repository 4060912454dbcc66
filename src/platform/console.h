// The console: standard output and standard error, one line at a time.
//
// Every line ends in LF alone (in CR LF on Windows, as on DOS). Standard output carries the
// program's own bytes (code page 437 text, the bullet 0xFE) unless the locale uses UTF-8.
// When it does, on a terminal or not (a pipe into tee or grep, a log file), each byte 128..255
// that is not part of a valid UTF-8 sequence is written as its code page 437 character, so
// progress lines and titles read right while UTF-8 file names pass unchanged.
// A console made for capture keeps what is written, for tests.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Console {
 public:
  // The process's standard output and standard error.
  static Console forSystem();
  // Keeps the lines in memory; nothing reaches the process's streams.
  static Console forCapture();

  Console(Console&&) = default;
  ~Console();

  // Writes the text and LF to standard output.
  void line(std::string_view text);
  // Writes the text and LF to standard error.
  void errorLine(std::string_view text);
  // Hands everything written so far to the system (before a child process writes too).
  void flush();

  const std::string& capturedOutput() const { return output_; }
  const std::string& capturedErrors() const { return errors_; }

 private:
  Console(bool capture, bool terminalView) : capture_(capture), terminalView_(terminalView) {}
  std::string_view lineEnd() const;

  bool capture_;
  bool terminalView_;
  std::string output_;
  std::string errors_;
};

// The UTF-8 terminal view of the bytes: valid UTF-8 sequences and bytes below 128 unchanged,
// every other byte as the UTF-8 form of its code page 437 character.
std::string terminalView(std::string_view bytes);

}  // namespace platform
