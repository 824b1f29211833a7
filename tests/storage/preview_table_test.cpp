// The table of appointments that announce themselves: what it holds, that it is
// stored and taken again only while the file is unchanged, and the files that never
// get one.
#include <chrono>
#include <filesystem>

#include "appointment_fixture.h"
#include "platform/fact_cache.h"
#include "storage/preview_table.h"
#include "support/scoped_env.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

AppointmentRecord withPreview(std::int32_t day, std::uint8_t hour, const std::string& text, int days, bool working) {
  AppointmentRecord r = appointment(day, hour, 0, text);
  r.previewDays = static_cast<std::int16_t>(days);
  r.previewInWorkingDays = working ? 1 : 0;
  return r;
}

// Each call of tableOfReader opens the file afresh, so a second call can get a stored table only
// through the cache directory, not from an object left over. The settle time of zero lets a file
// written a moment ago have its table stored.
class PreviewTableTest : public AppointmentFileTest {
 protected:

  // Gives nullopt both when the file does not open and when it gets no table. A table without
  // entries comes back as an empty vector, which the tests tell apart from nullopt.
  std::optional<std::vector<PreviewEntry>> tableOfReader(std::int32_t firstDay = 1, std::int32_t lastDay = 9999999) {
    AppointmentFile reader;
    if (!openAppointmentFileForReading(reader, name, false)) return std::nullopt;
    std::optional<PreviewTable> table = previewTable(reader, firstDay, lastDay);
    if (!table) return std::nullopt;
    // Each entry keeps its appointment as the file's reader hands it out.
    for (const PreviewEntry& e : table->entries) {
      AppointmentRecord kept, read;
      EXPECT_TRUE(table->appointment(e, kept));
      EXPECT_TRUE(readAppointment(reader, e.record, read));
      EXPECT_EQ(kept, read) << e.record;
    }
    return table->entries;
  }
  // The directory need not exist before the first table is stored, and a directory_iterator on a
  // missing path would throw.
  std::size_t cacheEntries() const {
    const fs::path dir = drive.host("cache") + "/molvenda";
    if (!fs::exists(dir)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  // drive comes from the base class and is therefore built before this member uses it.
  support::ScopedEnv xdg{"XDG_CACHE_HOME", drive.host("cache")};
  platform::ScopedFactCacheSettleTime settle{std::chrono::nanoseconds(0)};
};

TEST_F(PreviewTableTest, HoldsWhatItsOwnPreviewCanAnnounceInIndexOrder) {
  createFile({
      withPreview(2460010, 9, "drei Tage", 3, false),         // record 1
      withPreview(2460005, 9, "ohne", 0, false),              // 2
      withPreview(2460005, 8, "zwei Werktage", 2, true),      // 3
      withPreview(2460005, 8, "gleicher Schlüssel", 5, false),  // 4
      withPreview(2460007, 9, "null Werktage", 0, true),      // 5: announced across a free day
      withPreview(2460008, 9, "negativ", -4, false),          // 6
      withPreview(2460009, 9, "gelöscht", 7, false),          // 7
      withPreview(2460001, noTime, "ohne Zeit", 99, true),    // 8
  });
  {
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    ASSERT_TRUE(deleteAppointmentKey(f, 7, {6, 2460009, 9, 0}));
    ASSERT_TRUE(deleteAppointmentRecord(f, 7));
    commitAppointmentFile(f, true);
  }
  const auto entry = [](std::int32_t day, std::uint8_t hour, std::int32_t record, int days, bool working) {
    // withPreview passes minute 0 even with noTime as the hour, but the key in the table is
    // expected to carry noTime in both places.
    AppointmentKey k{6, day, hour, static_cast<std::uint8_t>(hour == noTime ? noTime : 0)};
    return PreviewEntry{k, record, static_cast<std::int16_t>(days), working};
  };
  // Records 2 and 6 are missing because of their 0 and -4 plain days, record 7 because it was
  // deleted. Records 3 and 4 share one key and follow each other by record number.
  const std::vector<PreviewEntry> expected = {
      entry(2460001, noTime, 8, 99, true), entry(2460005, 8, 3, 2, true), entry(2460005, 8, 4, 5, false),
      entry(2460007, 9, 5, 0, true),       entry(2460010, 9, 1, 3, false),
  };
  EXPECT_EQ(tableOfReader(), expected);
  EXPECT_EQ(cacheEntries(), 1u);
  // The second reader takes the stored table, also for some days only.
  EXPECT_EQ(tableOfReader(), expected);
  EXPECT_EQ(cacheEntries(), 1u);
  struct Range {
    std::int32_t first, last;
    std::vector<PreviewEntry> entries;
  };
  // Both ends belong to a range: 2460005 to 2460007 takes in the entries of both days. A range in
  // a gap or past the last day expects an empty table, not nullopt.
  const Range ranges[] = {
      {2460005, 2460007, {expected[1], expected[2], expected[3]}},
      {2460002, 2460004, {}},
      {2460010, 2460099, {expected[4]}},
      {1, 2460001, {expected[0]}},
      {2460011, 2460099, {}},
  };
  for (const Range& r : ranges) EXPECT_EQ(tableOfReader(r.first, r.last), r.entries) << r.first << " " << r.last;
  fs::remove_all(drive.host("cache"));
  EXPECT_EQ(tableOfReader(2460005, 2460007), ranges[0].entries) << "as made";
}

// A table of many days is looked up through the first days of its groups of entries:
// every window finds exactly its days, at the groups' edges too, stored or as made.
TEST_F(PreviewTableTest, LookUpsInALargeTableFindExactlyTheirDays) {
  // (i * 7) % 700 runs through 100 days, seven apart, so each day gets 15 of the 1500 entries and
  // the last one is 2460693.
  std::vector<AppointmentRecord> records;
  for (int i = 0; i < 1500; ++i)
    records.push_back(withPreview(2460000 + (i * 7) % 700, static_cast<std::uint8_t>(i % 24), "T", 1 + i % 9, false));
  createFile(records);
  const std::optional<std::vector<PreviewEntry>> all = tableOfReader();
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), records.size());
  // With 15 entries a day, entry 256 is the second one of day 2460119, whose first, entry 255,
  // still lies in the group before. A look-up from this day has to reach back over the edge.
  const std::int32_t groupEdge = (*all)[256].key.day;  // the first day of the second group
  const std::pair<std::int32_t, std::int32_t> windows[] = {
      {1, 2459999},         {2460000, 2460000}, {groupEdge - 1, groupEdge}, {groupEdge, groupEdge + 2},
      {2460350, 2460490},   {2460699, 2460699}, {2460700, 2469999},         {2460123, 2460122},
  };
  for (bool stored : {true, false}) {
    if (!stored) fs::remove_all(drive.host("cache"));
    for (const auto& [first, last] : windows) {
      std::vector<PreviewEntry> wanted;
      // Filtering the whole table gives the answer without a look-up by groups. The window from
      // 2460123 to 2460122 runs backwards and must come out empty.
      for (const PreviewEntry& e : *all)
        if (e.key.day >= first && e.key.day <= last) wanted.push_back(e);
      EXPECT_EQ(tableOfReader(first, last), wanted) << first << " ... " << last << (stored ? "" : " as made");
    }
  }
}

