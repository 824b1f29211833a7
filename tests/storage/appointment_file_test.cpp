/*
 * Takes appointment files through creating, opening, storing, deleting, packing, password handling
 * and the closing commit that keeps or discards the changes. Many tests build a file with
 * createFile, open it again with openAppointmentFile, act on it, commit it, and then compare raw
 * host bytes or the directory content with the expected state. Answers have to be queued in script
 * before the call that asks for them, and script.clear() separates the questions and rebuild
 * notices of one step from those of the next. The data file is a row of 312-byte records with the
 * header as record 0, so record n starts at byte 312 * n.
 */
#include "storage/appointment_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appointment_fixture.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/index_check.h"
#include "storage/record_cipher.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

// Stored in this order they become records 1, 2 and 3, while by date and time they belong in the
// order 2, 3, 1. A listing in record order therefore cannot pass for one in index order.
const std::vector<AppointmentRecord> three = {
    appointment(2460000, 9, 0, "Zahnarzt"),
    appointment(2459990, noTime, noTime, "Geburtstag"),
    appointment(2460000, 8, 30, "Frühstück"),
};

// Day 2459990 comes before 2460000, and within that day 8:30 comes before 9:00. Each text is
// paired with its key, so comparing with this checks the index and the data file together.
const Listing threeListed = {
    {AppointmentKey{6, 2459990, noTime, noTime}.indexKey(), "Geburtstag"},
    {AppointmentKey{6, 2460000, 8, 30}.indexKey(), "Frühstück"},
    {AppointmentKey{6, 2460000, 9, 0}.indexKey(), "Zahnarzt"},
};

// Both No and Cancel have to make the open fail without leaving a file on the drive.
TEST_F(AppointmentFileTest, NewFileOnlyWhenTheUserSaysYes) {
  for (int answer : {common::cmNo, common::cmCancel}) {
    AppointmentFile f;
    script.answer(answer);
    EXPECT_FALSE(openAppointmentFile(f, drive.dos("PRIVAT"), true, true));
    EXPECT_FALSE(fs::exists(dataHost));
  }
  // The script is not cleared inside the loop, so two refused opens with one question each add up
  // to 2.
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].text, std::string("\x03Neue Datei anlegen?"));
  EXPECT_EQ(script.questions()[0].buttons, common::buttonsYesNoCancel);
  AppointmentFile f;
  script.answer(common::cmYes);
  // The name is given in lower case and without an extension. The open has to turn it into
  // PRIVAT.TQ7 and derive the index name PRIVAT.TDX from it.
  ASSERT_TRUE(openAppointmentFile(f, drive.dos("privat"), true, true));
  EXPECT_TRUE(f.isNew);
  EXPECT_EQ(f.dataName, name);
  EXPECT_EQ(f.indexName, drive.dos("PRIVAT.TDX"));
  // Without appointments the data file is just its header record of 312 bytes, and the index is a
  // single page of 1385 bytes.
  EXPECT_EQ(fs::file_size(dataHost), 312u);
  EXPECT_EQ(fs::file_size(indexHost), 1385u);
}

// The commit is told to keep, yet both files have to go, because nothing was ever stored in the
// new file.
TEST_F(AppointmentFileTest, UntouchedNewFileLeavesNothingBehind) {
  AppointmentFile f;
  script.answer(common::cmYes);
  ASSERT_TRUE(openAppointmentFile(f, name, true, true));
  commitAppointmentFile(f, true);
  EXPECT_TRUE(filesInDirectory().empty());
}

// One stored record is enough to make the keep argument count: true leaves data and index file,
// false leaves an empty directory. A new file has no earlier state, so no PRIVAT.BAK is expected.
TEST_F(AppointmentFileTest, ChangedNewFileKeptOrDiscarded) {
  struct Case {
    bool keep;
    std::vector<std::string> left;
  };
  for (const Case& c : {Case{true, {"PRIVAT.TDX", "PRIVAT.TQ7"}}, Case{false, {}}}) {
    SCOPED_TRACE(c.keep);
    AppointmentFile f;
    script.answer(common::cmYes);
    ASSERT_TRUE(openAppointmentFile(f, name, true, true));
    std::int32_t n = 0;
    ASSERT_TRUE(store(f, three[0], n));
    commitAppointmentFile(f, c.keep);
    EXPECT_TRUE(f.committed);
    EXPECT_EQ(filesInDirectory(), c.left);
    // The next case creates the same name again and compares the whole directory, so nothing may
    // remain from this one.
    for (const std::string& left : c.left) fs::remove(drive.host(left));
  }
}

