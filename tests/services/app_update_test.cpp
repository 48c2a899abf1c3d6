/*
 * Drives a recorded app update through offer, download and install, and checks what its
 * subscribers hear. Calls on the service change its state at once, while listener events sit in
 * the main-thread queue until drain() delivers them. The fixture's listener turns events into
 * strings in one shared vector, so a single comparison checks both content and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/recording_app_update_service.h"

namespace tb::test {
namespace {

class RecordingAppUpdate : public ::testing::Test {
 protected:
  AppUpdateListener listener() {
    return {[this](int version) { seen.push_back("available " + std::to_string(version)); },
            [this](std::int64_t done, std::int64_t total) {
              seen.push_back("downloading " + std::to_string(done) + "/" + std::to_string(total));
            },
            [this] { seen.push_back("downloaded"); }};
  }
  // The queue is declared before the service because the service is constructed from it; members
  // are destroyed in reverse, so the queue also outlives it.
  MainThreadQueue queue;
  RecordingAppUpdateService update{queue};
  std::vector<std::string> seen;
};

TEST_F(RecordingAppUpdate, AnUpdateGoesThroughItsStepsInOrderOnly) {
  update.subscribe(listener());
  update.checkForUpdate();
  queue.drain();
  EXPECT_TRUE(seen.empty()) << "nothing offered yet";
  EXPECT_FALSE(update.startUpdate());
  EXPECT_FALSE(update.reportProgress(1, 2));

  update.offerUpdate(42);
  update.checkForUpdate();
  EXPECT_TRUE(seen.empty()) << "events wait for the main thread";
  queue.drain();
  EXPECT_FALSE(update.completeUpdate()) << "not downloaded yet";
  ASSERT_TRUE(update.startUpdate());
  EXPECT_TRUE(update.reportProgress(500, 1000));
  EXPECT_TRUE(update.finishDownload());
  // The download has finished, so a late report is refused and adds no second "downloading" entry
  // to the list checked below.
  EXPECT_FALSE(update.reportProgress(1000, 1000));
  queue.drain();
  EXPECT_TRUE(update.completeUpdate());
  EXPECT_EQ(update.state(), RecordingAppUpdateService::State::Installed);
  EXPECT_EQ(seen, (std::vector<std::string>{"available 42", "downloading 500/1000", "downloaded"}));
}

TEST_F(RecordingAppUpdate, AListenerGoneBeforeTheDrainMissesTheEvent) {
  const int first = update.subscribe(listener());
  int otherCalls = 0;
  AppUpdateListener other;
  // Unsubscribes the first listener from inside its own event.
  other.onUpdateAvailable = [&](int) {
    ++otherCalls;
    update.unsubscribe(first);
  };
  const int second = update.subscribe(other);
  update.offerUpdate(7);
  update.checkForUpdate();
  // Delivery looks at who is subscribed during the drain, not when the check was made. The other
  // listener then unsubscribes the same id again, which has to be harmless.
  update.unsubscribe(first);
  queue.drain();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(otherCalls, 1);

  update.subscribe(AppUpdateListener{[&](int) { update.unsubscribe(second); }, {}, {}});
  update.checkForUpdate();
  queue.drain();  // a listener removing another during delivery must not break the walk
  EXPECT_EQ(otherCalls, 2);
}

}  // namespace
}  // namespace tb::test
