// The update notice's manager against the store's update service, and the click of buttons.
#include "game/game_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scenes/common/ui_kit.h"
#include "sharing/ui_manager.h"

namespace tb::testing {
namespace {

class InterfaceGlueTest : public GameFixture {
 protected:
  static constexpr int kGlueScene = 91;

  void SetUp() override {
    GameFixture::SetUp();
    world().scenes().add(kGlueScene, "Glue", [](World& w) {
      GameObject& canvas = scenes::ui::canvas(w, "Canvas");
      GameObject& status = scenes::ui::label(canvas, {.name = "Status", .text = "", .size = {600, 60}});
      GameObject& notice = scenes::ui::panel(canvas, {.name = "Notice", .size = {600, 200}});
      notice.setActive(false);
      auto& manager = canvas.addComponent<UiManager>();
      manager.statusText = status.ref();
      manager.updateNotice = notice.ref();
      GameObject& panel = scenes::ui::panel(canvas, {.name = "Panel", .size = {600, 600}});
      scenes::ui::button(panel,
                         {.name = "Close", .caption = "X", .onClick = [p = panel.ref()] { p->setActive(false); }});
      scenes::ui::button(panel, {.name = "Buzz", .caption = "!", .onClick = {}, .vibrate = true});
    });
    runtime().start(kGlueScene);
    frames(1);
  }
  UiManager& manager() { return *world().find("Canvas")->getComponent<UiManager>(); }
  std::string status() { return world().find("Canvas/Status")->getComponent<Text>()->text; }
  bool press(const std::string& path) { return world().find(path)->getComponent<Button>()->invoke(); }
  RecordingAppUpdateService& update() { return services().appUpdate; }
};

TEST_F(InterfaceGlueTest, TheNoticeShowsTheOfferedUpdateAndItsButtonStartsIt) {
  EXPECT_EQ(update().checks(), 1) << "the manager asks once it starts";
  EXPECT_FALSE(world().find("Canvas/Notice")->activeSelf());

  update().offerUpdate(7);
  update().checkForUpdate();
  frames(1);
  EXPECT_TRUE(world().find("Canvas/Notice")->activeInHierarchy());
  EXPECT_EQ(manager().availableVersionCode, 7);
  EXPECT_EQ(update().state(), RecordingAppUpdateService::State::Available) << "not started unasked";

  manager().StartUpdate();
  EXPECT_EQ(update().state(), RecordingAppUpdateService::State::Downloading);
}

TEST_F(InterfaceGlueTest, TheDownloadIsFollowedInTheStatusAndCompletedOnce) {
  // Switched off and on again: still one listener.
  manager().setEnabled(false);
  manager().setEnabled(true);
  update().offerUpdate(3);
  update().checkForUpdate();
  frames(1);
  manager().StartUpdate();

  update().reportProgress(12'500'000, 48'000'000);
  frames(1);
  EXPECT_EQ(status(), "Downloaded: 12500000 from a total of: 48000000");
  update().finishDownload();
  frames(1);
  EXPECT_EQ(status(), "Status: Update downloaded");
  EXPECT_EQ(update().completions(), 1);
  EXPECT_EQ(update().state(), RecordingAppUpdateService::State::Installed);
}

TEST_F(InterfaceGlueTest, ADisabledManagerHearsNothing) {
  update().offerUpdate(3);
  update().checkForUpdate();
  frames(1);
  manager().StartUpdate();
  manager().setEnabled(false);
  update().reportProgress(1, 2);
  update().finishDownload();
  frames(1);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(update().completions(), 0);
}

TEST_F(InterfaceGlueTest, ButtonsClickAndVibrateOnlyWhenAskedAndTheSettingIsOn) {
  prefs().setString(keys::username, "bo");
  const struct {
    const char* button;
    int setting;
    int peeks;
  } cases[] = {{"Canvas/Panel/Buzz", 1, 1}, {"Canvas/Panel/Buzz", 0, 0}, {"Canvas/Panel/Close", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " setting " + std::to_string(c.setting));
    prefs().setInt("bo_VibrationSetting", c.setting);
    const int clicks = services().audio.playCount("click");
    const int peeks = services().vibration.count(RecordingVibrationService::Kind::Peek);
    world().find("Canvas/Panel")->setActive(true);
    ASSERT_TRUE(press(c.button));
    frames(1);
    // The close button hides its own panel, and still clicks.
    EXPECT_EQ(services().audio.playCount("click"), clicks + 1);
    EXPECT_EQ(services().vibration.count(RecordingVibrationService::Kind::Peek), peeks + c.peeks);
  }
  EXPECT_EQ(services().vibration.count(), 1) << "nothing but the one peek";
}

}  // namespace
}  // namespace tb::testing