// A commit has to leave data and index file with matching times, otherwise the next open would
// rebuild the index and rebuilds() would not be 0.
TEST_F(AppointmentFileTest, ProperlyClosedFileOpensWithoutRebuild) {
  createFile(three);
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  EXPECT_FALSE(f.isNew);
  EXPECT_EQ(rebuilds(), 0);
  EXPECT_EQ(listing(f), threeListed);
  commitAppointmentFile(f, true);
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"}));
}

// Each case harms the index left by the case before, which works because every open here ends with
// a rebuilt index and a commit.
TEST_F(AppointmentFileTest, MissingOrDamagedIndexIsRebuilt) {
  createFile(three);
  struct Case {
    const char* what;
    void (*damage)(const std::string& indexHost);
  };
  const Case cases[] = {
      {"missing", [](const std::string& p) { fs::remove(p); }},
      {"truncated", [](const std::string& p) { fs::resize_file(p, 100); }},
      {"count above 92 in the root",
       [](const std::string& p) {
         auto b = hostBytes(p);
         // Page 1, the root, starts at byte 1 * 1385, and its first byte is the item count. 200
         // exceeds the limit of 92, so a walk believing it would run past the page's items.
         b[1385] = 200;
         writeHostBytes(p, b);
       }},
      {"root's child points at itself",
       [](const std::string& p) {
         auto b = hostBytes(p);
         // Descending from the root would lead back to the root without end, so the loop has to be
         // noticed at opening, before a listing walks the tree.
         b[1385 + 1] = 1;  // P0 of page 1 = page 1
         writeHostBytes(p, b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::FileTime t;
    platform::getFileTime(name, t);
    c.damage(indexHost);
    // Changing the index file also changes its time, and a time that differs from the data file's
    // is enough for a rebuild. Setting it back leaves the damage itself as the only reason.
    if (fs::exists(indexHost)) platform::setFileTime(drive.dos("PRIVAT.TDX"), t);  // the times still match
    script.clear();
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, true));
    EXPECT_EQ(rebuilds(), 1);
    EXPECT_EQ(listing(f), threeListed);
    commitAppointmentFile(f, true);
  }
}

TEST_F(AppointmentFileTest, StaleIndexTimeCausesRebuild) {
  createFile(three);
  platform::FileTime t;
  platform::getFileTime(name, t);
  // The modulo keeps the value in the range 0 to 999999999: 999999999 becomes 0, which still
  // differs from the data file's time.
  t.nanoseconds = (t.nanoseconds + 1) % 1000000000;  // one nanosecond apart
  platform::setFileTime(drive.dos("PRIVAT.TDX"), t);
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  EXPECT_EQ(rebuilds(), 1);
  EXPECT_EQ(listing(f), threeListed);
}

TEST_F(AppointmentFileTest, NotAnAppointmentFile) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> otherSignature(312, 0);
  // Byte 19 holds the length and bytes 20 to 51 the 32 characters. The header has its full 312
  // bytes, so the refusal rests on the signature and not on the size.
  otherSignature[19] = 32;
  for (int i = 0; i < 32; ++i) otherSignature[static_cast<std::size_t>(20 + i)] = 'X';
  createFile(three);
  std::vector<std::uint8_t> truncated = hostBytes(dataHost);
  // The cut at 200 leaves the real signature from byte 19 intact, so here only the missing rest of
  // the 312-byte header can cause the refusal.
  truncated.resize(200);
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"another signature", otherSignature});
  cases.push_back({"header cut short", truncated});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeHostBytes(dataHost, c.bytes);
    script.clear();
    AppointmentFile f;
    EXPECT_FALSE(openAppointmentFile(f, name, false, true));
    ASSERT_EQ(script.questions().size(), 1u);
    EXPECT_EQ(script.questions()[0].text, "\x03" + name + std::string(": keine MV4-Termindatei!"_cp));
    // A file of another kind may belong to another program, so a refused open must not change a
    // byte of it.
    EXPECT_EQ(hostBytes(dataHost), c.bytes) << "the file is left alone";
  }
}

