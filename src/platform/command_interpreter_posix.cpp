#include "platform/command_interpreter.h"

#include "platform/process.h"

namespace platform {

std::string defaultCommandInterpreter() { return "/bin/sh"; }

int runCommandInterpreter(std::string_view interpreter, std::string_view command,
                          const FileHandle& output) {
  return runWithOutputInto(interpreter, {"-c", std::string(command)}, output);
}

}  // namespace platform
