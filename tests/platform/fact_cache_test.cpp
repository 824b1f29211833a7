// The per-user fact cache: an entry comes back only for the very file state it was
// made from, never torn or damaged, and none is stored for a file changed a moment ago
// or when there is no cache directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/dos_file.h"
#include "platform/fact_cache.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Each test writes a small SOURCE.DAT on a temporary drive, takes its identity through DosFile and
// stores facts under a kind and that identity. It then alters the identity, the source, the entry
// on disk or the environment, and checks whether reading still gives the facts back. The fixture
// points XDG_CACHE_HOME into the same drive, so the entries can be examined and damaged as plain
// files. It also sets the settle time to zero; otherwise a source written a moment ago would be
// refused and nearly every test would fail at its first store.
class FactCacheTest : public ::testing::Test {
 protected:

  // The checks are EXPECT rather than ASSERT because GoogleTest's ASSERT macros return without a
  // value, which a function returning an identity cannot do.
  FileIdentity identityOf(const std::string& dosName) {
    DosFile f;
    EXPECT_EQ(f.open(dosName, DosFile::Access::readOnly), dosOk);
    FileIdentity id;
    EXPECT_EQ(f.identity(id), dosOk);
    return id;
  }
  // Only device and inode go into the name, in hexadecimal: device 0x801 and inode 0x2a give
  // "facts-801-2a". Size and times are not in it, so a source rewritten in place keeps its entry
  // path. Two numbers of 16 digits, two dashes and the terminating zero need 35 bytes, which fit
  // in the buffer.
  std::string entryPath(const FileIdentity& id) const {
    char ids[64];
    std::snprintf(ids, sizeof ids, "-%llx-%llx", static_cast<unsigned long long>(id.device),
                  static_cast<unsigned long long>(id.inode));
    return drive.host("cache") + "/molvenda/facts" + ids;
  }
  // The temporary stream is closed at the end of the statement, so the text is on the file before
  // an identity is taken. Opening it again empties the existing file and keeps its inode.
  void writeSource(const std::string& text) { std::ofstream(drive.host("SOURCE.DAT"), std::ios::binary) << text; }

  support::TempDrive drive;
  // Must stay below drive: members are initialised in the order of declaration, and this one calls
  // drive.host().
  support::ScopedEnv xdg{"XDG_CACHE_HOME", drive.host("cache")};
  ScopedFactCacheSettleTime settle{std::chrono::nanoseconds(0)};
  // The last but one fact is 0, so the damage test, which puts 0x55 there, really changes it.
  const std::vector<std::uint8_t> facts{1, 2, 3, 250, 0, 7};
};