// A named pipe under the data file's name: opening must not wait for a writer that
// never comes (the alarm ends the test if it does), and it is refused.
TEST_F(AppointmentFileTest, PipeInsteadOfADataFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(dataHost.c_str(), 0600), 0);
  ::alarm(10);
  AppointmentFile f;
  EXPECT_FALSE(openAppointmentFile(f, name, false, true));
  ::alarm(0);
  // A refusal has to give up the lock too, or the name would stay blocked for a later open.
  EXPECT_FALSE(f.lock.held());
  EXPECT_FALSE(script.questions().empty()) << "the user is told";
}

TEST_F(AppointmentFileTest, RaggedDataFileKeepsItsWholeRecords) {
  createFile(three);
  auto bytes = hostBytes(dataHost);
  // Header and three records take 4 * 312 = 1248 bytes, so the file now has 1348 bytes and ends in
  // a fragment that is no whole record.
  bytes.resize(bytes.size() + 100, 0x5A);  // a record cut off by a crash
  writeHostBytes(dataHost, bytes);
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  EXPECT_EQ(listing(f), threeListed);
  std::int32_t n = 0;
  ASSERT_TRUE(store(f, appointment(2460001, 10, 0, "Neu"), n));
  // The fragment does not count as a record. The new one becomes number 4 and starts at byte 1248,
  // over the leftover bytes, which gives 5 * 312 = 1560 bytes in the end.
  EXPECT_EQ(n, 4);
  commitAppointmentFile(f, true);
  EXPECT_EQ(fs::file_size(dataHost), 5u * 312);
}

TEST_F(AppointmentFileTest, DiscardRestoresBothFilesExactly) {
  createFile(three);
  auto data = hostBytes(dataHost);
  auto index = hostBytes(indexHost);
  platform::FileTime dataTime, indexTime;
  platform::getFileTime(name, dataTime);
  platform::getFileTime(drive.dos("PRIVAT.TDX"), indexTime);
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  // An index page takes at most 92 items, so 303 keys cannot stay in one page. The discard
  // therefore has to undo page splits as well as added records.
  for (int i = 0; i < 300; ++i) {
    std::int32_t n = 0;
    ASSERT_TRUE(store(f, appointment(2460100 + i, 12, 0, "Termin"), n));
  }
  // The key is taken out of the index before the record is deleted. three[0] was stored first and
  // so is record 1.
  ASSERT_TRUE(deleteAppointmentKey(f, 1, three[0].key));
  ASSERT_TRUE(deleteAppointmentRecord(f, 1));
  EXPECT_TRUE(f.changed);
  commitAppointmentFile(f, false);
  EXPECT_EQ(hostBytes(dataHost), data);
  EXPECT_EQ(hostBytes(indexHost), index);
  platform::FileTime t;
  platform::getFileTime(name, t);
  // The times have to come back along with the bytes: if only the contents were restored, the two
  // times could differ and the open below would rebuild the index.
  EXPECT_EQ(t, dataTime);
  platform::getFileTime(drive.dos("PRIVAT.TDX"), t);
  EXPECT_EQ(t, indexTime);
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"}));
  script.clear();
  AppointmentFile again;
  ASSERT_TRUE(openAppointmentFile(again, name, false, true));
  EXPECT_EQ(rebuilds(), 0);
}

