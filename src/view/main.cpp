#include <string>
#include <vector>

#include "platform/console.h"
#include "view/viewer.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  platform::Console console = platform::Console::forSystem();
  return runViewer(arguments, console);
}
