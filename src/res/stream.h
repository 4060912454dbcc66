// Stream: the abstract byte stream beneath every resource file.
//
// Streams never stop the program on an I/O error: the first error is recorded in `status`
// (with `errorInfo`), later operations of a file stream in error do nothing, and callers test
// `status` where it matters. Counts of `read` and `write` are unsigned 16-bit.
#pragma once

#include <cstdint>

// Thrown when an operation that a stream does not supply is called: the entry point writes
// "Objects: Call to abstract method." and ends the program with exit code 255.
struct AbstractMethodCall {};

class Stream {
 public:
  virtual ~Stream() = default;

  virtual std::uint16_t read(void* buffer, std::uint16_t count) = 0;
  // Abstract in Stream itself: a stream that does not supply it throws AbstractMethodCall.
  virtual std::uint16_t write(const void* buffer, std::uint16_t count);
  // Records the first error's code and information.
  virtual void error(std::int16_t code, std::int16_t info);
  virtual void seek(std::int32_t position) = 0;
  // Abstract in Stream itself, like write.
  virtual void truncate();
  virtual std::int32_t getPos() = 0;
  virtual std::int32_t getSize() = 0;

  // Reads count bytes; when fewer arrive, the whole buffer becomes zeros and, unless an error
  // is recorded already, the error 4 (reading failed, info 0) is recorded.
  void readExact(void* buffer, std::uint16_t count);
  // Writes count bytes; when fewer were written and no error is recorded yet, records 5.
  void writeExact(const void* buffer, std::uint16_t count);
  void clearError() {
    status = 0;
    errorInfo = 0;
  }

  std::int16_t status = 0;     // 0, or the code of the first error
  std::int16_t errorInfo = 0;  // the system's error number, or 0 for a short transfer
};

// Status codes.
enum StreamStatus : std::int16_t {
  StreamSeekError = 3,
  StreamReadError = 4,
  StreamWriteError = 5,
  StreamOpenError = 6,
  StreamPositionError = 7,
};