TEST_F(PreviewTableTest, AChangedFileGetsATableOfItsNewContents) {
  createFile({withPreview(2460010, 9, "alt", 3, false)});
  ASSERT_TRUE(tableOfReader().has_value());
  EXPECT_EQ(tableOfReader()->size(), 1u);
  {
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    std::int32_t n = 0;
    ASSERT_TRUE(store(f, withPreview(2460003, 9, "neu", 1, false), n));
    commitAppointmentFile(f, true);
  }
  const auto table = tableOfReader();
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), 2u);
  // The new appointment was stored last but has the earlier day, so it comes first.
  EXPECT_EQ((*table)[0].key.day, 2460003);
}

TEST_F(PreviewTableTest, NoTableForAProtectedFileAWriterOrAFileJustChanged) {
  struct Case {
    const char* what;
    std::string password;
    bool forReading;
    bool settled;
  };
  const Case cases[] = {
      {"password", "geheim", true, true},
      {"opened for writing", "", false, true},
      {"changed a moment ago", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(drive.host("cache"));
    fs::remove(dataHost);
    fs::remove(indexHost);
    createFile({withPreview(2460010, 9, "geheim", 3, false)}, c.password);
    // Set after the file is written: with an hour to wait the new file still counts as just
    // changed. With zero it does not, which leaves the password or the writer as the reason for
    // having no table.
    platform::setFactCacheSettleTime(c.settled ? std::chrono::nanoseconds(0) : std::chrono::hours(1));
    AppointmentFile f;
    if (!c.password.empty()) script.answerText("geheim");
    if (c.forReading)
      ASSERT_TRUE(openAppointmentFileForReading(f, name, !c.password.empty()));
    else
      ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    EXPECT_EQ(previewTable(f, 1, 9999999), std::nullopt);
    EXPECT_EQ(cacheEntries(), 0u);
    if (!c.forReading) commitAppointmentFile(f, true);
    script.clear();
  }
}

}  // namespace
}  // namespace storage
