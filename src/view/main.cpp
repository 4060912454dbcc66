#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/temporary_files.h"
#include "view/viewer.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  platform::Console console = platform::Console::forSystem();
  // A stopped export leaves no half-written file in the site folder.
  platform::removeTemporaryFilesOnStop();
  return runViewer(arguments, console);
}
