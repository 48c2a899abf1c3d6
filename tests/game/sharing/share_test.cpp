// The end-of-run shares: what the picture leaves out, the file it replaces, the challenge's
// words and the share to an app that is not there.
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "game/run/run_fixture.h"
#include "platform/services/recording_screen_capture.h"
#include "platform/ui/button.h"
#include "sharing/challenge_text.h"
#include "sharing/screenshoot.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace tb::testing {
namespace {

// A capture that notes which end-of-run buttons were on screen in the frame it read.
class NotingCapture : public RecordingScreenCapture {
 public:
  // Runs before the picture is made, so it sees the screen as it is at the moment of capture.
  std::function<void()> onCapture;
  RgbaImage captureFrame() override {
    if (onCapture) onCapture();
    return RecordingScreenCapture::captureFrame();
  }
};

class ShareTest : public RunFixture {
 protected:
  // Object names under "Canvas". SetUp shows the first three and hides "MainMenuPanel", which lets
  // the tests check that a hidden button is not switched on by a share.
  const std::vector<std::string> kButtons{"RestartPanel", "ExitPanel", "SharePanel", "MainMenuPanel"};

  void SetUp() override {
    RunFixture::SetUp();
    openScene();
    world().provide<ScreenCapture>(&capture);
    // The active state is noted during the capture because the buttons are back by the time a test
    // can look. Each capture overwrites the notes of the one before.
    capture.onCapture = [this] {
      for (const auto& b : kButtons) shownInPicture[b] = active("Canvas/" + b);
    };
    // The end of a single run: restart, exit and share on screen, the main menu button not.
    for (const auto& b : kButtons) object("Canvas/" + b).setActive(b != "MainMenuPanel");
  }
  Screenshoot& shot() { return *world().find("Canvas")->getComponent<Screenshoot>(); }
  std::filesystem::path picture() { return runtime().config().cacheDir / "shared img.png"; }

