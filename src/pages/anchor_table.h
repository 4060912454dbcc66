// The named anchors of a page: an entry for each name, kept in the order the names were first
// mentioned, and found by its name with one hash of it. The entries lie in blocks and the
// index is a table of open slots beside them, so that a page's anchors take a few allocations
// in all rather than some for each name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PageEntry;

// A link that met an anchor before any definition of it: the page that holds the link, the
// href as written there (where it lies in that page's anchorHrefs), and where the link stands
// among the page's links to anchors.
struct AnchorUse {
  const PageEntry* page = nullptr;
  std::uint32_t hrefStart = 0;
  std::uint32_t hrefSize = 0;
  std::uint32_t order = 0;
};

// One named anchor of a page, numbered at its first mention (a definition or a link).
struct AnchorEntry {
  std::string name;           // compared byte for byte
  std::int16_t number = 0;    // 1, 2, ... in order of first mention; 0 when the table is full
  bool defined = false;       // the page itself holds an anchor of this name
  bool used = false;          // a link to this anchor was resolved
  // While the anchor is not defined: one use for each page whose links lead to it.
  std::vector<AnchorUse> uses;
};

class AnchorTable {
 public:
  // The entry of the name; when the table holds none, a new one with only the name, and made
  // is set.
  AnchorEntry& entry(std::string_view name, bool& made);

  bool empty() const { return size() == 0; }
  std::size_t size() const { return entries_ ? entries_->size() : 0; }
  // In the order of first mention.
  std::deque<AnchorEntry>::const_iterator begin() const { return entries().begin(); }
  std::deque<AnchorEntry>::const_iterator end() const { return entries().end(); }
  const AnchorEntry& newest() const { return entries_->back(); }

 private:
  struct Slot {
    std::size_t hash = 0;
    AnchorEntry* entry = nullptr;  // null: the slot is free
  };
  // Doubles the slots, placing every entry anew.
  void grow();

  // The entries, or an empty deque where the page has none.
  const std::deque<AnchorEntry>& entries() const;

  // A deque never moves what it holds as it grows. It is made at the first name: an empty
  // deque already takes a block, and most pages of a large set may have no anchors at all.
  std::unique_ptr<std::deque<AnchorEntry>> entries_;
  std::vector<Slot> slots_;          // a power of two of them, less than half of them taken
};
