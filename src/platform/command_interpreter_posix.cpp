/*
 * Supplies the POSIX defaults for shell and temporary directory, and passes a command to the shell
 * as one argument, so the shell itself splits it.
 */
#include "platform/command_interpreter.h"

#include <optional>

#include "platform/environment.h"
#include "platform/process.h"

namespace platform {

std::string defaultCommandInterpreter() { return "/bin/sh"; }

std::string defaultTemporaryDirectory() {
  std::optional<std::string> tmpdir = environmentVariable("TMPDIR");
  std::string directory = tmpdir && !tmpdir->empty() ? *tmpdir : std::string("/tmp");
  // Callers append a file name directly: /tmp becomes /tmp/.
  if (directory.back() != '/') directory += '/';
  return directory;
}

int runCommandInterpreter(std::string_view interpreter, std::string_view command,
                          const FileHandle& output) {
  return runWithOutputInto(interpreter, {"-c", std::string(command)}, output);
}

}  // namespace platform
