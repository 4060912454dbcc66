// The console: standard output and standard error, one line at a time.
//
// Every line ends in LF alone (in CR LF on Windows, as on DOS). Standard output carries the
// program's own bytes (code page 437 text, the bullet 0xFE) unless the locale uses UTF-8.
// When it does, on a terminal or not (a pipe into tee or grep, a log file), each byte 128..255
// that is not part of a valid UTF-8 sequence is written as its code page 437 character, so
// progress lines and titles read right while UTF-8 file names pass unchanged.
// Whatever reaches a terminal, or is written in the UTF-8 form, shows each control byte (below
// 32, TAB aside, and 127) in its caret form: ESC as ^[, BEL as ^G, DEL as ^?. A title or a file
// name can so never move the cursor, clear the screen or set the window's title; the DOS
// bytes of a standard output that is no terminal stay as they are.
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
  // The system's error number of the first write to standard output that failed, or 0 (always
  // 0 for a console made for capture).
  int outputError() const { return outputError_; }

  const std::string& capturedOutput() const { return output_; }
  const std::string& capturedErrors() const { return errors_; }

 private:
  Console(bool capture, bool terminalView, bool visibleControls, bool visibleErrorControls)
      : capture_(capture),
        terminalView_(terminalView),
        visibleControls_(visibleControls),
        visibleErrorControls_(visibleErrorControls) {}
  std::string_view lineEnd() const;

  bool capture_;
  bool terminalView_;          // standard output in the UTF-8 form
  bool visibleControls_;       // standard output shows control bytes in their caret form
  bool visibleErrorControls_;  // standard error does
  std::string output_;
  std::string errors_;
  int outputError_ = 0;  // of the first write to standard output that failed
};

// The UTF-8 terminal view of the bytes: valid UTF-8 sequences and bytes below 128 unchanged,
// every other byte as the UTF-8 form of its code page 437 character, control bytes in their
// caret form (as visibleControls shows them). The UTF-8 forms of the C1 controls (U+0080 to
// U+009F) count as no UTF-8: each of their two bytes is shown as its code page 437 character.
std::string terminalView(std::string_view bytes);

// The bytes with each control byte (below 32 but TAB, and 127) in its caret form: '^' and the
// byte plus 64 (ESC is ^[), DEL as ^?. Every other byte unchanged.
std::string visibleControls(std::string_view bytes);

}  // namespace platform