// Both ways of committing have to put the state at opening into PRIVAT.BAK, not the state before
// the last single change.
TEST_F(AppointmentFileTest, KeepLeavesTheOpeningStateInTheBak) {
  createFile(three);
  auto opening = hostBytes(dataHost);
  for (bool question : {true, false}) {
    SCOPED_TRACE(question);
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, true));
    auto before = hostBytes(dataHost);
    std::int32_t n = 0;
    ASSERT_TRUE(store(f, appointment(2460200, 7, 0, "Frühsport"), n));
    if (question)
      commitAppointmentFile(f, true);
    else
      commitWithoutQuestion(f);
    EXPECT_EQ(hostBytes(drive.host("PRIVAT.BAK")), before);
    EXPECT_NE(hostBytes(dataHost), before);
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.BAK", "PRIVAT.TDX", "PRIVAT.TQ7"}));
  }
  // The second round replaced the first backup: PRIVAT.BAK now holds four appointments, the state
  // when the second round opened the file, and no longer the original three.
  EXPECT_NE(hostBytes(drive.host("PRIVAT.BAK")), opening);
}

TEST_F(AppointmentFileTest, UnchangedFileLosesItsCopies) {
  createFile(three);
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  EXPECT_EQ(filesInDirectory().size(), 4u) << "two copies while open";
  // Reading opens the record files but must not mark the file as changed, or the commit would
  // treat it as edited.
  listing(f);
  commitAppointmentFile(f, false);
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"}));
}

// The commit and the second open lie between deleting and storing, so the free record has to be
// found from what is on disk, not from memory.
TEST_F(AppointmentFileTest, DeletedRecordsAreReusedAndTheChainSurvives) {
  createFile(three);
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  ASSERT_TRUE(deleteAppointmentKey(f, 2, three[1].key));
  ASSERT_TRUE(deleteAppointmentRecord(f, 2));
  commitAppointmentFile(f, true);
  AppointmentFile g;
  ASSERT_TRUE(openAppointmentFile(g, name, false, true));
  std::int32_t n = 0;
  ASSERT_TRUE(store(g, appointment(2460300, 10, 0, "Wieder"), n));
  // Record 2 was the only free one. A result of 4 would mean that the file had grown instead of
  // reusing it.
  EXPECT_EQ(n, 2);
}

TEST_F(AppointmentFileTest, PasswordProtectedFile) {
  const std::string password = "zwanzig-Zeichen-lang";  // 20 characters
  ASSERT_EQ(password.size(), 20u);
  createFile(three, password);
  // On disk: status fields plain, texts unreadable, password stored scrambled.
  auto bytes = hostBytes(dataHost);
  std::string all(bytes.begin(), bytes.end());
  EXPECT_EQ(all.find("Zahnarzt"), std::string::npos);
  // Record r starts at byte 312 * r with its status, where 0 marks a used record. It has to be
  // readable without the password, since a rebuild goes by it.
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(bytes[static_cast<std::size_t>(312 * r)], 0);
  EXPECT_EQ(bytes[60 + 13], 20);
  // The settings block starts at byte 60 of the header. The password's length is its byte 13, so
  // byte 73 of the file, and the 20 characters fill bytes 74 to 93.
  EXPECT_EQ(std::string(bytes.begin() + 74, bytes.begin() + 94), scramblePassword(password));

  AppointmentFile right;
  script.answerText(password);
  ASSERT_TRUE(openAppointmentFile(right, name, false, true));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_TRUE(script.questions()[0].secret);
  EXPECT_EQ(script.questions()[0].label, std::string("Passwort eingeben:"));
  EXPECT_EQ(script.questions()[0].maxLength, 20u);
  EXPECT_EQ(listing(right), threeListed);
  commitAppointmentFile(right, true);

  script.clear();
  AppointmentFile wrong;
  script.answerText("falsch").answer(common::cmOK).answerText("auch falsch").answer(common::cmOK);
  // The third try is the right password without its last character, so a comparison over only the
  // typed length would wrongly accept it.
  script.answerText(password.substr(0, 19)).answer(common::cmOK);
  EXPECT_FALSE(openAppointmentFile(wrong, name, false, true));
  std::vector<std::string> messages;
  // The password prompts are recorded among the questions as well, so only the messages are picked
  // out. Two failures allow another try, the third ends the open.
  for (const auto& q : script.questions())
    if (q.type == common::Question::Type::message) messages.push_back(q.text);
  EXPECT_EQ(messages, (std::vector<std::string>{std::string("Ungültiges Passwort!"_cp),
                                                 std::string("Ungültiges Passwort!"_cp),
                                                 std::string("Pech gehabt!"_cp)}));
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"})) << "no copies left behind";

  // Rebuilding needs no password: the status fields tell used records from deleted ones.
  fs::remove(indexHost);
  script.clear();
  AppointmentFile rebuilt;
  // With false as the last argument the open succeeds although no password has been queued in the
  // script.
  ASSERT_TRUE(openAppointmentFile(rebuilt, name, false, false));
  EXPECT_EQ(rebuilds(), 1);
  EXPECT_EQ(listing(rebuilt), threeListed);

  // Removing the password stores every record plain again.
  ASSERT_TRUE(changePassword(rebuilt, ""));
  commitAppointmentFile(rebuilt, true);
  bytes = hostBytes(dataHost);
  all.assign(bytes.begin(), bytes.end());
  EXPECT_NE(all.find("Zahnarzt"), std::string::npos);
  // The length byte is back to 0, which together with the readable text shows that header and
  // records agree again.
  EXPECT_EQ(bytes[60 + 13], 0);
}

