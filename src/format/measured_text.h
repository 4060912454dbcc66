// MeasuredText: a text of page text that knows its own width and whether it holds an open link.
//
// The line builder asks, for every word it places, how wide the prefix, the line and the word
// are and whether the line holds an open link. A MeasuredText keeps both answers up to date
// while the text changes, so nothing is ever measured or scanned twice: what is appended is
// measured once as it is appended, and only the rare change that shortens the text (or an
// append after a code cut short at the end, whose bytes the code takes) measures the whole
// text again. It reads like a Text (at most 255 bytes, cut at the limit) and converts to one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "base/short_text.h"
#include "format/page_text.h"
#include "res/font_widths.h"

class MeasuredText {
 public:
  static constexpr std::size_t capacity = Text::capacity;

  // The widths must outlive the text and stay as they are while it is in use.
  explicit MeasuredText(const FontWidths& widths) : widths_(&widths) {}
  MeasuredText(const MeasuredText&) = default;
  MeasuredText& operator=(const MeasuredText& other) {
    assign(other.view());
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

  const Text& text() const { return text_; }
  std::string_view view() const { return text_.view(); }
  operator std::string_view() const { return text_.view(); }  // NOLINT
  std::string str() const { return text_.str(); }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  bool full() const { return text_.full(); }
  const char* data() const { return text_.data(); }
  char operator[](std::size_t i) const { return text_[i]; }
  char back() const { return text_.back(); }
  bool endsWith(std::string_view text) const { return text_.endsWith(text); }

  void clear() {
    text_.clear();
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
  // Appends another measured text (measured with the same widths) without measuring it again.
  MeasuredText& append(const MeasuredText& other);
  // Appends bytes that hold no code at all (no byte 1, 2, 3, 16 or 17; byte 11 may stand in
  // front of a '['), whose width the caller has already added up.
  void appendPlain(std::string_view bytes, std::int32_t width);
  void popBack() { truncate(text_.size() > 0 ? text_.size() - 1 : 0); }
  void truncate(std::size_t n);

  friend bool operator==(const MeasuredText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const MeasuredText& text) {
    return out << text.text_;
  }

 private:
  // Measures the whole text anew.
  void remeasure();

  const FontWidths* widths_;
  Text text_;
  TextMeasure measure_;
  char lastLinkByte_ = 0;  // the last byte 16 or 17 of the text, 0 when it holds neither
};
