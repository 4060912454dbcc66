// The page set: one PageEntry per distinct input file, in the order the files were named.
//
// A file is identified by its key (`normalizeFileName`): its name without directories,
// upper-cased, with the extension cut to 3 characters. So index.html is INDEX.HTM and
// help\INDEX.HTM is the same page, while chapter1.htm and chapter10.htm stay two pages.
// The list owns its entries and every entry owns its anchors; nothing is ever removed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cli/short_text.h"

// A page identifier and resource id; 0 means not assigned yet.
using PageId = std::int16_t;

// One named anchor of a page, numbered at its first mention (a definition or a link).
struct AnchorEntry {
  AnchorName name;            // compared byte for byte
  std::int16_t number = 0;    // 1, 2, ... in order of first mention; 0 when the table is full
  bool defined = false;       // the page itself holds an anchor of this name
  bool used = false;          // a link to this anchor was resolved
  std::unique_ptr<AnchorEntry> next;  // the next older entry of the same page
};

struct PageEntry {
  PathText fileName;  // as written on the command line or in the list file
  PageId id = 0;
  PageEntry* next = nullptr;  // the following entry of the list
  TitleText title;            // the file name until the page's TITLE replaces it
  std::int16_t anchorCount = 0;
  std::unique_ptr<AnchorEntry> anchors;  // newest first
  // Each anchor by its name (a view of the entry's own name), so that finding one costs the
  // same however many anchors the page has.
  std::unordered_map<std::string_view, AnchorEntry*> anchorIndex;
  std::string key;  // normalizeFileName (fileName), kept for the index
};

// The key of a path: its file part, the extension cut to 3 characters, upper-cased.
std::string normalizeFileName(std::string_view path);

// The DOS 8.3 form of a key: the base name cut to 8 characters.
std::string shortFileName(std::string_view key);

// True when both paths have the same key.
bool sameFileName(std::string_view a, std::string_view b);

class PageList {
 public:
  PageList() = default;
  PageList(const PageList&) = delete;
  PageList& operator=(const PageList&) = delete;
  ~PageList();

  // The first entry in list order with the same key as the name, or null.
  PageEntry* findPage(std::string_view name) const;

  // Appends an entry for the name unless findPage already finds one.
  void addPage(std::string_view name);

  PageEntry* head() const { return head_; }
  bool empty() const { return head_ == nullptr; }

 private:
  PageEntry* head_ = nullptr;
  PageEntry* tail_ = nullptr;
  // Each key's first entry: every entry has a distinct key, so this is the whole list.
  std::unordered_map<std::string, PageEntry*> byKey_;
};
