#include "pages/list_file.h"

#include <string>

#include "base/dos_text.h"
#include "base/messages.h"
#include "base/text_routines.h"
#include "platform/file.h"

namespace {

bool endsNumberToken(char c) { return c == '\t' || c == '\r' || c == '\n' || c == ' '; }

}  // namespace

void readListFile(std::string_view path, PageList& pages, PathText& indexFile,
                  platform::Console& console) {
  std::string content;
  bool opened = false;
  int error = platform::readWholeFile(path, content, &opened);
  if (!opened) {
    fatalFileError(console, "Can't open Id assignment file `" + std::string(path) + "'",
                   platform::hostPath(path), platform::errorDescription(error));
  }
  // What a read error part-way leaves out would give pages other Ids without a word.
  if (error != 0) {
    fatalFileError(console, "Error reading file `" + std::string(path) + "'",
                   platform::hostPath(path), platform::errorDescription(error));
  }
  progress(console, "Loading Id assignments");

  bool markSeen = false;
  DosTextLines lines(content);
  std::string_view rawLine;
  std::int64_t lineNumber = 0;
  // The warnings about a line say which one it is, counted from 1 as an editor counts them,
  // before the line's own text, which a message may cut.
  auto onLine = [&lineNumber] { return " (line " + std::to_string(lineNumber) + ")"; };
  while (lines.next(rawLine)) {
    ++lineNumber;
    Text line(rawLine);  // a line is read up to 255 bytes
    std::size_t comment = line.view().find(';');
    if (comment != std::string_view::npos) line.truncate(comment);
    trimBlanks(line, TrimBoth);
    if (line.empty()) continue;

    std::size_t tokenEnd = 0;
    while (tokenEnd < line.size() && !endsNumberToken(line[tokenEnd])) ++tokenEnd;
    bool marked = line[tokenEnd - 1] == '*';
    if (marked) {
      line.erase(tokenEnd - 1, 1);
      --tokenEnd;
    }
    std::optional<std::int32_t> number = parseWholeNumber(line.view().substr(0, tokenEnd));
    // Leading spaces are gone already, so the token is the number alone.
    if (!number) {
      warning(console, "Line not understood" + onLine() + ": `" + line.str() + "'");
      continue;
    }

    Text remembered = line;
    line.erase(0, tokenEnd + 1);
    trimBlanks(line, TrimBoth);
    if (line.empty()) {
      warning(console, "Line not understood" + onLine() + ": `" + remembered.str() + "'");
      continue;
    }
    const Text& fileName = line;
    PageEntry* entry = pages.findNamedPage(fileName);
    if (entry == nullptr) entry = pages.addPage(fileName);
    if (entry == nullptr) fatalError(console, "Ooops.");

    if (*number < 1 || *number > 32767) {
      warning(console, "Impossible Id value" + onLine() + " for file " + fileName.str());
    } else {
      pages.listFileIds.push_back(static_cast<PageId>(*number));
      if (*number < 15000 || *number >= 17000) {
        warning(console, "Id value for file " + fileName.str() + " outside reserved range");
      }
      if (entry->id != 0) {
        warning(console, "File " + fileName.str() + " has already an Id number assigned");
      } else {
        entry->id = static_cast<PageId>(*number);
      }
    }

    if (marked) {
      if (indexFile.empty()) {
        // The page this line named, by its own name: a name that found it by its file name
        // alone may name two pages once the lines after it have added theirs.
        indexFile = entry->fileName;
      } else {
        warning(console, "List file also specifies a section contents page");
      }
      if (markSeen) warning(console, "Multiple section contents pages specified in list file");
      markSeen = true;
    }
  }
}
