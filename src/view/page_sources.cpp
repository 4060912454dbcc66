#include "view/page_sources.h"

#include <set>

#include "base/messages.h"
#include "pages/list_file.h"
#include "platform/console.h"

namespace {

// The messages of the list file's reading: its warnings, and the lines of a fatal error, each
// without the converter's name; progress lines are left out.
std::vector<std::string> messagesOf(const platform::Console& console) {
  std::vector<std::string> messages;
  std::string_view text = console.capturedOutput();
  constexpr std::string_view kPrefix = "PAGEPAK: ";
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.starts_with(kPrefix)) messages.emplace_back(line.substr(kPrefix.size()));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return messages;
}

}  // namespace

PageSources readPageSources(std::string_view path) {
  PageSources sources;
  platform::Console console = platform::Console::forCapture();
  PageList pages;
  PathText indexFile;
  try {
    readListFile(path, pages, indexFile, console);
  } catch (const ProgramExit&) {
    for (const std::string& line : messagesOf(console)) {
      if (!sources.failure.empty()) sources.failure += ": ";
      sources.failure += line;
    }
    return sources;
  }
  sources.warnings = messagesOf(console);
  // An Id that the list gives two files belongs to the one the converter wrote first, which
  // the command line decides: the list names neither.
  std::set<std::int32_t> twice;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    if (page->id > 0 && !sources.files.emplace(page->id, page->fileName.str()).second) {
      twice.insert(page->id);
    }
  }
  for (std::int32_t id : twice) sources.files.erase(id);
  return sources;
}
