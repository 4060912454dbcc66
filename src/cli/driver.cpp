#include "cli/driver.h"

#include <new>
#include <string>

#include "cli/command_line.h"
#include "cli/registration.h"
#include "base/messages.h"
#include "base/version.h"
#include "cli/option_parser.h"
#include "cli/usage.h"
#include "pages/anchors.h"
#include "pages/file_links.h"
#include "pages/id_assignment.h"
#include "pages/list_file.h"
#include "res/stream.h"
#include "res/host_resources.h"
#include "run/chain_ids.h"
#include "run/conversion.h"
#include "run/generated_pages.h"
#include "run/output_file.h"
#include "run/redirects.h"
#include "run/run.h"
#include "run/tarvo_directory.h"
#include "platform/file.h"
#include "platform/temporary_files.h"

namespace {

// The phases of a conversion, in their order, once the options are read.
void runPhases(Run& run) {
  Options& options = run.options;
  if (!options.listFile.empty()) readListFile(options.listFile, run.pages, options.indexFile, run.console);
  if (run.pages.empty()) fatalError(run.console, "No file names specified.");
  loadFontWidths(options.hostDirectory, options.force, run.fontWidths, run.hostResources, run.console);
  findRedirects(run);
  run.indexPage = assignIds(run.pages, options.indexFile, options.baseId, run.console);
  reportChainIdConflicts(run);
  if (options.verbose) {
    printIdAssignments(run.pages, run.console);
    if (!options.hostDirectory.empty()) {
      progress(run.console, "Target directory: " + options.hostDirectory.str());
    }
    progress(run.console, "Output file: " + options.hostDirectory.str() + options.outputName.str());
  }
  createOutput(run);
  checkInputFiles(run);
  convertAll(run);
  if (run.indexPage == nullptr) makeSectionContents(run);
  adviseSmallerParts(run);
  if (options.newContentsPage) {
    openAdditionalResources(options.hostDirectory, options.outputName, run.hostResources, run.console);
    makeNewContents(run);
  }
  closeOutput(run);
  reportUndefinedAnchors(run.pages, options.verbose, run.console);
  reportLinksToFiles(run.pages, options.verbose, run.console);
  if (options.registerOutput) {
    if (outputRegistered(options.hostDirectory, options.outputName)) {
      progress(run.console, "Output file " + options.outputName.str() + " is already registered with Tarvo");
    } else {
      progress(run.console, "Registering file with Tarvo");
      registerOutputFile(options.hostDirectory, options.outputName, run.runTitle, run.console);
    }
  }
  reportSkippedFiles(run);
  // Without a protected-mode memory manager there is no memory report to give.
  releaseHostResources(run.hostResources);
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments, platform::Console& console) {
  try {
    std::string programPath = arguments.empty() ? std::string() : arguments[0];
    ArgumentList argumentList(programPath);
    try {
      argumentList = expandCommandLine(arguments, console);
    } catch (const ExpansionFailure& failure) {
      console.errorLine(programPath + failure.message);
      return 255;
    }
    // --help and --version, the two questions every command answers, as the first argument.
    ArgumentText first = argumentList.argumentAt(1);
    console.line(kBanner);
    if (first == "--version") return 0;
    console.line("");
    // An argument was left out: no option or name may be read without it.
    if (argumentList.argumentTooLong()) fatalError(console, "Argument too long.");
    if (argumentList.argumentCount() == 0 || first == "--help") printUsage(console);

    Run run(console);
    parseOptions(argumentList, run.options, run.pages, console);
    claimTarvoDirectory(run);
    runPhases(run);
    return 0;
  } catch (const ProgramExit& exit) {
    console.flush();
    return exit.code;
  } catch (const std::bad_alloc&) {
    // Memory ran out where no message of its own is foreseen (a page set too large to hold,
    // say): a fatal error like any other, which leaves every file as it is.
    console.line("PAGEPAK: Out of memory.");
    console.flush();
    return 1;
  } catch (const AbstractMethodCall&) {
    console.line("Objects: Call to abstract method.");
    console.flush();
    return 255;
  }
}

int runProgram(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  // A stop (Ctrl+C, a kill) removes the run's temporary files, a command's output included.
  platform::removeTemporaryFilesOnStop();
  platform::Console console = platform::Console::forSystem();
  int code = runProgram(arguments, console);
  console.flush();
  // Standard output that could not be written (a full disk, a closed file) lost the run's
  // progress lines, warnings or fatal error: standard error says so, and a run that went well
  // otherwise ends with exit code 1, so that no message is lost without a word.
  if (int error = console.outputError(); error != 0) {
    console.errorLine("PAGEPAK: Error writing standard output: " + platform::errorDescription(error));
    if (code == 0) code = 1;
  }
  return code;
}
