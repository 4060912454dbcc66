#include "format/part_links.h"

#include <cstring>

#include "format/page_text.h"

namespace {

// The bytes of an anchored link code after its start byte: two of the anchor code, ':' and
// five digits.
constexpr std::size_t kAnchoredBody = 8;

}  // namespace

std::int16_t anchorCodeNumber(const char* code) {
  int high = static_cast<unsigned char>(code[0]) - '0';
  int low = static_cast<unsigned char>(code[1]) - '0';
  return static_cast<std::int16_t>(high * 75 + low);
}

void writeLinkBody(char* body, AnchorPlace place) {
  ShortText<2> code = anchorCode(place.number);
  body[0] = code[0];
  body[1] = code[1];
  body[2] = ':';
  int id = place.id;
  for (int i = 7; i >= 3; --i) {
    body[i] = static_cast<char>('0' + id % 10);
    id /= 10;
  }
}

AnchorPlace SplitPage::placeOf(std::int16_t number) {
  if (placed(number)) return places[static_cast<std::size_t>(number)];
  if (number <= 0) return AnchorPlace{partIds.front(), 0};
  if (places.size() <= static_cast<std::size_t>(number)) places.resize(number + 1u);
  ++firstPartNumbers;
  places[static_cast<std::size_t>(number)] = AnchorPlace{partIds.front(), firstPartNumbers};
  return places[static_cast<std::size_t>(number)];
}

SplitPage& PartLinks::beginSplit(const PageEntry& page, std::vector<PageId> partIds) {
  SplitPage& split = split_[page.id];
  split.partIds = std::move(partIds);
  split.places.assign(static_cast<std::size_t>(page.anchorCount) + 1, AnchorPlace{});
  split.firstPartNumbers = 0;
  return split;
}

void PartLinks::shareMarks(PageId id, const std::vector<SharedMark>& shared) {
  if (shared.empty()) return;
  // A mark gives way only to one that is still there at the time, which may give way to
  // another later: read from the last, every mark's kept one leads to its final place.
  SplitPage* split = splitPageOf(id);
  std::vector<std::int16_t>* kept = split == nullptr ? &shared_[id] : nullptr;
  for (auto mark = shared.rbegin(); mark != shared.rend(); ++mark) {
    const auto number = static_cast<std::size_t>(mark->number);
    const auto target = static_cast<std::size_t>(mark->keptNumber);
    if (mark->number <= 0 || mark->keptNumber <= 0) continue;
    if (split != nullptr) {
      // The first mark of the run is placed in a part; the marks that gave way to it go there
      // too, unless the page marks the same name in a place of its own as well.
      if (split->placed(mark->number) || !split->placed(mark->keptNumber)) continue;
      if (split->places.size() <= number) split->places.resize(number + 1);
      split->places[number] = split->places[target];
      continue;
    }
    if (kept->size() <= number || kept->size() <= target) {
      kept->resize((number > target ? number : target) + 1, 0);
    }
    if ((*kept)[number] == 0) {
      (*kept)[number] = (*kept)[target] != 0 ? (*kept)[target] : mark->keptNumber;
    }
  }
}

SplitPage* PartLinks::splitPageOf(PageId id) {
  auto found = split_.find(id);
  return found == split_.end() ? nullptr : &found->second;
}

bool PartLinks::relink(char* text, std::size_t size) {
  bool changed = false;
  for (char* p = static_cast<char*>(std::memchr(text, kLinkStart, size)); p != nullptr;) {
    std::size_t at = static_cast<std::size_t>(p - text);
    if (size - at > kAnchoredBody && p[3] == ':') {
      char* body = p + 1;
      int id = 0;
      for (int i = 3; i < 8; ++i) id = id * 10 + (body[i] - '0');
      if (SplitPage* split = splitPageOf(static_cast<PageId>(id))) {
        writeLinkBody(body, split->placeOf(anchorCodeNumber(body)));
        changed = true;
      } else if (auto found = shared_.find(static_cast<PageId>(id)); found != shared_.end()) {
        const std::int16_t number = anchorCodeNumber(body);
        const std::vector<std::int16_t>& kept = found->second;
        if (number > 0 && static_cast<std::size_t>(number) < kept.size() && kept[number] != 0) {
          writeLinkBody(body, AnchorPlace{static_cast<PageId>(id), kept[number]});
          changed = true;
        }
      }
      at += kAnchoredBody;
    }
    ++at;
    p = at < size ? static_cast<char*>(std::memchr(text + at, kLinkStart, size - at)) : nullptr;
  }
  return changed;
}
