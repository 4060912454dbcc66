// The page set: one PageEntry per distinct input file, in the order the files were named.
//
// A file is identified by its key (`normalizeFileName`): its name without directories,
// upper-cased, with the extension cut to 3 characters. So index.html is INDEX.HTM and
// help\INDEX.HTM is the same page, while chapter1.htm and chapter10.htm stay two pages.
// The list owns its entries and every entry owns its anchors; nothing is ever removed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/short_text.h"

// A page identifier and resource id; 0 means not assigned yet.
using PageId = std::int16_t;

// One named anchor of a page, numbered at its first mention (a definition or a link).
struct AnchorEntry {
  std::string name;           // compared byte for byte
  std::int16_t number = 0;    // 1, 2, ... in order of first mention; 0 when the table is full
  bool defined = false;       // the page itself holds an anchor of this name
  bool used = false;          // a link to this anchor was resolved
  std::unique_ptr<AnchorEntry> next;  // the next older entry of the same page
};

struct PageEntry {
  PathText fileName;  // as written on the command line or in the list file
  PageId id = 0;
  bool converted = false;     // the output holds the page (its file reached its BODY tag)
  PageEntry* next = nullptr;  // the following entry of the list
  TitleText title;            // the file name until the page's TITLE replaces it
  std::int16_t anchorCount = 0;
  std::unique_ptr<AnchorEntry> anchors;  // newest first
  // Each anchor by its name (a view of the entry's own name), so that finding one costs the
  // same however many anchors the page has.
  std::unordered_map<std::string_view, AnchorEntry*> anchorIndex;
  std::string key;  // normalizeFileName (fileName), kept for the index
};

// A key held in a text of its own, so that looking a page up once per link allocates
// nothing. A file part holds at most 4095 bytes, as every path of the program; its key adds at
// most a dot.
using FileNameKey = ShortText<PathText::capacity + 1>;

// The key of a path: its file part, the extension cut to 3 characters, upper-cased.
FileNameKey fileNameKey(std::string_view path);
std::string normalizeFileName(std::string_view path);  // the same key as a std::string

// The DOS 8.3 form of a key: the base name cut to 8 characters.
FileNameKey shortFileName(std::string_view key);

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
  // Hashes a key held as a std::string or a view alike, so a look-up needs no std::string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  // Each key's first entry: every entry has a distinct key, so this is the whole list.
  std::unordered_map<std::string, PageEntry*, KeyHash, std::equal_to<>> byKey_;
};
