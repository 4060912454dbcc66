// Fuzzes the program's own split of its command line.
//
// The input is a list of arguments as the system hands them over, separated by NUL bytes (an
// argument never holds one). What must hold:
// - an argument written back as a piece of a command tail (quoteForTail) splits into itself,
//   cut at its first CR (the byte that ends a DOS command tail); one longer than an argument
//   holds (4095 bytes) is left out and recorded as too long, never cut into another text;
// - the pieces joined by single spaces split into the same arguments as split one by one;
// - the whole input taken as a raw command tail splits without a fault, and a backquoted
//   command leaves no temporary file behind.
// Arguments that would be wild-card patterns or backquoted commands are not round-tripped. A
// command of the raw tail never runs: the interpreter named by COMSPEC does not exist, so the
// substitution fails (as a missing interpreter does) and the split ends there. A wild card of
// the raw tail only reads the directory it names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/argument_list.h"
#include "cli/command_line.h"
#include "fuzz_support.h"
#include "platform/console.h"

namespace {

std::vector<std::string> argumentsOf(ArgumentList& list) {
  std::vector<std::string> arguments;
  for (std::uint32_t i = 1; i <= list.argumentCount(); ++i) {
    arguments.push_back(list.argumentAt(i).str());
  }
  return arguments;
}

std::vector<std::string> split(std::string_view tail) {
  platform::Console console = platform::Console::forCapture();
  ArgumentList list("pagepak");
  splitCommandTail(tail, list, console);
  return argumentsOf(list);
}

// What splitting the argument's piece gives back: the argument up to its first CR.
std::string expectedBack(std::string_view argument) {
  return std::string(argument.substr(0, argument.find('\r')));
}

bool tooLong(std::string_view text) { return text.size() > ArgumentText::capacity; }

// True when the split would not give the argument back as a text: a backquoted command, or a
// wild-card pattern (written verbatim, with '*' or '?').
bool isExpanded(std::string_view argument, std::string_view piece) {
  std::string back = expectedBack(argument);
  if (!back.empty() && back.front() == '`' && back.back() == '`') return true;
  return piece == argument && argument.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path& directory = fuzz::workDirectory();
  // No command can ever run, and the temporary file of one goes to the fuzzer's own
  // directory, where every one of them must be gone again. (Wild cards only read directories.)
  setenv("COMSPEC", (directory / "no-interpreter").c_str(), 1);
  setenv("TEMP", directory.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> arguments;
  for (std::size_t start = 0;;) {
    std::size_t end = input.find('\0', start);
    arguments.emplace_back(input.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  bool wholeTailComparable = true;
  std::string tail;
  std::vector<std::string> oneByOne;
  for (const std::string& argument : arguments) {
    std::string piece = quoteForTail(argument);
    if (isExpanded(argument, piece)) {
      wholeTailComparable = false;
      continue;
    }
    std::vector<std::string> back = split(piece);
    if (argument.find('\r') != std::string::npos) wholeTailComparable = false;
    if (tooLong(expectedBack(argument))) {
      FUZZ_REQUIRE(back.empty());  // left out, in the whole tail as well
    } else {
      FUZZ_REQUIRE(back.size() == 1);
      FUZZ_REQUIRE(back[0] == expectedBack(argument));
      oneByOne.push_back(back[0]);
    }
    if (!tail.empty()) tail += ' ';
    tail += piece;
  }
  if (wholeTailComparable) {
    tail += '\r';
    FUZZ_REQUIRE(split(tail) == oneByOne);
  }

  try {
    std::vector<std::string> raw = split(input);
    for (const std::string& argument : raw) FUZZ_REQUIRE(!tooLong(argument));
  } catch (const ExpansionFailure&) {
    // A backquoted command: the interpreter cannot be started.
  }
  FUZZ_REQUIRE(fuzz::entryNames(fuzz::workDirectory()).empty());
  return 0;
}
