// The desktop's update notice against a real game-services server on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "backends/game_services/embedded_game_services.h"
#include "backends/update/app_version.h"
#include "backends/update/desktop_app_update_service.h"

namespace tb {
namespace {

using State = DesktopAppUpdateService::State;

// An empty order means that at least one side is not a version, as with an empty part, a letter, a
// sign or a trailing space. Parts are compared as numbers, so 1.9 is below 1.10 because 9 is less
// than 10. Missing parts count as zero, which makes 1.2 equal to 1.2.0.
TEST(AppVersion, ComparesPartByPartAsNumbers) {
  const struct {
    const char* a;
    const char* b;
    std::optional<int> order;
  } cases[] = {{"1.0", "1.0", 0},   {"1.1", "1.0", 1},    {"1.9", "1.10", -1}, {"2", "1.99.99", 1},
               {"1.2", "1.2.0", 0}, {"1.0", "1.0.1", -1}, {"", "1.0", {}},     {"1.x", "1.0", {}},
               {"1..2", "1.0", {}}, {"-1", "1.0", {}},    {"1.0 ", "1.0", {}}};
  for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

class DesktopUpdateTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The client goes before the server it talks to, and the folder goes last, once the server no
    // longer uses it. The error code keeps a failed removal from throwing.
    update_.reset();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A server that names `latest` as the newest version, and an update service of the game
  // running `running` that asked it.
  void start(const std::string& latest, const std::string& running) {
    // One test calls start more than once, so the process id alone would not give each server a
    // fresh folder.
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("tb_desktop_update_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    EmbeddedGameServicesOptions options;
    options.dataDir = dir_;
    options.latestAppVersion = latest;
    options.latestVersionCode = 12;
    server_ = std::make_unique<EmbeddedGameServices>(options);
    // This assertion returns from the enclosing function without a value, so start has to stay
    // void.
    ASSERT_TRUE(server_->start());
    DesktopUpdateConfig config{server_->clientConfig(), running, "https://tottlebear.example/download"};
    update_ = std::make_unique<DesktopAppUpdateService>(config, queue_, [this](const std::string& link) {
      opened_.push_back(link);
      return true;
    });
    AppUpdateListener listener;
    listener.onUpdateAvailable = [this](int code) { offered_.push_back(code); };
    listener.onDownloading = [this](std::int64_t, std::int64_t) { ++progress_; };
    listener.onDownloaded = [this] { ++downloaded_; };
    // Subscribing comes before asking, so the answer cannot arrive while nobody listens.
    update_->subscribe(listener);
    update_->checkForUpdate();
    // The answer comes from another thread through the queue, so it has to be drained while
    // waiting. The wait ends after about two seconds, 200 turns of 10 ms.
    for (int i = 0; i < 200 && update_->state() == State::Asking; ++i) {
      queue_.drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Delivers callbacks that were posted after the last drain in the loop.
    queue_.drain();
  }

  std::filesystem::path dir_;
  MainThreadQueue queue_;
  std::unique_ptr<EmbeddedGameServices> server_;
  std::unique_ptr<DesktopAppUpdateService> update_;
  std::vector<std::string> opened_;
  std::vector<int> offered_;
  int progress_ = 0, downloaded_ = 0;
};

TEST_F(DesktopUpdateTest, ANewerVersionIsOfferedAndStartingOpensTheDownloadPage) {
  start("1.1", "1.0");
  ASSERT_EQ(update_->state(), State::Available);
  // The 12 is the version code that start gave the server, passed on unchanged to the listener.
  EXPECT_EQ(offered_, std::vector<int>{12});
  EXPECT_TRUE(update_->startUpdate());
  EXPECT_EQ(opened_, std::vector<std::string>{"https://tottlebear.example/download"});
  // Nothing is downloaded here: no progress, nothing to complete.
  EXPECT_FALSE(update_->completeUpdate());
  // One drain without any waiting is enough here, and the listener is told a second time.
  update_->checkForUpdate();
  queue_.drain();
  EXPECT_EQ(offered_.size(), 2u) << "asked again, the answer stands";
  EXPECT_EQ(progress_ + downloaded_, 0);
}

TEST_F(DesktopUpdateTest, TheSameOrAnOlderVersionOffersNothing) {
  for (const char* latest : {"1.0", "0.9"}) {
    SCOPED_TRACE(latest);
    start(latest, "1.0");
    EXPECT_EQ(update_->state(), State::UpToDate);
    EXPECT_TRUE(offered_.empty());
    EXPECT_FALSE(update_->startUpdate());
    EXPECT_TRUE(opened_.empty());
    // Called by hand to stop this server before the next version starts. The framework calls it
    // once more at the end, which does no harm: the pointers are already null and removing a
    // missing folder is no error here.
    TearDown();
  }
}

TEST_F(DesktopUpdateTest, AServerThatCannotBeReachedOffersNothingAndIsAskedAgain) {
  start("1.1", "1.0");
  // Taken before the stop, so it still holds the settings of a server that was really there.
  GameServicesClientConfig gone = server_->clientConfig();
  server_->stop();
  update_ = std::make_unique<DesktopAppUpdateService>(DesktopUpdateConfig{gone, "1.0", "https://x"}, queue_,
                                                      [](const std::string&) { return true; });
  // Allows about five seconds, more than start does, for the connection attempt to fail.
  for (int i = 0; i < 500 && update_->state() == State::Asking; ++i) {
    queue_.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(update_->state(), State::Unknown);
  EXPECT_FALSE(update_->startUpdate());
  update_->checkForUpdate();
  // Checked without draining, so the state has to change inside checkForUpdate itself.
  EXPECT_EQ(update_->state(), State::Asking) << "a failed question is asked again";
}

}  // namespace
}  // namespace tb
