// FileStream: a Stream on a file of the system.
//
// The stream keeps the first error in `status` (3 positioning, 4 reading, 5 writing, 6 opening,
// 7 position, size or truncation) with the system's error number in `errorInfo`; once a code is
// recorded every operation does nothing and gives its failure result (0 bytes, position -1)
// until clearError. Positions count from the start of the file. Writes may be held in a buffer
// of the stream, but every result counts them: positions and sizes include them, and a write
// that fails when the buffer is handed to the system is recorded before any position, size,
// seek, read or close result is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/file.h"
#include "res/stream.h"

class FileStream : public Stream {
 public:
  enum class Mode {
    create,  // create the file, or empty an existing one, for reading and writing
    read,    // open an existing file for reading only
  };

  // Opens the file named by the first 4095 bytes of name. Always yields a stream: when the
  // file cannot be opened, status is 6, errorInfo the system's error number and isOpen() false.
  FileStream(std::string_view name, Mode mode);
  // Takes over a file opened elsewhere (a temporary output file); a handle that is not open
  // gives status 6.
  explicit FileStream(platform::FileHandle handle);
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  // Hands any held bytes to the system and closes the file; failures are ignored.
  ~FileStream() override;

  // Reads up to count bytes; fewer (possibly 0) at the end of the file, which is no error.
  std::uint16_t read(void* buffer, std::uint16_t count) override;
  // Writes count bytes and returns count, or 0 when writing failed.
  std::uint16_t write(const void* buffer, std::uint16_t count) override;
  // Goes to the position; a negative one is taken as 0.
  void seek(std::int32_t position) override;
  // Cuts the file at the current position.
  void truncate() override;
  // The current position, or -1 on an error (also when the position exceeds 2^31 - 1).
  std::int32_t getPos() override;
  // The size of the file, or -1 on an error (also when the size exceeds 2^31 - 1). The
  // position is left where it was.
  std::int32_t getSize() override;

  // The same as seek and getPos with 64-bit positions, for positions computed from values read
  // out of a file: a position beyond the end is reached without error and reads nothing.
  void seek64(std::int64_t position);
  std::int64_t getPos64();

  // Hands any held bytes to the system and closes the file. True only when no error is
  // recorded (the writes since the stream was made included) and the close succeeded. A
  // failure to close is recorded as a write error.
  bool close();

  bool isOpen() const { return handle.isOpen(); }

 private:
  // Hands the held bytes to the system; false (and error 5 recorded) when that failed.
  bool flush();

  platform::FileHandle handle;
  std::unique_ptr<char[]> writeBuffer;  // made at the first write; none when memory is short
  std::size_t buffered = 0;             // bytes held in writeBuffer
};
