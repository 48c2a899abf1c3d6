// The update notice's manager against the store's update service, and the click of buttons.
#include <chrono>
#include <thread>

#include "backends/game_services/embedded_game_services.h"
#include "backends/update/desktop_app_update_service.h"
#include "game/game_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/common/ui_kit.h"
#include "scenes/common/update_notice.h"
#include "sharing/ui_manager.h"

namespace tb::testing {
namespace {

class InterfaceGlueTest : public GameFixture {
 protected:
  // The id under which SetUp registers the scene and open() starts it, so the two must agree.
  static constexpr int kGlueScene = 91;

  void SetUp() override {
    GameFixture::SetUp();
    // The builder runs when the scene is started, not here, so a test can still swap services
    // before open(). The canvas carries the update notice and a panel with two buttons that differ
    // in whether they ask for vibration.
    world().scenes().add(kGlueScene, "Glue", [](World& w) {
      GameObject& canvas = scenes::ui::canvas(w, "Canvas");
      scenes::ui::updateNotice(canvas);
      GameObject& panel = scenes::ui::panel(canvas, {.name = "Panel", .size = {600, 600}});
      // The handler outlives the builder's local variables, so it holds its own ref to the panel
      // instead of capturing the local reference.
      scenes::ui::button(panel,
                         {.name = "Close", .caption = "X", .onClick = [p = panel.ref()] { p->setActive(false); }});
      scenes::ui::button(panel, {.name = "Buzz", .caption = "!", .onClick = {}, .vibrate = true});
    });
  }
  void open() {
    runtime().start(kGlueScene);
    frames(1);
  }
  UiManager& manager() { return *world().find("Canvas")->getComponent<UiManager>(); }
  std::string status() { return world().find("Canvas/UpdateNotice/StatusText")->getComponent<Text>()->text; }
  // Called while the notice is hidden as well, so find has to return inactive objects: its result
  // is used without a null check.
  bool noticeShown() { return world().find("Canvas/UpdateNotice")->activeInHierarchy(); }
  bool press(const std::string& path) { return world().find(path)->getComponent<Button>()->invoke(); }
  RecordingAppUpdateService& update() { return services().appUpdate; }
};

TEST_F(InterfaceGlueTest, TheNoticeShowsTheOfferedUpdateAndItsButtonStartsIt) {
  open();
  EXPECT_EQ(update().checks(), 1) << "the manager asks once it starts";
  EXPECT_FALSE(noticeShown());

  update().offerUpdate(7);
  // The check made at start ran before an update was on offer, so a second one is needed for the
  // offer to be noticed.
  update().checkForUpdate();
  frames(1);
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(manager().availableVersionCode, 7);
  EXPECT_EQ(update().state(), RecordingAppUpdateService::State::Available) << "not started unasked";

  ASSERT_TRUE(press("Canvas/UpdateNotice/UpdateButton"));
  EXPECT_EQ(update().state(), RecordingAppUpdateService::State::Downloading);
}

TEST_F(InterfaceGlueTest, TheDownloadIsFollowedInTheStatusAndCompletedOnce) {
  open();
  // Switched off and on again: still one listener.
  manager().setEnabled(false);
  // A listener registered twice by this toggle could complete the download twice, which the
  // completion count of 1 at the end would reveal.
  manager().setEnabled(true);
  update().offerUpdate(3);
  update().checkForUpdate();
  frames(1);
  // Stands in for pressing the notice's button, which the test above covers, and puts the service
  // into the state where progress can be reported.
  manager().StartUpdate();

  update().reportProgress(12'500'000, 48'000'000);
  frames(1);
  EXPECT_EQ(status(), "Downloaded: 12500000 from a total of: 48000000");
  update().finishDownload();
  frames(1);
  EXPECT_EQ(status(), "Status: Update downloaded");
  // The test does not ask for the installation itself: the manager does so on hearing that the
  // download is finished.
  EXPECT_EQ(update().completions(), 1);
  EXPECT_EQ(update().state(), RecordingAppUpdateService::State::Installed);
}

TEST_F(InterfaceGlueTest, ADisabledManagerHearsNothing) {
  open();
  update().offerUpdate(3);
  update().checkForUpdate();
  frames(1);
  manager().StartUpdate();
  // The update is started while the manager still listens, then both progress and completion
  // arrive after it is disabled. An empty status and a completion count of 0 show that neither
  // reached it.
  manager().setEnabled(false);
  update().reportProgress(1, 2);
  update().finishDownload();
  frames(1);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(update().completions(), 0);
}

TEST_F(InterfaceGlueTest, ANewerVersionOnTheServerShowsTheNoticeAndTheSameOneDoesNot) {
  // Each round builds its own server and service and starts the scene afresh. The newer round
  // offers "1.1", the other exactly the version the world reports, so the notice must appear in
  // the first round and stay hidden in the second.
  for (const bool newer : {true, false}) {
    SCOPED_TRACE(newer ? "newer" : "the same");
    EmbeddedGameServicesOptions options;
    // Separate directories keep the second server from starting on data left by the first.
    options.dataDir = runtime().config().dataDir / (newer ? "newer" : "same");
    options.latestAppVersion = newer ? "1.1" : world().appVersion;
    EmbeddedGameServices server(options);
    ASSERT_TRUE(server.start());
    std::vector<std::string> opened;
    // The opener notes the link and reports success instead of launching anything. It holds a
    // reference to opened, which is declared first and so outlives the service.
    DesktopAppUpdateService desktop({server.clientConfig(), world().appVersion, "https://tottlebear.example/download"},
                                    world().mainThread(), [&](const std::string& link) {
                                      opened.push_back(link);
                                      return true;
                                    });
    // Must come before open(), because the manager asks for updates as it starts and would
    // otherwise ask the recording service.
    world().provide<AppUpdateService>(&desktop);
    open();
    // The answer comes from a running server in real time, so frames alone would not wait for it.
    // The loop sleeps for 300 times 5 ms at the most, about 1.5 seconds, and stops as soon as the
    // state leaves Asking.
    for (int i = 0; i < 300 && desktop.state() == DesktopAppUpdateService::State::Asking; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frames(1);
    }
    // One more frame gives the manager a chance to show the answer before the notice is checked.
    frames(1);
    EXPECT_EQ(noticeShown(), newer);
    if (newer) {
      ASSERT_TRUE(press("Canvas/UpdateNotice/UpdateButton"));
      EXPECT_EQ(opened, std::vector<std::string>{"https://tottlebear.example/download"});
      EXPECT_EQ(status(), "") << "no download progress to show";
    }
    // The order matters: the scene is shut down while the desktop service still exists, then the
    // recording service is put back, because desktop is destroyed at the end of this round and the
    // world would keep a dangling pointer.
    world().shutdown();
    world().provide<AppUpdateService>(&update());
  }
}

TEST_F(InterfaceGlueTest, ButtonsClickAndVibrateOnlyWhenAskedAndTheSettingIsOn) {
  open();
  // The name becomes the prefix of the setting's key, which is why the loop writes
  // "bo_VibrationSetting".
  prefs().setString(keys::username, "bo");
  // The peeks column is what one press should add: 1 for Buzz with the setting on, 0 with it off,
  // and 0 for Close, which does not ask for vibration even though the setting is on.
  const struct {
    const char* button;
    int setting;
    int peeks;
  } cases[] = {{"Canvas/Panel/Buzz", 1, 1}, {"Canvas/Panel/Buzz", 0, 0}, {"Canvas/Panel/Close", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " setting " + std::to_string(c.setting));
    prefs().setInt("bo_VibrationSetting", c.setting);
    // The recorders keep counting across the cases, so the counts are read before the press and
    // only the difference is judged.
    const int clicks = services().audio.playCount("click");
    const int peeks = services().vibration.count(RecordingVibrationService::Kind::Peek);
    // Close leaves the panel hidden, so it is shown again to keep each case independent of the one
    // before.
    world().find("Canvas/Panel")->setActive(true);
    ASSERT_TRUE(press(c.button));
    frames(1);
    // The close button hides its own panel, and still clicks.
    EXPECT_EQ(services().audio.playCount("click"), clicks + 1);
    EXPECT_EQ(services().vibration.count(RecordingVibrationService::Kind::Peek), peeks + c.peeks);
  }
  // Counts vibrations of whatever kind: 1 + 0 + 0 over the three cases, so a different kind of
  // buzz would be caught too.
  EXPECT_EQ(services().vibration.count(), 1) << "nothing but the one peek";
}

}  // namespace
}  // namespace tb::testing
