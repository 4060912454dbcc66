/*
 * Reads the arguments once from left to right into a fresh ViewerOptions, then fills in the file
 * or Tarvo's directory from each other where only one was given. The first error ends the parsing
 * with a message, and no file is looked up here.
 */
#include "view/viewer_options.h"

#include <limits>
#include <optional>

#include "base/text_routines.h"
#include "format/page_parts.h"

bool parseViewerOptions(const std::vector<std::string>& arguments, ViewerOptions& options,
                        std::string& error) {
  // Clears what an earlier call left, fileGiven among it; otherwise a reused object would refuse
  // its next file as a second one.
  options = ViewerOptions{};
  bool& fileGiven = options.fileGiven;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Takes the next argument whatever it looks like, even one that begins with a dash, and moves
    // i on so that the loop does not read it again.
    auto value = [&](std::string& into) {
      if (i + 1 >= arguments.size()) {
        error = "option " + argument + " needs an argument";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    // A lone "-" is too short to be an option and counts as the file, as does every argument after
    // "--".
    if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
      std::string text;
      if (argument == "--") {
        optionsEnd = true;
      } else if (argument == "-d") {
        if (!value(options.hostDirectory)) return false;
        options.hostDirectoryGiven = true;
        // The separator lets file names be appended directly: "tarvo" becomes "tarvo/". An empty
        // value stays empty, since a slash alone would name the root.
        if (!options.hostDirectory.empty() && !isPathSeparator(options.hostDirectory.back())) {
          options.hostDirectory += '/';
        }
      } else if (argument == "-l") {
        if (!value(options.listFile)) return false;
      } else if (argument == "-o") {
        if (!value(options.siteDirectory)) return false;
      } else if (argument == "-b") {
        if (!value(text)) return false;
        std::optional<std::int32_t> bytes = parseWholeNumber(text);
        if (!bytes || *bytes < kSmallestPartLimit || *bytes > kLargestPartLimit) {
          error = "-b expects a page size from " + std::to_string(kSmallestPartLimit) + " to " +
                  std::to_string(kLargestPartLimit) + " bytes, not `" + text + "'";
          return false;
        }
        options.sizeLimit = *bytes;
      } else if (argument == "--text") {
        if (!value(text)) return false;
        std::optional<std::int32_t> id = parseWholeNumber(text);
        // The range is checked on the 32-bit value, before the cast: 40000 would not fit the
        // 16-bit page Id.
        if (!id || *id < 1 || *id > std::numeric_limits<std::int16_t>::max()) {
          error = "--text expects a page Id from 1 to 32767, not `" + text + "'";
          return false;
        }
        options.action = ViewerOptions::Action::Text;
        options.textPage = static_cast<std::int16_t>(*id);
      } else if (argument == "--list") {
        options.action = ViewerOptions::Action::List;
      } else if (argument == "--help") {
        // Returns at once, so later arguments are not checked and the defaults for file and
        // directory below are not filled in.
        options.action = ViewerOptions::Action::Help;
        return true;
      } else if (argument == "--version") {
        options.action = ViewerOptions::Action::Version;
        return true;
      } else {
        error = "unknown option " + argument;
        return false;
      }
    } else if (fileGiven) {
      error = "only one file can be viewed at a time";
      return false;
    } else {
      options.file = argument;
      fileGiven = true;
    }
  }
  if (!fileGiven) {
    options.file = options.hostDirectory + "pagepak.res";
  } else if (!options.hostDirectoryGiven) {
    // The file's own directory: everything up to its last separator.
    std::size_t end = options.file.size();
    while (end > 0 && !isPathSeparator(options.file[end - 1])) --end;
    // "T/sub/PYTEST.RES" gives "T/sub/", separator included; a name without a separator gives an
    // empty directory.
    options.hostDirectory = options.file.substr(0, end);
  }
  return true;
}

// The defaults and the 65000 limit are written out in this text, so they must be changed together
// with ViewerOptions and the limits that -b checks.
std::vector<std::string> viewerUsage() {
  return {
      "Usage: pagepak-view [-d tarvo] [-b bytes] [-l list] [-o dir] [file.res]",
      "       pagepak-view [-d tarvo] --text id [file.res]",
      "       pagepak-view [-d tarvo] --list [file.res]",
      "",
      "Shows the help pages of an RZ resource file as Tarvo shows them, with Tarvo's own",
      "pages that they reach (read through qx-res.cfg's additional files and QX.RES).",
      "",
      "-d tarvo    Tarvo's directory (default: the one of file.res, else the current one);",
      "            file.res defaults to pagepak.res there, and is looked for there",
      "-b bytes    A page over this many bytes is a problem (default: 65000, the most Tarvo",
      "            shows; 32000 for Tarvo 1.0.2.3 and before, else such pages are notes)",
      "-l list     The list file of the conversion (pagepak -l): the index names the HTML",
      "            file of each page it gives an Id",
      "-o dir      Write the web site into dir (default: pagepak-site)",
      "--text id   Print page id as text, codes in brackets",
      "--list      List the pages of the file",
      "--help      Show this text",
      "--version   Show the version",
  };
}
