// Part links: where the anchors of pages written as parts went, and the link codes that must
// learn it.
//
// A link to an anchor is written with the target page's Id and the anchor's number in that
// page (numbered at its first mention), whether the page is written before or after it. When
// the page is written as parts, the anchor lives in one part, under that part's Id and a
// number of its own there. Once every page is written, and only when one was split, the pages
// are read back from the output one at a time and every anchored link code that leads to a
// split page is overwritten in place: an anchor code and a page Id keep their length (2 and 5
// bytes), so nothing moves.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "format/shared_marks.h"
#include "pages/page_list.h"

// An anchor's place: the Id of the part that holds it and its number there.
struct AnchorPlace {
  PageId id = 0;
  std::int16_t number = 0;
};

// A page written as parts.
struct SplitPage {
  std::vector<PageId> partIds;      // part 1 (the page's own Id) first
  std::vector<AnchorPlace> places;  // by the page's anchor number; id 0 while not placed
  // Anchors that no part marks (links use them, the page never defines them) go to part 1,
  // under numbers after those its marks use.
  std::int16_t firstPartNumbers = 0;

  // The place of the page's anchor of this number; one that no part has marked is given a
  // number of part 1 that no mark uses.
  AnchorPlace placeOf(std::int16_t number);
  bool placed(std::int16_t number) const {
    return number > 0 && static_cast<std::size_t>(number) < places.size() &&
           places[static_cast<std::size_t>(number)].id != 0;
  }
};

class PartLinks {
 public:
  // Notes the anchor marks of the page that gave way to the first mark of their run (see
  // shared_marks.h), after the page is written, whole or as parts: links to them lead to
  // that mark's place.
  void shareMarks(PageId id, const std::vector<SharedMark>& shared);

  // Notes that the page is written as parts under these Ids (part 1's, the page's own, first).
  SplitPage& beginSplit(const PageEntry& page, std::vector<PageId> partIds);

  // The page written as parts whose part 1 has this Id, or null.
  SplitPage* splitPageOf(PageId id);
  // Whether any link code may have to be put right: a page was split or shared marks.
  bool anyMoved() const { return !split_.empty() || !shared_.empty(); }

  // Puts right every anchored link code of the page text that leads to a page written as
  // parts, or to a mark that gave way to another: its Id and number become those of the
  // place of the anchor. True when the text changed. The codes keep their length, so the
  // text can be written back in place.
  bool relink(char* text, std::size_t size);

 private:
  std::unordered_map<PageId, SplitPage> split_;
  // Of a page written whole: by anchor number, the number whose mark it shares (0 for its own).
  std::unordered_map<PageId, std::vector<std::int16_t>> shared_;
};

// The anchor number that a two-character anchor code stands for.
std::int16_t anchorCodeNumber(const char* code);
// Writes the anchor code and ':' and the five digits of the Id over the 8 bytes of a link code
// body.
void writeLinkBody(char* body, AnchorPlace place);
