// ArgumentList: the program's arguments after its own splitting and expansion of the command
// line, in command-line order. Filled once at start-up, read through argumentCount and
// argumentAt afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/short_text.h"

// An argument holds as much as a path: a long -d or page path must never be cut into another
// path that exists.
using ArgumentText = PathText;

class ArgumentList {
 public:
  explicit ArgumentList(std::string programPath) : programPath_(std::move(programPath)) {}
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;
  ArgumentList(ArgumentList&&) = default;
  ArgumentList& operator=(ArgumentList&&) = default;
  ~ArgumentList();

  // Appends a copy of the text behind the last argument; matchedName marks a name that a
  // wild card of the program's own produced, matchedDirectory such a name of a directory. A text longer than an argument holds (4095
  // bytes, as a path) is never cut: it is left out, and the list records that it was too long.
  // Throws std::bad_alloc when memory for it cannot be had.
  void appendArgument(std::string_view text, bool matchedName = false,
                      bool matchedDirectory = false);

  // True once a text too long for an argument was left out.
  bool argumentTooLong() const { return argumentTooLong_; }
  void recordArgumentTooLong() { argumentTooLong_ = true; }

  // The number of arguments; counted once, then answered from a cache.
  std::uint32_t argumentCount();

  // Argument n: 0 is the program's own path, 1 the first argument; empty when there is no
  // such argument. Walking upwards costs one step per call.
  ArgumentText argumentAt(std::int64_t n);
  // True when argument n is a name that a wild card produced (never an option).
  bool isMatchedName(std::int64_t n);
  // True when argument n is a directory that a wild card matched: never a page (DOS never
  // matched one), but an option's argument all the same (-d H*).
  bool isMatchedDirectory(std::int64_t n);

  const std::string& programPath() const { return programPath_; }

 private:
  struct ArgumentNode {
    std::unique_ptr<ArgumentNode> next;
    std::string text;
    bool matchedName = false;
    bool matchedDirectory = false;
  };

  ArgumentNode* nodeAt(std::int64_t n);

  std::string programPath_;
  std::unique_ptr<ArgumentNode> head_;
  ArgumentNode* tail_ = nullptr;
  std::uint32_t countCache_ = 0;
  std::int64_t cursorIndex_ = 0;
  ArgumentNode* cursorNode_ = nullptr;
  bool argumentTooLong_ = false;
};
