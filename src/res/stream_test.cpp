#include "res/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A stream over bytes in memory that supplies only what every stream must: read, seek and
// the positions. write and truncate stay those of Stream itself.
class BytesStream : public Stream {
 public:
  explicit BytesStream(std::string bytes) : bytes_(std::move(bytes)) {}

  std::uint16_t read(void* buffer, std::uint16_t count) override {
    std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<std::uint16_t>(n);
  }
  void seek(std::int32_t position) override { position_ = static_cast<std::size_t>(position); }
  std::int32_t getPos() override { return static_cast<std::int32_t>(position_); }
  std::int32_t getSize() override { return static_cast<std::int32_t>(bytes_.size()); }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// A stream whose writes take at most `room` bytes in all.
class FillingStream : public BytesStream {
 public:
  explicit FillingStream(std::size_t room) : BytesStream(""), room_(room) {}
  std::uint16_t write(const void*, std::uint16_t count) override {
    std::size_t n = std::min<std::size_t>(count, room_);
    room_ -= n;
    return static_cast<std::uint16_t>(n);
  }

 private:
  std::size_t room_;
};

TEST(StreamReadExact, WholeReadLeavesBytesAndNoError) {
  BytesStream stream("abcdefgh");
  char buffer[5] = {};
  stream.readExact(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(stream.status, 0);
}

TEST(StreamReadExact, ShortReadZeroesTheWholeBufferAndRecordsOnlyTheFirstError) {
  BytesStream stream("abcdefghijk");
  stream.seek(8);  // three bytes before the end
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  stream.readExact(buffer, 8);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
  EXPECT_EQ(stream.status, StreamReadError);
  EXPECT_EQ(stream.errorInfo, 0);

  // A second short read gives zeros again and keeps the first error as it was.
  stream.error(StreamSeekError, 42);
  std::memset(buffer, 'x', sizeof buffer);
  stream.readExact(buffer, 8);
  EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
  EXPECT_EQ(stream.status, StreamSeekError);
  EXPECT_EQ(stream.errorInfo, 42);
}

TEST(StreamWriteExact, ShortWriteRecordsWriteErrorOnce) {
  FillingStream stream(3);
  stream.writeExact("ab", 2);
  EXPECT_EQ(stream.status, 0);
  stream.writeExact("cd", 2);  // only one byte fits
  EXPECT_EQ(stream.status, StreamWriteError);
  EXPECT_EQ(stream.errorInfo, 0);

  stream.clearError();
  EXPECT_EQ(stream.status, 0);
  stream.error(StreamOpenError, 2);
  stream.writeExact("ef", 2);  // nothing fits, but an error is recorded already
  EXPECT_EQ(stream.status, StreamOpenError);
  EXPECT_EQ(stream.errorInfo, 2);
}

TEST(StreamAbstractOperations, WriteAndTruncateOfAStreamThatLacksThemThrow) {
  BytesStream stream("abc");
  char byte = 'z';
  EXPECT_THROW(stream.write(&byte, 1), AbstractMethodCall);
  EXPECT_THROW(stream.writeExact(&byte, 1), AbstractMethodCall);
  EXPECT_THROW(stream.truncate(), AbstractMethodCall);
}

}  // namespace
