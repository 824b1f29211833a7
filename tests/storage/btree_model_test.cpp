// The B-tree against a std::set model: a seeded stream of mixed operations, the whole
// tree checked against the model after every batch, the index closed and reopened
// between rounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "storage/btree_index.h"
#include "storage/file_settings.h"
#include "storage/index_check.h"
#include "storage/storage_status.h"
#include "support/temp_drive.h"

namespace storage {
namespace {

using Item = std::pair<std::string, std::int32_t>;

// One configuration of the test; the seed fixes the stream of random operations.
struct ModelCase {
  int keyLength;
  bool duplicates;
  unsigned seed;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it must stay in the
// namespace of ModelCase.
void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << "key length " << c.keyLength << (c.duplicates ? ", duplicates" : ", unique") << ", seed " << c.seed;
}

// Each operation works out from the model what the index should answer, calls the index, compares,
// and only then changes the model. Index and model therefore stay in step until the first failure.
class BTreeModelTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    initStorage();
    setCurrentSettings(initialSettings());
  }

  // Keys from a small alphabet, of every length up to the key length, so that equal
  // keys and prefixes are frequent.
  std::string randomKey() {
    int len = std::uniform_int_distribution<int>(1, GetParam().keyLength)(rng);
    std::string k;
    // The literal is split because C to F are hex digits and would be drawn into \xFF. Its 14
    // characters match the range 0 to 13. \x80 and \xFF check that the index orders bytes as
    // unsigned, as std::string does.
    for (int i = 0; i < len; ++i) k.push_back("AB\x80\xFF" "CDEFGHIJKL"[std::uniform_int_distribution<int>(0, 13)(rng)]);
    return k;
  }

  // Starts at 1, so that a lookup with reference 0 comes before every duplicate of a key.
  std::int32_t randomRef() { return std::uniform_int_distribution<std::int32_t>(1, 2000000)(rng); }

  // The model item an operation starting at `key` (with reference 0) lands on.
  std::set<Item>::iterator lowerBound(const std::string& key) { return model.lower_bound({key, INT32_MIN}); }

  // Ignores the reference: without duplicates the key alone decides whether an add is refused.
  bool containsKey(const std::string& key) {
    auto it = lowerBound(key);
    return it != model.end() && it->first == key;
  }

  void add() {
    std::string key = randomKey();
    std::int32_t ref = randomRef();
    // Must be worked out before the add. With duplicates only the same key and reference are
    // refused, without them the same key under any reference.
    bool expected = GetParam().duplicates ? !model.count({key, ref}) : !containsKey(key);
    addKey(index, ref, key);
    ASSERT_TRUE(ioOk) << ioStatus;
    ASSERT_EQ(resultOk, expected) << key;
    if (expected) model.insert({key, ref});
  }

  void removeExisting() {
    if (model.empty()) return;
    auto it = lowerBound(randomKey());  // an item near a random key
    // The random key may lie behind the last item; the first is taken then, so something is
    // deleted whenever the model is not empty.
    if (it == model.end()) it = model.begin();
    // Without duplicates 0 is passed on purpose: deleteKey has to find the item by key alone and
    // fill in its reference, which is compared below.
    std::int32_t ref = GetParam().duplicates ? it->second : 0;
    deleteKey(index, ref, it->first);
    ASSERT_TRUE(ioOk) << ioStatus;
    ASSERT_TRUE(resultOk);
    ASSERT_EQ(ref, it->second);
    model.erase(it);
  }

  void removeRandom() {
    std::string key = randomKey();
    std::int32_t ref = randomRef();
    auto it = GetParam().duplicates ? model.find({key, ref}) : lowerBound(key);
    // lowerBound may stop at a greater key, so the key is compared as well. With duplicates find
    // has already matched key and reference.
    bool present = it != model.end() && it->first == key;
    deleteKey(index, ref, key);
    ASSERT_EQ(resultOk, present);
    if (present) model.erase(it);
  }

  // find or search, then a few steps forward or backward, all compared with the model.
  void lookAndWalk() {
    std::string key = randomKey();
    // findKey and searchKey overwrite key, so the original is kept for the failure message.
    std::string asked = key;
    std::int32_t ref = 0;
    auto it = lowerBound(key);
    bool exact = it != model.end() && it->first == key;
    bool useFind = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
    if (useFind) {
      findKey(index, ref, key);
      ASSERT_EQ(resultOk, exact) << asked;
      if (exact) {
        ASSERT_EQ(ref, it->second);
      }
      // With duplicates a miss must deliver the next key, provided there is one.
      if (GetParam().duplicates && !exact && it != model.end()) {
        ASSERT_EQ(key, it->first);
      }
      if (!GetParam().duplicates && !exact) {
        // The cursor stands before the first greater key: the next step lands on it.
        nextKey(index, ref, key);
        ASSERT_EQ(resultOk, it != model.end());
        if (it == model.end()) return;
        ASSERT_EQ(Item(key, ref), *it);
      }
      // Only a miss with duplicates gets here with resultOk false; the walk below needs a cursor
      // on the item that `it` names.
      if (!resultOk) return;
    } else {
      searchKey(index, ref, key);
      ASSERT_EQ(resultOk, it != model.end()) << asked;
      if (it == model.end()) return;
      ASSERT_EQ(Item(key, ref), *it);
    }
    bool forward = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
    // Up to 120 steps, more than the 92 items of a page, so that walks cross from page to page.
    int steps = std::uniform_int_distribution<int>(1, 120)(rng);
    for (int s = 0; s < steps; ++s) {
      if (forward) {
        ++it;
        nextKey(index, ref, key);
      } else {
        previousKey(index, ref, key);
        // Checked before stepping back, because an iterator at begin must not be decremented. The
        // index has to report the same limit.
        if (it == model.begin()) {
          ASSERT_FALSE(resultOk);
          return;
        }
        --it;
      }
      ASSERT_TRUE(ioOk);
      if (it == model.end()) {
        ASSERT_FALSE(resultOk);
        return;
      }
      ASSERT_TRUE(resultOk);
      ASSERT_EQ(Item(key, ref), *it);
    }
  }

