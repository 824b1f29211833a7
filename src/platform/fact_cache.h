// A per-user cache of facts derived from a file, so that a short run (a today list
// from a login script or a status bar) need not derive them again from the whole file.
//
// One entry per kind and source file, under $XDG_CACHE_HOME/molvenda (by default
// ~/.cache/molvenda), readable by the user only. An entry holds the source's identity
// (device, inode, size, modification and change times) and is used only while the
// source still has exactly that identity; checksums (one per block of the facts, and
// one over those) keep a torn or damaged entry from being taken for a whole one. Entries are written under a temporary name and
// renamed, so a reader sees an old entry or a new one, never half of one. Entries not
// written for a month are removed when another one is stored.
//
// Time stamps can be coarser than a burst of writes: a source changed less than the
// settle time ago (2 s) might change again without its time stamps moving, so no
// entry is stored for it until it has been left alone that long.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"

namespace platform {

// The directory of the entries; empty when neither XDG_CACHE_HOME nor HOME names an
// absolute directory.
std::string factCacheDirectory();

// The facts of `kind` stored for the source, when its identity is still the one they
// were derived from.
std::optional<std::vector<std::uint8_t>> readCachedFacts(std::string_view kind, const FileIdentity& source);

// Parts of stored facts, for a reader that needs a few of many (a look-up in a sorted
// table): the facts are kept in blocks of 4096 bytes with a checksum each, and only
// the blocks read are read and checked.
class CachedFacts {
 public:
  static constexpr std::size_t blockSize = 4096;
  CachedFacts(CachedFacts&& other) noexcept;
  CachedFacts& operator=(CachedFacts&&) = delete;
  CachedFacts(const CachedFacts&) = delete;
  ~CachedFacts();

  std::size_t size() const { return size_; }
  // Copies the facts at [offset, offset + out.size()); false when they lie outside
  // or a block they touch is not whole.
  bool read(std::size_t offset, std::span<std::uint8_t> out);

 private:
  friend std::optional<CachedFacts> openCachedFacts(std::string_view kind, const FileIdentity& source);
  CachedFacts(int fd, std::size_t size, std::vector<std::uint64_t> sums);

  // The blocks read last (a look-up goes back and forth between two parts of a table).
  static constexpr std::size_t keptBlocks = 4;
  struct Kept {
    std::size_t block = static_cast<std::size_t>(-1);
    std::vector<std::uint8_t> bytes;
    unsigned used = 0;
  };
  const std::vector<std::uint8_t>* block(std::size_t number);

  int fd_ = -1;
  std::size_t size_ = 0;
  std::vector<std::uint64_t> sums_;
  std::array<Kept, keptBlocks> kept_{};
  unsigned uses_ = 0;
};
std::optional<CachedFacts> openCachedFacts(std::string_view kind, const FileIdentity& source);

// True when facts of the source would be stored now: it has been unchanged for the
// settle time and there is a cache directory (made when missing).
bool mayCacheFacts(const FileIdentity& source);

// Stores the facts; false when nothing was stored (see mayCacheFacts, or a failed write,
// which leaves no entry behind).
bool storeCachedFacts(std::string_view kind, const FileIdentity& source, std::span<const std::uint8_t> facts);

// The settle time (tests that write a file and read it back at once set 0).
void setFactCacheSettleTime(std::chrono::nanoseconds time);
std::chrono::nanoseconds factCacheSettleTime();

// Sets the settle time while it lives.
class ScopedFactCacheSettleTime {
 public:
  explicit ScopedFactCacheSettleTime(std::chrono::nanoseconds time) : previous_(factCacheSettleTime()) {
    setFactCacheSettleTime(time);
  }
  ~ScopedFactCacheSettleTime() { setFactCacheSettleTime(previous_); }
  ScopedFactCacheSettleTime(const ScopedFactCacheSettleTime&) = delete;
  ScopedFactCacheSettleTime& operator=(const ScopedFactCacheSettleTime&) = delete;

 private:
  std::chrono::nanoseconds previous_;
};

}  // namespace platform
