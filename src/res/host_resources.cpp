/*
 * Builds the chain of resource readers in HostResources and takes the font widths out of its first
 * file. loadFontWidths has to run first, since it creates the head that openAdditionalResources
 * puts further readers in front of; without a head the latter does nothing. Each new reader takes
 * ownership of the chain so far, so releasing the head closes all the files. Files that cannot be
 * opened lead to warnings, except that a missing QX.RES is fatal unless force is set.
 */
#include "res/host_resources.h"

#include <string>

#include "base/dos_text.h"
#include "base/messages.h"
#include "base/text_routines.h"
#include "platform/file.h"

namespace {

constexpr std::int16_t kFontResource = 3903;
constexpr std::int64_t kFontRecordsOffset = 6;  // the records start 6 bytes after X
constexpr std::size_t kFontRecordSize = 8;
constexpr std::size_t kWidthInRecord = 6;

// Widens each byte before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a
// signed int. The bytes FA FF FF FF give 0xFFFFFFFA.
std::uint32_t littleEndian32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

// The opening is checked before a reader is made because ResourceReader::open also accepts a
// stream that failed to open and gives it an empty directory; callers could then not tell a
// missing file from an empty one.
std::unique_ptr<ResourceReader> openResourceFile(std::string_view path) {
  std::unique_ptr<FileStream> file = openForReading(path);
  if (!file) return nullptr;
  return ResourceReader::open(std::move(file));
}

std::unique_ptr<FileStream> openForReading(std::string_view path) {
  auto file = std::make_unique<FileStream>(path, FileStream::Mode::read);
  if (file->status != 0) return nullptr;
  return file;
}

void loadFontWidths(std::string_view hostDirectory, bool force, FontWidths& widths,
                    HostResources& resources, platform::Console& console) {
  // Resets the widths first, so that each early return below leaves 8 for all characters.
  widths = FontWidths();
  const std::string path = std::string(hostDirectory) + "qx.res";
  // Opens the stream itself instead of through openForReading, which drops the stream and with it
  // the error number needed for the message.
  auto file = std::make_unique<FileStream>(path, FileStream::Mode::read);
  const int error = file->status != 0 ? file->errorInfo : 0;
  if (error == 0) resources.head = ResourceReader::open(std::move(file));
  if (!resources.head) {
    if (!force) {
      fatalFileError(console, "Can't open QX.RES -- abort (use `-f' to continue anyway)",
                     platform::hostPath(path),
                     error != 0 ? platform::errorDescription(error)
                                : std::string("Not enough memory for its directory"));
    }
    warning(console, "Can't open QX.RES -- continuing anyway.");
    return;
  }
  ResourceReader& reader = *resources.head;
  if (!reader.selectResource(kFontResource)) {
    warning(console, "Font not found in QX.RES -- formatting will be sub-optimal.");
    return;
  }
  unsigned char offset[4];
  // Offsets count from the start of the selected resource. With X = 20 the records begin at 26, so
  // the record of character 65 is at 26 + 65 * 8 = 546 and its width at 552.
  reader.seek(4);
  reader.readExact(offset, sizeof offset);
  // X comes from the file: near 2^32 the records lie beyond its end and read as zeros.
  reader.seek64(static_cast<std::int64_t>(littleEndian32(offset)) + kFontRecordsOffset);
  for (int n = 0; n < 256; ++n) {
    unsigned char record[kFontRecordSize];
    reader.readExact(record, sizeof record);
    unsigned width = record[kWidthInRecord] | record[kWidthInRecord + 1] << 8;
    // Character 0 may have no width and gets no warning. When the font is cut short, the records
    // read as zeros, so the remaining characters are warned about and fall back to 8.
    if (width == 0 && n > 0) {
      warning(console, "Character " + intToText(n).str() + " has a width of zero.");
      width = 8;
    }
    widths.widths[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(width & 0xFF);
  }
  reader.clearError();  // short reads of the font leave the chain usable
}

std::vector<AdditionalResourceFile> additionalResourceFiles(std::string_view hostDirectory,
                                                            std::string_view outputName) {
  std::vector<AdditionalResourceFile> files;
  const std::string configuration = std::string(hostDirectory) + "qx-res.cfg";
  // A link out of Tarvo's directory is not followed, for reading no more than for writing: the
  // lines of a file elsewhere would be opened as resource files and shown in the warnings.
  if (platform::linksOutside(configuration,
                             platform::directoryOfHostPath(platform::hostPath(configuration)))) {
    return files;
  }
  std::string content;
  bool opened = false;
  platform::readWholeFile(configuration, content, &opened);
  if (!opened) return files;
  std::string output = std::string(hostDirectory) + std::string(outputName);
  std::string outputKey = upperCase(outputName);

  DosTextLines lines(content);
  std::string_view rawLine;
  while (lines.next(rawLine)) {
    Text line(rawLine);
    // The comment goes before the blanks are trimmed, so that "extra.res  ; more" leaves
    // "extra.res" and a line holding just a comment becomes empty and is skipped.
    std::size_t comment = line.view().find(';');
    if (comment != std::string_view::npos) line.truncate(comment);
    trimBlanks(line, TrimBoth);
    if (line.empty()) continue;
    std::string path = std::string(hostDirectory) + line.str();
    // The output, being written, is never read: not under its own name, nor under another
    // spelling of the same file.
    if (upperCase(line.view()) == outputKey || platform::sameFile(path, output)) continue;
    files.push_back({line.str(), std::move(path)});
  }
  return files;
}

void openAdditionalResources(std::string_view hostDirectory, std::string_view outputName,
                             HostResources& resources, platform::Console& console) {
  if (resources.additionalLoaded || !resources.head) return;
  resources.additionalLoaded = true;

  for (const AdditionalResourceFile& file : additionalResourceFiles(hostDirectory, outputName)) {
    std::unique_ptr<ResourceReader> reader = openResourceFile(file.path);
    if (!reader) {
      warning(console, "Can't open additional resource file `" + file.name + "'");
      continue;
    }
    // The new reader takes the old chain behind it and becomes the head. With a.res and b.res
    // listed in that order, the search runs b.res, a.res, QX.RES.
    chainReader(*reader, std::move(resources.head));
    resources.head = std::move(reader);
  }
}

void releaseHostResources(HostResources& resources) { resources.head.reset(); }
