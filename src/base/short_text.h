// ShortText: the byte string with a fixed maximum length that every part of the program uses.
//
// Texts in PAGEPAK are 8-bit byte strings with a limit (255 bytes in general, 127 for titles,
// 31 for anchor names, 15 for numbers and link codes, 4095 for paths). Whatever would make a
// text longer than its limit is cut at the limit without a message, so every operation here
// cuts instead of growing. The bytes live inside the object: a ShortText never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

template <std::size_t Capacity>
class ShortText {
  static_assert(Capacity > 0 && Capacity < 65536);

 public:
  static constexpr std::size_t capacity = Capacity;

  // Provided, so that an empty text made as Text() is not first filled with zeros: only
  // the bytes up to its size are ever read.
  ShortText() {}
  ShortText(std::string_view text) { assign(text); }  // NOLINT: a text converts implicitly
  ShortText(const char* text) { assign(text); }       // NOLINT
  ShortText(const ShortText& other) { assign(other.view()); }
  ShortText& operator=(const ShortText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  ShortText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  ShortText& operator=(const char* text) {
    assign(text);
    return *this;
  }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  bool full() const { return length_ == Capacity; }
  const char* data() const { return bytes_; }
  std::string_view view() const { return {bytes_, length_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }

  char operator[](std::size_t i) const { return bytes_[i]; }
  char& operator[](std::size_t i) { return bytes_[i]; }
  // The byte at i as a value 0..255.
  unsigned char byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
  char back() const { return bytes_[length_ - 1]; }

  void clear() { length_ = 0; }

  void assign(std::string_view text) {
    std::size_t n = text.size() < Capacity ? text.size() : Capacity;
    if (n > 0) std::memmove(bytes_, text.data(), n);  // an empty view may hold no pointer
    length_ = static_cast<std::uint16_t>(n);
  }

  // Appends what fits; the rest is cut.
  ShortText& append(std::string_view text) {
    std::size_t room = Capacity - length_;
    std::size_t n = text.size() < room ? text.size() : room;
    if (n > 0) std::memmove(bytes_ + length_, text.data(), n);
    length_ = static_cast<std::uint16_t>(length_ + n);
    return *this;
  }
  // Makes the text n bytes long (cut at the limit) and gives its bytes for the caller to write
  // size() of them: a loop that fills a text byte by byte need not check the limit each byte.
  char* resizeForWrite(std::size_t n) {
    length_ = static_cast<std::uint16_t>(n < Capacity ? n : Capacity);
    return bytes_;
  }
  ShortText& append(char c) {
    if (length_ < Capacity) bytes_[length_++] = c;
    return *this;
  }
  ShortText& operator+=(std::string_view text) { return append(text); }
  ShortText& operator+=(char c) { return append(c); }

  // Inserts text at pos (at most size()); bytes pushed beyond the limit are cut.
  void insert(std::size_t pos, std::string_view text) {
    std::string joined;
    joined.reserve(length_ + text.size());
    joined.append(bytes_, pos).append(text).append(bytes_ + pos, length_ - pos);
    assign(joined);
  }

  // Removes count bytes from pos (clamped to the end).
  void erase(std::size_t pos, std::size_t count = std::string_view::npos) {
    if (pos >= length_) return;
    if (count > length_ - pos) count = length_ - pos;
    std::memmove(bytes_ + pos, bytes_ + pos + count, length_ - pos - count);
    length_ = static_cast<std::uint16_t>(length_ - count);
  }

  // Keeps the first n bytes (no effect when the text is not longer).
  void truncate(std::size_t n) {
    if (n < length_) length_ = static_cast<std::uint16_t>(n);
  }
  void popBack() {
    if (length_ > 0) --length_;
  }

  bool startsWith(std::string_view text) const { return view().starts_with(text); }
  bool endsWith(std::string_view text) const { return view().ends_with(text); }

  friend bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }
  friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortText& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const ShortText& text) {
    return out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

 private:
  std::uint16_t length_ = 0;
  char bytes_[Capacity];
};

// The limits of the program's texts.
using Text = ShortText<255>;       // a text in general: an argument, a line, a token
using TitleText = ShortText<127>;  // a page title, the anchor part of a link
using AnchorName = ShortText<31>;  // a named anchor
using CodeText = ShortText<15>;    // a number in decimal, a link code
// A file or path name. On DOS these hold 79 bytes; on a POSIX system a long absolute path is
// normal, so they hold 4095.
using PathText = ShortText<4095>;
