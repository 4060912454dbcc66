// The page set: one PageEntry per input file, in the order the files were named.
//
// A page is known by its path made whole (`pagePathKey`): a/x.htm and b/x.htm are two pages,
// a.htm, ./a.htm and A.HTM one, unless A.HTM is another file on disk than a.htm (then the
// spelling that is a page's own finds that page, any other the first of them). A file named twice under paths that differ otherwise (a link
// on disk, an absolute and a relative path) is one page too: its other paths lead to it.
// Beside the path, each page is found by the name that DOS gave it (`fileNameKey`: its file
// name without folders, upper-cased, with the extension cut to 3 letters), for help sets whose
// links ignore their folders; that name counts only when it names exactly one page.
// The list owns its entries and every entry owns its anchors; nothing is ever removed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/short_text.h"
#include "base/text_hash.h"
#include "pages/anchor_table.h"
#include "pages/page_path.h"
#include "platform/file.h"

// A page identifier and resource id; 0 means not assigned yet.
using PageId = std::int16_t;

struct PageEntry;

// A link to a file on disk that is no page of the set: the href as written in the page that
// holds it, and the file's path.
struct FileLink {
  std::string href;
  std::string file;
};

struct PageEntry {
  // As written on the command line or in the list file, made whole (wholePath): the name by
  // which the page is opened and shown.
  PathText fileName;
  PageId id = 0;
  bool converted = false;     // the output holds the page (its file reached its BODY tag)
  PageEntry* next = nullptr;  // the following entry of the list
  std::uint32_t position = 0;  // 0 for the first entry of the list, 1 for the next ...
  TitleText title;            // the file name until the page's TITLE replaces it
  bool titled = false;        // the page's TITLE gave its title
  std::int16_t anchorCount = 0;
  AnchorTable anchors;
  std::uint32_t anchorLinks = 0;  // the links to anchors met in the page so far
  // The hrefs of the page's links that met an anchor before its definition (AnchorUse), one
  // after the other: one text for them all rather than one for each.
  std::string anchorHrefs;
  std::string key;  // pagePathKey (fileName), as spelled: the page's links are read in its folder
  std::size_t folderSize = 0;  // the bytes of the key's folder part (keyFolder)
  std::string_view folder() const { return std::string_view(key).substr(0, folderSize); }
  // A page that only sends the reader on has no page of its own: every link to it leads to
  // this page (never a redirect itself), and to this anchor of it when it is not empty.
  PageEntry* redirectTarget = nullptr;
  std::string redirectAnchor;
  // The pages whose links lead here, each once, remembered only until this page is converted:
  // a page that is never converted (its file has no BODY) is reported with them.
  std::vector<const PageEntry*> linkedFrom;
  // The links of this page to files that are no pages (pages/file_links), in the order met.
  std::vector<FileLink> fileLinks;
  // A folder named on the command line that holds no .htm or .html file, left as the name of a
  // page whose file cannot be opened, so that the run can say why.
  bool folderWithoutPages = false;
};

// The title by which lists of pages (the contents entries, qx-res.cfg) name the page: its
// title, or its name when the title holds nothing to see (an entry without text can be
// neither read nor chosen, and the next entry would join its line).
std::string_view listedTitle(const PageEntry& page);

// The name key held in a text of its own, so that looking a page up once per link allocates
// nothing. A file part holds at most 4095 bytes, as every path of the program; its key adds at
// most a dot.
using FileNameKey = ShortText<PathText::capacity + 1>;

// The name key of a path: its file part, the extension cut to 3 characters, upper-cased.
FileNameKey fileNameKey(std::string_view path);
std::string normalizeFileName(std::string_view path);  // the same key as a std::string

// The DOS 8.3 form of a name key: the base name cut to 8 characters.
FileNameKey shortFileName(std::string_view key);

// True when both paths have the same name key.
bool sameFileName(std::string_view a, std::string_view b);

class PageList {
 public:
  PageList() = default;
  PageList(const PageList&) = delete;
  PageList& operator=(const PageList&) = delete;
  ~PageList();

  // The page of the path (read in the working directory), or null.
  PageEntry* findPage(std::string_view path) const;
  // The page of a key made by pagePathKey: the one spelled so, else the first whose key is
  // the same letter case aside; null when none.
  PageEntry* findPageByKey(const PagePathKey& key) const;
  // The one page whose name key is the path's, else the one whose name key is its 8.3 form
  // (a help set copied from DOS, whose VERYLONG.HTM is linked as verylongname.htm); null when
  // none or several pages have that name.
  PageEntry* findPageByName(std::string_view path) const;
  // The page that a name in the list file or -i means: the page of the path, else, when no
  // file has that path, the one page of that name.
  PageEntry* findNamedPage(std::string_view path) const;

  // The page of the name (made whole: ./a.htm is a.htm): the one that findPage finds, or the
  // page of the same file on disk, which the name then leads to as well, or else a new entry
  // appended to the list.
  PageEntry* addPage(std::string_view name);

  PageEntry* head() const { return head_; }
  bool empty() const { return head_ == nullptr; }

  // Every Id that a line of the list file gives, also one its page did not take.
  std::vector<PageId> listFileIds;

  // The file on disk that each path of a link to no page names (empty: none), looked up once
  // for the run, however many links name it (pages/file_links).
  mutable std::unordered_map<std::string, std::string> filesOfLinks;

 private:
  // Hashes a key held as a std::string or a view alike, so a look-up needs no std::string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return textHash(key); }
  };
  struct IdentityHash {
    std::size_t operator()(const platform::FileIdentity& identity) const {
      return std::hash<std::uint64_t>{}(identity.file * 31 + identity.device);
    }
  };
  struct NamedPages {
    PageEntry* first = nullptr;
    std::size_t count = 0;
  };
  PageEntry* uniqueByName(std::string_view nameKey) const;

  PageEntry* head_ = nullptr;
  PageEntry* tail_ = nullptr;
  std::uint32_t size_ = 0;
  // Every path a page is known by: its own, and the other paths of its file; as spelled, and
  // letter case aside.
  std::unordered_map<std::string, PageEntry*, KeyHash, std::equal_to<>> bySpelling_;
  std::unordered_map<std::string, PageEntry*, KeyHash, std::equal_to<>> byKey_;
  std::unordered_map<std::string, NamedPages, KeyHash, std::equal_to<>> byName_;
  std::unordered_map<platform::FileIdentity, PageEntry*, IdentityHash> byFile_;
};
