/*
 * Stops the process on a failed check and gives the targets files in one private directory. The
 * first call of workDirectory makes that directory and registers its removal for normal exit. A
 * stop through fail ends in a trap, which runs no exit handlers, so the directory then stays on
 * disk.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace fuzz {

namespace {

void removeWorkDirectory() {
  // The error_code form keeps a failed removal from throwing out of the exit handler, which would
  // call std::terminate.
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory(), ignored);
}

std::filesystem::path makeWorkDirectory() {
  std::random_device random;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path candidate =
        base / ("pagepak-fuzz-" + std::to_string(random()) + std::to_string(random()));
    // False means the directory already exists, so new numbers are drawn; other errors throw.
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

}  // namespace

void fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, condition);
  std::fflush(stderr);
  __builtin_trap();
}

const std::filesystem::path& workDirectory() {
  // Never destroyed, so that the exit handler that removes it can still name it.
  static const std::filesystem::path* const directory = [] {
    auto* made = new std::filesystem::path(makeWorkDirectory());
    std::atexit(removeWorkDirectory);
    return made;
  }();
  return *directory;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still shows in good().
  out.close();
  FUZZ_REQUIRE(out.good());
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty text.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> entryNames(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string directoryPrefix(const std::filesystem::path& directory) {
  return directory.string() + "/";
}

}  // namespace fuzz
