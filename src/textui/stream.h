// Byte streams for stored objects: little-endian numbers and length-prefixed
// strings, field by field. A stream keeps the first error it meets; after it every
// operation does nothing and reads give zeros, so a reader checks ok() at the end
// of a piece instead of after every field.
//
// FileStream works on a DOS file through a 1024-byte buffer, keeps the file's name
// and hands every error to the stream error hook (the application shows the
// file-error dialog there; "retry" repeats the failed transfer).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"

namespace textui {

enum class StreamStatus { ok, readError, writeError, openError, unknownKind, badData };

class Stream {
 public:
  virtual ~Stream() = default;

  bool ok() const { return status_ == StreamStatus::ok; }
  StreamStatus status() const { return status_; }
  platform::DosError errorCode() const { return errorCode_; }
  void setError(StreamStatus status, platform::DosError code = 0);

  void writeBytes(const void* data, std::size_t n);
  void readBytes(void* data, std::size_t n);

  void writeU8(std::uint8_t v) { writeBytes(&v, 1); }
  void writeU16(std::uint16_t v);
  void writeI16(std::int16_t v) { writeU16(static_cast<std::uint16_t>(v)); }
  void writeU32(std::uint32_t v);
  void writeI32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
  // A length byte and at most 255 characters.
  void writeString(std::string_view s);
  // A 16-bit length and the characters, for longer texts.
  void writeText(std::string_view s);

  std::uint8_t readU8();
  std::uint16_t readU16();
  std::int16_t readI16() { return static_cast<std::int16_t>(readU16()); }
  std::uint32_t readU32();
  std::int32_t readI32() { return static_cast<std::int32_t>(readU32()); }
  std::string readString();
  std::string readText();

 protected:
  virtual void put(const void* data, std::size_t n) = 0;
  virtual void get(void* data, std::size_t n) = 0;

 private:
  StreamStatus status_ = StreamStatus::ok;
  platform::DosError errorCode_ = 0;
};

// A stream over bytes in memory.
class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }
  void rewind() { pos_ = 0; }

 protected:
  void put(const void* data, std::size_t n) override;
  void get(void* data, std::size_t n) override;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// Answers a stream's file error: true to retry the failed transfer.
using StreamErrorHook = std::function<bool(std::string_view fileName, platform::DosError code)>;
void setStreamErrorHook(StreamErrorHook hook);

class FileStream : public Stream {
 public:
  enum class Mode { create, read };
  static constexpr std::size_t kBufferSize = 1024;

  FileStream(std::string dosName, Mode mode);
  ~FileStream() override;
  const std::string& fileName() const { return fileName_; }
  // Writes what is buffered and closes; false when anything failed.
  bool close();

 protected:
  void put(const void* data, std::size_t n) override;
  void get(void* data, std::size_t n) override;

 private:
  bool report(platform::DosError code);  // true: retry
  void flushBuffer();
  std::string fileName_;
  Mode mode_;
  platform::DosFile file_;
  std::vector<char> buffer_;
  std::size_t bufferUsed_ = 0, bufferPos_ = 0;
  std::uint64_t filePos_ = 0, fileSize_ = 0;
};

}  // namespace textui
