#include "cli/option_parser.h"

#include <string>
#include <vector>

#include "base/messages.h"
#include "base/text_routines.h"
#include "cli/folder_pages.h"
#include "cli/usage.h"
#include "format/page_parts.h"
#include "platform/file.h"

namespace {

// -s takes a whole number of 1..32767; outside 15000..16999 it is used with a warning.
std::int16_t parseBaseId(std::string_view argument, platform::Console& console) {
  std::optional<std::int32_t> value = parseWholeNumber(argument);
  if (!value) fatalError(console, "Argument to `-s' is not a number.");
  if (*value < 1 || *value > 32767) argumentOutOfRange('s', 1, 32767, console);
  if (*value < 15000 || *value > 16999) warning(console, "Argument to `-s' outside reserved range.");
  return static_cast<std::int16_t>(*value);
}

// -b takes a whole number of 2000..65000: the largest page resource, in bytes.
std::int32_t parsePartLimit(std::string_view argument, platform::Console& console) {
  std::optional<std::int32_t> value = parseWholeNumber(argument);
  if (!value) fatalError(console, "Argument to `-b' is not a number.");
  if (*value < kSmallestPartLimit || *value > kLargestPartLimit) {
    argumentOutOfRange('b', kSmallestPartLimit, kLargestPartLimit, console);
  }
  return *value;
}

// Adds a file named on the command line to the pages: every path is a page, one file named
// twice is one page.
void addFileArgument(std::string_view name, PageList& pages) { pages.addPage(name); }

}  // namespace

void argumentOutOfRange(char letter, std::int64_t lowest, std::int64_t highest,
                        platform::Console& console) {
  fatalError(console, std::string("Argument to `-") + letter + "' has an impossible value (must be " +
                          std::to_string(lowest) + " to " + std::to_string(highest) + ").");
}

void commandLineError(std::string_view message, platform::Console& console) {
  console.line(std::string("PAGEPAK: ").append(message));
  console.line("Try `pagepak --help' for the options.");
  throw ProgramExit{1};
}

void parseOptions(ArgumentList& arguments, Options& options, PageList& pages,
                  platform::Console& console) {
  const std::int64_t count = arguments.argumentCount();
  for (std::int64_t i = 1; i <= count; ++i) {
    ArgumentText argument = arguments.argumentAt(i);
    // A name that a wild card produced is a file, whatever it begins with.
    if (argument.empty() || (argument[0] != '-' && argument[0] != '?') ||
        arguments.isMatchedName(i)) {
      // A wild card never gives a directory as a page; a folder named as it stands gives
      // every page below it.
      if (arguments.isMatchedDirectory(i)) continue;
      // A folder without any is left as it stands: it cannot be opened, and the run says so.
      if (!argument.empty() && !arguments.isMatchedName(i) && platform::isDirectory(argument.view())) {
        std::vector<std::string> below = folderPages(argument.view());
        for (const std::string& path : below) addFileArgument(path, pages);
        if (!below.empty()) continue;
        pages.addPage(argument.view())->folderWithoutPages = true;
        continue;
      }
      addFileArgument(argument.view(), pages);
      continue;
    }
    for (std::size_t at = 1; at < argument.size(); ++at) {
      char typed = argument[at];
      char letter = upperCaseChar(typed);
      switch (letter) {
        case '?':
          printUsage(console);
        case 'I':
        case 'O':
        case 'D':
        case 'L':
        case 'B':
        case 'S': {
          ++i;
          if (i > count) {
            commandLineError(std::string("`-") + lowerCaseChar(letter) + "' expects an argument.", console);
          }
          ArgumentText value = arguments.argumentAt(i);
          if (letter == 'I') options.indexFile = value;
          if (letter == 'O') options.outputName = value;
          if (letter == 'L') options.listFile = value;
          if (letter == 'D') {
            options.directoryArgument = value;
            options.hostDirectory = value;
            appendPathComponent(options.hostDirectory, "");
          }
          if (letter == 'S') options.baseId = parseBaseId(value, console);
          if (letter == 'B') options.partLimit = parsePartLimit(value, console);
          break;
        }
        case 'F':
          options.force = true;
          break;
        case 'N':
          options.registerOutput = false;
          break;
        case 'P':
          options.newContentsPage = false;
          break;
        case 'V':
          options.verbose = true;
          break;
        case 'A':
          options.namedAnchors = false;
          break;
        case 'M':
          options.reading = ReadingChoice::modern;
          break;
        case 'C':
          options.reading = ReadingChoice::classic;
          break;
        case 'R':
          options.readerView = true;
          break;
        default:
          commandLineError(std::string("Invalid option `") + typed + "'.", console);
      }
    }
  }
}
