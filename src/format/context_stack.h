// ContextStack: the open elements that matter to the conversion of a page, one letter each
// (see format/tag_conversion.h), the innermost on top.
//
// It holds at most 255 letters: a letter pushed onto a full stack pushes the outermost one
// out. The letters lie bottom first, so that a push and a pop touch only the top, and the
// stack counts its 'P' letters, so that whether preformatted text is open (asked for every
// token) is known without a look at them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

class ContextStack {
 public:
  static constexpr std::size_t capacity = 255;

  ContextStack() = default;
  // The letters given top first, as str() shows them (cut at the capacity).
  ContextStack(std::string_view topFirst) { assign(topFirst); }  // NOLINT: converts implicitly
  ContextStack(const char* topFirst) { assign(topFirst); }       // NOLINT
  ContextStack& operator=(std::string_view topFirst) {
    assign(topFirst);
    return *this;
  }
  ContextStack& operator=(const char* topFirst) {
    assign(topFirst);
    return *this;
  }

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // The innermost letter and the outermost one (of a stack that is not empty).
  char top() const { return letters_[size_ - 1]; }
  char bottom() const { return letters_[0]; }
  // Whether a context of this letter is open.
  bool holds(char letter) const {
    // The stack is a few letters deep: a loop is quicker than a search call.
    for (std::size_t i = 0; i < size_; ++i) {
      if (letters_[i] == letter) return true;
    }
    return false;
  }
  // Whether preformatted text ('P') is open.
  bool holdsPreformatted() const { return preformatted_ != 0; }

  void push(char letter) {
    if (size_ == capacity) {
      if (letters_[0] == 'P') --preformatted_;
      std::memmove(letters_, letters_ + 1, capacity - 1);
      --size_;
    }
    letters_[size_++] = letter;
    if (letter == 'P') ++preformatted_;
  }
  // Removes the top letter, if any.
  void pop() {
    if (size_ == 0) return;
    if (letters_[--size_] == 'P') --preformatted_;
  }
  void clear() {
    size_ = 0;
    preformatted_ = 0;
  }

  // The letters top first.
  std::string str() const {
    return std::string(std::make_reverse_iterator(letters_ + size_),
                       std::make_reverse_iterator(letters_ + 0));
  }

  friend bool operator==(const ContextStack& stack, std::string_view topFirst) {
    if (topFirst.size() != stack.size_) return false;
    for (std::size_t i = 0; i < topFirst.size(); ++i) {
      if (topFirst[i] != stack.letters_[stack.size_ - 1 - i]) return false;
    }
    return true;
  }

 private:
  void assign(std::string_view topFirst) {
    clear();
    const std::size_t n = topFirst.size() < capacity ? topFirst.size() : capacity;
    for (std::size_t i = n; i > 0; --i) push(topFirst[i - 1]);
  }

  char letters_[capacity];  // bottom first; only the first size_ are set
  std::uint8_t size_ = 0;
  std::uint8_t preformatted_ = 0;  // how many of them are 'P'
};
