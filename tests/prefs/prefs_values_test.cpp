/*
 * These tests write values through PreferencesStore and read them back, mostly from a second store
 * opened on the same file, so that what counts is what reached the disk. A Value variant stands
 * for the three kinds a key can hold; write picks the setter for the kind and expectHolds picks
 * the getter and comparison. Inner scopes matter here: the first store has to be destroyed before
 * the next one opens the file. The in-memory store is used where no file is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "platform/prefs/preferences_store.h"
#include "prefs/prefs_test_support.h"

namespace tb::test {
namespace {

using namespace std::string_literals;
using Value = std::variant<std::int32_t, float, std::string>;

void write(PreferencesStore& s, const std::string& key, const Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v))
    s.setInt(key, *i);
  else if (const auto* f = std::get_if<float>(&v))
    s.setFloat(key, *f);
  else
    s.setString(key, std::get<std::string>(v));
}

// Compares bit for bit so -0.0 and NaN are checked too.
void expectHolds(const PreferencesStore& s, const std::string& key, const Value& v) {
  // The trace names the key in each failure below. The ASSERT that follows leaves only this
  // helper, so the caller's loop still goes on to the next key.
  SCOPED_TRACE("key " + key);
  ASSERT_TRUE(s.hasKey(key));
  if (const auto* i = std::get_if<std::int32_t>(&v)) {
    EXPECT_EQ(s.getInt(key), *i);
  } else if (const auto* f = std::get_if<float>(&v)) {
    const float got = s.getFloat(key);
    // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
    if (std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      // -0.0f == 0.0f is true, so a lost sign would pass the equality check alone.
      EXPECT_EQ(std::signbit(got), std::signbit(*f));
      EXPECT_EQ(got, *f);
    }
  } else {
    EXPECT_EQ(s.getString(key), std::get<std::string>(v));
  }
}

struct Entry {
  std::string key;
  Value value;
};

// Keys must stay distinct, including the two that differ only in the case of one letter, because
// the round-trip test expects as many stored keys as there are entries. Strings with an embedded
// NUL need the s suffix: "before\0after"s holds 12 characters, while a plain literal would be cut
// to "before".
const std::vector<Entry>& awkwardEntries() {
  static const std::vector<Entry> entries = {
      {"_coinAmount", std::int32_t{1000}},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"float.fraction", 0.1f},
      {"float.negzero", -0.0f},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.denorm", std::numeric_limits<float>::denorm_min()},
      {"float.inf", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"string.empty", ""s},
      {"string.utf8", "Bär \u2713 \xF0\x9F\x90\xBB"s},
      {"string.nul", "before\0after"s},
      {"string.sql", "x'); DELETE FROM prefs; --"s},
      {"", "the empty key"s},
      {"it's \"quoted\"; DROP TABLE prefs; --", std::int32_t{7}},
      {"key\0with nul"s, 1.5f},
      {"Bear4821_coinAmount", std::int32_t{-3}},
      {"bear4821_coinAmount", std::int32_t{3}},  // keys are case-sensitive
  };
  return entries;
}

TEST(PreferencesValues, EveryKindRoundTripsThroughTheFileExactly) {
  ScratchDir dir;
  {
    auto s = PreferencesStore::open(dir / "prefs.db");
    ASSERT_TRUE(s.isPersistent());
    // All entries are written before the first is checked, so a write that disturbs another key is
    // noticed.
    for (const auto& e : awkwardEntries()) write(s, e.key, e.value);
    for (const auto& e : awkwardEntries()) expectHolds(s, e.key, e.value);  // served from memory
    ASSERT_TRUE(s.flush());
  }
  auto again = PreferencesStore::open(dir / "prefs.db");
  // The count catches stray or merged keys, which looking up the expected ones would miss.
  EXPECT_EQ(again.keys().size(), awkwardEntries().size());
  for (const auto& e : awkwardEntries()) expectHolds(again, e.key, e.value);
}

TEST(PreferencesValues, AbsentKeysReadTheirKindsEmptyValueOrTheDefaultGiven) {
  auto s = PreferencesStore::inMemory();
  EXPECT_FALSE(s.hasKey("missing"));
  // Without a default, a missing key and a stored 0 read the same; hasKey tells them apart.
  EXPECT_EQ(s.getInt("missing"), 0);
  EXPECT_EQ(s.getFloat("missing"), 0.0f);
  EXPECT_EQ(s.getString("missing"), "");
  EXPECT_EQ(s.getInt("missing", 42), 42);
  EXPECT_EQ(s.getFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(s.getString("missing", "guest"), "guest");
  EXPECT_TRUE(s.keys().empty());
}

// Every ordered pair of kinds: the second write replaces the first, the old kind reads as absent,
// and the replacement is what the file keeps.
TEST(PreferencesValues, WritingAnotherKindReplacesTheEntry) {
  const std::vector<Value> samples = {std::int32_t{5}, 2.5f, "text"s};
  ScratchDir dir;
  // Three samples give nine pairs, the same kind twice included. Each pair has its own key: from 0
  // to 2 is "k02", an int replaced by a string.
  for (std::size_t from = 0; from < samples.size(); ++from) {
    for (std::size_t to = 0; to < samples.size(); ++to) {
      const std::string key = "k" + std::to_string(from) + std::to_string(to);
      {
        auto s = PreferencesStore::open(dir / "prefs.db");
        write(s, key, samples[from]);
        // Flushing here puts the first kind into the file, so the second write has to replace a
        // stored entry and not just a pending one. The second write has no flush of its own: the
        // check after reopening relies on the store saving it when the scope ends.
        ASSERT_TRUE(s.flush());
        write(s, key, samples[to]);
      }
      auto s = PreferencesStore::open(dir / "prefs.db");
      expectHolds(s, key, samples[to]);
      const Value& held = samples[to];
      if (!std::holds_alternative<std::int32_t>(held)) {
        EXPECT_EQ(s.getInt(key), 0) << key;
        // The caller's default must win too: a key that now holds "text" gives 9, not the earlier
        // 5.
        EXPECT_EQ(s.getInt(key, 9), 9) << key;
      }
      if (!std::holds_alternative<float>(held)) {
        EXPECT_EQ(s.getFloat(key), 0.0f) << key;
      }
      if (!std::holds_alternative<std::string>(held)) {
        EXPECT_EQ(s.getString(key), "") << key;
      }
    }
  }
}

TEST(PreferencesValues, DeletesReachTheFile) {
  ScratchDir dir;
  {
    auto s = PreferencesStore::open(dir / "prefs.db");
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.setString("c", "three");
    ASSERT_TRUE(s.flush());
    s.deleteKey("a");
    // Deleting an absent key must neither add an entry nor make the flush fail.
    s.deleteKey("never-there");
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_EQ(s.getInt("a"), 0);
    ASSERT_TRUE(s.flush());
  }
  {
    auto s = PreferencesStore::open(dir / "prefs.db");
    // The comparison includes order, so keys() has to return "b" before "c".
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"b", "c"}));
    // A key written after deleteAll() survives it; everything older is gone.
    s.deleteAll();
    EXPECT_TRUE(s.keys().empty());
    s.setInt("d", 4);
    ASSERT_TRUE(s.flush());
  }
  auto s = PreferencesStore::open(dir / "prefs.db");
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"d"}));
  EXPECT_EQ(s.getInt("d"), 4);
}

TEST(PreferencesValues, InMemoryStoreKeepsNothingBetweenInstances) {
  {
    auto s = PreferencesStore::inMemory();
    s.setInt("a", 1);
    // Flushing succeeds although there is no file, so callers need not treat this store
    // differently.
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.isPersistent());
  }
  EXPECT_FALSE(PreferencesStore::inMemory().hasKey("a"));
}

}  // namespace
}  // namespace tb::test
