#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/services/recording_notification_service.h"
#include "platform/services/recording_share_service.h"

namespace tb::test {
namespace {

LocalNotification reminder(int id, std::string title, std::string text) {
  LocalNotification n;
  n.id = id;
  n.delaySeconds = 3600;
  n.title = std::move(title);
  n.text = std::move(text);
  return n;
}

TEST(RecordingNotifications, CountsMatchesInTitleOrTextAndForgetsCancelledOnes) {
  RecordingNotificationService notifications;
  notifications.schedule(reminder(1, "Hey..Bear12", "Your bear is missing you"));
  notifications.schedule(reminder(2, "Hey..Bear12", "Your bear want to see you"));
  EXPECT_EQ(notifications.countContaining("missing you"), 1);
  EXPECT_EQ(notifications.countContaining("Bear12"), 2);
  EXPECT_EQ(notifications.countContaining("nobody"), 0);

  // Reusing id 1 leaves two entries instead of three, and the old text can no longer be found.
  notifications.schedule(reminder(1, "Hey..Bear12", "replaced"));
  EXPECT_EQ(notifications.scheduled().size(), 2u) << "the same id replaces, as on the device";
  EXPECT_EQ(notifications.countContaining("missing you"), 0);

  notifications.cancelAll();
  EXPECT_EQ(notifications.countContaining("Bear12"), 0);
  notifications.schedule(reminder(3, "Hey..", "Your bear is missing you"));
  EXPECT_EQ(notifications.countContaining("missing you"), 1);
}

class RecordingShare : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing or deleting each
    // other's file.
    file = std::filesystem::temp_directory_path() / ("tb-share-" + std::to_string(::getpid()) + ".png");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a test shares it.
    std::ofstream(file) << "png";
  }
  void TearDown() override { std::filesystem::remove(file); }
  std::filesystem::path file;
  RecordingShareService share;
};

TEST_F(RecordingShare, RecordsWhatWasSharedAndRefusesWhatCannotBe) {
  EXPECT_TRUE(share.shareFile(file.string(), "I challenge you", "I can't believe i scored 11m"));
  EXPECT_EQ(share.count(), 1);
  EXPECT_EQ(share.last().file, file.string());
  EXPECT_EQ(share.last().subject, "I challenge you");
  EXPECT_EQ(share.last().text, "I can't believe i scored 11m");

  EXPECT_FALSE(share.hasTargetApp("com.facebook"));
  EXPECT_FALSE(share.shareFile(file.string(), "", "Hello world!", "com.facebook")) << "the target app is missing";
  EXPECT_FALSE(share.shareFile((file.string() + ".missing"), "s", "t")) << "nothing to attach";
  // Refused shares leave the count at 1, so last() still describes the first one.
  EXPECT_EQ(share.count(), 1);

  share.addTargetApp("com.facebook");
  EXPECT_TRUE(share.shareFile(file.string(), "", "Hello world!", "com.facebook"));
  EXPECT_EQ(share.count(), 2);
  EXPECT_EQ(share.last().targetApp, "com.facebook");
}

}  // namespace
}  // namespace tb::test