TEST_F(FactCacheTest, StoredFactsComeBackForTheSameFileOnly) {
  writeSource("eins");
  const FileIdentity id = identityOf(drive.dos("SOURCE.DAT"));
  ASSERT_TRUE(storeCachedFacts("facts", id, facts));
  EXPECT_EQ(readCachedFacts("facts", id), facts);
  // The kind is part of the key: the same file has no entry under another kind.
  EXPECT_EQ(readCachedFacts("other", id), std::nullopt);

  // Only the user may read the entry and its directory.
  struct stat st {};
  ASSERT_EQ(::stat(entryPath(id).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((drive.host("cache") + "/molvenda").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  struct Case {
    const char* what;
    void (*change)(FileIdentity&);
  };
  // Each case changes one field. A new inode leads to another path, where no entry lies; the other
  // changes lead to the same path, so there the entry itself has to show that it belongs to
  // another state.
  const Case cases[] = {
      {"size", [](FileIdentity& i) { ++i.size; }},
      {"inode", [](FileIdentity& i) { ++i.inode; }},
      {"modification time", [](FileIdentity& i) { ++i.modified.nanoseconds; }},
      {"change time", [](FileIdentity& i) { ++i.changed.nanoseconds; }},
      {"change seconds", [](FileIdentity& i) { ++i.changed.seconds; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that a miss is due to the one field changed and not to those
    // before it.
    FileIdentity other = id;
    c.change(other);
    EXPECT_EQ(readCachedFacts("facts", other), std::nullopt) << c.what;
  }
}

TEST_F(FactCacheTest, AWriteToTheSourceOutdatesItsFacts) {
  writeSource("eins");
  const FileIdentity before = identityOf(drive.dos("SOURCE.DAT"));
  ASSERT_TRUE(storeCachedFacts("facts", before, facts));
  // Size and inode stay as they were, so only the times can tell the two identities apart.
  writeSource("zwei");  // the same size
  const FileIdentity after = identityOf(drive.dos("SOURCE.DAT"));
  EXPECT_NE(after, before);
  EXPECT_EQ(readCachedFacts("facts", after), std::nullopt);
}

TEST_F(FactCacheTest, DamagedOrTornEntriesAreNotUsed) {
  writeSource("eins");
  const FileIdentity id = identityOf(drive.dos("SOURCE.DAT"));
  struct Case {
    const char* what;
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 1); }},
      {"cut inside the header", [](const std::string& p) { fs::resize_file(p, 20); }},
      {"empty", [](const std::string& p) { fs::resize_file(p, 0); }},
      {"longer", [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << 'x'; }},
      {"a changed fact", [](const std::string& p) {
         // Opened for reading and writing, the file keeps its contents; an output stream alone
         // would empty it, and the case would repeat "empty".
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(-2, std::ios::end);
         f.put('\x55');
       }},
      {"a changed magic", [](const std::string& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Without a seek the byte lands at offset 0, the start of the magic.
         f.put('X');
       }},
      {"a directory in its place", [](const std::string& p) {
         // The entry has to go first, as a directory cannot be made over an existing file.
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
  for (const Case& c : cases) {
    // Clears whatever the round before left, and does not mind if nothing is there, as in the
    // first round.
    fs::remove_all(entryPath(id));
    ASSERT_TRUE(storeCachedFacts("facts", id, facts)) << c.what;
    c.damage(entryPath(id));
    EXPECT_EQ(readCachedFacts("facts", id), std::nullopt) << c.what;
  }
  // A symbolic link is not followed.
  fs::remove_all(entryPath(id));
  ASSERT_TRUE(storeCachedFacts("facts", id, facts));
  // The link leads to an undamaged entry, so only its being a link can be the reason for the
  // refusal.
  fs::rename(entryPath(id), entryPath(id) + ".real");
  fs::create_symlink(entryPath(id) + ".real", entryPath(id));
  EXPECT_EQ(readCachedFacts("facts", id), std::nullopt);
}

// Parts of a large entry are read block by block: a damaged block fails only what
// touches it.
TEST_F(FactCacheTest, PartsAreReadAndCheckedBlockByBlock) {
  writeSource("eins");
  const FileIdentity id = identityOf(drive.dos("SOURCE.DAT"));
  // Three full blocks and a fourth of 100 bytes, so that a short last block is covered too.
  std::vector<std::uint8_t> big(3 * CachedFacts::blockSize + 100);
  // As 7 is odd, the pattern runs through all 256 byte values before it repeats; a read from a
  // slightly wrong offset would not compare equal.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(storeCachedFacts("facts", id, big));
  {
    // The inner scope ends this entry before the file is changed below; the later checks use one
    // opened afterwards.
    std::optional<CachedFacts> entry = openCachedFacts("facts", id);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size(), big.size());
    std::vector<std::uint8_t> part(200);
    // Takes the last 100 bytes of the first block and the first 100 of the second.
    ASSERT_TRUE(entry->read(CachedFacts::blockSize - 100, part)) << "across a block boundary";
    EXPECT_TRUE(std::equal(part.begin(), part.end(), big.begin() + CachedFacts::blockSize - 100));
    std::vector<std::uint8_t> tail(100);
    ASSERT_TRUE(entry->read(big.size() - 100, tail));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), big.end() - 100));
    // One byte further than the read before, so the last of the 100 bytes would lie past the end.
    EXPECT_FALSE(entry->read(big.size() - 99, tail)) << "beyond the end";
  }
  {
    // The third block changed on disk.
    std::fstream f(entryPath(id), std::ios::in | std::ios::out | std::ios::binary);
    // The facts end the file, so one block back from its end is offset 2 * blockSize + 100 in
    // them, inside the third block. The cast comes before the minus to negate a signed number.
    f.seekp(-static_cast<std::streamoff>(CachedFacts::blockSize), std::ios::end);
    f.put('\x55');
  }
  std::optional<CachedFacts> entry = openCachedFacts("facts", id);
  // Opening succeeds despite the damage, which comes to light only when the block is read.
  ASSERT_TRUE(entry);
  std::vector<std::uint8_t> part(100);
  EXPECT_TRUE(entry->read(0, part));
  // Covers 2 * blockSize + 50 up to + 150, and so the changed byte at + 100.
  EXPECT_FALSE(entry->read(2 * CachedFacts::blockSize + 50, part));
  EXPECT_EQ(readCachedFacts("facts", id), std::nullopt);
}

TEST_F(FactCacheTest, EntriesLeftForAMonthGoWhenAnotherIsStored) {
  writeSource("eins");
  const FileIdentity id = identityOf(drive.dos("SOURCE.DAT"));
  // This store also makes the directory into which the entries below are written by hand.
  ASSERT_TRUE(storeCachedFacts("facts", id, facts));
  const std::string dir = drive.host("cache") + "/molvenda/";
  struct Entry {
    const char* name;
    int daysOld;
    bool stays;
  };
  // Ages of 20 and 40 days lie on either side of the limit, and only names of the stored kind are
  // up for removal.
  const Entry entries[] = {{"facts-1-2", 40, false},         {"facts-1-3", 20, true},
                           {"facts-1-4.Ab12Cd", 40, false},  // a temporary one of a crashed run
                           {"other-1-2", 40, true},          // another kind
                           {"facts-1-5", 0, true}};
  for (const Entry& e : entries) {
    std::ofstream(dir + e.name) << "x";
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * e.daysOld);
    fs::last_write_time(dir + e.name, when);
  }
  fs::last_write_time(entryPath(id), fs::file_time_type::clock::now() - std::chrono::hours(24 * 40));
  FileIdentity other = id;
  // Another inode means another path, so the next store does not overwrite the entry of id; if
  // that is gone afterwards, the clearing took it.
  ++other.inode;
  ASSERT_TRUE(storeCachedFacts("facts", other, facts));
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir + e.name), e.stays) << e.name;
  EXPECT_FALSE(fs::exists(entryPath(id)));  // unwritten for a month: made again when needed
  EXPECT_EQ(readCachedFacts("facts", other), facts);
}

