// The POSIX side of the directory search: the system lists a directory, the program matches.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/directory.h"
#include "platform/file.h"

namespace platform {
namespace {

char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool isSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// '*' and '?' over bytes, ignoring ASCII case. A '*' that failed is retried one byte further
// on, never more than one at a time, so a pattern of many stars costs no more than a few
// passes over the name.
bool matchesPlain(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool isDirectoryEntry(DIR* dir, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  // The file system did not say, or the entry is a link: ask for what it names.
  struct stat info;
  return fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool matchesWildcard(std::string_view namePart, std::string_view name) {
  if (matchesPlain(namePart, name)) return true;
  // As on DOS, "x.*" also stands for a name x without an extension.
  return namePart.ends_with(".*") && name.find('.') == std::string_view::npos &&
         matchesPlain(namePart.substr(0, namePart.size() - 2), name);
}

int searchDirectory(std::string_view pattern, std::vector<FoundEntry>& entries) {
  std::size_t nameStart = pattern.size();
  while (nameStart > 0 && !isSeparator(pattern[nameStart - 1])) --nameStart;
  std::string_view namePart = pattern.substr(nameStart);
  std::string directory = nameStart == 0 ? std::string(".") : hostPath(pattern.substr(0, nameStart));

  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return errno;
  int error = 0;
  for (;;) {
    errno = 0;
    dirent* entry = readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    std::string_view name = entry->d_name;
    if (matchesWildcard(namePart, name)) {
      entries.push_back(FoundEntry{std::string(name), isDirectoryEntry(dir, entry)});
    }
  }
  closedir(dir);
  return error;
}

}  // namespace platform
