// The Windows side of running a program: CreateProcessA with the output file as the child's
// standard output handle.
//
// A Windows program gets one command line, not a list of arguments. The program's path and the
// arguments are written into it so that the C runtime's splitting gives each argument back.
#include <io.h>
#include <windows.h>

#include "platform/process.h"
#include "platform/process_win32.h"

namespace platform {

std::string quoteForCommandLine(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  // Backslashes are plain unless a double quote follows them: then each one is doubled, and
  // the quote gets one of its own.
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');  // before the closing quote
  quoted += '"';
  return quoted;
}

int runCommandLineWithOutputInto(std::string_view program, std::string_view commandLine,
                                 const FileHandle& output) {
  std::string path = hostPath(program);
  // A program path that names no file is never looked up in a search path.
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<int>(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_ACCESS_DENIED;

  // Files the program opens are never inheritable; the output file's handle is made so for the
  // time of the start only, so the child gets it and the standard streams it shares.
  HANDLE outputHandle = reinterpret_cast<HANDLE>(_get_osfhandle(output.descriptor()));
  DWORD outputFlags = 0;
  if (!GetHandleInformation(outputHandle, &outputFlags)) return static_cast<int>(GetLastError());
  if (!SetHandleInformation(outputHandle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    return static_cast<int>(GetLastError());
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outputHandle;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

  std::string line(commandLine);  // CreateProcessA may write into its command line
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &process);
  DWORD failure = started ? 0 : GetLastError();
  SetHandleInformation(outputHandle, HANDLE_FLAG_INHERIT, outputFlags & HANDLE_FLAG_INHERIT);
  if (!started) return static_cast<int>(failure);

  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

int runWithOutputInto(std::string_view program, const std::vector<std::string>& arguments,
                      const FileHandle& output) {
  std::string commandLine = quoteForCommandLine(program);
  for (const std::string& argument : arguments) commandLine += ' ' + quoteForCommandLine(argument);
  return runCommandLineWithOutputInto(program, commandLine, output);
}

}  // namespace platform
