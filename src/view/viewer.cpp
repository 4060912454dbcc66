#include "view/viewer.h"

#include <memory>
#include <new>
#include <string_view>

#include "base/messages.h"
#include "base/text_routines.h"
#include "base/version.h"
#include "platform/file.h"
#include "res/host_resources.h"
#include "view/page_problems.h"
#include "view/page_set.h"
#include "view/page_sources.h"
#include "view/rz_file.h"
#include "view/site_export.h"
#include "view/tarvo_chain.h"
#include "view/text_view.h"
#include "view/utf8_text.h"
#include "view/viewer_options.h"

namespace {

constexpr std::string_view kName = "pagepak-view: ";

void report(platform::Console& console, std::string_view message) {
  console.errorLine(std::string(kName) + std::string(message));
}

// The file's name without its directory: the name under which qx-res.cfg would list it.
std::string_view fileName(std::string_view path) {
  std::size_t i = path.size();
  while (i > 0 && !isPathSeparator(path[i - 1])) --i;
  return path.substr(i);
}

// The messages that reading Tarvo's files gave (on a console of their own), as the viewer's
// warnings.
void relayMessages(const platform::Console& captured, platform::Console& console) {
  std::string_view text = captured.capturedOutput();
  constexpr std::string_view kPrefix = "PAGEPAK: ";
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.starts_with(kPrefix)) line.remove_prefix(kPrefix.size());
    report(console, line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// The chain of the file and Tarvo's resource files, and the font to measure lines with.
struct ViewedFile {
  std::unique_ptr<ResourceReader> chain;  // the file's own reader first
  std::vector<std::int16_t> ownIds;
  FontWidths widths;
  std::vector<ChainFile> files;  // the chain's files in search order, the viewed one first
};

bool openViewedFile(ViewerOptions& options, ViewedFile& viewed, platform::Console& console) {
  std::string reason;
  // A file named with -d is Tarvo's file when it is not found as given.
  if (options.fileGiven && options.hostDirectoryGiven && !platform::pathExists(options.file) &&
      platform::pathExists(options.hostDirectory + options.file)) {
    options.file = options.hostDirectory + options.file;
  }
  viewed.chain = openRzFile(options.file, reason);
  if (!viewed.chain) {
    report(console, "`" + options.file + "' " + reason);
    return false;
  }
  viewed.ownIds = resourceIds(*viewed.chain);

  // The font as the converter reads it, with -f: a missing QX.RES only costs the font. The
  // font's reading takes a bounded number of bytes from any file; the pages of Tarvo's files
  // come through a chain of files that are checked first.
  platform::Console messages = platform::Console::forCapture();
  HostResources host;
  loadFontWidths(options.hostDirectory, true, viewed.widths, host, messages);
  releaseHostResources(host);
  relayMessages(messages, console);
  // A file of qx-res.cfg under the viewed file's name is the viewed file, which comes first.
  TarvoChain tarvo = chainTarvoFiles(*viewed.chain, options.hostDirectory, fileName(options.file));
  // Warnings, as the converter's warnings relayed above say them: the view goes on.
  for (const std::string& warning : tarvo.warnings) report(console, "warning: " + warning);
  viewed.files.push_back({std::string(fileName(options.file)), viewed.chain.get()});
  viewed.files.insert(viewed.files.end(), tarvo.files.begin(), tarvo.files.end());
  return true;
}

int printPage(const ViewerOptions& options, ViewedFile& viewed, platform::Console& console) {
  ViewedPage page;
  if (!readPage(*viewed.chain, options.textPage, viewed.widths, page)) {
    report(console, "no file of the chain holds page " + std::to_string(options.textPage));
    return 1;
  }
  for (const PageLine& line : page.lines) console.line(lineAsText(line));
  if (!page.whole) {
    report(console, "page " + std::to_string(page.id) + " is cut off: its file ends inside it");
    return 1;
  }
  return 0;
}

int listPages(ViewedFile& viewed, platform::Console& console) {
  for (std::int16_t id : viewed.ownIds) {
    ViewedPage page;
    readPage(*viewed.chain, id, viewed.widths, page);
    std::string line = std::to_string(id);
    line.resize(7, ' ');
    std::string size = std::to_string(page.size);
    line += std::string(size.size() < 7 ? 7 - size.size() : 0, ' ') + size + " bytes  ";
    std::string heading = id == kFontResourceId ? "(Tarvo's font)"
                          : page.heading.empty()  ? "(no heading)"
                                                  : utf8FromCodePage437(page.heading);
    if (page.part > 0) {
      heading += "  [part " + std::to_string(page.part) + " of " + std::to_string(page.parts) + "]";
    }
    console.line(line + heading);
  }
  return 0;
}

int exportPages(const ViewerOptions& options, ViewedFile& viewed, platform::Console& console) {
  PageSet set = collectPages(*viewed.chain, viewed.ownIds, viewed.widths, viewed.files);
  if (!options.listFile.empty()) {
    PageSources sources = readPageSources(options.listFile);
    if (!sources.failure.empty()) {
      report(console, sources.failure);
      return 1;
    }
    for (const std::string& warning : sources.warnings) report(console, warning);
    set.sources = std::move(sources.files);
  }
  std::vector<PageProblem> problems = findProblems(set, options.sizeLimit);
  std::size_t notes = 0;
  for (const PageProblem& problem : problems) {
    report(console, (problem.note ? "note: " : "problem: ") + describe(problem));
    notes += problem.note ? 1 : 0;
  }
  std::string failed;
  if (!exportSite(options.siteDirectory, fileName(options.file), set, problems, viewed.widths,
                  failed)) {
    report(console, "cannot write `" + failed + "'");
    return 1;
  }
  std::size_t own = 0;
  for (const ViewedPage& page : set.pages()) own += page.ownPage ? 1 : 0;
  std::string index = options.siteDirectory;
  if (!index.empty() && !isPathSeparator(index.back())) index += '/';
  std::size_t count = problems.size() - notes;
  std::string summary = "Wrote " + index + "index.html: " + std::to_string(own) + " pages of " +
                        std::string(fileName(options.file)) + ", " +
                        std::to_string(set.pages().size() - own) + " of Tarvo's own, " +
                        std::to_string(count) + (count == 1 ? " problem" : " problems");
  if (notes > 0) summary += ", " + std::to_string(notes) + (notes == 1 ? " note" : " notes");
  console.line(summary + ".");
  return 0;
}

}  // namespace

int runViewer(const std::vector<std::string>& arguments, platform::Console& console) {
  try {
    ViewerOptions options;
    std::string error;
    if (!parseViewerOptions(arguments, options, error)) {
      report(console, error);
      console.errorLine("Try `pagepak-view --help'.");
      return 2;
    }
    switch (options.action) {
      case ViewerOptions::Action::Help:
        for (const std::string& line : viewerUsage()) console.line(line);
        return 0;
      case ViewerOptions::Action::Version:
        console.line(std::string("pagepak-view (") + kBanner + ")");
        return 0;
      default:
        break;
    }
    ViewedFile viewed;
    if (!openViewedFile(options, viewed, console)) return 1;
    if (options.action == ViewerOptions::Action::Text) return printPage(options, viewed, console);
    if (options.action == ViewerOptions::Action::List) return listPages(viewed, console);
    return exportPages(options, viewed, console);
  } catch (const std::bad_alloc&) {
    report(console, "out of memory");
    return 1;
  } catch (const ProgramExit& exit) {
    return exit.code;  // the readers of Tarvo's files never end the run: they warn
  }
}
