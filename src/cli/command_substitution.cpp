#include "cli/command_substitution.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/command_interpreter.h"
#include "platform/environment.h"
#include "platform/file.h"

namespace {

ExpansionFailure substitutionFailure() {
  return ExpansionFailure{": Error during backquote substitution."};
}

// The file that holds the command's output. It is closed and deleted however the
// substitution ends, a failure included, so that no output is ever left behind.
struct TemporaryFile {
  platform::FileHandle handle;
  std::string hostName;

  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    handle.close();
    if (!hostName.empty()) platform::removeHostFile(hostName);
  }
};

// The whole file from its start; a read error counts as its end.
std::string readFromStart(platform::FileHandle& file) {
  std::string content;
  if (file.seek(0) != 0) return content;
  char buffer[4096];
  for (;;) {
    platform::IoResult got = file.read(buffer, sizeof buffer);
    content.append(buffer, static_cast<std::size_t>(got.value));
    if (got.error != 0 || got.value == 0) return content;
  }
}

// COMSPEC when it is set and not empty, else the system's shell.
std::string interpreterPath() {
  std::optional<std::string> comspec = platform::environmentVariable("COMSPEC");
  if (comspec && !comspec->empty()) return *comspec;
  return platform::defaultCommandInterpreter();
}

}  // namespace

PathText temporaryDirectory(std::string_view tempValue, std::string_view unsetDirectory) {
  ShortText<127> value(tempValue);
  if (value.empty() || value.size() > 100) return PathText(unsetDirectory);
  PathText directory(value.view());
  if (directory.back() != ':' && directory.back() != '\\') directory.append('\\');
  return directory;
}

void appendOutputLines(std::string_view output, ArgumentList& list) {
  // A line too long for an argument is left out whole (the list records it), never cut.
  std::string current;
  for (char c : output) {
    if (c == '\r') continue;
    if (c == '\n') {
      list.appendArgument(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) list.appendArgument(current);
}

void substituteCommand(std::string_view text, ArgumentList& list, platform::Console& console) {
  // A lone backquote, or two side by side, hold no command: nothing runs.
  if (text.size() < 2) return;
  std::string_view command = text.substr(1, text.size() - 2);
  if (command.empty()) return;

  PathText directory =
      temporaryDirectory(platform::environmentVariable("TEMP").value_or(std::string()),
                         platform::defaultTemporaryDirectory());
  TemporaryFile output;
  int error = 0;
  output.handle = platform::FileHandle::createUnique(directory.view(), output.hostName, error);
  if (!output.handle.isOpen()) throw substitutionFailure();

  // What the program has written so far goes out before the command writes anything.
  console.flush();
  if (platform::runCommandInterpreter(interpreterPath(), command, output.handle) != 0) {
    throw substitutionFailure();
  }
  appendOutputLines(readFromStart(output.handle), list);
}
