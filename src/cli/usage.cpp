/*
 * Prints the usage text as a two-column table of options and ends the run by exception. runProgram
 * catches the ProgramExit, flushes the console and returns its code, so nothing after a call to
 * printUsage is reached.
 */
#include "cli/usage.h"

#include <string>

#include "base/messages.h"

namespace {

struct UsageLine {
  const char* option;  // with its argument; fills a column of 18 characters
  const char* description;
};

constexpr UsageLine kOptionLines[] = {
    {"-i index.html", "Which file to use as index (default: index.htm, or generated)"},
    {"-s id", "Index gets this Id (default: 15000)"},
    {"-b bytes", "Split pages over this many bytes (default: 65000)"},
    {"-n", "Don't register file with Tarvo"},
    {"-p", "Don't register new index page for Tarvo"},
    {"-a", "Don't process named anchors (needed for Tarvo 1.0.6 and before)"},
    {"-d dir", "Set Tarvo directory (default: current)"},
    {"-o file.res", "Name of output file (default: pagepak.res)"},
    {"-l file.ini", "Read Id number assignments from file"},
    {"-v", "Verbose operation"},
    {"-f", "Force operation (ignore some errors)"},
    {"-m", "Read every page as modern HTML (HTML5, UTF-8)"},
    {"-c", "Read every page as classic HTML (as PAGEPAK always did)"},
    {"-r", "Keep only the main content of modern pages (reader view)"},
};

// Must stay above the longest option text, 13 characters for "-i index.html", which leaves five
// blanks before its description.
constexpr std::size_t kOptionColumn = 18;

}  // namespace

void printUsage(platform::Console& console) {
  console.line("Usage: PAGEPAK [-i html] [-s id] [-b bytes] [-npavfmcr] [-o res] [-d dir] [-l list] files ...");
  console.line("");
  for (const UsageLine& usage : kOptionLines) {
    std::string line = usage.option;
    // resize pads a short option but would also cut one longer than the column.
    line.resize(kOptionColumn, ' ');
    console.line(line + usage.description);
  }
  console.line("");
  console.line("Reports, questions and feedback are welcome at <pagepak@example.org>");
  // The exception keeps the [[noreturn]] promise: the '?' case in parseOptions has no break and
  // would run on into the options that take an argument.
  throw ProgramExit{0};
}
