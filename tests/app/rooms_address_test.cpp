// The "rooms.server" setting: the forms of an address a player may give, and the mistakes that
// get a warning with the default port (or loopback) used instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_runtime.h"
#include "app/rooms_hosting.h"
#include "platform/core/log.h"

namespace tb {
namespace {

TEST(RoomsAddress, FormsAndMistakes) {
  struct Case {
    const char* address;
    const char* host;
    int port;
    bool warned;
  };
  const int fallback = rooms::wire::kDefaultPort;
  const Case cases[] = {
      {"rooms.example:6000", "rooms.example", 6000, false},
      {"rooms.example", "rooms.example", fallback, false},
      {"127.0.0.1:5077", "127.0.0.1", 5077, false},
      {"[::1]:5077", "::1", 5077, false},
      {"[::1]", "::1", fallback, false},
      {"::1", "::1", fallback, false},
      {"fe80::1:2", "fe80::1:2", fallback, false},
      {"rooms.example:", "rooms.example", fallback, true},
      {"rooms.example:0", "rooms.example", fallback, true},
      {"rooms.example:65536", "rooms.example", fallback, true},
      {"rooms.example:55x", "rooms.example", fallback, true},
      {"rooms.example:-1", "rooms.example", fallback, true},
      {"[::1]x", "::1", fallback, true},
      {":5077", "127.0.0.1", 5077, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string error;
    const rooms::RoomsClientConfig config = roomsAddress(c.address, error);
    EXPECT_EQ(config.host, c.host);
    EXPECT_EQ(config.port, c.port);
    EXPECT_EQ(!error.empty(), c.warned) << error;
  }
}

// With no "rooms.server" the game hosts its own rooms and has nothing to say about the setting.
TEST(RoomsAddress, ADefaultStartSaysNothingAboutTheSetting) {
  const auto dir = std::filesystem::temp_directory_path() / ("tb_rooms_address_" + std::to_string(::getpid()));
  LogBook book;
  {
    RuntimeConfig config;
    config.headless = true;
    config.dataDir = dir;
    config.cacheDir = dir / "cache";
    GameRuntime runtime(std::move(config));
    runtime.frame(1.0f / 60.0f);
  }
  EXPECT_EQ(book.countContaining("rooms.server"), 0);
  EXPECT_EQ(book.countContaining("rooms: server listening"), 1);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace tb
