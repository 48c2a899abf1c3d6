// The paged help and the run scene's two pictures for a new player.
#include "game/run/run_fixture.h"
#include "tutorial/how_to_play.h"

namespace tb::testing {
namespace {

// Drives the paged help and the run scene's overlay pictures, then reads back what is visible. The
// help tests build their own help object with a chosen number of pages and compare the active
// pages as a string. The overlay tests store a tutor value before opening the scene, let time
// pass, and compare the visible pictures and the stored value.
class HowToPlayTest : public RunFixture {
 protected:
  HowToPlay& helpOf(int pages) {
    openScene();
    GameObject& help = world().createObject("Help");
    help.setActive(false);  // it wakes with its pages, as in a scene
    auto& h = help.addComponent<HowToPlay>();
    for (int i = 0; i < pages; ++i) h.TutImage.push_back(world().createObject("Page", &help).ref());
    help.setActive(true);
    frames(1);
    return h;
  }
  // The pages shown, as a string of 0 and 1.
  static std::string shown(const HowToPlay& h) {
    std::string s;
    for (const Ref<GameObject>& page : h.TutImage) s += page->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST_F(HowToPlayTest, NextAndPreviousWalkThePagesAndNextPastTheLastHidesThemAll) {
  HowToPlay& h = helpOf(3);
  EXPECT_EQ(shown(h), "100") << "the first page on creation";
  h.showPrev();
  frames(1);
  EXPECT_EQ(shown(h), "100") << "nothing before the first";
  h.showNext();
  frames(1);
  h.showNext();
  frames(1);
  EXPECT_EQ(shown(h), "001");
  h.showNext();
  frames(1);
  EXPECT_EQ(shown(h), "000");
  EXPECT_EQ(h.showedindex, 2) << "kept while no page is shown";
  // Hiding the pages left the index at 2, so going back lands on page 1 and does not bring the
  // last page back.
  h.showPrev();
  frames(1);
  EXPECT_EQ(shown(h), "010");
}

TEST_F(HowToPlayTest, TwoPressesInOneFrameWalkTwoPages) {
  HowToPlay& h = helpOf(3);
  h.showNext();
  h.showNext();
  // No frame has run since the two calls, so each must change the pages at once.
  EXPECT_EQ(shown(h), "001");
  h.showTut(7);
  EXPECT_EQ(shown(h), "000");
  EXPECT_EQ(h.shownPage(), -1);
}

class RunOverlaysTest : public RunFixture {
 protected:
  bool shown(const char* name) { return active(std::string("Canvas/") + name); }
  std::string pictures() { return std::string(shown("Tut1") ? "1" : "-") + (shown("Tut2") ? "2" : "-"); }
};

TEST_F(RunOverlaysTest, AfterTheTourThePicturesShowInTurnOnce) {
  prefs().setInt(keys::tutor, 2);
  openScene();
  // The first picture is due between 0.9 s and 1.1 s. By 4.1 s the second has replaced it, and by
  // 7.1 s both are gone.
  seconds(0.9f);
  EXPECT_EQ(pictures(), "--");
  seconds(0.2f);
  EXPECT_EQ(pictures(), "1-");
  seconds(3.0f);
  EXPECT_EQ(pictures(), "-2");
  EXPECT_EQ(prefs().getInt(keys::tutor), 2);
  seconds(3.0f);
  EXPECT_EQ(pictures(), "--");
  EXPECT_EQ(prefs().getInt(keys::tutor), 3);
  EXPECT_FALSE(prefs().hasPendingChanges());

  openScene();
  for (int i = 0; i < 8; ++i) {
    seconds(1.0f);
    EXPECT_EQ(pictures(), "--") << i;
  }
}

TEST_F(RunOverlaysTest, BeforeTheTourOrLongAfterItNoPictureShows) {
  for (const int tutor : {0, 1, 3}) {
    prefs().setInt(keys::tutor, tutor);
    openScene();
    // Five seconds reach past the 1.1 s and 4.1 s marks where a stored 2 has a picture up.
    for (int i = 0; i < 5; ++i) {
      seconds(1.0f);
      EXPECT_EQ(pictures(), "--") << tutor;
    }
    EXPECT_EQ(prefs().getInt(keys::tutor), tutor);
  }
}

}  // namespace
}  // namespace tb::testing
