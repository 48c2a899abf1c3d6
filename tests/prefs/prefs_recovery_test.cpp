/*
 * Checks what opening a store does when its path holds an unusable file, is blocked or lacks its
 * folders. Bad files are moved aside unchanged and a fresh store takes their place; a blocked path
 * gives a store that works in memory and reports failed flushes. Both parameterised suites take a
 * maker function that prepares the path before the store is opened, and the log is captured to
 * check that the user is told once and clearly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>

#include "platform/core/log.h"
#include "platform/prefs/preferences_store.h"
#include "prefs/prefs_test_support.h"

namespace tb::test {
namespace {

// A kind of unusable file: make writes it at the given path, and name becomes the test's suffix,
// so it must be a valid identifier part.
struct BadFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

void randomBytes(const std::filesystem::path& file) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(1);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  writeFile(file, bytes);
}

// A sound database that simply is not a store, so being readable by SQLite is not enough to be
// accepted.
void sqliteWithAnotherTable(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// Looks like a store at first sight: the right version, a table of the right name, other columns.
void storeWithOtherColumns(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); PRAGMA user_version = 1;", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
}

// A real store cut short, as a full disk or a bad copy would leave it.
void truncatedStore(const std::filesystem::path& file) {
  {
    auto s = PreferencesStore::open(file);
    // 400 values of 200 letters are 80,000 bytes, spread over many database pages, so halving the
    // file cuts away real content and not just slack.
    for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  // Must come after the block above: the store's destructor writes the pending keys, and only then
  // does the file have its full size.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

class PreferencesRecovery : public ::testing::TestWithParam<BadFile> {};

TEST_P(PreferencesRecovery, AnUnusableFileIsMovedAsideIntactAndAFreshStoreWorks) {
  ScratchDir dir;
  const auto file = dir / "prefs.db";
  GetParam().make(file);
  // Taken before the store touches the path, for the byte-for-byte comparison with the moved file.
  const std::string original = readFile(file);

  LogBook logs;
  {
    auto s = PreferencesStore::open(file);
    EXPECT_TRUE(s.isPersistent());
    EXPECT_TRUE(s.keys().empty());
    s.setInt("_coinAmount", 1000);
    EXPECT_TRUE(s.flush());
  }
  EXPECT_EQ(logs.countContaining("moved aside"), 1);
  EXPECT_EQ(logs.lines().size(), 1u) << "one clear line, nothing more";

  const auto aside = dir.filesContaining("prefs.db.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside.front()), original) << "the unusable file is kept exactly as found";

  auto again = PreferencesStore::open(file);
  EXPECT_EQ(again.getInt("_coinAmount"), 1000);
  // Still one line in total: reopening the fresh store finds nothing wrong and logs nothing.
  EXPECT_EQ(logs.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, PreferencesRecovery,
                         ::testing::Values(BadFile{"RandomBytes", randomBytes},
                                           BadFile{"SqliteWithAnotherTable", sqliteWithAnotherTable},
                                           BadFile{"StoreWithOtherColumns", storeWithOtherColumns},
                                           BadFile{"TruncatedStore", truncatedStore}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesRecoveryNames, ASecondBadFileDoesNotReplaceTheFirstOneMovedAside) {
  ScratchDir dir;
  const auto file = dir / "prefs.db";
  randomBytes(file);
  { auto s = PreferencesStore::open(file); }
  // The first open left a working store at this path; this overwrites it with a second bad file.
  // The two opens come in quick succession, so a name for the moved file must be distinct even
  // then.
  writeFile(file, "not a database either, and longer than the header of one ......................");
  { auto s = PreferencesStore::open(file); }
  EXPECT_EQ(dir.filesContaining(".corrupt-").size(), 2u);
}

// A path that cannot become a store. Here make also returns the path to open, since the obstacle
// may be the path itself or a parent of it.
struct BlockedPath {
  const char* name;
  std::function<std::filesystem::path(const ScratchDir&)> make;
};

class PreferencesBlockedPath : public ::testing::TestWithParam<BlockedPath> {};

TEST_P(PreferencesBlockedPath, TheStoreRunsInMemoryAndSaysSo) {
  ScratchDir dir;
  const auto file = GetParam().make(dir);
  LogBook logs;
  auto s = PreferencesStore::open(file);
  // The message has to name the path as well as say that nothing will be kept.
  EXPECT_EQ(logs.countContaining(file.string()), 1);
  EXPECT_EQ(logs.countContaining("memory only"), 1);
  EXPECT_FALSE(s.isPersistent());
  s.setString("username", "Bear1");
  EXPECT_EQ(s.getString("username"), "Bear1");
  EXPECT_FALSE(s.flush()) << "nothing was kept, so the flush must not claim success";
  EXPECT_TRUE(dir.filesContaining(".corrupt-").empty()) << "what is in the way is left alone";
}

INSTANTIATE_TEST_SUITE_P(Paths, PreferencesBlockedPath,
                         ::testing::Values(BlockedPath{"DirectoryAtThePath",
                                                       [](const ScratchDir& d) {
                                                         // The inner folder makes the directory non-empty, so
                                                         // a plain remove could not clear it out of the way.
                                                         std::filesystem::create_directories(d / "prefs.db" / "inside");
                                                         return d / "prefs.db";
                                                       }},
                                           BlockedPath{"FileWhereTheFolderShouldBe",
                                                       [](const ScratchDir& d) {
                                                         // "data" is a regular file, so the folder the store
                                                         // needs cannot be created.
                                                         writeFile(d / "data", "a file");
                                                         return d / "data" / "prefs.db";
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesOpen, MissingFoldersAreCreated) {
  ScratchDir dir;
  const auto file = dir / "xdg" / "tottlebear" / "prefs.db";
  {
    auto s = PreferencesStore::open(file);
    EXPECT_TRUE(s.isPersistent());
    // No flush here: the value reaches the disk when the store is destroyed at the end of the
    // block, before the file is opened again.
    s.setInt("tutor", 2);
  }
  EXPECT_EQ(PreferencesStore::open(file).getInt("tutor"), 2);
}

}  // namespace
}  // namespace tb::test
