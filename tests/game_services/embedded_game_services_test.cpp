/*
 * Starts the embedded server on a data folder and signs in through a real HttpGameServices client
 * built from its clientConfig(). One test runs server and client twice over the same folder to
 * show what survives a restart; the other gives a folder that can't be created.
 */
#include "backends/game_services/embedded_game_services.h"

#include <sodium.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "backends/game_services/http_game_services.h"
#include "game_services/services_fixture.h"

namespace tb::test {
namespace {

// The lowest Argon2id cost libsodium accepts keeps password hashing from slowing the tests.
EmbeddedGameServicesOptions cheapOptions(const std::filesystem::path& dir) {
  EmbeddedGameServicesOptions options;
  options.dataDir = dir;
  options.passwordCost = {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
  return options;
}

TEST(EmbeddedGameServices, ServesFromTheDataFolderAndKeepsTheSignInAcrossRuns) {
  TempDir dir;
  MainThreadQueue queue;
  std::string playerId;
  {
    EmbeddedGameServices embedded(cheapOptions(dir.path() / "data"));
    ASSERT_TRUE(embedded.start());
    EXPECT_GT(embedded.port(), 0);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "data" / EmbeddedGameServices::kDatabaseFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "password hashes live there";

    // Declared after the server, so it is destroyed first when the scope ends.
    HttpGameServices client(embedded.clientConfig(), queue);
    std::optional<AccountResult> result;
    client.registerAccount("Local Bear", "a long password", [&](const AccountResult& r) { result = r; });
    ASSERT_TRUE(pumpUntil(queue, [&] { return result.has_value(); }));
    ASSERT_EQ(result->status, ServiceStatus::Success);
    playerId = client.userId();
  }
  // Next run: a new port, the same folder; the stored sign-in still works.
  EmbeddedGameServices embedded(cheapOptions(dir.path() / "data"));
  ASSERT_TRUE(embedded.start());
  HttpGameServices client(embedded.clientConfig(), queue);
  std::optional<bool> signedIn;
  client.authenticate([&](bool ok) { signedIn = ok; });
  ASSERT_TRUE(pumpUntil(queue, [&] { return signedIn.has_value(); }));
  EXPECT_TRUE(*signedIn);
  EXPECT_EQ(client.userId(), playerId);
}

TEST(EmbeddedGameServices, AFolderThatCannotHoldTheDatabaseFailsCleanly) {
  TempDir dir;
  // A regular file stands where the data folder should be, so no database can be created beneath
  // it.
  const auto blocker = dir.path() / "file-not-folder";
  { std::ofstream(blocker) << "x"; }
  EmbeddedGameServices embedded(cheapOptions(blocker));
  EXPECT_FALSE(embedded.start());
  // The port stays 0 after a failed start, and clientConfig() can still be called: it builds its
  // URL from that 0.
  EXPECT_EQ(embedded.port(), 0);
  EXPECT_EQ(embedded.clientConfig().serverUrl, "http://127.0.0.1:0");
}

}  // namespace
}  // namespace tb::test
