#include "cli/registration.h"

#include <string>
#include <vector>

#include "base/dos_text.h"
#include "base/messages.h"
#include "base/text_routines.h"
#include "platform/file.h"
#include "run/tarvo_directory.h"

namespace {

constexpr const char* kHeaderLine = "; Tarvo Resource Configuration File";
constexpr const char* kEntrySeparator = "        ; ";

// A line names the output when, cut to 255 bytes, trimmed and upper-cased, it begins with key.
bool namesOutput(std::string_view line, std::string_view key) {
  Text compared(line);
  trimBlanks(compared, TrimBoth);
  return compared.size() >= key.size() && upperCase(compared.view()).starts_with(key);
}

// Writes all of the content and closes the file; false when a write or the close failed.
bool writeWhole(platform::FileHandle& file, const std::string& content) {
  platform::IoResult written = file.write(content.data(), content.size());
  int closed = file.close();
  return written.error == 0 && static_cast<std::size_t>(written.value) == content.size() &&
         closed == 0;
}

// Writes the lines and the tail into a new file beside the old one and puts it in the old
// one's place (through a symbolic link, in the place of the file it points to). Only a regular
// file is ever replaced: a directory or a device there stays as it is.
void writeRegistrationFile(const std::string& path, const std::vector<std::string_view>& lines,
                           const std::string& entry, std::string_view tail,
                           platform::Console& console) {
  std::string content;
  for (std::string_view line : lines) content.append(line).append("\r\n");
  content.append(entry).append("\r\n");
  content.append(tail);

  int error = 0;
  if (platform::isSpecialFile(path)) {
    warning(console, "Can't create file `qx-res.cfg'.");
    return;
  }
  std::string target = platform::replacementTarget(path);
  if (target.empty()) {  // a loop of links
    warning(console, "Can't create file `qx-res.cfg'.");
    return;
  }
  std::string temporary;
  platform::FileHandle file =
      platform::FileHandle::createUnique(platform::directoryOfHostPath(target), temporary, error);
  if (!file.isOpen()) {
    warning(console, "Can't create file `qx-res.cfg'.");
    return;
  }
  if (!writeWhole(file, content)) {
    platform::removeHostFile(temporary);
    warning(console, "Error writing file `qx-res.cfg'.");
    return;
  }
  if (platform::replaceWith(temporary, target) != 0) {
    platform::removeHostFile(temporary);
    warning(console, "Can't create file `qx-res.cfg'.");
  }
}

}  // namespace

bool outputRegistered(std::string_view hostDirectory, std::string_view name) {
  std::string content;
  bool opened = false;
  if (platform::readWholeFile(std::string(hostDirectory) + "qx-res.cfg", content, &opened) != 0) {
    return false;
  }
  std::string key = upperCase(name);
  DosTextLines text(content);
  std::string_view line;
  while (text.next(line)) {
    if (namesOutput(line, key)) return true;
  }
  return false;
}

void registerOutputFile(std::string_view hostDirectory, std::string_view name,
                        std::string_view comment, platform::Console& console) {
  std::string key = upperCase(name);
  // The file's name is found once, and the file read and replaced under it. When the
  // directory cannot be listed, a QX-RES.CFG may stand there unseen: writing a qx-res.cfg
  // beside it would split the registrations between two files.
  int mapError = 0;
  std::string path = platform::hostPath(std::string(hostDirectory) + "qx-res.cfg", &mapError);
  if (mapError != 0) {
    warning(console, "Error reading file `qx-res.cfg'.");
    return;
  }

  std::string content;
  bool opened = false;
  int error = platform::readWholeFile(path, content, &opened);
  if (!opened && !platform::isNotFound(error)) {
    // It is there but cannot be read (no regular file, no permission): replacing it would
    // lose it. A directory counts as no file, and cannot be replaced either.
    warning(console, "Error reading file `qx-res.cfg'.");
    return;
  }
  if (opened && error != 0) {
    warning(console, "Error reading file `qx-res.cfg'.");
    return;
  }

  DosTextLines text(content);
  std::vector<std::string_view> lines;
  std::string_view line;
  while (text.next(line)) {
    if (namesOutput(line, key)) return;  // registered already: the file stays as it is
    lines.push_back(line);
  }
  if (lines.empty()) lines.push_back(kHeaderLine);

  // A link that a received Tarvo directory holds in its place must not make the run rewrite a
  // file elsewhere (a .profile).
  if (platform::linksOutside(path, tarvoDirectoryOf(hostDirectory))) {
    warning(console, "Can't create file `qx-res.cfg': it is a link to " +
                         platform::replacementTarget(path) + ", outside Tarvo's directory.");
    return;
  }
  std::string entry = std::string(name) + kEntrySeparator + std::string(comment);
  writeRegistrationFile(path, lines, entry, text.tail(), console);
}
