// A writer killed (SIGKILL) at every change it makes to the disk, in every operation
// on an appointment file that writes. The fault layer counts the changes in the child
// and kills it at the n-th (before the call, or with half of a write done), n walked
// over every change of the operation. After each kill the file is opened afresh, first
// for reading (as the shell's --list and --today do), then for changes: every
// appointment stored before the kill is there, once, no deleted one is back, the
// operation has happened wholly or not at all, the index is sound, and what the
// killed run left beside the file is gone once the file was opened and closed. The
// shell's own command, the real `molvenda --list`, run first on what the kill left,
// lists the same appointments.
//
// With MOLVENDA_CRASH_REPORT set, the outcome of each step is printed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "appointment_fixture.h"
#include "platform/fault_injection.h"
#include "storage/index_check.h"

namespace storage {
namespace {

namespace faults = platform::faults;
using Texts = std::vector<std::string>;  // sorted; a duplicate shows twice

constexpr int startCount = 40;
std::string textOf(int i) { return "Termin " + std::to_string(i); }
bool deletedAtStart(int i) { return i % 5 == 0; }
constexpr std::int32_t changedRecord = 3, deletedRecord = 7;

Texts startTexts() {
  Texts t;
  for (int i = 1; i <= startCount; ++i)
    if (!deletedAtStart(i)) t.push_back(textOf(i));
  std::sort(t.begin(), t.end());
  return t;
}

Texts edited(Texts t, const Texts& added, const Texts& removed) {
  for (const std::string& r : removed) t.erase(std::find(t.begin(), t.end(), r));
  t.insert(t.end(), added.begin(), added.end());
  std::sort(t.begin(), t.end());
  return t;
}

AppointmentRecord newAppointment(int i) { return appointment(2461000 + i, 9, 30, "Neu " + std::to_string(i)); }

// The changes a session makes before it is saved or discarded: three new
// appointments, one changed, one deleted.
void editSession(AppointmentFile& f) {
  for (int i = 1; i <= 3; ++i) {
    std::int32_t n = 0;
    const AppointmentRecord r = newAppointment(i);
    if (!addAppointmentRecord(f, n, r) || !addAppointmentKey(f, n, r.key)) ::_exit(12);
  }
  AppointmentRecord r;
  if (!readAppointment(f, changedRecord, r) || !deleteAppointmentKey(f, changedRecord, r.key)) ::_exit(13);
  r.text = "Verlegt";
  r.key.day += 500;
  if (!writeAppointment(f, changedRecord, r) || !addAppointmentKey(f, changedRecord, r.key)) ::_exit(14);
  if (!readAppointment(f, deletedRecord, r) || !deleteAppointmentKey(f, deletedRecord, r.key) ||
      !deleteAppointmentRecord(f, deletedRecord))
    ::_exit(15);
}
const Texts editedTexts = edited(startTexts(), {"Neu 1", "Neu 2", "Neu 3", "Verlegt"}, {textOf(3), textOf(7)});

struct CrashStep {
  std::string name;
  bool opening = false;                            // the opening itself is the step
  std::function<void(AppointmentFile&)> prepare;   // after the opening, not counted
  std::function<void(AppointmentFile&)> act;       // the step, counted
  Texts before, after;                             // the file had the step not begun, or done
  std::vector<std::string> passwords;              // typed at the fresh opening, in turn
};

std::vector<CrashStep> crashSteps() {
  const Texts start = startTexts();
  std::vector<CrashStep> steps;
  steps.push_back({"opening (the copies)", true, nullptr, nullptr, start, start, {}});
  steps.push_back({"insert", false, nullptr,
                   [](AppointmentFile& f) {
                     std::int32_t n = 0;
                     const AppointmentRecord r = newAppointment(1);
                     if (!addAppointmentRecord(f, n, r) || !addAppointmentKey(f, n, r.key)) ::_exit(20);
                   },
                   start, edited(start, {"Neu 1"}, {}), {}});
  steps.push_back({"change", false, nullptr,
                   [](AppointmentFile& f) {
                     AppointmentRecord r;
                     if (!readAppointment(f, changedRecord, r) || !deleteAppointmentKey(f, changedRecord, r.key))
                       ::_exit(21);
                     r.text = "Verlegt";
                     r.key.day += 500;
                     if (!writeAppointment(f, changedRecord, r) || !addAppointmentKey(f, changedRecord, r.key))
                       ::_exit(22);
                   },
                   start, edited(start, {"Verlegt"}, {textOf(changedRecord)}), {}});
  steps.push_back({"delete", false, nullptr,
                   [](AppointmentFile& f) {
                     AppointmentRecord r;
                     if (!readAppointment(f, deletedRecord, r) || !deleteAppointmentKey(f, deletedRecord, r.key) ||
                         !deleteAppointmentRecord(f, deletedRecord))
                       ::_exit(23);
                   },
                   start, edited(start, {}, {textOf(deletedRecord)}), {}});
  steps.push_back({"index rebuild", false, nullptr,
                   [](AppointmentFile& f) {
                     if (!rebuildIndex(f)) ::_exit(24);
                   },
                   start, start, {}});
  steps.push_back({"save", false, editSession, [](AppointmentFile& f) { commitAppointmentFile(f, true); }, editedTexts,
                   editedTexts, {}});
  steps.push_back({"discard", false, editSession, [](AppointmentFile& f) { commitAppointmentFile(f, false); },
                   editedTexts, start, {}});
  steps.push_back({"packing", false, nullptr, [](AppointmentFile& f) { packAppointmentFile(f); }, start, start, {}});
  steps.push_back({"password change", false, nullptr,
                   [](AppointmentFile& f) {
                     if (!changePassword(f, "geheim")) ::_exit(25);
                   },
                   start, start, {"geheim"}});
  steps.push_back({"password change on an enciphered file", false,
                   [](AppointmentFile& f) {
                     if (!changePassword(f, "alt")) ::_exit(26);
                   },
                   [](AppointmentFile& f) {
                     if (!changePassword(f, "neu")) ::_exit(27);
                   },
                   start, start, {"neu", "alt"}});
  return steps;
}

// What one killed run came to, for the report.
struct Outcome {
  int points = 0, halfWrites = 0;
  int sawBefore = 0, sawAfter = 0;
  std::set<std::string> leftovers;
};

class CrashMatrixTest : public AppointmentFileTest {
 protected:
  // The starting file: 40 appointments, every fifth deleted again, closed properly.
  void makeStartingFile() {
    std::vector<AppointmentRecord> records;
    for (int i = 1; i <= startCount; ++i)
      records.push_back(appointment(2460000 + (i * 37) % 300, static_cast<std::uint8_t>(8 + i % 10), 0, textOf(i)));
    createFile(records);
    AppointmentFile f;
    ASSERT_TRUE(openAppointmentFile(f, name, false, false));
    for (int i = 1; i <= startCount; ++i)
      if (deletedAtStart(i)) {
        const AppointmentRecord& r = records[static_cast<std::size_t>(i - 1)];
        ASSERT_TRUE(deleteAppointmentKey(f, i, r.key));
        ASSERT_TRUE(deleteAppointmentRecord(f, i));
      }
    commitAppointmentFile(f, true);
    std::filesystem::remove(drive.host("PRIVAT.BAK"));
    ASSERT_EQ(filesInDirectory(), (std::vector<std::string>{"PRIVAT.TDX", "PRIVAT.TQ7"}));
    snapshot_ = takeSnapshot();
  }