TEST_F(AppointmentFileTest, RecipherAllTogglesTheRecordsWithTheCurrentPassword) {
  createFile(three, "pw");
  auto plainText = [&] {
    auto b = hostBytes(dataHost);
    return std::string(b.begin(), b.end()).find("Zahnarzt") != std::string::npos;
  };
  EXPECT_FALSE(plainText());
  AppointmentFile f;
  script.answerText("pw");
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  // The cipher is its own inverse, so the first pass makes the records plain. Between the passes
  // they no longer fit the password in the header, and reading through f would garble them, hence
  // no listing before the second pass.
  ASSERT_TRUE(recipherAll(f));
  EXPECT_TRUE(plainText());
  EXPECT_EQ(hostBytes(dataHost)[60 + 13], 2) << "the header keeps the password";
  ASSERT_TRUE(recipherAll(f));
  EXPECT_FALSE(plainText());
  EXPECT_EQ(listing(f), threeListed);
  commitAppointmentFile(f, true);
}

// Cancel is not a wrong password: there is no message and no second try, and the copies made for
// the open are gone again.
TEST_F(AppointmentFileTest, LeavingThePasswordPromptEndsAtOnce) {
  createFile(three, "pw");
  AppointmentFile f;
  script.answer(common::cmCancel);
  EXPECT_FALSE(openAppointmentFile(f, name, false, true));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::text);
  EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"}));
}

TEST_F(AppointmentFileTest, SettingsOfOneFileNeverReachAnothersHeader) {
  createFile(three, "eins");
  AppointmentFile a;
  script.answerText("eins");
  ASSERT_TRUE(openAppointmentFile(a, name, false, true));
  ASSERT_TRUE(ensureFilesOpen(a));
  AppointmentFile b;
  script.answer(common::cmYes);
  ASSERT_TRUE(openAppointmentFile(b, drive.dos("ZWEI.TQ7"), true, true));
  EXPECT_TRUE(b.settings.password.empty()) << "a new file does not take over a password";
  ASSERT_TRUE(ensureFilesOpen(b));
  // Opening b's record files closes those of a. Code working with several files therefore has to
  // call ensureFilesOpen before it touches one, as listing does.
  EXPECT_FALSE(a.filesOpen) << "one file has its record files open at a time";
  std::int32_t n = 0;
  ASSERT_TRUE(store(b, appointment(2460000, 1, 2, "B"), n));
  // Going back to a has to bring its own password back into use, otherwise its texts would come
  // out garbled after the work on b.
  EXPECT_EQ(listing(a), threeListed);
  commitAppointmentFile(a, true);
  commitAppointmentFile(b, true);
  // The length bytes show whose settings were written: 4 for \"eins\", 0 for the new file that
  // never had a password.
  EXPECT_EQ(hostBytes(dataHost)[60 + 13], 4);
  EXPECT_EQ(hostBytes(drive.host("ZWEI.TQ7"))[60 + 13], 0);
}

