/*
 * Checks the dBase III+ export byte by byte and the import with files built to order. The writer
 * collects records and returns the finished file from finish, so the tests can examine offsets
 * directly in a string. For the reader, a small builder puts together files with freely chosen
 * fields, records and record count, which the tests then damage where needed. Faults in the
 * structure prevent reading altogether, a bad record ends it there, and an unusable time merely
 * leaves the appointment without one.
 */
#include "exchange/dbase_format.h"

#include <gtest/gtest.h>

#include <cstring>

#include "exchange_support.h"
#include "platform/cp437.h"

namespace exchange {
namespace {

using testing::Collected;
using testing::collect;
using testing::day;
using testing::keyText;

Collected readAll(std::string_view bytes) {
  return collect([&](const ImportSink& s) { return readDbase(bytes, s); });
}

// Reads two bytes, the low one first. The casts to unsigned char are needed because char may be
// signed, and a byte such as 0x81 would otherwise become negative and spoil the upper bits.
std::uint32_t u16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

TEST(DbaseFormat, AnEmptyExportIsHeaderDescriptorsAndTerminatorOnly) {
  std::string b = DbaseWriter(day(7, 4, 2026)).finish();
  // 129 bytes are the header of 32, three field descriptors of 32 each and the terminator.
  ASSERT_EQ(b.size(), 129u);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 126);  // 2026 - 1900
  EXPECT_EQ(b[2], 4);
  EXPECT_EQ(b[3], 7);
  EXPECT_EQ(std::string(b.substr(4, 4)), std::string(4, '\0'));
  EXPECT_EQ(u16(b, 8), 129u);
  // A record has 268 bytes: one for the deletion mark, then 8, 5 and 254 for the fields.
  EXPECT_EQ(u16(b, 10), 268u);
  EXPECT_EQ(b[128], 13);
  struct Field {
    std::size_t at;
    const char* name;
    char type;
    int length;
    int byte31;
  };
  for (Field f : {Field{32, "DATUM", 'D', 8, 0}, Field{64, "ZEIT", 'C', 5, 13}, Field{96, "TERMIN", 'C', 254, 13}}) {
    // The name takes 11 bytes filled up with zeros, so it is compared in full and leftover bytes
    // behind it would show.
    std::string name(11, '\0');
    std::memcpy(name.data(), f.name, std::strlen(f.name));
    EXPECT_EQ(b.substr(f.at, 11), name);
    EXPECT_EQ(b[f.at + 11], f.type);
    // The length 254 does not fit a signed char and would read as -2 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(b[f.at + 16]), f.length);
    EXPECT_EQ(b[f.at + 31], f.byte31);
  }
}

TEST(DbaseFormat, RecordsFollowTheHeaderAndTheFileEndsWithTheMark) {
  DbaseWriter w(day(1, 1, 2026));
  w.add({6, day(5, 3, 1995), 9, 5}, "Zahnarzt");
  w.add({6, day(6, 3, 1995), 255, 255}, std::string(300, 'y'));
  std::string b = w.finish();
  // The second text has 300 characters, yet its record still takes 268 bytes: what exceeds the
  // field of 254 is cut and does not push later bytes along.
  ASSERT_EQ(b.size(), 129u + 2 * 268u + 1u);
  EXPECT_EQ(b[4], 2);
  // The first record starts at 129 with a blank, which means not deleted. The date follows at 130,
  // the time at 138 and the text at 143.
  EXPECT_EQ(b.substr(129, 14), " 1995030509:05");
  EXPECT_EQ(b.substr(143, 254), "Zahnarzt" + std::string(246, ' '));
  // An appointment without a time has five blanks in the time field.
  EXPECT_EQ(b.substr(129 + 268, 14), " 19950306     ");
  EXPECT_EQ(b.back(), '\x1A');
}

// A dBase file with the given fields (name, type, length, decimals) and records.
struct FieldSpec {
  std::string name;
  char type;
  int length;
  int decimals;
};
std::string dbase(const std::vector<FieldSpec>& fields, const std::vector<std::string>& records,
                  std::uint32_t claimed = 0xFFFFFFFF) {
  // Bytes 1 to 3 are the date as year since 1900, month and day. With claimed left at its default,
  // the header gives the true number of records; another value lets header and contents disagree.
  std::string b(32, '\0');
  b[0] = 3;
  b[1] = 95;
  b[2] = 3;
  b[3] = 5;
  // Starts at 1 for the deletion mark, which stands before the fields and has no descriptor.
  std::size_t recordLength = 1;
  for (const FieldSpec& f : fields) {
    std::string d(32, '\0');
    // The name is copied as it is, so it may have at most the 11 bytes that lie before the type.
    std::memcpy(d.data(), f.name.data(), f.name.size());
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    b += d;
    recordLength += static_cast<std::size_t>(f.length);
  }
  b += '\r';
  const std::uint32_t count = claimed == 0xFFFFFFFF ? static_cast<std::uint32_t>(records.size()) : claimed;
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>(count >> (8 * i));
  // At this point b holds the header, the descriptors and the terminator but no records, so its
  // size is the offset of the first record. Adding records earlier would make this value wrong.
  b[8] = static_cast<char>(b.size() & 0xFF);
  b[9] = static_cast<char>(b.size() >> 8);
  b[10] = static_cast<char>(recordLength & 0xFF);
  b[11] = static_cast<char>(recordLength >> 8);
  for (std::string r : records) {
    // Short records are filled with blanks to the full length, so callers may leave out trailing
    // fields.
    r.resize(recordLength, ' ');
    b += r;
  }
  return b + '\x1A';
}

TEST(DbaseFormat, FieldsAreFoundByNameInAnyOrderBehindOtherFields) {
  // A numeric field with decimals and a character field before the three, in another order.
  std::vector<FieldSpec> fields{{"BETRAG", 'N', 10, 2}, {"ORT", 'C', 6, 0}, {"TERMIN", 'C', 20, 0},
                                {"ZEIT", 'C', 5, 0},    {"DATUM", 'D', 8, 0}};
  // The field offsets have to be added up from the descriptors: after the mark come 10 bytes
  // BETRAG and 6 bytes ORT, so TERMIN begins at 17, ZEIT at 37 and DATUM at 42. The blanks that
  // fill TERMIN are not part of the text.
  Collected c = readAll(dbase(fields, {" 0000012.50Berlin" + std::string("Messe") + std::string(15, ' ') + "10:30" +
                                           "20240115"}));
  ASSERT_FALSE(c.outcome.failed()) << c.outcome.faults[0];
  ASSERT_EQ(c.appointments.size(), 1u);
  EXPECT_EQ(keyText(c.appointments[0].record.key), "15.01.2024 10:30");
  EXPECT_EQ(c.appointments[0].record.text, "Messe");
}

TEST(DbaseFormat, DeletedRecordsAreSkipped) {
  std::vector<FieldSpec> fields{{"DATUM", 'D', 8, 0}, {"ZEIT", 'C', 5, 0}, {"TERMIN", 'C', 4, 0}};
  // An asterisk in the first byte marks a record as deleted. It is passed over without a fault,
  // and reading goes on with the next one.
  Collected c = readAll(dbase(fields, {" 20240115     eins", "*20240116     weg ", " 20240117     drei"}));
  EXPECT_EQ(c.lines(), (std::vector<std::string>{"15.01.2024 --:-- eins", "17.01.2024 --:-- drei"}));
}

// The code page mark (byte 29) tells how the texts are written: Windows programs write
// their own code page (3 and 0x57 to 0x59 for code page 1252); no mark, or a DOS code
// page, is read as code page 437.
TEST(DbaseFormat, TextsAreReadInTheCodePageTheFileIsMarkedWith) {
  std::vector<FieldSpec> fields{{"DATUM", 'D', 8, 0}, {"ZEIT", 'C', 5, 0}, {"TERMIN", 'C', 20, 0}};
  struct Case {
    unsigned char mark;
    std::string text;  // as stored
  };
  // In code page 1252 these bytes are ü, ß, the euro sign, a low opening quote, ö and a closing
  // quote. Code page 437 has neither the euro sign nor these quotes, so they become EUR and plain
  // quotes.
  const std::string ansi = "Gr\xFC\xDF" "e \x80 \x84" "K\xF6ln\x93";  // cp1252
  const std::string dos = std::string("Grüße"_cp);
  for (Case c : {Case{0x03, ansi}, Case{0x57, ansi}, Case{0x58, ansi}, Case{0x00, dos}, Case{0x01, dos}, Case{0x02, dos}}) {
    std::string b = dbase(fields, {" 20240115     " + c.text});
    // The builder leaves byte 29 at zero, so the mark is set in the finished file.
    b[29] = static_cast<char>(c.mark);
    Collected r = readAll(b);
    ASSERT_EQ(r.appointments.size(), 1u) << int(c.mark);
    EXPECT_EQ(r.appointments[0].record.text, c.text == ansi ? std::string("Grüße EUR \"Köln\""_cp) : dos)
        << int(c.mark);
  }
}

TEST(DbaseFormat, TimeForms) {
  struct Case {
    std::string zeit;
    std::string expected;
  };
  // Blanks within hour or minute are ignored, but one in the separator's place means no time. In
  // "0930 " the hour is 09, the 3 stands where the separator belongs, and "0 " is the minute.
  const std::vector<Case> cases{{"09:05", "09:05"}, {" 9:05", "09:05"}, {"9 :05", "09:05"}, {"09: 5", "09:05"},
                                {"09:5 ", "09:05"}, {"12 30", "--:--"}, {"     ", "--:--"}, {"ab:cd", "--:--"},
                                {"25:00", "--:--"}, {"  :  ", "--:--"}, {"0930 ", "09:00"}};  // "0 " is minute 0
  std::vector<FieldSpec> fields{{"DATUM", 'D', 8, 0}, {"ZEIT", 'C', 5, 0}, {"TERMIN", 'C', 1, 0}};
  for (const Case& k : cases) {
    Collected c = readAll(dbase(fields, {" 20240115" + k.zeit + "x"}));
    // A time that cannot be read must not cost the appointment, so one is expected even for ab:cd
    // and 25:00.
    ASSERT_EQ(c.appointments.size(), 1u) << k.zeit;
    // Skips the ten characters of the date and the blank after it.
    EXPECT_EQ(keyText(c.appointments[0].record.key).substr(11), k.expected) << "'" << k.zeit << "'";
  }
}

TEST(DbaseFormat, MissingOrUnfitFieldsAreNamedAndNothingIsRead) {
  struct Case {
    std::vector<FieldSpec> fields;
    std::vector<std::string> missing;
  };
  // A field with the right name but an unsuitable type or length is treated like a missing one:
  // DATUM as characters, ZEIT with 4 places, TERMIN as a number. With two fields missing there are
  // two messages, in the order shown.
  const std::vector<Case> cases{
      {{{"TERMIN", 'C', 10, 0}}, {"DATUM", "ZEIT"}},
      {{{"DATUM", 'C', 8, 0}, {"ZEIT", 'C', 5, 0}, {"TERMIN", 'C', 10, 0}}, {"DATUM"}},
      {{{"DATUM", 'D', 8, 0}, {"ZEIT", 'C', 4, 0}, {"TERMIN", 'C', 10, 0}}, {"ZEIT"}},
      {{{"DATUM", 'D', 8, 0}, {"ZEIT", 'C', 5, 0}, {"TERMIN", 'N', 10, 2}}, {"TERMIN"}},
  };
  for (const Case& k : cases) {
    Collected c = readAll(dbase(k.fields, {" 20240115"}));
    std::vector<std::string> expected;
    for (const std::string& m : k.missing) expected.push_back("\x03" "Feld \"" + m + "\" nicht gefunden!");
    EXPECT_EQ(c.outcome.faults, expected);
    EXPECT_TRUE(c.appointments.empty());
  }
}

TEST(DbaseFormat, DamagedFilesGiveTheirMessage) {
  std::vector<FieldSpec> fields{{"DATUM", 'D', 8, 0}, {"ZEIT", 'C', 5, 0}, {"TERMIN", 'C', 4, 0}};
  std::string good = dbase(fields, {" 20240115     eins", " 20240116     zwei"});
  std::string noTerminator = good;
  // The terminator lies at 128, behind the header and three descriptors.
  noTerminator[32 + 3 * 32] = 'X';
  // 20 bytes are fewer than the 32 of the header, so its fields cannot all be there.
  std::string shortHeader = good.substr(0, 20);
  std::string notDbase = good;
  notDbase[0] = 4;
  // The letters in the date spoil record 2. Record 1 is kept, and record 3 is not read although it
  // is correct.
  std::string badDate = dbase(fields, {" 20240115     eins", " 2024xx16     zwei", " 20240117     drei"});
  struct Case {
    std::string bytes;
    std::string fault;
    std::size_t kept;
  };
  // Where the header claims more records than the file holds, those present are still delivered,
  // and the message names the first one that is missing: 3 after two good ones.
  const std::vector<Case> cases{
      {noTerminator, "\x03" "Fehler in dBase-Dateistruktur!", 0},
      {shortHeader, "\x03" "Keine dBase III+ - Datei!", 0},
      {notDbase, "\x03" "Keine dBase III+ - Datei!", 0},
      // The header claims five records; the file holds two.
      {dbase(fields, {" 20240115     eins", " 20240116     zwei"}, 5), "\x03" "Fehler in dBase-Datei, Satz 3!", 2},
      {badDate, "\x03" "Fehler in dBase-Datei, Satz 2!", 1},
  };
  for (const Case& k : cases) {
    Collected c = readAll(k.bytes);
    ASSERT_EQ(c.outcome.faults.size(), 1u);
    EXPECT_EQ(c.outcome.faults[0], std::string(k.fault));
    EXPECT_EQ(c.appointments.size(), k.kept) << k.fault;
  }
}

TEST(DbaseFormat, WrittenRecordsReadBack) {
  DbaseWriter w(day(1, 1, 2026));
  w.add({6, day(1, 1, 1582), 0, 0}, "erster");
  w.add({6, day(31, 12, 2399), 255, 255}, std::string("Ümlaut"_cp));
  // A text of 254 characters fills the field exactly, so it must come back without being cut and
  // without blanks to remove.
  w.add({6, day(29, 2, 2000), 23, 59}, std::string(254, 'z'));
  Collected c = readAll(w.finish());
  ASSERT_FALSE(c.outcome.failed());
  ASSERT_EQ(c.appointments.size(), 3u);
  EXPECT_EQ(keyText(c.appointments[0].record.key), "01.01.1582 00:00");
  EXPECT_EQ(keyText(c.appointments[1].record.key), "31.12.2399 --:--");
  EXPECT_EQ(c.appointments[1].record.text, std::string("Ümlaut"_cp));
  EXPECT_EQ(c.appointments[2].record.text, std::string(254, 'z'));
}

}  // namespace
}  // namespace exchange
