#include "platform/console.h"

#include <cstdio>

#include "platform/code_page_437.h"
#include "platform/system_streams.h"

namespace platform {
namespace {

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = at(0);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

// A byte that a terminal obeys rather than shows.
inline bool isControl(unsigned char c) { return (c < 32 && c != '\t') || c == 127; }

void appendCaretForm(std::string& shown, unsigned char c) {
  shown += '^';
  shown += static_cast<char>(c == 127 ? '?' : c + 64);
}

}  // namespace

// A captured line ends in LF alone; the system's streams end it as the system does.
std::string_view Console::lineEnd() const { return capture_ ? "\n" : consoleLineEnd(); }

std::string terminalView(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size() + 8);
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (isControl(c)) {
        appendCaretForm(shown, c);
      } else {
        shown += bytes[i];
      }
      ++i;
      continue;
    }
    std::size_t length = utf8SequenceLength(bytes.substr(i));
    // U+0080..U+009F are the C1 controls, which a terminal obeys as it obeys ESC (U+009B
    // begins a control sequence): their two bytes are shown as code page 437 characters.
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) length = 0;
    if (length > 0) {
      shown.append(bytes.substr(i, length));
      i += length;
    } else {
      shown += codePage437Character(c);
      ++i;
    }
  }
  return shown;
}

std::string visibleControls(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size() + 8);
  for (char byte : bytes) {
    unsigned char c = static_cast<unsigned char>(byte);
    if (isControl(c)) {
      appendCaretForm(shown, c);
    } else {
      shown += byte;
    }
  }
  return shown;
}

Console Console::forSystem() {
  const bool utf8 = standardOutputIsUtf8();
  return Console(false, utf8, utf8 || standardOutputIsTerminal(), utf8 || standardErrorIsTerminal());
}

Console Console::forCapture() { return Console(true, false, false, false); }

Console::~Console() { flush(); }

void Console::line(std::string_view text) {
  if (terminalView_) {
    output_ += terminalView(text);
  } else if (visibleControls_) {
    output_ += visibleControls(text);
  } else {
    output_.append(text);
  }
  output_.append(lineEnd());
  if (!capture_ && output_.size() >= 65536) flush();
}

void Console::errorLine(std::string_view text) {
  flush();  // what stood before the message on standard output comes first
  if (visibleErrorControls_) {
    errors_ += visibleControls(text);
  } else {
    errors_.append(text);
  }
  errors_.append(lineEnd());
  if (!capture_) {
    writeStandardError(errors_);
    errors_.clear();
  }
}

void Console::flush() {
  if (capture_) return;
  if (!output_.empty()) {
    int error = writeStandardOutput(output_);
    if (outputError_ == 0) outputError_ = error;
  }
  output_.clear();
}

}  // namespace platform
