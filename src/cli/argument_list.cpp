/*
 * Keeps the arguments in a singly linked list that owns its nodes from the head, with a raw tail
 * pointer for cheap appending. Look-ups by number share one cursor, and the count is cached, so
 * appending must be finished before the list is read.
 */
#include "cli/argument_list.h"

ArgumentList::~ArgumentList() {
  // A glob of thousands of names makes a long list: unlink it node by node, not recursively.
  while (head_) head_ = std::move(head_->next);
}

void ArgumentList::appendArgument(std::string_view text, bool matchedName, bool matchedDirectory) {
  if (text.size() > ArgumentText::capacity) {
    argumentTooLong_ = true;
    return;
  }
  auto node = std::make_unique<ArgumentNode>();
  node->text = text;
  node->matchedName = matchedName;
  node->matchedDirectory = matchedName && matchedDirectory;
  // Taken before the move below, which leaves node empty.
  ArgumentNode* added = node.get();
  if (tail_ == nullptr) {
    head_ = std::move(node);
  } else {
    tail_->next = std::move(node);
  }
  tail_ = added;
}

std::uint32_t ArgumentList::argumentCount() {
  // Zero means not yet counted; an empty list is simply walked again, at no cost.
  if (countCache_ == 0) {
    for (ArgumentNode* node = head_.get(); node != nullptr; node = node->next.get()) {
      ++countCache_;
    }
  }
  return countCache_;
}

ArgumentText ArgumentList::argumentAt(std::int64_t n) {
  if (n == 0) return ArgumentText(programPath_);
  ArgumentNode* node = nodeAt(n);
  return node == nullptr ? ArgumentText() : ArgumentText(node->text);
}

bool ArgumentList::isMatchedName(std::int64_t n) {
  ArgumentNode* node = nodeAt(n);
  return node != nullptr && node->matchedName;
}

bool ArgumentList::isMatchedDirectory(std::int64_t n) {
  ArgumentNode* node = nodeAt(n);
  return node != nullptr && node->matchedDirectory;
}

ArgumentList::ArgumentNode* ArgumentList::nodeAt(std::int64_t n) {
  if (n <= 0) return nullptr;
  // Links lead only forwards, so an index below the cursor restarts at the head: after argument 3,
  // asking for 1 starts again.
  if (cursorIndex_ == 0 || cursorIndex_ > n) {
    cursorIndex_ = 1;
    cursorNode_ = head_.get();
  }
  while (cursorIndex_ < n) {
    // The index advances even past the end, where the node stays null, so the two keep agreeing.
    ++cursorIndex_;
    if (cursorNode_ != nullptr) cursorNode_ = cursorNode_->next.get();
  }
  return cursorNode_;
}