TEST_F(AppointmentFileTest, SecondProgramIsRefused) {
  createFile(three);
  AppointmentFile first;
  ASSERT_TRUE(openAppointmentFile(first, name, false, true));
  script.clear();
  AppointmentFile second;  // another open of the file holds its own lock, as another program would
  EXPECT_FALSE(openAppointmentFile(second, name, false, true));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text,
            "Datei " + name + std::string(" wird bereits von einem anderen Programm benutzt!"_cp));
  // The commit gives up the lock, which is what lets the third open succeed.
  commitAppointmentFile(first, true);
  script.clear();
  AppointmentFile third;
  EXPECT_TRUE(openAppointmentFile(third, name, false, true));
}

TEST_F(AppointmentFileTest, PackingDropsDeletedRecords) {
  std::vector<AppointmentRecord> records;
  for (int i = 0; i < 10; ++i) {
    records.push_back(appointment(2460000 + i, 10, 0, "T" + std::to_string(i)));
    // Records 1, 4, 7 and 10 get the notes 100, 103, 106 and 109. The other records have 0, which
    // means no note.
    records.back().noteNumber = i % 3 == 0 ? 100 + i : 0;
  }
  createFile(records, "pw");
  std::vector<std::int32_t> notes;
  // The list is a file of 4-byte numbers, least significant byte first, and is read inside the
  // hook while it is sure to exist. The hook refers to locals of this test, and TearDown removes
  // it.
  storageHooks().deleteOrphanNotes = [&](std::string_view list, std::string_view data) {
    std::vector<std::uint8_t> b;
    platform::readWholeFile(list, b);
    for (std::size_t i = 0; i + 4 <= b.size(); i += 4)
      notes.push_back(static_cast<std::int32_t>(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | b[i + 3] << 24));
    EXPECT_EQ(data, name);
  };
  int packedCalls = 0;
  storageHooks().filePacked = [&](AppointmentFile&) { ++packedCalls; };
  AppointmentFile f;
  script.answerText("pw");
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  // Deletes T0, T1 and T4, since record n holds T(n - 1).
  for (std::int32_t n : {1, 2, 5}) {
    ASSERT_TRUE(deleteAppointmentKey(f, n, records[static_cast<std::size_t>(n - 1)].key));
    ASSERT_TRUE(deleteAppointmentRecord(f, n));
  }
  script.answer(common::cmYes);
  packAppointmentFile(f);
  EXPECT_EQ(packedCalls, 1);
  // Note 100 belonged to deleted record 1 and is missing from the list, so the list names the
  // notes still in use.
  EXPECT_EQ(notes, (std::vector<std::int32_t>{103, 106, 109}));
  // Ten records less three deleted, plus the header, make 8 * 312 = 2496 bytes.
  EXPECT_EQ(fs::file_size(dataHost), 8u * 312);
  Listing l = listing(f);
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0].second, "T2");
  EXPECT_EQ(l[6].second, "T9");
  commitAppointmentFile(f, true);
  IndexFile idx;
  // Packing gives records new numbers, so the index has to match them. The 6 is the key length,
  // four bytes of day plus hour and minute.
  openIndex(idx, drive.dos("PRIVAT.TDX"), 6, true);
  EXPECT_TRUE(checkIndex(idx).sound);
}

TEST_F(AppointmentFileTest, PackingWithoutDeletedRecordsChangesNothing) {
  createFile(three);
  auto data = hostBytes(dataHost);
  AppointmentFile f;
  ASSERT_TRUE(openAppointmentFile(f, name, false, true));
  script.clear();
  packAppointmentFile(f);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text,
            std::string("\x03Keine gelöschten Datensätze!\r\x03Packen nicht erforderlich!"_cp));
  // Packing must stop before it marks the file as changed, or the commit would treat it as edited.
  EXPECT_FALSE(f.changed);
  commitAppointmentFile(f, true);
  EXPECT_EQ(hostBytes(dataHost), data);
}

}  // namespace
}  // namespace storage
