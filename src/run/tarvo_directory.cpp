#include "run/tarvo_directory.h"

#include "base/messages.h"
#include "platform/file.h"
#include "platform/temporary_files.h"
#include "run/run.h"

std::string tarvoDirectoryOf(std::string_view hostDirectory) {
  if (!hostDirectory.ends_with(':')) return std::string(hostDirectory);
  std::size_t separator = hostDirectory.find_last_of("/\\");
  return separator == std::string_view::npos ? std::string()
                                             : std::string(hostDirectory.substr(0, separator + 1));
}

void claimTarvoDirectory(Run& run) {
  const std::string directory = tarvoDirectoryOf(run.options.hostDirectory);
  // A directory that is not there would only be found missing later, as a missing QX.RES or
  // an output that cannot be created.
  int error = 0;
  if (!directory.empty() && !platform::isSearchableDirectory(directory, &error)) {
    std::string shown = platform::hostPath(directory);
    // The directory itself, without the separator that -d added.
    while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
    fatalFileError(run.console, "Can't open directory `" + run.options.directoryArgument.str() + "'",
                   shown, platform::errorDescription(error));
  }
  if (run.tarvoLock.lock(directory) == platform::DirectoryLock::Result::heldByAnother) {
    fatalError(run.console, "Tarvo's directory is in use by another run.");
  }
  // Holding the directory, no other run's temporary file can be in the making there.
  platform::removeStaleTemporaryFiles(directory);
}
