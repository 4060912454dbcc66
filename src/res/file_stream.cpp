/*
 * Reads and writes a file through a platform handle, gathering small writes in a buffer that is
 * allocated at the first write. Reading, seeking, truncating and asking for the position or size
 * first hand over the held bytes, so the file and its position agree with what the caller has
 * written. Once status is nonzero these operations do nothing and give 0 or -1.
 */
#include "res/file_stream.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "base/short_text.h"

namespace {

// Page text arrives a line at a time; holding the lines back saves one system call per line.
constexpr std::size_t writeBufferSize = 32768;
// A block at least this large that finds nothing held goes to the system at once: holding it
// back would only copy it (a page is written whole, and the size asked for after it hands
// over what is held anyway).
constexpr std::size_t directWriteSize = 4096;

// getPos and getSize give 32-bit results; anything above 2147483647 becomes EOVERFLOW instead of a
// wrapped number.
constexpr std::int64_t largestPosition = std::numeric_limits<std::int32_t>::max();

std::int16_t errorNumber(int error) { return static_cast<std::int16_t>(error); }

}  // namespace

FileStream::FileStream(std::string_view name, Mode mode) {
  PathText path = name;  // a longer name is cut
  int failure = 0;
  handle = mode == Mode::create ? platform::FileHandle::create(path.view(), failure)
                                : platform::FileHandle::openForReading(path.view(), failure);
  if (!handle.isOpen()) error(StreamOpenError, errorNumber(failure != 0 ? failure : ENOENT));
}

FileStream::FileStream(platform::FileHandle file) : handle(std::move(file)) {
  if (!handle.isOpen()) error(StreamOpenError, errorNumber(EBADF));
}

// A failure here reaches nobody; a caller that must know whether the last bytes arrived calls
// close first.
FileStream::~FileStream() {
  if (handle.isOpen()) {
    flush();
    handle.close();
  }
}

bool FileStream::flush() {
  if (buffered == 0) return true;
  std::size_t count = buffered;
  // Emptied before the write, so bytes that fail are dropped and a later flush, as in close or the
  // destructor, does not send them again.
  buffered = 0;
  platform::IoResult result = handle.write(writeBuffer.get(), count);
  if (result.error == 0 && static_cast<std::size_t>(result.value) == count) return true;
  if (status == 0) error(StreamWriteError, errorNumber(result.error));
  return false;
}

std::uint16_t FileStream::read(void* buffer, std::uint16_t count) {
  if (status != 0 || !flush()) return 0;
  platform::IoResult result = handle.read(buffer, count);
  if (result.error != 0) {
    error(StreamReadError, errorNumber(result.error));
    return 0;
  }
  return static_cast<std::uint16_t>(result.value);
}

// A returned count may mean only that the bytes are held; their failure then shows at a later
// call. With nothing held, 100 bytes are held and 5000 go straight out; with 100 held, the 5000
// join them. Without a buffer every write goes straight out.
std::uint16_t FileStream::write(const void* buffer, std::uint16_t count) {
  if (status != 0 || count == 0) return 0;
  if (!writeBuffer) writeBuffer.reset(new (std::nothrow) char[writeBufferSize]);
  if (writeBuffer && count < writeBufferSize && (buffered > 0 || count < directWriteSize)) {
    // With 32000 bytes held, 1000 more would make 33000, over 32768, so the held ones go first and
    // the new ones start the buffer again.
    if (buffered + count > writeBufferSize && !flush()) return 0;
    std::memcpy(writeBuffer.get() + buffered, buffer, count);
    buffered += count;
    return count;
  }
  // Held bytes were written earlier and must precede these in the file.
  if (!flush()) return 0;
  platform::IoResult result = handle.write(buffer, count);
  if (result.error != 0) {
    error(StreamWriteError, errorNumber(result.error));
    return 0;
  }
  return static_cast<std::uint16_t>(result.value);
}

void FileStream::seek(std::int32_t position) { seek64(position); }

void FileStream::seek64(std::int64_t position) {
  if (status != 0 || !flush()) return;
  int failure = handle.seek(position < 0 ? 0 : position);
  if (failure != 0) error(StreamSeekError, errorNumber(failure));
}

void FileStream::truncate() {
  if (status != 0 || !flush()) return;
  int failure = handle.truncate();
  if (failure != 0) error(StreamPositionError, errorNumber(failure));
}

std::int64_t FileStream::getPos64() {
  if (status != 0 || !flush()) return -1;
  platform::IoResult result = handle.position();
  if (result.error != 0) {
    error(StreamPositionError, errorNumber(result.error));
    return -1;
  }
  return result.value;
}

std::int32_t FileStream::getPos() {
  std::int64_t position = getPos64();
  // A failure's -1 passes this test and is returned as it is, without a second error.
  if (position > largestPosition) {
    error(StreamPositionError, errorNumber(EOVERFLOW));
    return -1;
  }
  return static_cast<std::int32_t>(position);
}

std::int32_t FileStream::getSize() {
  if (status != 0 || !flush()) return -1;
  platform::IoResult result = handle.size();
  if (result.error != 0) {
    error(StreamPositionError, errorNumber(result.error));
    return -1;
  }
  if (result.value > largestPosition) {
    error(StreamPositionError, errorNumber(EOVERFLOW));
    return -1;
  }
  return static_cast<std::int32_t>(result.value);
}

// The handle is closed even when the flush fails. True means that no error occurred in the
// stream's whole life, not just here.
bool FileStream::close() {
  if (!handle.isOpen()) return false;
  bool flushed = flush();
  int failure = handle.close();
  if (failure != 0 && status == 0) error(StreamWriteError, errorNumber(failure));
  return flushed && failure == 0 && status == 0;
}
