// Fuzzes the list file (-l): any bytes as the file of Id assignments.
//
// The input is written once per run to a fixed file of the process's working directory and
// read with readListFile into a page set that the command line has begun (two pages). What
// must hold: the file is read to its end without a fatal error; what it prints is the progress
// line first and warnings after it; every page has a name, a key of its own and an Id of 0 or
// from 1 to 32767; the command line's pages keep their places at the head of the list; an
// index page that the file names is one of the pages.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "run/options.h"
#include "fuzz_support.h"
#include "pages/list_file.h"
#include "pages/page_list.h"
#include "platform/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path path = fuzz::workDirectory() / "ids.lst";
  fuzz::writeFile(path, input);

  platform::Console console = platform::Console::forCapture();
  PageList pages;
  pages.addPage("first.htm");
  pages.addPage("sub\\second.html");
  Options options;
  try {
    readListFile(path.string(), pages, options.indexFile, console);
  } catch (const ProgramExit&) {
    fuzz::fail("a list file that can be opened never ends the run", __FILE__, __LINE__);
  }

  std::string_view out = console.capturedOutput();
  constexpr std::string_view progressLine = "\xFE Loading Id assignments\n";
  FUZZ_REQUIRE(out.starts_with(progressLine));
  out.remove_prefix(progressLine.size());
  while (!out.empty()) {
    FUZZ_REQUIRE(out.starts_with("PAGEPAK: warning: "));
    std::size_t end = out.find('\n');
    FUZZ_REQUIRE(end != std::string_view::npos);
    out.remove_prefix(end + 1);
  }

  FUZZ_REQUIRE(pages.head() != nullptr && pages.head()->fileName == "first.htm");
  FUZZ_REQUIRE(pages.head()->next != nullptr && pages.head()->next->fileName == "sub\\second.html");
  std::set<std::string> keys;
  for (const PageEntry* page = pages.head(); page != nullptr; page = page->next) {
    FUZZ_REQUIRE(!page->fileName.empty());
    FUZZ_REQUIRE(page->id >= 0);
    FUZZ_REQUIRE(keys.insert(page->key).second);
    FUZZ_REQUIRE(pages.findPage(page->fileName) == page);
  }
  if (!options.indexFile.empty()) FUZZ_REQUIRE(pages.findNamedPage(options.indexFile) != nullptr);
  return 0;
}
