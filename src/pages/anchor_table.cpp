/*
 * Looks names up by linear probing and makes an entry on a miss; growth rebuilds only the slots,
 * so references already handed out stay good.
 */
#include "pages/anchor_table.h"

#include "base/text_hash.h"

namespace {

// Must be a power of two, since the size minus one serves as the bit mask.
constexpr std::size_t kFirstSlots = 64;

}  // namespace

AnchorEntry& AnchorTable::entry(std::string_view name, bool& made) {
  if (slots_.empty()) slots_.resize(kFirstSlots);
  const std::size_t hash = textHash(name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  // Ends at a free slot, as fewer than half are taken; a new name goes there.
  for (; slots_[i].entry != nullptr; i = (i + 1) & mask) {
    if (slots_[i].hash == hash && slots_[i].entry->name == name) {
      made = false;
      return *slots_[i].entry;
    }
  }
  made = true;
  if (!entries_) entries_ = std::make_unique<std::deque<AnchorEntry>>();
  AnchorEntry& added = entries_->emplace_back();
  added.name = name;
  slots_[i] = Slot{hash, &added};
  // The 32nd entry takes 64 slots to 128.
  if (entries_->size() * 2 >= slots_.size()) grow();
  return added;
}

const std::deque<AnchorEntry>& AnchorTable::entries() const {
  static const std::deque<AnchorEntry> none;
  return entries_ ? *entries_ : none;
}

void AnchorTable::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == nullptr) continue;
    // The names are distinct, so the kept hash places each slot without comparing.
    std::size_t i = slot.hash & mask;
    while (slots_[i].entry != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}
