// Starts a Windows program with an exact command line and environment, for the whole-program
// tests that run pagepak.exe from the build system (under wine).
//
//   launcher PROGRAM COMMAND-LINE [NAME=VALUE | NAME] ...
//
// PROGRAM is started with COMMAND-LINE as its whole command line, its own name included, in
// the launcher's working directory and with the launcher's standard streams. The environment is
// the launcher's with each NAME=VALUE set and each lone NAME removed: a program started from a
// POSIX process under wine gets TEMP and COMSPEC from wine's own settings, whatever the POSIX
// environment holds, so only a launcher inside can choose them. The exit code is the program's;
// 125 when it cannot be started.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launcher PROGRAM COMMAND-LINE [NAME=VALUE | NAME] ...\n");
    return 125;
  }
  // Windows finds variables in any letter case; the block is kept sorted as Windows keeps it.
  std::map<std::string, std::string> variables;
  if (char* block = GetEnvironmentStringsA()) {
    for (char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
      std::string text = entry;
      std::size_t equals = text.find('=', 1);  // "=C:=C:\x" names the drive's directory
      if (equals == std::string::npos) continue;
      variables[upperCased(text.substr(0, equals))] = text;
    }
    FreeEnvironmentStringsA(block);
  }
  for (int i = 3; i < argc; ++i) {
    std::string change = argv[i];
    std::size_t equals = change.find('=');
    if (equals == std::string::npos) {
      variables.erase(upperCased(change));
    } else {
      variables[upperCased(change.substr(0, equals))] = change;
    }
  }
  std::string environment;
  for (const auto& [name, text] : variables) environment.append(text).push_back('\0');
  environment.push_back('\0');

  std::string commandLine = argv[2];
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "launcher: cannot start %s (error %lu)\n", argv[1], GetLastError());
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 125;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}
