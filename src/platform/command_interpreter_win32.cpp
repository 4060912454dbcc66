#include <windows.h>

#include "platform/command_interpreter.h"
#include "platform/process_win32.h"

namespace platform {

std::string defaultCommandInterpreter() {
  char directory[MAX_PATH];
  UINT length = GetSystemDirectoryA(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "cmd.exe";
  return std::string(directory, length) + "\\cmd.exe";
}

std::string defaultTemporaryDirectory() { return ".\\"; }

int runCommandInterpreter(std::string_view interpreter, std::string_view command,
                          const FileHandle& output) {
  // The command text goes to the interpreter as it stands: cmd reads its own quotes.
  std::string commandLine = quoteForCommandLine(interpreter) + " /c " + std::string(command);
  return runCommandLineWithOutputInto(interpreter, commandLine, output);
}

}  // namespace platform
