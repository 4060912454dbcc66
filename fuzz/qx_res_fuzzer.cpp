// Fuzzes Tarvo's resource file: any bytes as QX.RES, through the resource reader, the loading
// of the font widths and the new contents page, into a finished output file.
//
// Each input is written to the fixed file qx.res of the process's working directory, which is
// the run's host directory; the output goes to pagepak.res beside it. What the program must do
// with the bytes is worked out here from the file format alone (RzModel below, which shares
// no code with the program's reader), and the run must agree with it: the same resources
// found, the same bytes read, the same 256 widths, and a resource 11111 in the output exactly
// when the whole contents page could be read and holds no link to the generated pages yet, as
// a byte-for-byte copy followed by the new entry in whole page text. The output is a finished
// RZ file, and no temporary file is left beside it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "fixtures/page_text_check.h"
#include "format/page_text.h"
#include "fuzz_support.h"
#include "res/host_resources.h"
#include "run/generated_pages.h"
#include "run/output_file.h"
#include "run/run.h"

namespace {

std::uint32_t le(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

struct ModelEntry {
  std::int16_t id;
  std::uint32_t position;
  std::uint32_t size;
};

// An RZ file as a reader must see it: the header's directory, when the file holds all of it
// (else no entries at all), and reads that are not limited to a resource, only by the end of
// the file.
struct RzModel {
  explicit RzModel(std::string_view fileBytes) : bytes(fileBytes) {
    if (bytes.size() < 8) return;
    std::uint64_t position = le(bytes, 2, 4);
    std::uint64_t count = le(bytes, 6, 2);
    if (position + count * 10 > bytes.size()) return;
    for (std::uint64_t i = 0; i < count; ++i) {
      std::size_t at = static_cast<std::size_t>(position + i * 10);
      entries.push_back({static_cast<std::int16_t>(le(bytes, at, 2)), le(bytes, at + 2, 4),
                         le(bytes, at + 6, 4)});
    }
  }

  // The first entry of the id.
  std::optional<ModelEntry> find(std::int16_t id) const {
    for (const ModelEntry& entry : entries) {
      if (entry.id == id) return entry;
    }
    return std::nullopt;
  }

  // The count bytes at the position, when the file holds them all (a short read gives zeros).
  // No bytes at all are read whole wherever they are.
  std::optional<std::string_view> read(std::uint64_t position, std::uint64_t count) const {
    if (count == 0) return std::string_view();
    if (position + count > bytes.size()) return std::nullopt;
    return bytes.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
  }

  std::string_view bytes;
  std::vector<ModelEntry> entries;
};

FontWidths expectedWidths(const RzModel& model) {
  FontWidths widths;
  std::optional<ModelEntry> font = model.find(3903);
  if (!font) return widths;
  std::optional<std::string_view> offset = model.read(std::uint64_t{font->position} + 4, 4);
  std::uint64_t records = std::uint64_t{font->position} + (offset ? le(*offset, 0, 4) : 0) + 6;
  for (std::size_t n = 0; n < 256; ++n) {
    std::optional<std::string_view> record = model.read(records + 8 * n, 8);
    unsigned width = record ? le(*record, 6, 2) : 0;
    if (width == 0 && n > 0) width = 8;
    widths.widths[n] = static_cast<std::uint8_t>(width & 0xFF);
  }
  return widths;
}

// The contents page that the new one copies, when the whole of it can be read and it is
// neither too large nor already linked to page 15000.
std::optional<std::string_view> expectedCopy(const RzModel& model) {
  std::optional<ModelEntry> contents = model.find(11111);
  if (!contents || contents->size > 65000) return std::nullopt;
  std::optional<std::string_view> page = model.read(contents->position, contents->size);
  if (!page) return std::nullopt;
  for (std::size_t i = 0; i + 5 < page->size(); ++i) {
    if ((*page)[i] == '\x11' && page->substr(i + 1, 5) == "15000") return std::nullopt;
  }
  return page;
}

// Selects every id the directory names and reads the start of its resource through the
// program's reader, as the model says it must come out.
void checkReader(ResourceReader& reader, const RzModel& model) {
  std::size_t checked = 0;
  for (const ModelEntry& entry : model.entries) {
    if (++checked > 16) break;
    ModelEntry first = *model.find(entry.id);
    FUZZ_REQUIRE(reader.selectResource(entry.id));
    FUZZ_REQUIRE(reader.getSize() == static_cast<std::int32_t>(first.size));
    FUZZ_REQUIRE(reader.getPos() == 0);
    std::uint16_t count = static_cast<std::uint16_t>(first.size < 64 ? first.size : 64);
    if (count == 0) continue;
    char got[64];
    reader.clearError();
    reader.readExact(got, count);
    std::optional<std::string_view> bytes = model.read(first.position, count);
    if (bytes) {
      FUZZ_REQUIRE(reader.status == 0);
      FUZZ_REQUIRE(std::string_view(got, count) == *bytes);
    } else {
      FUZZ_REQUIRE(reader.status != 0);
      FUZZ_REQUIRE(std::string_view(got, count) == std::string(count, '\0'));
    }
  }
  FUZZ_REQUIRE(reader.selectResource(12345) == model.find(12345).has_value());
  reader.clearError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& directory = fuzz::workDirectory();
  fuzz::writeFile(directory / "qx.res", input);
  RzModel model(input);
  const FontWidths widths = expectedWidths(model);

  platform::Console console = platform::Console::forCapture();
  {
    Run run(console);
    run.options.hostDirectory = fuzz::directoryPrefix(directory);
    try {
      loadFontWidths(run.options.hostDirectory, run.options.force, run.fontWidths, run.hostResources, run.console);
      FUZZ_REQUIRE(run.hostResources.head != nullptr);
      FUZZ_REQUIRE(run.fontWidths.widths == widths.widths);
      createOutput(run);
      makeNewContents(run);
      closeOutput(run);
      checkReader(*run.hostResources.head, model);
      releaseHostResources(run.hostResources);
    } catch (const ProgramExit&) {
      fuzz::fail("a QX.RES that can be opened never ends the run", __FILE__, __LINE__);
    }
  }

  FUZZ_REQUIRE((fuzz::entryNames(directory) == std::vector<std::string>{"pagepak.res", "qx.res"}));
  std::string written = fuzz::readFile(directory / "pagepak.res");
  RzModel output(written);
  FUZZ_REQUIRE(written.substr(0, 2) == "RZ");
  std::optional<std::string_view> copy = expectedCopy(model);
  if (!copy) {
    FUZZ_REQUIRE(written == std::string("RZ\x08\0\0\0\0\0", 8));
    return 0;
  }
  FUZZ_REQUIRE(output.entries.size() == 1 && output.entries[0].id == 11111);
  FUZZ_REQUIRE(output.entries[0].position == 8);
  FUZZ_REQUIRE(le(written, 2, 4) == 8 + output.entries[0].size);
  FUZZ_REQUIRE(written.size() == 8 + output.entries[0].size + 10);
  std::string_view page = *output.read(8, output.entries[0].size);
  FUZZ_REQUIRE(page.starts_with(*copy));
  page.remove_prefix(copy->size());
  // After one empty line, the new entry as page text: a line of the bullet and the link to
  // page 15000 with the run title, wrapped as the font says. A font may give characters no
  // width (a width of 256 has the low byte 0); a line without width is never written, so the
  // entry shows only as far as its text has width.
  FUZZ_REQUIRE(page.starts_with("\n"));
  page.remove_prefix(1);
  std::string fault = fixtures::pageTextFault(page, widths);
  if (!fault.empty()) fuzz::fail(fault.c_str(), __FILE__, __LINE__);
  if (textWidth("Pages generated by PAGEPAK", widths) > 0) {
    FUZZ_REQUIRE(page.find("\x11" "15000") != std::string_view::npos);
  }
  return 0;
}
