// ArgumentList: the program's arguments after its own splitting and expansion of the command
// line, in command-line order. Filled once at start-up, read through argumentCount and
// argumentAt afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/short_text.h"

class ArgumentList {
 public:
  explicit ArgumentList(std::string programPath) : programPath_(std::move(programPath)) {}
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;
  ArgumentList(ArgumentList&&) = default;
  ArgumentList& operator=(ArgumentList&&) = default;
  ~ArgumentList();

  // Appends a copy of the text (at most 255 bytes) behind the last argument. Throws
  // std::bad_alloc when memory for it cannot be had.
  void appendArgument(std::string_view text);

  // The number of arguments; counted once, then answered from a cache.
  std::uint32_t argumentCount();

  // Argument n: 0 is the program's own path, 1 the first argument; empty when there is no
  // such argument. Walking upwards costs one step per call.
  Text argumentAt(std::int64_t n);

  const std::string& programPath() const { return programPath_; }

 private:
  struct ArgumentNode {
    std::unique_ptr<ArgumentNode> next;
    std::string text;
  };

  std::string programPath_;
  std::unique_ptr<ArgumentNode> head_;
  ArgumentNode* tail_ = nullptr;
  std::uint32_t countCache_ = 0;
  std::int64_t cursorIndex_ = 0;
  ArgumentNode* cursorNode_ = nullptr;
};
