#include "run/output_file.h"

#include <string>

#include "base/messages.h"
#include "platform/file.h"
#include "run/run.h"
#include "run/tarvo_directory.h"

OutputFile::~OutputFile() {
  writer.reset();  // closes the file, unfinished
  if (!temporaryName.empty()) platform::removeHostFile(temporaryName);
}

namespace {

// True when the output path is the same file on disk as one the run reads.
bool isAnInput(const Run& run, const std::string& output) {
  const Options& options = run.options;
  const std::string host = options.hostDirectory.str();
  if (platform::sameFile(output, host + "qx.res") || platform::sameFile(output, host + "qx-res.cfg")) {
    return true;
  }
  if (!options.listFile.empty() && platform::sameFile(output, options.listFile)) return true;
  for (const PageEntry* page = run.pages.head(); page != nullptr; page = page->next) {
    if (platform::sameFile(output, page->fileName)) return true;
  }
  return false;
}

// True when qx-res.cfg could not hold the name: a line break would split its entry, ';'
// would begin the entry's comment, and no reader would find the file.
bool unregistrable(std::string_view outputName) {
  for (char c : outputName) {
    if (static_cast<unsigned char>(c) < 32 || c == ';') return true;
  }
  return false;
}

}  // namespace

void createOutput(Run& run) {
  const Options& options = run.options;
  const std::string path = options.hostDirectory.str() + options.outputName.str();
  const std::string cannotCreate = "Can't create output file `" + options.outputName.str() + "'";
  // Each refusal says why on a second line, naming the path the system was given.
  auto refuse = [&](std::string_view systemPath, std::string_view reason) {
    fatalFileError(run.console, cannotCreate, systemPath, reason);
  };
  if (unregistrable(options.outputName)) {
    refuse("", "qx-res.cfg cannot hold a name with ';' or a control character.");
  }
  if (isAnInput(run, path)) refuse(platform::hostPath(path), "It is one of the run's input files");

  // A link that a received Tarvo directory holds in the output's place must not make the run
  // replace a file elsewhere (a .bashrc) or write into a device.
  if (platform::linksOutside(path, tarvoDirectoryOf(options.hostDirectory))) {
    refuse(platform::hostPath(path),
           "A link to " + platform::replacementTarget(path) + ", outside Tarvo's directory");
  }

  OutputFile& output = run.output;
  std::unique_ptr<FileStream> file;
  bool replacing = false;
  if (platform::isSpecialFile(path)) {
    file = std::make_unique<FileStream>(path, FileStream::Mode::create);
    if (file->status != 0) refuse(platform::hostPath(path), platform::errorDescription(file->errorInfo));
  } else {
    int error = 0;
    output.targetName = platform::replacementTarget(path, &error);
    if (output.targetName.empty()) refuse(platform::hostPath(path), platform::errorDescription(error));
    replacing = platform::pathExists(output.targetName);
    platform::FileHandle handle = platform::FileHandle::createUnique(
        platform::directoryOfHostPath(output.targetName), output.temporaryName, error);
    if (!handle.isOpen()) refuse(output.targetName, platform::errorDescription(error));
    file = std::make_unique<FileStream>(std::move(handle));
  }

  output.writer = ResourceWriter::create(std::move(file));
  if (!output.writer) fatalError(run.console, "Out of memory.");
  if (options.verbose) {
    progress(run.console, (replacing ? "Replaced output file " : "Created output file ") +
                              options.outputName.str());
  }
}

void closeOutput(Run& run) {
  OutputFile& output = run.output;
  const char* failed = "Error writing output file -- abort (file will be unusable)";
  // The file that failed: the temporary one (named as the output it was to replace), or the
  // device written directly.
  const std::string shown = output.targetName.empty()
                                ? platform::hostPath(run.options.hostDirectory.str() + run.options.outputName.str())
                                : output.targetName;
  auto fail = [&](int error) {
    fatalFileError(run.console, failed, shown,
                   error != 0 ? platform::errorDescription(error) : std::string("Write failed"));
  };
  if (output.writer->status != 0) fail(output.writer->errorInfo);
  if (!output.writer->close()) fail(output.writer->errorInfo);
  output.writer.reset();
  if (!output.temporaryName.empty()) {
    if (int error = platform::replaceWith(output.temporaryName, output.targetName); error != 0) fail(error);
    output.temporaryName.clear();
  }
}

void WriterPartOutput::beginPart(PageId id) {
  // Data written without a directory entry of its own would join the page before it.
  if (!run_.output.writer->beginResource(id)) fatalError(run_.console, "Out of memory.");
}

void WriterPartOutput::write(std::string_view bytes) {
  ResourceWriter& writer = *run_.output.writer;
  while (!bytes.empty()) {
    std::size_t count = bytes.size() < 0x8000 ? bytes.size() : 0x8000;
    writer.writeExact(bytes.data(), static_cast<std::uint16_t>(count));
    bytes.remove_prefix(count);
  }
}