  NotingCapture capture;
  std::map<std::string, bool> shownInPicture;
};

TEST(ChallengeText, TheDistanceIsRoundedUpToWholeMetres) {
  // The value is rounded up, not to the nearest: 10.2 gives 11 and 0.01 gives 1, while a whole
  // 10.0 stays 10. Negative distances are held at 0, so -25 gives "0".
  const struct {
    float distance;
    const char* metres;
  } cases[] = {{10.2f, "11"}, {10.0f, "10"}, {0.01f, "1"}, {0.0f, "0"}, {-25.0f, "0"}, {4321.5f, "4322"}};
  for (const auto& c : cases)
    EXPECT_EQ(challengeText(c.distance, "https://store/tb"),
              std::string("I can't believe i scored ") + c.metres + "m in this game!\nPlay Now: https://store/tb")
        << c.distance;
}

TEST_F(ShareTest, TheButtonsLeaveThePictureOutsideABattleOnlyAndComeBackAsTheyWere) {
  for (const bool battle : {false, true}) {
    SCOPED_TRACE(battle ? "battle" : "single run");
    bear().setPhase(battle ? RunPhase::BattleRacing : RunPhase::Running);
    // The picture is taken with the frame, not in the call. Two calls before one frame must
    // therefore end in a single capture and a single share.
    shot().shareScreen();
    shot().shareScreen();  // a second tap before the frame is drawn
    frames(1);
    for (const auto& b : kButtons) {
      // In a battle the run controller keeps the restart button off screen itself.
      if (battle && b == "RestartPanel") continue;
      // In a single run this expects false for each button, as all are hidden for the picture. In
      // a battle it expects the buttons that were on screen to stay in it, with the main menu
      // button still absent.
      EXPECT_EQ(shownInPicture[b], battle && b != "MainMenuPanel") << b << " in the picture";
      EXPECT_EQ(active("Canvas/" + b), b != "MainMenuPanel") << b << " afterwards";
    }
  }
  // One per round, despite two taps in each. This also proves that pictures were taken at all,
  // since a name missing from shownInPicture would read as false and pass for a hidden button.
  EXPECT_EQ(capture.captures(), 2);
  EXPECT_EQ(services().share.count(), 2);
}

TEST_F(ShareTest, TheChallengeAttachesTheNewestPictureWithTheRoundedUpDistance) {
  bear().StartRunning(0.0f);
  seconds(3.6f);
  // With its speed at zero the bear adds no distance of its own after moveTo, so the 10.2 still
  // holds when the text is made, and it must appear there as 11.
  bear().speedContainer = 0.0f;
  moveTo(10.2f);
  ASSERT_NEAR(bear().distance, 10.2f, 0.01f);
  LogBook log;
  // The colours differ clearly in red and green, the two channels read back below, so a picture
  // left over from the first share would fail the second round.
  const std::array<std::array<std::uint8_t, 4>, 2> colours{{{200, 30, 40, 255}, {10, 220, 90, 255}}};
  for (const auto& colour : colours) {
    capture.setColor(colour);
    shot().shareScreen();
    frames(1);
    int w = 0, h = 0, n = 0;
    // The last argument makes the decoder return three channels whatever the file holds, while n
    // reports the file's own count. Checking n therefore tells whether alpha was really left out.
    unsigned char* pixels = stbi_load(picture().c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(n, 3) << "24-bit RGB";
    EXPECT_EQ(pixels[0], colour[0]);
    EXPECT_EQ(pixels[1], colour[1]);
    stbi_image_free(pixels);
  }
  // The default-constructed iterator marks the end, so this counts the folder's entries. A
  // temporary file or a second numbered picture would raise it above 1.
  const auto entries = std::distance(std::filesystem::directory_iterator(picture().parent_path()), {});
  EXPECT_EQ(entries, 1) << "one picture, replaced, and nothing left beside it";

  const ShareRequest r = services().share.last();
  EXPECT_EQ(r.file, picture().string());
  EXPECT_EQ(r.subject, "I challenge you to beat my Run in Tottle Bear");
  EXPECT_EQ(r.text, "I can't believe i scored 11m in this game!\nPlay Now: https://tottlebear.example/download");
  EXPECT_EQ(r.targetApp, "");
  const std::vector<std::string> lines = log.lines();
  // One log line for each of the two shares, collected since the LogBook was created before the
  // loop.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Share"), 2);
}

TEST_F(ShareTest, TheFacebookShareCapturesButSharesOnlyWhereTheAppIsInstalled) {
  shot().shareFb();
  frames(1);
  // The frame is captured before the missing app matters: the buttons are hidden and the picture
  // is taken, yet no share goes out.
  EXPECT_EQ(capture.captures(), 1);
  EXPECT_EQ(services().share.count(), 0);
  EXPECT_FALSE(shownInPicture["SharePanel"]);

  // From here the same call goes through, with its own fixed text, an empty subject and the
  // picture attached.
  services().share.addTargetApp("com.facebook");
  shot().shareFb();
  frames(1);
  ASSERT_EQ(services().share.count(), 1);
  const ShareRequest r = services().share.last();
  EXPECT_EQ(r.targetApp, "com.facebook");
  EXPECT_EQ(r.text, "Hello world!");
  EXPECT_EQ(r.subject, "");
  EXPECT_EQ(r.file, picture().string());
}

TEST_F(ShareTest, TheShareButtonsOfTheScreenRunTheShares) {
  ASSERT_TRUE(object("Canvas/SharePanel/ShareButton").getComponent<Button>()->invoke());
  frames(1);
  ASSERT_TRUE(object("Canvas/SharePanel/ShareFbButton").getComponent<Button>()->invoke());
  frames(1);
  EXPECT_EQ(capture.captures(), 2);
  // Both buttons capture, but no target app was added in this test, so only the general share is
  // counted.
  EXPECT_EQ(services().share.count(), 1);
}

}  // namespace
}  // namespace tb::testing
