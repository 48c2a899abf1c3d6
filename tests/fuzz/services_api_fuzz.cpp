// libFuzzer target for the game-services API: the input is read as HTTP requests exactly as a
// connection reads them (Beast's parser under the server's limits), and each request is routed
// and handled by the real routes on a real SQLite store in a temporary folder. Any input must be
// answered with a status and a JSON body, without a crash, a sanitizer report or a large
// allocation. A session for the token "fuzz-access-token" exists, so the seeds reach the
// routes behind sign-in.
//
// `cmake --build build --target fuzz-services` builds it with clang and runs it for a bounded
// time; the ctest "fuzz-corpus/services" runs the seeds of tests/fuzz/services_corpus on every
// build. By hand, from the repository root (copy the seeds, since libFuzzer adds to the folder):
//   mkdir -p corpus && cp tests/fuzz/services_corpus/* corpus/
//   ./services_api_fuzz -max_len=65536 -rss_limit_mb=1024 -timeout=10 -max_total_time=300 corpus
#include <sodium.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "server/services/http/request_reading.h"
#include "server/services/service_api.h"
#include "server/services/sqlite_storage.h"
#include "server/services/tokens.h"

namespace {

namespace services = tb::services;

constexpr int kRequestsPerInput = 4;

std::string freshDatabase(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  return (dir / "fuzz.db").string();
}

struct Harness {
  Harness()
      : dir(std::filesystem::temp_directory_path() / ("tb-services-fuzz-" + std::to_string(::getpid()))),
        storage(freshDatabase(dir), {2, false}),
        api(makeConfig(), storage) {
    tb::setLogToStderr(false);
    auto player = storage.createPlayer("00000000f00df00d", "Fuzzer", "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA", 0);
    playerKey = player ? player->key : 0;
  }
  // An input may sign the session out or rotate it; the next one starts signed in again.
  void signIn() {
    const std::string access = services::hashToken("fuzz-access-token");
    if (storage.findSessionByAccess(access)) return;
    storage.createSession(playerKey,
                          {access, services::hashToken("fuzz-refresh-token"), std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::max()},
                          0);
  }
  ~Harness() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  static const services::ServicesConfig& makeConfig() {
    static services::ServicesConfig config = [] {
      services::ServicesConfig c;
      c.passwordCost = {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};  // logic, not cost
      c.limits.requestsPerSecond = 0;
      c.limits.authPerSecond = 0;
      c.clock = [] { return std::int64_t{1'700'000'000'000}; };
      return c;
    }();
    return config;
  }

  std::filesystem::path dir;
  services::SqliteStorage storage;
  services::ServiceApi api;
  std::int64_t playerKey = 0;
};

void check(const services::HttpResponse& response) {
  if (response.status < 200 || response.status > 599) std::abort();
  if (response.status == 204) return;
  if (nlohmann::json::parse(response.body, nullptr, false).is_discarded()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  static const services::RequestLimits limits = [] {
    const auto& l = Harness::makeConfig().limits;
    return services::RequestLimits{l.maxHeadBytes, l.maxHeaderFields, l.maxTargetBytes, l.maxBodyBytes};
  }();
  harness.signIn();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < kRequestsPerInput && !bytes.empty(); ++i) {
    services::ParsedRequest parsed = services::parseRequest(bytes, limits, "192.0.2.1");
    if (parsed.refused) {
      check(harness.api.refuse(parsed.request, parsed.refused));
      break;
    }
    check(harness.api.handle(parsed.request));
    bytes.remove_prefix(parsed.consumed);
  }
  return 0;
}
