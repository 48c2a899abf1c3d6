/*
 * Exercises cloud saves over HTTP on each storage kind: reading, writing with a base version,
 * resolving conflicts, limits and separation of players. A writer names the version it last saw.
 * If that is no longer the stored one, the write is answered with 409 and its data is kept beside
 * the stored version as unmerged. The player then resolves the pair by naming both versions. The
 * helpers commit, open and data hide the base64 encoding used on the wire.
 */
#include "game_services/services_fixture.h"
#include "server/services/tokens.h"

namespace tb::test {
namespace {

class SavedGames : public ServicesOnEveryStorage {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    token_ = registerPlayer("Saver")["accessToken"];
  }
  // base is the version the writer started from, with 0 for a save that does not exist yet.
  HttpReply commit(std::int64_t base, const std::string& data, const std::string& name = "tottleSave") {
    return call("PUT", "/v1/saves/" + name, {{"baseVersion", base}, {"data", services::toBase64(data)}}, token_);
  }
  HttpReply open(const std::string& name = "tottleSave") { return call("GET", "/v1/saves/" + name, nullptr, token_); }
  // Takes any object with a "data" field, so it also reads the nested "conflict" entry. Text that
  // cannot be decoded fails the test but does not stop it.
  static std::string data(const Json& version) {
    std::string out;
    EXPECT_TRUE(services::fromBase64(version["data"], out));
    return out;
  }
  std::string token_;
};

TEST_P(SavedGames, OpenCommitOpenRoundTrip) {
  HttpReply empty = open();
  ASSERT_EQ(empty.status, 200);
  // A save that was never written is not an error: it opens as version 0 with empty data, and that
  // 0 is the base for the first commit.
  EXPECT_FALSE(empty.body["exists"]);
  EXPECT_EQ(empty.body["version"], 0);
  EXPECT_EQ(data(empty.body), "");

  HttpReply written = commit(0, "2024-05-01 10:00:00#Saver#120#");
  ASSERT_EQ(written.status, 200) << written.body.dump();
  HttpReply again = open();
  EXPECT_TRUE(again.body["exists"]);
  EXPECT_EQ(again.body["version"], written.body["version"]);
  EXPECT_EQ(data(again.body), "2024-05-01 10:00:00#Saver#120#");
  EXPECT_FALSE(again.body.contains("conflict"));
}

TEST_P(SavedGames, RacingWritesKeepTheLoserAsUnmergedUntilResolved) {
  const std::int64_t v1 = commit(0, "first").body["version"];
  // Two devices read v1; the phone writes first, the tablet's write then lost the race.
  const std::int64_t phone = commit(v1, "from phone").body["version"];
  // Uses the same base as the phone, although the phone's write has already replaced v1.
  HttpReply tablet = commit(v1, "from tablet");
  EXPECT_EQ(tablet.status, 409);
  EXPECT_EQ(tablet.code(), "conflict");

  HttpReply opened = open();
  ASSERT_TRUE(opened.body.contains("conflict"));
  // The first writer stays the stored version; the loser is only reported next to it.
  EXPECT_EQ(opened.body["version"], phone);
  EXPECT_EQ(data(opened.body), "from phone");
  EXPECT_EQ(data(opened.body["conflict"]), "from tablet");
  // The unmerged data has a version number of its own, which a resolution must name.
  const std::int64_t unmerged = opened.body["conflict"]["version"];

  // A resolution against versions that are no longer there changes nothing.
  HttpReply stale = call("POST", "/v1/saves/tottleSave/resolve",
                         {{"storedVersion", v1}, {"unmergedVersion", unmerged}, {"keep", "unmerged"}}, token_);
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(stale.code(), "conflict_changed");

  HttpReply resolved = call("POST", "/v1/saves/tottleSave/resolve",
                            {{"storedVersion", phone}, {"unmergedVersion", unmerged}, {"keep", "unmerged"}}, token_);
  ASSERT_EQ(resolved.status, 200) << resolved.body.dump();
  EXPECT_EQ(data(resolved.body), "from tablet");
  EXPECT_FALSE(resolved.body.contains("conflict"));
  // The winner gets a new number above both. If the versions so far were 1, 2 and 3, the result is
  // at least 4, so a device still holding an old version can be told apart.
  EXPECT_GT(resolved.body["version"].get<std::int64_t>(), unmerged);

  HttpReply after = open();
  EXPECT_EQ(data(after.body), "from tablet");
  EXPECT_FALSE(after.body.contains("conflict"));
  // With the conflict gone, an ordinary commit on the current version works again.
  EXPECT_EQ(commit(after.body["version"], "next").status, 200);
}

TEST_P(SavedGames, RefusesOversizedDataBadBase64AndBadNames) {
  HttpReply big = commit(0, std::string(config_.limits.maxSaveBytes + 1, 'x'));
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(big.code(), "save_too_large");
  // The limit counts decoded bytes, since the base64 text of this save is about a third longer.
  // The base is still 0 because the refused write stored nothing.
  EXPECT_EQ(commit(0, std::string(config_.limits.maxSaveBytes, 'x')).status, 200) << "the limit itself fits";

  HttpReply notBase64 = call("PUT", "/v1/saves/other", {{"baseVersion", 0}, {"data", "***"}}, token_);
  EXPECT_EQ(notBase64.status, 400);
  // Only the length is wrong here: 65 ordinary letters.
  HttpReply badName = open(std::string(65, 'n'));
  EXPECT_EQ(badName.code(), "invalid_name");
  HttpReply missingVersion = call("PUT", "/v1/saves/other", {{"data", ""}}, token_);
  EXPECT_EQ(missingVersion.code(), "invalid_request");
}

TEST_P(SavedGames, APlayerKeepsABoundedNumberOfSavedGames) {
  for (int i = 0; i < config_.limits.maxSavesPerPlayer; ++i)
    ASSERT_EQ(commit(0, "x", "slot" + std::to_string(i)).status, 200);
  HttpReply over = commit(0, "x", "one-too-many");
  EXPECT_EQ(over.status, 403);
  EXPECT_EQ(over.code(), "too_many_saves");
  // The first write to a slot gives it version 1, so that is the base for this one.
  EXPECT_EQ(commit(1, "y", "slot0").status, 200) << "existing ones can still be written";
}

TEST_P(SavedGames, OnePlayerCannotReadOrWriteAnothersSave) {
  ASSERT_EQ(commit(0, "owner's record").status, 200);
  const std::string intruder = registerPlayer("Intruder")["accessToken"];

  HttpReply peek = call("GET", "/v1/saves/tottleSave", nullptr, intruder);
  ASSERT_EQ(peek.status, 200);
  EXPECT_FALSE(peek.body["exists"]) << "the same name is the intruder's own, empty slot";
  // Version 1 exists only for the owner. The intruder has no save of that name, so the base does
  // not match, and there is no conflict to resolve either.
  EXPECT_EQ(
      call("PUT", "/v1/saves/tottleSave", {{"baseVersion", 1}, {"data", services::toBase64("overwrite")}}, intruder)
          .status,
      409);
  EXPECT_EQ(call("POST", "/v1/saves/tottleSave/resolve",
                 {{"storedVersion", 1}, {"unmergedVersion", 2}, {"keep", "unmerged"}}, intruder)
                .status,
            409);

  // Neither attempt may leave a trace with the owner, not even as an unmerged version.
  HttpReply mine = open();
  EXPECT_EQ(data(mine.body), "owner's record");
  EXPECT_FALSE(mine.body.contains("conflict"));
}

INSTANTIATE_TEST_SUITE_P(Storage, SavedGames, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test