  void checkAgainstModel() {
    std::vector<Item> items;
    IndexCheck c = checkIndex(index, &items);
    ASSERT_TRUE(c.sound) << c.problem;
    // The set is ordered by key and then reference, the order the index must deliver, so the lists
    // can be compared item by item.
    ASSERT_EQ(items, std::vector<Item>(model.begin(), model.end()));
    // Every page but the header is either in the tree or free; a difference would show a page lost
    // or counted twice.
    ASSERT_EQ(c.treePages + c.freePages, fileLength(index.file) - 1);
  }

  void reopen() {
    closeIndex(index);
    ASSERT_TRUE(ioOk);
    std::int32_t count = fileLength(index.file);
    auto bytes = std::filesystem::file_size(drive.host("M.TDX"));
    // After closing, the host file must hold exactly the pages the index counted, header included.
    ASSERT_EQ(bytes, static_cast<std::uintmax_t>(count) * pageSizeFor(GetParam().keyLength));
    openIndex(index, name, GetParam().keyLength, GetParam().duplicates);
    ASSERT_TRUE(ioOk) << ioStatus;
    ASSERT_EQ(fileLength(index.file), count);
  }

  // Weights in percent for add, delete an existing item, delete a random one.
  void runRound(int operations, int addWeight, int deleteWeight) {
    for (int i = 0; i < operations; ++i) {
      int r = std::uniform_int_distribution<int>(0, 99)(rng);
      // With weights 70 and 10, 0 to 69 add, 70 to 79 delete an existing item, 80 to 84 a random
      // one, and 85 to 99 look and walk. The two weights together must stay below 95, or
      // lookAndWalk never runs.
      if (r < addWeight)
        add();
      else if (r < addWeight + deleteWeight)
        removeExisting();
      else if (r < addWeight + deleteWeight + 5)
        removeRandom();
      else
        lookAndWalk();
      // A failed ASSERT leaves only the helper it stands in, so each caller has to ask and stop.
      if (HasFatalFailure()) return;
      if ((i + 1) % 5000 == 0) {
        checkAgainstModel();
        if (HasFatalFailure()) return;
      }
    }
  }

  support::TempDrive drive;
  std::string name = drive.dos("M.TDX");
  IndexFile index;
  std::set<Item> model;
  // Seeded from the parameter, so a failing case runs the same way again with the same standard
  // library.
  std::mt19937 rng{GetParam().seed};
};

TEST_P(BTreeModelTest, MixedOperationsOverSeveralReopenings) {
  makeIndex(index, name, GetParam().keyLength, GetParam().duplicates);
  ASSERT_TRUE(ioOk);
  struct Round {
    int operations, add, del;
  };
  // Grow, churn, shrink, grow again: 220,000 operations in all.
  for (Round r : {Round{50000, 70, 10}, Round{40000, 40, 30}, Round{40000, 45, 40},
                  Round{40000, 15, 60}, Round{50000, 60, 25}}) {
    runRound(r.operations, r.add, r.del);
    if (HasFatalFailure()) return;
    checkAgainstModel();
    if (HasFatalFailure()) return;
    reopen();
    if (HasFatalFailure()) return;
    // Compared again after reopening, so that this time the tree comes from the closed file.
    checkAgainstModel();
    if (HasFatalFailure()) return;
  }
  // Deleting everything, in random order, leaves root 0 and every page on the chain.
  std::vector<Item> rest(model.begin(), model.end());
  std::shuffle(rest.begin(), rest.end(), rng);
  // Runs over the copy, since the model shrinks in the loop.
  for (const Item& item : rest) {
    std::int32_t ref = item.second;
    deleteKey(index, ref, item.first);
    ASSERT_TRUE(resultOk);
    model.erase(item);
  }
  EXPECT_EQ(index.root, 0);
  checkAgainstModel();
  reopen();
  EXPECT_EQ(index.root, 0);
  // Only the header is not free, and the count must hold after the reopening.
  EXPECT_EQ(index.file.freeCount, fileLength(index.file) - 1);
}

INSTANTIATE_TEST_SUITE_P(Configurations, BTreeModelTest,
                         ::testing::Values(ModelCase{6, true, 1}, ModelCase{6, false, 2}, ModelCase{4, true, 3},
                                           ModelCase{3, false, 4}),
                         [](const ::testing::TestParamInfo<ModelCase>& p) {
                           // Test names must be unique and made of letters, digits or underscores,
                           // as in KeyLength6Duplicates. The seed is not part of the name, so two
                           // cases differing only in seed would clash.
                           return "KeyLength" + std::to_string(p.param.keyLength) +
                                  (p.param.duplicates ? "Duplicates" : "Unique");
                         });

}  // namespace
}  // namespace storage
