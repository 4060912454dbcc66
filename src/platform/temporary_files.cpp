// The table of the run's temporary files, shared by both systems' stop handlers.
#include "platform/temporary_files.h"

#include <atomic>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

// A run has at most three temporary files at once (a command's output, the new output, the
// new qx-res.cfg); a few more slots cost nothing.
constexpr int kSlots = 8;
// A path holds 4095 bytes, and the temporary file's name follows its directory.
constexpr std::size_t kNameRoom = 4096 + 32;

struct Slot {
  volatile std::sig_atomic_t used = 0;
  char name[kNameRoom];
};

Slot slots[kSlots];

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isTemporaryFileName(std::string_view name) {
  constexpr std::string_view prefix = ".pagepak-";
  if (!name.starts_with(prefix)) return false;
  std::string_view rest = name.substr(prefix.size());
  if (rest.size() < 6 || rest.size() > 8) return false;
  for (char c : rest) {
    if (!isLetterOrDigit(c)) return false;
  }
  return true;
}

void rememberTemporaryFile(const std::string& hostName) {
  if (hostName.empty() || hostName.size() >= kNameRoom) return;
  for (Slot& slot : slots) {
    if (slot.used) continue;
    std::memcpy(slot.name, hostName.c_str(), hostName.size() + 1);
    // The name is whole before a handler can see the slot in use.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.used = 1;
    return;
  }
}

void forgetTemporaryFile(const std::string& hostName) {
  for (Slot& slot : slots) {
    if (slot.used && hostName == slot.name) {
      slot.used = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      return;
    }
  }
}

int temporaryFileSlots() { return kSlots; }

const char* temporaryFileInSlot(int slot) {
  if (slot < 0 || slot >= kSlots || !slots[slot].used) return nullptr;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  return slots[slot].name;
}

}  // namespace platform