  struct FileCopy {
    std::vector<std::uint8_t> bytes;
    std::filesystem::file_time_type time;
  };
  std::map<std::string, FileCopy> takeSnapshot() const {
    std::map<std::string, FileCopy> s;
    for (const std::string& n : filesInDirectory())
      s[n] = {hostBytes(drive.host(n)), std::filesystem::last_write_time(drive.host(n))};
    return s;
  }
  // Puts the starting file back, times and all (the index is trusted by its time).
  void restoreSnapshot() {
    for (const std::string& n : filesInDirectory()) std::filesystem::remove(drive.host(n));
    for (const auto& [n, copy] : snapshot_) {
      writeHostBytes(drive.host(n), copy.bytes);
      std::filesystem::last_write_time(drive.host(n), copy.time);
    }
  }

  // Runs the step in a child with the plan armed. Without a fault the child reports
  // the points it passed (one byte each: 1 for a write that can be cut in half).
  int runChild(const CrashStep& step, const faults::Plan& plan, std::vector<std::uint8_t>* points = nullptr) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      AppointmentFile f;
      if (step.opening) faults::arm(plan);
      if (!openAppointmentFile(f, name, false, false)) ::_exit(10);
      if (step.prepare) step.prepare(f);
      if (!step.opening) {
        faults::arm(plan);
        step.act(f);
      }
      faults::disarm();
      for (const faults::Point& p : faults::log()) {
        const std::uint8_t half = p.step == faults::Step::write && p.bytes > 1 ? 1 : 0;
        if (::write(fds[1], &half, 1) != 1) ::_exit(11);
      }
      ::_exit(0);  // leaves the file as a killed run would after the step
    }
    ::close(fds[1]);
    std::uint8_t half = 0;
    while (::read(fds[0], &half, 1) == 1)
      if (points != nullptr) points->push_back(half);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }

  // The file opened afresh, for reading, then for changes: its appointments.
  Texts reopened(const std::vector<std::string>& passwords, bool forReading) {
    script.clear();
    for (const std::string& p : passwords) {
      if (&p != &passwords.front()) script.answer(common::cmOK);  // "wrong password"
      script.answerText(p);
    }
    AppointmentFile f;
    const bool opened = forReading ? openAppointmentFileForReading(f, name, true) : openAppointmentFile(f, name, false, true);
    EXPECT_TRUE(opened) << ::testing::PrintToString(questionTexts());
    if (!opened) return {};
    Texts texts;
    for (const auto& [key, text] : listing(f)) texts.push_back(text);
    std::sort(texts.begin(), texts.end());
    for (const common::Question& q : script.questions())
      EXPECT_NE(q.type, common::Question::Type::fileError) << q.text;
    if (!forReading) {
      IndexCheck c = checkIndex(f.index);
      EXPECT_TRUE(c.sound) << c.problem;
      std::int32_t inUse = 0;
      for (std::int32_t n = 1; n < fileLength(f.data); ++n) {
        AppointmentRecord r;
        EXPECT_TRUE(readAppointment(f, n, r));
        if (r.status == 0) ++inUse;
      }
      EXPECT_EQ(static_cast<std::size_t>(inUse), texts.size()) << "every record in use is in the index once";
      commitAppointmentFile(f, true);
    }
    return texts;
  }

