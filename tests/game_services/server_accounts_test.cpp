/*
 * Exercises accounts and sessions through the HTTP API: registering, signing in, refreshing and
 * signing out, with the error codes a client sees. The Accounts tests are parameterised by storage
 * kind, so the same rules have to hold on each. Expiry is tested by moving the clock, not by
 * waiting. Tests that look at stored data stop the server first and then read the database
 * directly. The PasswordHasher test needs neither server nor storage.
 */
#include <fstream>
#include <sstream>

#include "game_services/services_fixture.h"
#include "server/services/password_hasher.h"

namespace tb::test {
namespace {

using namespace std::chrono_literals;

class Accounts : public ServicesOnEveryStorage {};

TEST_P(Accounts, RegisterThenSignInGivesASessionForThatPlayer) {
  const Json created = registerPlayer("Bear4821", "honey pot 42");
  ASSERT_TRUE(created.contains("accessToken"));
  // At 6 bits a character, as in base64, 22 characters carry 132 bits, while 21 would carry only
  // 126.
  EXPECT_GE(created["accessToken"].get<std::string>().size(), 22u) << "at least 128 random bits";
  EXPECT_NE(created["accessToken"], created["refreshToken"]);

  // Signs in with a lower-case name; the reply must give the name back as it was registered.
  HttpReply signedIn = call("POST", "/v1/sessions", {{"displayName", "bear4821"}, {"password", "honey pot 42"}});
  ASSERT_EQ(signedIn.status, 200) << "names compare without case";
  EXPECT_EQ(signedIn.body["playerId"], created["playerId"]);
  EXPECT_EQ(signedIn.body["displayName"], "Bear4821");

  HttpReply me = call("GET", "/v1/me", nullptr, signedIn.body["accessToken"]);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["playerId"], created["playerId"]);
}

TEST_P(Accounts, RefusesWrongPasswordsUnknownNamesAndTakenNames) {
  registerPlayer("Kodiak");
  struct Case {
    const char* name;
    const char* password;
  };
  // "correct horse" is the password registerPlayer uses by default, so the second case fails on
  // its name alone.
  for (const Case c : {Case{"Kodiak", "wrong password"}, Case{"Nobody", "correct horse"}, Case{"Kodiak", ""}}) {
    HttpReply r = call("POST", "/v1/sessions", {{"displayName", c.name}, {"password", c.password}});
    EXPECT_EQ(r.status, 401) << c.name << " / " << c.password;
    EXPECT_EQ(r.code(), "bad_credentials") << "the same answer for an unknown name and a wrong password";
  }
  HttpReply again = call("POST", "/v1/accounts", {{"displayName", "KODIAK"}, {"password", "another one"}});
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.code(), "name_taken");
}

TEST_P(Accounts, ValidatesNamesAndPasswords) {
  struct Case {
    std::string name;
    std::string password;
    const char* code;
  };
  // Name cases carry an acceptable password and password cases an acceptable name, so just one
  // rule can fail in each. Both ends of the length are covered: 2 and 25 characters for names, 5
  // and 129 for passwords.
  const Case cases[] = {
      {"ab", "long enough", "invalid_name"},
      {std::string(25, 'x'), "long enough", "invalid_name"},
      {"Bear#1", "long enough", "invalid_name"},  // would split the save record
      {"Bear$1", "long enough", "invalid_name"},
      {"Bad\x01Name", "long enough", "invalid_name"},
      {" Padded", "long enough", "invalid_name"},
      {"Beruang", "short", "weak_password"},
      {"Beruang", std::string(129, 'p'), "weak_password"},
  };
  for (const auto& c : cases) {
    HttpReply r = call("POST", "/v1/accounts", {{"displayName", c.name}, {"password", c.password}});
    EXPECT_EQ(r.status, 400) << c.name;
    EXPECT_EQ(r.code(), c.code) << c.name;
  }
  // Malformed UTF-8 never gets as far as the name rules: it is not JSON text.
  HttpReply broken =
      raw("POST", "/v1/accounts", "{\"displayName\": \"\xC3\x28 broken\", \"password\": \"long enough\"}");
  // \xC3 opens a two-byte sequence, but \x28 is a plain "(" and cannot continue it. raw() is used
  // because the body has to go out with exactly these bytes.
  EXPECT_EQ(broken.code(), "invalid_json");
  EXPECT_EQ(call("POST", "/v1/accounts", {{"displayName", "Ours Brün"}, {"password", "long enough"}}).status, 201)
      << "letters beyond ASCII are fine";
}

