/*
 * Gives a test process one PostgreSQL URL and keeps the first answer, a URL or a reason, under a
 * mutex. The fixture's state file is tried first; without a usable one the process starts its own
 * server, held by a static.
 */
#include "engines/test_engines.h"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "engines/child_process.h"
#include "engines/private_postgres.h"

namespace tb::test {

std::string engineStateFile(const std::string& folder) { return folder + "/postgres"; }

std::string sharedPostgresUrl(std::string& why) {
  static std::mutex mutex;
  static std::unique_ptr<PrivatePostgres> own;
  static std::string url;
  static std::string reason;
  std::lock_guard lock(mutex);
  if (!url.empty() || !reason.empty()) {
    why = reason;
    return url;
  }
  if (const char* folder = std::getenv("TB_TEST_ENGINES")) {
    const std::string state = readFile(engineStateFile(folder));
    if (state.starts_with("url=")) {
      // In "url=X\nkeeper=7" the newline is at index 5, so 5 - 4 = 1 character is taken: X.
      url = state.substr(4, state.find('\n') - 4);
      return url;
    }
    if (state.starts_with("unavailable=")) {
      why = reason = state.substr(12);
      return {};
    }
  }
  own = PrivatePostgres::start(reason);
  if (own) url = own->url();
  why = reason;
  return url;
}

}  // namespace tb::test