  // The appointments `molvenda --list PRIVAT` prints in the file's directory: the text
  // of each line ("dd.mm. yyyy, hh:mm text"). It runs as a user would, who finds the
  // file as the kill left it (the opening copies and all).
  Texts listedByTheShell() {
    const std::string command = "cd '" + drive.host("") + "' && '" MOLVENDA_PROGRAM_DIR "/molvenda' --list PRIVAT 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    std::string printed;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) printed.append(buffer, n);
    const int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "molvenda --list: " << printed;
    Texts texts;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t comma = line.find(", ");
      EXPECT_NE(comma, std::string::npos) << "not an appointment line: " << line;
      if (comma != std::string::npos && line.size() > comma + 8) texts.push_back(line.substr(comma + 8));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  // The file opened afresh for reading, then for changes, and closed: what the
  // reader found (the writer and, for a file without a password, the shell's --list
  // must find the same), nothing left beside the file.
  Texts checkReopened(const std::vector<std::string>& passwords, std::set<std::string>& leftovers) {
    for (const std::string& n : filesInDirectory())
      if (n != "PRIVAT.TQ7" && n != "PRIVAT.TDX") leftovers.insert(n);
    const Texts listed = passwords.empty() ? listedByTheShell() : Texts{};
    const Texts read = reopened(passwords, true);
    if (passwords.empty()) {
      EXPECT_EQ(listed, read) << "molvenda --list found what the reader did";
    }
    const Texts changed = reopened(passwords, false);
    EXPECT_EQ(changed, read) << "the writer found what the reader did";
    std::vector<std::string> left = filesInDirectory();
    std::erase_if(left, [](const std::string& n) { return n == "PRIVAT.TQ7" || n == "PRIVAT.TDX" || n == "PRIVAT.BAK"; });
    EXPECT_EQ(left, std::vector<std::string>{}) << "left beside the file after it was opened and closed";
    return read;
  }

  // One killed run checked; its outcome added to `o`.
  void checkAfterKill(const CrashStep& step, Outcome& o) {
    const Texts read = checkReopened(step.passwords, o.leftovers);
    EXPECT_TRUE(read == step.before || read == step.after) << "the reader found " << ::testing::PrintToString(read);
    (read == step.after ? o.sawAfter : o.sawBefore) += 1;
  }

  std::vector<std::string> questionTexts() const {
    std::vector<std::string> texts;
    for (const common::Question& q : script.questions()) texts.push_back(q.text);
    return texts;
  }

  std::map<std::string, FileCopy> snapshot_;
};

TEST_F(CrashMatrixTest, KilledAtEveryChangeOfEveryStepTheFileComesBackWhole) {
  makeStartingFile();
  if (HasFatalFailure()) return;
  std::ostringstream report;
  for (const CrashStep& step : crashSteps()) {
    SCOPED_TRACE(step.name);
    restoreSnapshot();
    std::vector<std::uint8_t> points;
    const int counted = runChild(step, {.keepLog = true}, &points);
    ASSERT_TRUE(WIFEXITED(counted) && WEXITSTATUS(counted) == 0) << "the step ran through unharmed: " << counted;
    ASSERT_FALSE(points.empty()) << "the step changes the disk";
    Outcome o;
    {
      SCOPED_TRACE("ended without closing after the step");
      checkAfterKill(step, o);
      if (HasFailure()) return;
      o = Outcome{};
    }
    o.points = static_cast<int>(points.size());
    for (std::size_t at = 1; at <= points.size(); ++at) {
      for (faults::Outcome kill : {faults::Outcome::kill, faults::Outcome::killHalfWritten}) {
        if (kill == faults::Outcome::killHalfWritten && points[at - 1] == 0) continue;
        SCOPED_TRACE("killed at change " + std::to_string(at) + (kill == faults::Outcome::kill ? "" : ", half written"));
        if (kill == faults::Outcome::killHalfWritten) ++o.halfWrites;
        restoreSnapshot();
        const int status = runChild(step, {.at = at, .outcome = kill});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        checkAfterKill(step, o);
        if (HasFailure()) return;
      }
    }
    report << step.name << ": " << o.points << " changes, " << o.halfWrites << " of them also cut in half; ";
    if (step.before == step.after)
      report << o.sawAfter << " kills, every one found the appointments as before";
    else
      report << o.sawBefore << " kills found the step undone, " << o.sawAfter << " done";
    report << "; left behind:";
    for (const std::string& n : o.leftovers) report << ' ' << n;
    report << (o.leftovers.empty() ? " nothing" : ", cleared at the next opening") << '\n';
  }
  if (std::getenv("MOLVENDA_CRASH_REPORT") != nullptr) std::cout << report.str();
}

// A session of a user, step by step: what it does and what the file holds after it.
struct SessionStep {
  std::string name;
  std::function<bool(AppointmentFile&)> run;  // on the file loaded  // false: the step failed (the user was told)
  Texts after;
};

std::vector<SessionStep> session() {
  std::vector<SessionStep> steps;
  Texts texts = startTexts();
  // A step without a run opens the file (again), in runSession.
  steps.push_back({"opening", nullptr, texts});
  for (int i = 1; i <= 3; ++i) {
    texts = edited(texts, {"Neu " + std::to_string(i)}, {});
    steps.push_back({"insert " + std::to_string(i),
                     [i](AppointmentFile& f) {
                       std::int32_t n = 0;
                       const AppointmentRecord r = newAppointment(i);
                       return addAppointmentRecord(f, n, r) && addAppointmentKey(f, n, r.key);
                     },
                     texts});
  }
  texts = edited(texts, {"Verlegt"}, {textOf(changedRecord)});
  steps.push_back({"change",
                   [](AppointmentFile& f) {
                     AppointmentRecord r;
                     if (!readAppointment(f, changedRecord, r) || !deleteAppointmentKey(f, changedRecord, r.key))
                       return false;
                     r.text = "Verlegt";
                     r.key.day += 500;
                     return writeAppointment(f, changedRecord, r) && addAppointmentKey(f, changedRecord, r.key);
                   },
                   texts});
  texts = edited(texts, {}, {textOf(deletedRecord)});
  steps.push_back({"delete",
                   [](AppointmentFile& f) {
                     AppointmentRecord r;
                     return readAppointment(f, deletedRecord, r) && deleteAppointmentKey(f, deletedRecord, r.key) &&
                            deleteAppointmentRecord(f, deletedRecord);
                   },
                   texts});
  steps.push_back({"save",
                   [](AppointmentFile& f) {
                     commitAppointmentFile(f, true);
                     return true;
                   },
                   texts});
  steps.push_back({"opening again",
                   nullptr,
                   texts});
  steps.push_back({"packing",
                   [](AppointmentFile& f) {
                     packAppointmentFile(f);
                     return true;
                   },
                   texts});
  steps.push_back({"save after packing",
                   [](AppointmentFile& f) {
                     commitAppointmentFile(f, true);
                     return true;
                   },
                   texts});
  return steps;
}

// The session runs until a step fails; the user then makes room and ends the program
// (the file is saved). Returns the index of the step that failed (the number of steps
// when none did).
std::size_t runSession(const std::vector<SessionStep>& steps, const std::string& fileName) {
  std::unique_ptr<AppointmentFile> f;
  std::size_t at = 0;
  for (; at < steps.size(); ++at) {
    bool ok = true;
    if (steps[at].run == nullptr) {  // a file opened (again)
      f = std::make_unique<AppointmentFile>();
      ok = openAppointmentFile(*f, fileName, false, false);
    } else {
      ok = steps[at].run(*f);
    }
    if (!ok) break;
  }
  faults::disarm();
  if (f != nullptr && !f->committed && !f->dataName.empty()) commitAppointmentFile(*f, true);
  return at;
}

// Every write of a session fails in turn (an input/output error), writes half and
// finds the disk full, or finds the disk full before it writes (as does every call
// needing room after it, until the user makes room). The user is told each time,
// and the file, opened afresh, holds what the steps before the failure stored (the
// failed step done wholly or not at all), its index sound, nothing left beside it.
TEST_F(CrashMatrixTest, AFailingDiskAtEveryWriteOfASessionIsReportedAndLosesNothing) {
  makeStartingFile();
  if (HasFatalFailure()) return;
  const std::vector<SessionStep> steps = session();
  std::vector<faults::Point> points;
  {
    restoreSnapshot();
    faults::arm({.keepLog = true});
    ASSERT_EQ(runSession(steps, name), steps.size());
    points = faults::log();
    if (std::getenv("MOLVENDA_CRASH_REPORT") != nullptr)
      for (std::size_t i = 0; i < points.size(); ++i)
        std::cout << i + 1 << ' ' << faults::nameOf(points[i].step) << ' ' << points[i].path << ' ' << points[i].bytes
                  << '\n';
    std::set<std::string> left;
    EXPECT_EQ(checkReopened({}, left), steps.back().after);
  }
  struct Kind {
    faults::Outcome outcome;
    const char* name;
    bool onWritesOnly;
    int runs = 0, reported = 0;
    std::map<std::string, int> failedSteps;
    std::set<platform::DosError> codes;
  } kinds[] = {
      {faults::Outcome::writeFault, "input/output error", true, 0, 0, {}, {}},
      {faults::Outcome::diskFullHalfWritten, "half written, then the disk full", true, 0, 0, {}, {}},
      {faults::Outcome::diskFull, "disk full", false, 0, 0, {}, {}},
  };
  std::set<std::string> leftovers;
  for (Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (std::size_t at = 1; at <= points.size(); ++at) {
      const faults::Step s = points[at - 1].step;
      if (kind.onWritesOnly ? s != faults::Step::write
                            : s != faults::Step::write && s != faults::Step::create && s != faults::Step::makeDirectory)
        continue;
      SCOPED_TRACE("at change " + std::to_string(at) + ": " + std::string(faults::nameOf(s)) + " " +
                   points[at - 1].path);
      restoreSnapshot();
      script.clear();
      ++kind.runs;
      faults::arm({.at = at, .outcome = kind.outcome});
      const std::size_t failed = runSession(steps, name);
      std::vector<common::Question> told = script.questions();
      EXPECT_FALSE(told.empty()) << "the failure went unnoticed";
      if (!told.empty()) ++kind.reported;
      for (const common::Question& q : told)
        if (q.type == common::Question::Type::fileError) kind.codes.insert(q.code);
      ++kind.failedSteps[failed < steps.size() ? steps[failed].name : "none (reported only)"];
      const Texts found = checkReopened({}, leftovers);
      const Texts& done = failed == 0 ? startTexts() : steps[failed - 1].after;
      const Texts& next = failed < steps.size() ? steps[failed].after : done;
      EXPECT_TRUE(found == done || found == next) << "found " << ::testing::PrintToString(found);
      if (HasFailure()) return;
    }
  }
  if (std::getenv("MOLVENDA_CRASH_REPORT") != nullptr) {
    std::cout << "session: " << points.size() << " changes of the disk\n";
    for (const Kind& kind : kinds) {
      std::cout << kind.name << ": " << kind.runs << " runs, " << kind.reported << " told the user; codes";
      for (platform::DosError c : kind.codes) std::cout << ' ' << c;
      std::cout << "; failed steps:";
      for (const auto& [step, count] : kind.failedSteps) std::cout << ' ' << step << " " << count << ',';
      std::cout << '\n';
    }
    std::cout << "left behind before the fresh opening:";
    for (const std::string& n : leftovers) std::cout << ' ' << n;
    std::cout << '\n';
  }
}

}  // namespace
}  // namespace storage
