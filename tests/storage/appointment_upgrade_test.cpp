/*
 * Builds data files of the older format byte by byte and checks the two ways of opening them.
 * openAppointmentFile asks first and then rewrites the file with 312-byte records and six-byte
 * keys, while openAppointmentFileForReading only translates the records in memory. Both refuse a
 * file that has a password. After a refusal, and after mere reading, the file on disk has to be
 * the same byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appointment_fixture.h"
#include "platform/cp437.h"
#include "storage/file_settings.h"
#include "storage/record_cipher.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

// A data file of the older format: 296-byte records, date-only keys of length 4.
std::vector<std::uint8_t> olderFile(const std::string& password) {
  std::vector<std::uint8_t> f(296, 0);
  // All bits set is -1 as a status, the same value that marks the deleted record below, so the
  // header does not count as a used record.
  f[0] = f[1] = f[2] = f[3] = 0xFF;
  // The record length is stored in the header with the low byte first: 296 is 0x0128, so the bytes
  // are 0x28 and 0x01.
  f[12] = 296 & 0xFF;
  f[13] = 296 >> 8;
  const Signature& sig = olderFormatSignature();
  std::copy(sig.begin(), sig.end(), f.begin() + 19);
  FileSettings s = initialSettings();
  s.password = password.empty() ? "" : scramblePassword(password);
  auto block = encodeSettings(s);
  std::copy(block.begin(), block.end(), f.begin() + 60);
  struct Old {
    std::int32_t status;
    std::int32_t day;
    std::string text;
  };
  // The deleted record stands between two used ones and the later date comes first, so both
  // dropping records and sorting by date show in the result.
  for (const Old& o : {Old{0, 2450000, "Alt eins"}, Old{-1, 2450001, "gelöscht"}, Old{0, 2449000, "Alt zwei"}}) {
    std::vector<std::uint8_t> r(296, 0);
    auto st = static_cast<std::uint32_t>(o.status);
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(st >> (8 * i));
    r[4] = 4;
    auto d = static_cast<std::uint32_t>(o.day);
    // The day is written with the most significant byte first, the status above with the least:
    // day 2450000 is 0x00256250 and gives the bytes 00 25 62 50.
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(5 + i)] = static_cast<std::uint8_t>(d >> (8 * (3 - i)));
    r[9] = 0x37;  // leftovers where a time would be
    r[10] = 0x42;
    // A duration of 0 is what repairing turns into 1, which the conversion test checks.
    r[36] = 0;    // duration 0
    r[40] = static_cast<std::uint8_t>(o.text.size());
    std::copy(o.text.begin(), o.text.end(), r.begin() + 41);
    f.insert(f.end(), r.begin(), r.end());
  }
  return f;
}

TEST_F(AppointmentFileTest, OlderFormatIsConverted) {
  writeHostBytes(dataHost, olderFile(""));
  AppointmentFile f;
  script.answer(common::cmOK);
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  ASSERT_GE(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text,
            name + std::string(": Dateiformat wird angepaßt!\rFrühere Programmversionen können die Datei dann nicht mehr lesen!"_cp));
  EXPECT_EQ(rebuilds(), 1);
  // Four blocks of 296 bytes become a header and two records of 312 bytes, 936 in all.
  EXPECT_EQ(fs::file_size(dataHost), 3u * 312) << "the deleted record is dropped";
  auto bytes = hostBytes(dataHost);
  EXPECT_TRUE(std::equal(currentFormatSignature().begin(), currentFormatSignature().end(), bytes.begin() + 19));
  // Shown on its date without a time, in date order.
  Listing l = listing(f);
  // The used records became numbers 1 and 2 in file order, but day 2449000 sorts before 2450000,
  // so record 2 is listed first.
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].second, "Alt zwei");
  EXPECT_EQ(l[1].second, "Alt eins");
  AppointmentRecord r;
  ASSERT_TRUE(readAppointment(f, 1, r));
  // The leftover bytes 0x37 and 0x42 must not turn up as a time. The old key had only its four
  // date bytes.
  EXPECT_EQ(r.key, (AppointmentKey{6, 2450000, noTime, noTime}));
  EXPECT_EQ(r.duration, 1);
  // An older record ends at byte 296, just where the note number begins now, so the conversion has
  // to supply the 0.
  EXPECT_EQ(r.noteNumber, 0);
  // The index holds the repaired key, so deleting by it finds the item.
  EXPECT_EQ(l[1].first, r.key.indexKey());
  EXPECT_TRUE(deleteAppointmentKey(f, 1, r.key));
  // The conversion is complete before the file counts as open, so the discard undoes only the
  // deletion and does not bring the older format back.
  commitAppointmentFile(f, false);
  EXPECT_EQ(fs::file_size(dataHost), 3u * 312) << "discarding goes back to the converted file";
}

// The question has to come before the first write, so that declining leaves every byte as it was.
TEST_F(AppointmentFileTest, OlderFormatConversionCanBeDeclined) {
  auto old = olderFile("");
  writeHostBytes(dataHost, old);
  AppointmentFile f;
  script.answer(common::cmCancel);
  EXPECT_FALSE(openAppointmentFile(f, name, false, true));
  EXPECT_EQ(hostBytes(dataHost), old);
}

TEST_F(AppointmentFileTest, OlderFormatWithPasswordIsNotConverted) {
  auto old = olderFile("geheim");
  writeHostBytes(dataHost, old);
  AppointmentFile f;
  script.answer(common::cmOK);
  EXPECT_FALSE(openAppointmentFile(f, name, false, true));
  // The user agrees to the conversion first and only then learns that the password prevents it,
  // hence two questions. No index and no copies may remain from the attempt.
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[1].text,
            std::string("Sie müssen zuvor mit der alten Programmversion das Passwort löschen!"_cp));
  EXPECT_EQ(hostBytes(dataHost), old);
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TQ7"}));
}

// A reader never converts: it reads the older records in memory, and a file with a
// password it refuses as the conversion does, all without a question to answer.
TEST_F(AppointmentFileTest, OlderFormatIsReadWithoutConversion) {
  // Both rounds write their file anew and clear the script, so neither depends on what the other
  // left behind.
  for (const std::string password : {"", "geheim"}) {
    SCOPED_TRACE(password);
    const auto old = olderFile(password);
    writeHostBytes(dataHost, old);
    script.clear();
    AppointmentFile f;
    if (password.empty()) {
      ASSERT_TRUE(openAppointmentFileForReading(f, name, true));
      Listing l = listing(f);
      ASSERT_EQ(l.size(), 2u);
      // The keys come out with length 6 and no time although the file holds keys of length 4, so a
      // reader sees the same keys as after a conversion.
      EXPECT_EQ(l[0], (Listing::value_type{AppointmentKey{6, 2449000, noTime, noTime}.indexKey(), "Alt zwei"}));
      EXPECT_EQ(l[1], (Listing::value_type{AppointmentKey{6, 2450000, noTime, noTime}.indexKey(), "Alt eins"}));
      EXPECT_TRUE(script.questions().empty());
    } else {
      EXPECT_FALSE(openAppointmentFileForReading(f, name, true));
      // There is no question about converting, as a reader would not do it, so the refusal is the
      // only message.
      ASSERT_EQ(script.questions().size(), 1u);
      EXPECT_EQ(script.questions()[0].text,
                std::string("Sie müssen zuvor mit der alten Programmversion das Passwort löschen!"_cp));
    }
    // The commit is called with keep set, even after the refused open, and still must write
    // nothing to the older file.
    commitAppointmentFile(f, true);
    EXPECT_EQ(hostBytes(dataHost), old);
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TQ7"})) << "no index, no copies";
  }
}

}  // namespace
}  // namespace storage
