// What the fuzz targets share: the check that stops a target when something that must always
// hold of the program's output does not, and a working directory of the process's own for the
// files a target hands to the program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Writes what failed to standard error and stops the process at once (__builtin_trap), which
// libFuzzer reports as a crash and keeps the input that caused it.
[[noreturn]] void fail(const char* condition, const char* file, int line);

// A fresh directory, made on first use and removed when the process ends; the same for every
// input the process runs, so a target writes its input to one fixed path there.
const std::filesystem::path& workDirectory();

void writeFile(const std::filesystem::path& path, std::string_view bytes);
std::string readFile(const std::filesystem::path& path);

// The names of the directory's entries, sorted.
std::vector<std::string> entryNames(const std::filesystem::path& directory);

// The directory as a program path: the system's path with a final '/'.
std::string directoryPrefix(const std::filesystem::path& directory);

}  // namespace fuzz

#define FUZZ_REQUIRE(condition)                                       \
  do {                                                                \
    if (!(condition)) ::fuzz::fail(#condition, __FILE__, __LINE__);   \
  } while (0)
