// The output file of a run, written so that Tarvo never loads a half-written file.
//
// The resources go into a temporary file beside the output (a new file whose name begins with
// '.'), which replaces the output only once it is complete and closed without error; a fatal
// error on the way removes the temporary file and leaves the previous output whole. An output
// that exists and is no regular file (a device such as /dev/null) is written directly.
#pragma once

#include <memory>
#include <string>

#include "format/page_parts.h"
#include "res/resource_writer.h"

struct OutputFile {
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file of an output that was not finished.
  ~OutputFile();

  std::unique_ptr<ResourceWriter> writer;  // the run's outputWriter
  std::string temporaryName;  // the system's path of the temporary file; empty when direct
  std::string targetName;     // the system's path that the finished file replaces
};

struct Run;

// The output as the parts of pages reach it: each part a resource of the run's writer; a
// resource that cannot be begun ends the run.
class WriterPartOutput : public PartOutput {
 public:
  explicit WriterPartOutput(Run& run) : run_(run) {}
  void beginPart(PageId id) override;
  void write(std::string_view bytes) override;

 private:
  Run& run_;
};

// Creates the output file hostDirectory + outputName and its writer. Ends the run when the
// output is one of the run's inputs or cannot be created.
void createOutput(Run& run);

// Ends the run when a write to the output failed; otherwise finishes the file (directory and
// header) and puts it in the output's place.
void closeOutput(Run& run);
