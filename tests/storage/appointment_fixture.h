// A temporary drive as the current directory, a scripted prompter, and helpers to
// fill and read appointment files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "storage/appointment_file.h"
#include "storage/btree_index.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"
#include "support/temp_drive.h"

namespace storage {

// A file that cannot be opened gives an empty vector, just like an empty file, so comparing two
// missing files would succeed.
inline std::vector<std::uint8_t> hostBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so a following open of the file sees
// all the bytes.
inline void writeHostBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Key length 6 and a duration other than 0 are values that repairAppointment leaves alone, so a
// record reads back as it was stored.
inline AppointmentRecord appointment(std::int32_t day, std::uint8_t hour, std::uint8_t minute, std::string text) {
  AppointmentRecord r;
  r.key = {6, day, hour, minute};
  r.text = std::move(text);
  r.duration = 30;
  return r;
}

using Listing = std::vector<std::pair<std::string, std::string>>;  // index key, text

class AppointmentFileTest : public ::testing::Test {
 protected:
  // Settings and hooks are global, so each test starts by setting them anew. The hint hook turns a
  // context number into a fixed text, which rebuilds() looks for.
  void SetUp() override {
    initStorage();
    setCurrentSettings(initialSettings());
    storageHooks().hintText = [](int context) { return "hint " + std::to_string(context); };
  }
  // Hooks set by a test may refer to its local variables and must not outlive it.
  void TearDown() override { storageHooks() = StorageHooks{}; }

  // A new file with the given appointments, closed properly.
  void createFile(const std::vector<AppointmentRecord>& records, const std::string& password = "") {
    AppointmentFile f;
    script.answer(common::cmYes);
    ASSERT_TRUE(openAppointmentFile(f, name, true, true));
    // The password is set before the first record is stored, so the records go through the cipher
    // from the start.
    if (!password.empty()) {
      ASSERT_TRUE(changePassword(f, password));
    }
    for (const AppointmentRecord& r : records) {
      std::int32_t n = 0;
      ASSERT_TRUE(store(f, r, n));
    }
    commitAppointmentFile(f, true);
    // Tests count questions and rebuild notices from zero, without those of the setup.
    script.clear();
  }

  // Adding the record fills in n, which the key then points to, so the order matters. If the
  // record fails, no key is added.
  static bool store(AppointmentFile& f, const AppointmentRecord& r, std::int32_t& n) {
    return addAppointmentRecord(f, n, r) && addAppointmentKey(f, n, r.key);
  }

  // Every appointment in index order, read through the file.
  static Listing listing(AppointmentFile& f) {
    Listing out;
    if (!ensureFilesOpen(f)) return out;
    // Depth 0 makes nextKey start at the first key. It reports the end through the global
    // resultOk, so that is tested straight after each call. A record that cannot be read ends the
    // listing early.
    f.index.depth = 0;
    std::int32_t ref = 0;
    std::string key;
    for (nextKey(f.index, ref, key); resultOk; nextKey(f.index, ref, key)) {
      AppointmentRecord r;
      if (!readAppointment(f, ref, r)) break;
      out.emplace_back(key, r.text);
    }
    return out;
  }

  int rebuilds() const {
    return static_cast<int>(std::count(script.waitNotices().begin(), script.waitNotices().end(), "hint 1703"));
  }

  std::vector<std::string> filesInDirectory() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drive.hostRoot()))
      names.push_back(e.path().filename().string());
    // The directory iterator promises no order, so sorting is needed for comparing with fixed
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order of these members matters: the later ones use drive and script when they are built,
  // and destruction runs backwards, so the prompter is uninstalled before script goes and the
  // directory is left before the drive goes.
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  std::string name = drive.dos("PRIVAT.TQ7");
  std::string dataHost = drive.host("PRIVAT.TQ7");
  std::string indexHost = drive.host("PRIVAT.TDX");
};

}  // namespace storage