TEST_P(Accounts, NamesThatCouldPassForAnotherAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string name;
    const char* reason;
  };
  // `reason` is a fragment of the error message. The cases also settle which reason wins when two
  // could apply: a name of zero-width spaces has nothing visible rather than a bad start or end,
  // and a tab at the start is a control character.
  const Case refused[] = {
      {"zero-width spaces only", "\u200B\u200B\u200B\u200B", "visible"},
      {"Hangul fillers only", "\u3164\u3164\u3164", "visible"},
      {"blank braille only", "\u2800\u2800\u2800", "visible"},
      {"combining marks only", "\u0301\u0301\u0301", "visible"},
      {"right-to-left override", "Bear\u202Ereh", "writing direction"},
      {"left-to-right isolate", "\u2066Bear\u2069", "writing direction"},
      {"right-to-left mark", "Bear\u200F", "writing direction"},
      {"no-break space at the end", "Bear\u00A0", "start or end"},
      {"ideographic space at the start", "\u3000Bear", "start or end"},
      {"tab at the start", "\tBear", "control"},
      {"zero-width space at the end", "Bear\u200B", "start or end"},
  };
  for (const auto& c : refused) {
    HttpReply r = call("POST", "/v1/accounts", {{"displayName", c.name}, {"password", "long enough"}});
    EXPECT_EQ(r.code(), "invalid_name") << c.what;
    // A reply without a message yields an empty string here, which holds no reason and so fails
    // the check.
    EXPECT_NE(r.body["error"].value("message", "").find(c.reason), std::string::npos)
        << c.what << ": " << r.body.dump();
  }
  // Letters of every script, with the joiners and marks they need inside or at the end.
  for (const char* name :
       {"\u041C\u0435\u0434\u0432\u0435\u0434\u044C", "\u718A\u732B\u541B", "\u062F\u0628 \u0642\u0637\u0628\u064A",
        "Jose\u0301", "\u0915\u094D\u200D\u0937\u093E", "\U0001F43B\U0001F43B\U0001F43B"}) {
    // Three characters are enough, as the second and the last name show, where "ab" was too short
    // in the test above. A combining mark passes after a letter although marks alone are refused.
    EXPECT_EQ(call("POST", "/v1/accounts", {{"displayName", name}, {"password", "long enough"}}).status, 201) << name;
  }
}

TEST_P(Accounts, ExpiredAccessTokenIsRefusedUntilRefreshed) {
  const Json s = registerPlayer("Sleepy");
  // One second past the access token's life, but still within that of the refresh token, as the
  // refresh below depends on.
  advanceClock(config_.accessTokenLifetime + 1s);
  HttpReply expired = call("GET", "/v1/me", nullptr, s["accessToken"]);
  EXPECT_EQ(expired.status, 401);
  // A code of its own, different from that of an unknown token, tells a client that refreshing is
  // worth a try.
  EXPECT_EQ(expired.code(), "token_expired");

  HttpReply refreshed = call("POST", "/v1/sessions/refresh", {{"refreshToken", s["refreshToken"]}});
  ASSERT_EQ(refreshed.status, 200);
  EXPECT_EQ(call("GET", "/v1/me", nullptr, refreshed.body["accessToken"]).status, 200);
  // Refreshing rotates both tokens: the old pair is dead.
  EXPECT_EQ(call("POST", "/v1/sessions/refresh", {{"refreshToken", s["refreshToken"]}}).status, 401);
  // The old token has also expired, yet the answer is no longer token_expired: after the rotation
  // the server does not accept it as a token at all.
  EXPECT_EQ(call("GET", "/v1/me", nullptr, s["accessToken"]).code(), "invalid_token");
}

TEST_P(Accounts, ExpiredRefreshTokenEndsTheSession) {
  const Json s = registerPlayer("Hibernate");
  advanceClock(config_.refreshTokenLifetime + 1s);
  HttpReply r = call("POST", "/v1/sessions/refresh", {{"refreshToken", s["refreshToken"]}});
  EXPECT_EQ(r.status, 401);
  // A refresh token past its life gets the same code as an unknown one, which leaves signing in
  // again as the way back.
  EXPECT_EQ(r.code(), "invalid_token");
}