TEST_F(FactCacheTest, NothingIsStoredForAFileJustChanged) {
  // Replaces the fixture's zero, so that the source written next counts as just changed.
  setFactCacheSettleTime(std::chrono::seconds(2));
  writeSource("eins");
  const FileIdentity id = identityOf(drive.dos("SOURCE.DAT"));
  EXPECT_FALSE(mayCacheFacts(id));
  EXPECT_FALSE(storeCachedFacts("facts", id, facts));
  EXPECT_FALSE(fs::exists(entryPath(id)));
  // Once it has been left alone long enough, it is.
  FileIdentity settled = id;
  // Three seconds back is beyond the two required. The modification time stays recent, so it is
  // the change time that decides.
  settled.changed.seconds -= 3;
  EXPECT_TRUE(storeCachedFacts("facts", settled, facts));
  EXPECT_EQ(readCachedFacts("facts", settled), facts);
}

TEST_F(FactCacheTest, WithoutACacheDirectoryNothingIsStored) {
  writeSource("eins");
  const FileIdentity id = identityOf(drive.dos("SOURCE.DAT"));
  {
    support::ScopedEnv noXdg("XDG_CACHE_HOME", "relative/cache");
    support::ScopedEnv noHome("HOME", nullptr);
    // A relative path does not count and HOME is unset, so no directory remains to be named.
    EXPECT_EQ(factCacheDirectory(), "");
    EXPECT_FALSE(mayCacheFacts(id));
    EXPECT_FALSE(storeCachedFacts("facts", id, facts));
    EXPECT_EQ(readCachedFacts("facts", id), std::nullopt);
  }
  {
    // A relative XDG_CACHE_HOME is ignored in favour of ~/.cache, which is made.
    support::ScopedEnv relative("XDG_CACHE_HOME", "relative/cache");
    support::ScopedEnv home("HOME", drive.host("home"));
    // Only the home directory is made here; .cache and molvenda below it are left to the store.
    fs::create_directory(drive.host("home"));
    EXPECT_EQ(factCacheDirectory(), drive.host("home") + "/.cache/molvenda");
    EXPECT_TRUE(storeCachedFacts("facts", id, facts));
    EXPECT_EQ(readCachedFacts("facts", id), facts);
  }
  {
    // A file where the directory should be.
    std::ofstream(drive.host("blocked")) << "x";
    support::ScopedEnv blocked("XDG_CACHE_HOME", drive.host("blocked"));
    EXPECT_FALSE(storeCachedFacts("facts", id, facts));
  }
}

}  // namespace
