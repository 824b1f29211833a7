/*
 * Turns the fields of stored objects into bytes and back on top of two virtual transfers, put()
 * and get(), which reach memory or a file. Numbers and strings pass through writeBytes() and
 * readBytes(), which hold the check for an earlier error. Bytes for a file gather in a buffer that
 * goes out when it is full or on close(), so a write error can surface well after the field it
 * belongs to. Fields carry no type marks here, so they must be read in the order and widths in
 * which they were written.
 */
#include "textui/stream.h"

#include <algorithm>
#include <cstring>

namespace textui {

namespace {
// A static inside a function is constructed on first use, so the hook can be set even during
// static initialisation elsewhere.
StreamErrorHook& errorHook() {
  static StreamErrorHook hook;
  return hook;
}
}  // namespace

void setStreamErrorHook(StreamErrorHook hook) { errorHook() = std::move(hook); }

void Stream::setError(StreamStatus status, platform::DosError code) {
  // The first error wins, and this return also means that a failed stream can't be set back to ok.
  if (status_ != StreamStatus::ok) return;
  status_ = status;
  errorCode_ = code;
}

void Stream::writeBytes(const void* data, std::size_t n) {
  if (ok() && n > 0) put(data, n);
}

void Stream::readBytes(void* data, std::size_t n) {
  if (n == 0) return;
  if (ok()) get(data, n);
  // Checked after get(), so a transfer that fails halfway also ends as zeros, not as a mix of read
  // and old bytes.
  if (!ok()) std::memset(data, 0, n);
}

void Stream::writeU16(std::uint16_t v) {
  // Shifting makes the order independent of the machine: 0x1234 is stored as 34 12.
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  writeBytes(b, 2);
}

void Stream::writeU32(std::uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  writeBytes(b, 4);
}

void Stream::writeString(std::string_view s) {
  // Longer text is cut: 300 characters are stored as the length 255 and the first 255 characters,
  // so length and content still agree.
  std::size_t n = std::min<std::size_t>(s.size(), 255);
  writeU8(static_cast<std::uint8_t>(n));
  writeBytes(s.data(), n);
}

void Stream::writeText(std::string_view s) {
  std::size_t n = std::min<std::size_t>(s.size(), 0xFFFF);
  writeU16(static_cast<std::uint16_t>(n));
  writeBytes(s.data(), n);
}

std::uint8_t Stream::readU8() {
  std::uint8_t v = 0;
  readBytes(&v, 1);
  return v;
}

std::uint16_t Stream::readU16() {
  unsigned char b[2];
  readBytes(b, 2);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t Stream::readU32() {
  unsigned char b[4];
  readBytes(b, 4);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::string Stream::readString() {
  std::string s(readU8(), '\0');
  readBytes(s.data(), s.size());
  return ok() ? s : std::string();
}

std::string Stream::readText() {
  std::string s(readU16(), '\0');
  readBytes(s.data(), s.size());
  return ok() ? s : std::string();
}

void MemoryStream::put(const void* data, std::size_t n) {
  if (pos_ > bytes_.size()) pos_ = bytes_.size();
  // Overwrites what lies at the position and appends the rest: 3 bytes written at position 4 of 6
  // replace the last 2 and leave 7.
  bytes_.replace(pos_, std::min(n, bytes_.size() - pos_), static_cast<const char*>(data), n);
  pos_ += n;
}

void MemoryStream::get(void* data, std::size_t n) {
  if (pos_ + n > bytes_.size()) {
    setError(StreamStatus::readError, platform::dosReadFault);
    return;
  }
  std::memcpy(data, bytes_.data() + pos_, n);
  pos_ += n;
}

FileStream::FileStream(std::string dosName, Mode mode)
    : fileName_(std::move(dosName)), mode_(mode), buffer_(kBufferSize) {
  for (;;) {
    platform::DosError e = mode == Mode::create ? file_.create(fileName_)
                                                : file_.open(fileName_, platform::DosFile::Access::readOnly);
    if (e == platform::dosOk) break;
    if (!report(e)) {
      setError(StreamStatus::openError, e);
      return;
    }
  }
  if (mode == Mode::read) {
    platform::DosError e = file_.size(fileSize_);
    if (e != platform::dosOk) setError(StreamStatus::readError, e);
  }
}

FileStream::~FileStream() { close(); }

bool FileStream::report(platform::DosError code) {
  return errorHook() ? errorHook()(fileName_, code) : false;
}

void FileStream::flushBuffer() {
  if (bufferUsed_ == 0 || !file_.isOpen()) return;
  for (;;) {
    // filePos_ moves only after success, so a retry writes the same block to the same place.
    platform::DosError e = file_.writeAt(filePos_, buffer_.data(), bufferUsed_);
    if (e == platform::dosOk) break;
    if (!report(e)) {
      setError(StreamStatus::writeError, e);
      // close() flushes without looking at ok(); bytes left here would be written and reported a
      // second time.
      bufferUsed_ = 0;
      return;
    }
  }
  filePos_ += bufferUsed_;
  bufferUsed_ = 0;
}

void FileStream::put(const void* data, std::size_t n) {
  if (mode_ != Mode::create || !file_.isOpen()) {
    setError(StreamStatus::writeError, platform::dosAccessDenied);
    return;
  }
  const char* p = static_cast<const char*>(data);
  while (n > 0 && ok()) {
    // Never 0, because a full buffer is flushed at once: with 1000 bytes used and 100 to add, 24
    // go in, then 76 after the flush.
    std::size_t k = std::min(n, kBufferSize - bufferUsed_);
    std::memcpy(buffer_.data() + bufferUsed_, p, k);
    bufferUsed_ += k;
    p += k;
    n -= k;
    if (bufferUsed_ == kBufferSize) flushBuffer();
  }
}

void FileStream::get(void* data, std::size_t n) {
  if (mode_ != Mode::read || !file_.isOpen()) {
    setError(StreamStatus::readError, platform::dosAccessDenied);
    return;
  }
  char* p = static_cast<char*>(data);
  while (n > 0 && ok()) {
    if (bufferPos_ == bufferUsed_) {
      if (filePos_ >= fileSize_) {
        // Past the end: the file is shorter than its contents claim.
        report(platform::dosReadFault);
        // The hook's answer is ignored here, as repeating the read would not make the file longer.
        setError(StreamStatus::readError, platform::dosReadFault);
        return;
      }
      std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, fileSize_ - filePos_));
      std::size_t got = 0;
      platform::DosError e;
      while ((e = file_.readAt(filePos_, buffer_.data(), want, &got)) != platform::dosOk) {
        if (!report(e)) {
          setError(StreamStatus::readError, e);
          return;
        }
      }
      // A read that succeeds with no bytes would otherwise keep this loop running forever.
      if (got == 0) {
        setError(StreamStatus::readError, platform::dosReadFault);
        return;
      }
      filePos_ += got;
      bufferUsed_ = got;
      bufferPos_ = 0;
    }
    std::size_t k = std::min(n, bufferUsed_ - bufferPos_);
    std::memcpy(p, buffer_.data() + bufferPos_, k);
    bufferPos_ += k;
    p += k;
    n -= k;
  }
}

bool FileStream::close() {
  if (!file_.isOpen()) return ok();
  if (mode_ == Mode::create) flushBuffer();
  platform::DosError e = file_.close();
  if (e != platform::dosOk) {
    report(e);
    setError(mode_ == Mode::create ? StreamStatus::writeError : StreamStatus::readError, e);
  }
  return ok();
}

}  // namespace textui