TEST_P(Accounts, SignOutRevokesAtOnceOnlyThatSession) {
  const Json first = registerPlayer("Grizzly");
  HttpReply second = call("POST", "/v1/sessions", {{"displayName", "Grizzly"}, {"password", "correct horse"}});
  ASSERT_EQ(second.status, 200);

  EXPECT_EQ(call("DELETE", "/v1/sessions/current", nullptr, first["accessToken"]).status, 204);
  EXPECT_EQ(call("GET", "/v1/me", nullptr, first["accessToken"]).code(), "invalid_token");
  // The refresh token has to die with the access token, or the signed-out session could be brought
  // back.
  EXPECT_EQ(call("POST", "/v1/sessions/refresh", {{"refreshToken", first["refreshToken"]}}).status, 401);
  EXPECT_EQ(call("GET", "/v1/me", nullptr, second.body["accessToken"]).status, 200) << "the other device stays in";
}

TEST_P(Accounts, RequestsWithoutAValidBearerTokenAreRefused) {
  for (const std::string token : {"", "not-a-token", "Bearer"}) {
    HttpReply r = call("GET", "/v1/me", nullptr, token);
    EXPECT_EQ(r.status, 401) << token;
  }
  EXPECT_EQ(raw("GET", "/v1/me", "").code(), "unauthorized");
}

TEST_P(Accounts, TheDatabaseKeepsNoPasswordOrTokenInTheClear) {
  const Json s = registerPlayer("Secretive", "my very secret pw");
  // Stopped before reading, so that the storage no longer changes under the search.
  server_->stop();
  std::stringstream content;
  if (storageKind() == StorageKind::Sqlite) {
    // In write-ahead logging mode SQLite may still hold recent rows in the -wal file, so both
    // files are searched. The -wal file comes last because inserting an empty or missing file puts
    // `content` into a failed state, after which it would take no more text.
    for (const char* suffix : {"", "-wal"}) {
      std::ifstream in(config_.databasePath + suffix, std::ios::binary);
      content << in.rdbuf();
    }
  } else {
    // Casting a whole row to text puts all its columns into the search, including ones added
    // later.
    for (const char* table : {"players", "sessions"})
      for (const auto& row : query(std::string("SELECT t::text FROM ") + table + " t")) content << row << "\n";
  }
  const std::string bytes = content.str();
  // The searches for absent text below would pass on empty content, so this has to hold first.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("my very secret pw"), std::string::npos);
  EXPECT_EQ(bytes.find(s["accessToken"].get<std::string>()), std::string::npos);
  EXPECT_EQ(bytes.find(s["refreshToken"].get<std::string>()), std::string::npos);
  // Finding the hash shows that the bytes searched really include the stored account.
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

TEST(PasswordHasher, ProductionCostMeetsOwaspForArgon2id) {
  // Uses the default cost, not the one in the fixture's configuration. The expected prefix spells
  // it out: 19456 KiB, which is 19 MiB, two passes and one lane.
  services::PasswordHasher hasher(services::PasswordCost{});
  const std::string hash = hasher.hash("bear necessities");
  EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << hash;
  EXPECT_TRUE(hasher.verify(hash, "bear necessities"));
  EXPECT_FALSE(hasher.verify(hash, "bear necessitiez"));
}

TEST_P(Accounts, RaisingTheCostRehashesOnTheNextSignIn) {
  registerPlayer("Upgrade", "correct horse");
  // The account was hashed at the old cost. Only a sign-in brings the plain password back to the
  // server, so that is when the hash can be replaced.
  restart([](services::ServicesConfig& c) { c.passwordCost.opsLimit += 1; });
  ASSERT_EQ(call("POST", "/v1/sessions", {{"displayName", "Upgrade"}, {"password", "correct horse"}}).status, 200);
  server_->stop();
  const auto hashes = query("SELECT password_hash FROM players");
  ASSERT_EQ(hashes.size(), 1u);
  const std::string& hash = hashes.front();
  // The commas on both sides make the whole number match, so that t=3 is not found inside t=30.
  EXPECT_NE(hash.find(",t=" + std::to_string(config_.passwordCost.opsLimit) + ","), std::string::npos) << hash;
}

INSTANTIATE_TEST_SUITE_P(Storage, Accounts, everyStorage(), storageName);

}  // namespace
}  // namespace tb::test
