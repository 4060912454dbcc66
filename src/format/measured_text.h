// MeasuredText: a text of page text that knows its own width and whether it holds an open link.
//
// The line builder asks, for every word it places, how wide the prefix, the line and the word
// are and whether the line holds an open link. A MeasuredText keeps both answers up to date
// while the text changes, so nothing is ever measured or scanned twice: what is appended is
// measured once as it is appended, and only the rare change that shortens the text (or an
// append after a code cut short at the end, whose bytes the code takes) measures the whole
// text again. It reads like a Text: at most 255 bytes, cut at the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "format/page_text.h"
#include "res/font_widths.h"

class MeasuredText {
 public:
  static constexpr std::size_t capacity = 255;
  // Short texts are copied as one block of this many bytes: there is room for one behind
  // the end of any text.
  static constexpr std::size_t blockSlack = 16;

  // The widths must outlive the text and stay as they are while it is in use.
  explicit MeasuredText(const FontWidths& widths) : widths_(&widths) {}
  MeasuredText(const MeasuredText& other) : widths_(other.widths_) { *this = other; }
  MeasuredText& operator=(const MeasuredText& other) {
    if (this != &other) {
      std::memcpy(bytes_, other.bytes_, other.size_);
      size_ = other.size_;
      measure_ = other.measure_;
      lastLinkByte_ = other.lastLinkByte_;
    }
    return *this;
  }
  MeasuredText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  MeasuredText& operator=(const char* text) {
    assign(text);
    return *this;
  }

  // What textWidth would give for the text.
  std::int32_t width() const { return measure_.width; }
  // False when a code at the end claims bytes beyond it (a code cut short).
  bool closed() const { return measure_.closed; }
  // What hasOpenLink would give for the text.
  bool openLink() const { return lastLinkByte_ == kLinkStart; }
  // True when the text holds a byte 16 or 17 at all.
  bool holdsLinkByte() const { return lastLinkByte_ != 0; }

  std::string_view view() const { return std::string_view(bytes_, size_); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == capacity; }
  const char* data() const { return bytes_; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  char back() const { return bytes_[size_ - 1]; }
  bool endsWith(std::string_view text) const { return view().ends_with(text); }

  void clear() {
    size_ = 0;
    measure_ = TextMeasure{};
    lastLinkByte_ = 0;
  }
  void assign(std::string_view text) {
    clear();
    append(text);
  }
  // Appends what fits (the rest is cut) and measures what was appended.
  MeasuredText& append(std::string_view text);
  MeasuredText& append(char c) { return append(std::string_view(&c, 1)); }
  // Appends a whole code without measuring it: a link's as linkCode makes it for a page of the
  // list, or an anchor's mark. Neither has a width; what does not fit is cut.
  void appendCode(std::string_view code) {
    if (!measure_.closed || code.size() > room()) {
      append(code);
      return;
    }
    std::memcpy(bytes_ + size_, code.data(), code.size());
    size_ = static_cast<std::uint16_t>(size_ + code.size());
    if (code[0] == kLinkStart) lastLinkByte_ = kLinkStart;
  }
  // Appends another measured text (measured with the same widths) without measuring it again;
  // what does not fit is cut.
  MeasuredText& append(const MeasuredText& other) {
    if (!measure_.closed || size_ + other.size_ > capacity) return append(other.view());
    // The other text's storage holds a full 255 bytes, so a block of 16 can be read from it.
    appendBytes(other.bytes_, other.size_);
    measure_ = TextMeasure{measure_.width + other.measure_.width, other.measure_.closed};
    if (other.lastLinkByte_ != 0) lastLinkByte_ = other.lastLinkByte_;
    return *this;
  }
  // Appends bytes that hold no code, of this width; what does not fit is cut.
  void appendPlain(std::string_view text, std::int32_t width) {
    if (!measure_.closed || text.size() > room()) {
      append(text);
      return;
    }
    if (text.empty()) return;  // an empty view may hold no pointer
    std::memcpy(bytes_ + size_, text.data(), text.size());
    size_ = static_cast<std::uint16_t>(size_ + text.size());
    measure_.width += width;
  }
  // Appends a space, or another byte that is no code.
  void appendPlainByte(char c) {
    if (!measure_.closed || size_ == capacity) {
      append(c);
      return;
    }
    bytes_[size_++] = c;
    measure_.width += (*widths_)[static_cast<unsigned char>(c)];
  }

  // Appends a space when withSpace is set, and then the word, measured with the same widths;
  // this text must be closed and have room for both.
  void appendSpacedWord(const MeasuredText& word, bool withSpace) {
    std::int32_t width = measure_.width + word.measure_.width;
    if (withSpace) {
      bytes_[size_++] = ' ';
      width += (*widths_)[' '];
    }
    appendBytes(word.bytes_, word.size_);
    measure_ = TextMeasure{width, word.measure_.closed};
    if (word.lastLinkByte_ != 0) lastLinkByte_ = word.lastLinkByte_;
  }

  // Room to fill from outside without a copy: the caller writes up to room() bytes at writeArea()
  // and hands them over with appendWritten; a block of blockSlack bytes more may be written there
  // and is not kept. They must hold no code (no byte 1, 2, 3, 16 or
  // 17; byte 11 may stand in front of a '['), and width is their width, added up by the caller.
  char* writeArea() { return bytes_ + size_; }
  std::size_t room() const { return capacity - size_; }
  void appendWritten(std::size_t count, std::int32_t width) {
    size_ = static_cast<std::uint16_t>(size_ + count);
    if (!measure_.closed) {
      // A code cut short at the old end takes the first of them.
      remeasure();
      return;
    }
    measure_.width += width;
  }

  void popBack() { truncate(size_ > 0 ? size_ - 1u : 0u); }
  void truncate(std::size_t n);

  friend bool operator==(const MeasuredText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const MeasuredText& text) {
    return out.write(text.bytes_, static_cast<std::streamsize>(text.size_));
  }

 private:
  // Appends count bytes that fit. A short text (a word) is copied as one block of 16 bytes,
  // without a call; the bytes beyond count are not kept.
  void appendBytes(const char* from, std::size_t count) {
    if (count <= blockSlack) {
      std::memcpy(bytes_ + size_, from, blockSlack);
    } else {
      std::memcpy(bytes_ + size_, from, count);
    }
    size_ = static_cast<std::uint16_t>(size_ + count);
  }
  // Measures the whole text anew.
  void remeasure();

  const FontWidths* widths_;
  std::uint16_t size_ = 0;
  TextMeasure measure_;
  char lastLinkByte_ = 0;  // the last byte 16 or 17 of the text, 0 when it holds neither
  // All set, so that a block copied beyond the text is defined; the slack behind the capacity
  // takes a block written behind the text.
  char bytes_[capacity + blockSlack] = {};
};

// Copies the size bytes of a word at from, which lie before end, into a measured text's room
// at to. A word is short: one block copies it where the bytes have that many, and a measured
// text always has the room (blockSlack bytes behind its end).
[[gnu::always_inline]] inline void copyWord(char* to, const char* from, std::size_t size,
                                            const char* end) {
  constexpr std::size_t block = MeasuredText::blockSlack;
  if (size <= block && static_cast<std::size_t>(end - from) >= block) {
    std::memcpy(to, from, block);
  } else {
    std::memcpy(to, from, size);
  }
}
