// The run controller's battle screens on the run stage, with the flags set as the room
// controller sets them: the lobby and waiting panels, the countdown, the race HUD, the
// knock-down and getting up, the results with the prize, the rematch and the room settings.
#include "battle/room/stake_ledger.h"
#include "game/battle/battle_stage_fixture.h"
#include "platform/anim/animator.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "run/widgets.h"

namespace tb::testing {
namespace {

constexpr const char* kPanel = "Canvas/BattleUIPanel";
// This panel serves two screens: the results of a race and a bear knocked down during it. Tests of
// either one therefore also check that the other's texts, buttons and backdrop are as they should
// be.
constexpr const char* kDie = "Canvas/BattleUIDiePanel";

// Drives the run controller alone: the tests set the fields and phases a room would set, run some
// frames, then read the scene's objects by path. The usual order is enterLobby, readyAndStart,
// then either waiting through the countdown or startRace to skip it.
class BattleScreensTest : public BattleStageFixture {
 protected:
  // The purse's key is built from the user name, so "Ann" here, "Ann_coinAmount" and the winner's
  // name "Ann" in the result tests must stay the same word.
  void SetUp() override {
    BattleStageFixture::SetUp();
    prefs().setString(keys::username, "Ann");
    prefs().setInt("Ann_coinAmount", 1000);
  }
  // In a room of `players` runners with a bet, as the room controller leaves the controller.
  void enterLobby(int players, int bet = 200, bool allAtStart = true, bool master = true) {
    // Opening the scene first lets a test call this again for its next case. Preferences are not
    // touched here, so coins won in one case have to be reset by the test itself.
    openScene();
    TouchControl& c = bear();
    c.isMultiplayerMode = true;
    c.BattleBet = bet;
    c.finnishKM = 1000.0f;
    c.BattleMaxPlayer = 4;
    c.BattlePlayerCount = players;
    c.isBattleAllInStartPoint = allAtStart;
    c.isBattleMaster = master;
    c.setPhase(RunPhase::BattleLobby);
    // Puts the bear on the start line at z = -25. The flags and the phase are set before it, so
    // the controller already knows this is a battle when the run is prepared.
    c.StartRunning(-25.0f);
    frames(1);
  }
  // Ready, then everybody ready: the race starts with its countdown.
  void readyAndStart() {
    // The waiting phase needs a frame of its own, because that is where the countdown timer is put
    // back to 3. No frame follows the change to racing, so a caller measures the countdown from
    // zero.
    bear().setPhase(RunPhase::BattleWaiting);
    frames(1);
    bear().setPhase(RunPhase::BattleRacing);
  }
  std::string text(const std::string& path) { return widgets::textOf(object(path).ref()); }
  bool textEnabled(const std::string& path) { return object(path).getComponent<Text>()->enabled(); }
  int coins() { return prefs().getInt("Ann_coinAmount"); }
  // Alternate taps every `framesApart` frames (9: a steady walk; 6: a quick run), starting with
  // the foot that did not make the last step.
  void tapFor(float secondsOfTapping, int framesApart = 9) {
    // The division drops a remainder: 1.5 seconds at 9 frames apart is 90 / 9 = 10 taps, and 0.6
    // seconds at 6 apart is 36 / 6 = 6 taps.
    const int taps = static_cast<int>(secondsOfTapping * 60.0f) / framesApart;
    for (int i = 0; i < taps; ++i) {
      // The last foot is read again before each tap, so tapping carries on from whatever step the
      // test made before. Repeating a foot would count as a slip and spoil the run.
      if (bear().lastTouchB == 1)
        bear().TouchRight();
      else
        bear().TouchLeft();
      frames(framesApart);
    }
  }
  // Joins the names of the active parts in the fixed order of the list, as in "Waiting
  // Waiting/cancel". Comparing one string catches a part that is wrongly shown as well as one that
  // is missing.
  std::string shownParts() {
    std::string shown;
    for (const char* part : {"Waiting", "Waiting/cancel", "Ready", "Button", "StartCount"})
      if (active(std::string(kPanel) + "/" + part)) shown += std::string(shown.empty() ? "" : " ") + part;
    return shown;
  }
};

TEST_F(BattleScreensTest, TheLobbyOffersReadyOnceEverySeatIsAtTheLineAndSettingsToTheOwnerOrALonePlayer) {
  struct Case {
    const char* what;
    int players;
    bool allAtStart, master;
    const char* shown;
  };
  // "Button" holds the room settings. A lone player gets it without being the owner, while an
  // owner has to wait until everybody is at the line; a guest never gets it beside Ready.
  const Case cases[] = {
      {"alone", 1, true, false, "Waiting Button"},
      {"two, not all at the line", 2, false, true, "Waiting"},
      {"two at the line, the owner", 2, true, true, "Ready Button"},
      {"two at the line, a guest", 2, true, false, "Ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enterLobby(c.players, 200, c.allAtStart, c.master);
    frames(1);
    EXPECT_TRUE(active(kPanel));
    EXPECT_EQ(shownParts(), c.shown);
    EXPECT_EQ(bear().phase(), RunPhase::BattleLobby);
  }
  // Ready shows the bet; the prize is the bet of every runner.
  enterLobby(3, 200);
  frames(1);
  EXPECT_EQ(text(std::string(kPanel) + "/Ready/TextBet"), "200");
  EXPECT_EQ(bear().BattlePrize, 600);
  EXPECT_EQ(text(std::string(kPanel) + "/WIN/Text2"), "600");
  EXPECT_FALSE(active("Canvas/TrackBar"));
  EXPECT_FALSE(active(kDie));
}

TEST_F(BattleScreensTest, ALonePlayerSeesTheRoomsSettingsAndTheSlidersWriteWholeNumbers) {
  enterLobby(1, 200);
  frames(1);
  // The trailing slash lets child names be appended directly; the next check cuts it off again to
  // name the settings panel itself.
  const std::string settings = std::string(kPanel) + "/Button/Image/";
  EXPECT_FALSE(active(settings.substr(0, settings.size() - 1))) << "closed until the gear is pressed";
  EXPECT_EQ(bear().BattleChangeDistance, "1000");
  EXPECT_EQ(bear().BattleChangeUser, "4");
  EXPECT_EQ(bear().BattleChangeBet, "200");
  EXPECT_EQ(text(settings + "textDistance"), "1000");
  // The distance and bet sliders count in hundreds, the player slider in ones: 1000 metres stands
  // at 10, a bet of 200 at 2, and 4 players at 4.
  EXPECT_FLOAT_EQ(object(settings + "SliderDist").getComponent<Slider>()->value(), 10.0f);
  EXPECT_FLOAT_EQ(object(settings + "SliderUser").getComponent<Slider>()->value(), 4.0f);
  EXPECT_FLOAT_EQ(object(settings + "SliderBet").getComponent<Slider>()->value(), 2.0f);

  bear().BattleRoomSetting();
  frames(1);
  EXPECT_TRUE(active(settings + "SliderDist"));
  struct Move {
    const char* slider;
    float value;
    // A pointer to member lets one loop check a different field of the controller for each slider.
    std::string TouchControl::*field;
    const char* text;
    const char* expected;
  };
  const Move moves[] = {
      {"SliderDist", 15.0f, &TouchControl::BattleChangeDistance, "textDistance", "1500"},
      {"SliderUser", 6.0f, &TouchControl::BattleChangeUser, "textUser", "6"},
      {"SliderBet", 3.0f, &TouchControl::BattleChangeBet, "textBet", "300"},
      {"SliderBet", 0.0f, &TouchControl::BattleChangeBet, "textBet", "0"},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.slider);
    // No frame runs between moving the slider and the checks, so the field and its label have to
    // be written by the slider's change itself, not by the next update.
    object(settings + m.slider).getComponent<Slider>()->setValue(m.value);
    EXPECT_EQ(bear().*m.field, m.expected);
    EXPECT_EQ(text(settings + m.text), m.expected);
  }
  // The room still has its 1000 metres. If the frame filled the fields from the room while the
  // panel is open, as it does before opening, the choice of 1500 would be lost.
  frames(1);
  EXPECT_EQ(bear().BattleChangeDistance, "1500") << "an open panel keeps the player's choice";

  bear().waitCloseSetting();
  // Together the two waits bracket the closing delay: still open at 0.4 seconds, gone by 0.6.
  seconds(0.4f);
  EXPECT_TRUE(active(settings + "SliderDist")) << "the press shows before the panel goes";
  seconds(0.2f);
  EXPECT_FALSE(active(settings + "SliderDist"));
}

TEST_F(BattleScreensTest, WaitingShowsCancelAndThePrize) {
  enterLobby(2, 100, true, false);
  bear().setPhase(RunPhase::BattleWaiting);
  // A value other than 3 is put in first, so the last check proves that waiting resets the timer
  // and did not just find it untouched.
  bear().startBattleTimer = 1.0f;
  frames(1);
  EXPECT_EQ(shownParts(), "Waiting Waiting/cancel");
  EXPECT_EQ(text(std::string(kPanel) + "/WIN/Text2"), "200");
  EXPECT_FLOAT_EQ(bear().startBattleTimer, 3.0f);
}

TEST_F(BattleScreensTest, TheCountdownShowsThreeTwoOneAndGoWithItsSoundsThenTheBearIsOff) {
  enterLobby(2);
  readyAndStart();
  const std::string count = std::string(kPanel) + "/StartCount/count";
  AudioSource* sound = object(std::string(kPanel) + "/StartCount").getComponent<AudioSource>();
  struct Moment {
    float at;  // seconds into the countdown
    const char* shown;
    bool startClip;
  };
  // The times fall inside each second, clear of the changes. "GO!" is checked twice because it
  // stays up for nearly a second, and the race must not have started at 3.9.
  const Moment moments[] = {
      {0.1f, "3", false}, {1.1f, "2", false}, {2.1f, "1", false}, {3.1f, "GO!", true}, {3.9f, "GO!", true}};
  float elapsed = 0.0f;
  const float z = bear().transform().position().z;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    // Waits only for the difference from the last moment, for example 1.1 - 0.1 = 1 second, so the
    // times in the table stay absolute.
    seconds(m.at - elapsed);
    elapsed = m.at;
    EXPECT_EQ(text(count), m.shown);
    EXPECT_EQ(sound->clip == bear().StartSound, m.startClip);
    EXPECT_EQ(shownParts(), "StartCount");
    EXPECT_FALSE(bear().StartBattle);
    EXPECT_FALSE(active("Canvas/stepText"));
    bear().TouchRight();  // taps build speed, but the bear stands (and a repeat is no slip yet)
  }
  EXPECT_FLOAT_EQ(bear().transform().position().z, z);
  // This brings the countdown to 4.1 seconds, just past its end at about 4.
  seconds(0.2f);
  EXPECT_TRUE(bear().StartBattle);
  EXPECT_FALSE(active(kPanel));
  tapFor(1.5f);
  EXPECT_GT(bear().transform().position().z, z + 1.0f) << "off the line";
  EXPECT_TRUE(active("Canvas/TrackBar"));
  EXPECT_TRUE(active("Canvas/BattleBearEnergy"));
  EXPECT_EQ(text("Canvas/TrackBar/FinnishKM"), "1000");
  EXPECT_FLOAT_EQ(bear().offsetCamPlayer.z, -3.0f);
}

TEST_F(BattleScreensTest, TheTrackBarClimbsWithTheDistanceToTheFinish) {
  enterLobby(3, 200);
  // This leaves the countdown at its beginning; startRace then skips it, so the bear can be placed
  // on the track at once.
  readyAndStart();
  startRace();
  // The bar is 551.9 high at the finish of 1000 metres, so 500 metres gives 275.95. At 1500 metres
  // the height is held at the full 551.9.
  for (const auto& [metres, height] : {std::pair{0.0f, 0.0f}, {500.0f, 551.9f / 2}, {1500.0f, 551.9f}}) {
    SCOPED_TRACE(metres);
    moveTo(metres);
    frames(1);
    const Vec2 size = object("Canvas/TrackBar/image").getComponent<RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(size.x, 7.8f);
    EXPECT_NEAR(size.y, height, 0.5f);
  }
  EXPECT_EQ(text("Canvas/TrackBar/WIN/Text2"), "600");
  EXPECT_TRUE(object("Canvas/TrackBar/WIN").getComponent<Animator>()->getBool("ingame"));
}

TEST_F(BattleScreensTest, TheWinnerIsPaidThePrizeOnceAndTheOthersLose) {
  struct Case {
    const char* winner;
    const char* says;
    const char* button;
    int coinsAfter;
  };
  // The winner gets three bets of 200 on top of 1000, hence 1600. The losers stay at 1000: ending
  // the race does not take the bet from the purse.
  const Case cases[] = {{"Ann", "You Win!", "End Run", 1600},
                        {"Bob", "You Lose!", "Give Up", 1000},
                        {"", "You Lose!", "Give Up", 1000}};  // no winner named: a bot won
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    // Reset for each case, since the winning case adds 600 to the stored coins.
    prefs().setInt("Ann_coinAmount", 1000);
    enterLobby(3, 200);
    readyAndStart();
    startRace();
    moveTo(300.0f);
    bear().BattleWinnerName = c.winner;
    bear().setPhase(RunPhase::BattleOver);
    // Many frames pass in the finished phase, so a prize paid on each frame would show up as far
    // more than 1600.
    seconds(2.0f);
    EXPECT_EQ(coins(), c.coinsAfter);
    EXPECT_TRUE(active(kDie));
    EXPECT_TRUE(object(kDie).getComponent<Image>()->enabled());
    EXPECT_TRUE(textEnabled(std::string(kDie) + "/TextWinLose"));
    EXPECT_EQ(text(std::string(kDie) + "/TextWinLose"), c.says);
    EXPECT_EQ(text(std::string(kDie) + "/BtnGiveUp/Text"), c.button);
    for (const char* part : {"BtnGiveUp", "ReadyAgain", "Image"}) EXPECT_TRUE(active(std::string(kDie) + "/" + part));
    EXPECT_EQ(active(std::string(kDie) + "/WIN"), std::string(c.winner) == "Ann");
    EXPECT_EQ(bear().anim->getBool("Sit"), std::string(c.winner) != "Ann");
    EXPECT_TRUE(bear().FinSoundPlay);
    EXPECT_FALSE(active("Canvas/TrackBar"));
    EXPECT_FLOAT_EQ(bear().speedContainer, 0.0f);
    EXPECT_EQ(bear().offsetCamPlayer, Vec3(6.0f, 8.0f, -4.0f));
  }
}

TEST_F(BattleScreensTest, APrizeAlreadyPaidIsNotPaidAgainWhenItsFlagIsClearedInTheSameRace) {
  enterLobby(2, 300);
  readyAndStart();
  startRace();
  bear().BattleWinnerName = "Ann";
  bear().setPhase(RunPhase::BattleOver);
  frames(2);
  EXPECT_EQ(coins(), 1600);
  bear().BattleWinGivePrice = false;  // a late ready message clears it while the results show
  // The prize is 2 x 300 = 600. With the flag cleared, these frames would pay it again unless the
  // payment were remembered somewhere else.
  frames(30);
  EXPECT_EQ(coins(), 1600);

  // A rematch is a new race, which pays again.
  bear().isBattleRestart = true;
  // The restart flag is set before the phase, and the frame that follows handles it. Without that
  // frame the race would begin with the last winner and payment still in place; with it, 1600
  // becomes 2200.
  bear().setPhase(RunPhase::BattleLobby);
  frames(1);
  readyAndStart();
  startRace();
  bear().BattleWinnerName = "Ann";
  bear().setPhase(RunPhase::BattleOver);
  frames(2);
  EXPECT_EQ(coins(), 2200);
}

TEST_F(BattleScreensTest, TheRematchClearsTheLastRace) {
  enterLobby(2, 100);
  readyAndStart();
  startRace();
  moveTo(400.0f);
  bear().BattleWinnerName = "Bob";
  bear().setPhase(RunPhase::BattleOver);
  frames(5);
  // Stands in for an item button left over from the race, so that there is something for the
  // rematch to remove.
  world().createObject("ItemButton").setTag("itembutton");

  bear().isBattleRestart = true;
  bear().setPhase(RunPhase::BattleLobby);
  bear().StartRunning(-25.0f);
  frames(2);
  const TouchControl& c = bear();
  EXPECT_FALSE(c.isBattleRestart) << "handled once";
  EXPECT_FALSE(c.StartBattle);
  EXPECT_FALSE(c.BattleWinGivePrice);
  EXPECT_FALSE(c.FinSoundPlay);
  EXPECT_EQ(c.BattleWinnerName, "");
  EXPECT_FLOAT_EQ(c.startBattleTimer, 3.0f);
  EXPECT_EQ(c.offsetCamPlayer, Vec3(0.0f));
  EXPECT_FALSE(c.anim->getBool("Sit"));
  // The label is reset although its panel is hidden, so the next countdown cannot open on an old
  // text.
  EXPECT_EQ(text(std::string(kPanel) + "/StartCount/count"), "Wait For other");
  EXPECT_FALSE(active(std::string(kPanel) + "/StartCount"));
  EXPECT_FALSE(active(kDie));
  EXPECT_EQ(world().findWithTag("itembutton", true), nullptr) << "the race's item button goes";
  EXPECT_EQ(c.BattlePrize, 200) << "the new race's prize";
}

TEST_F(BattleScreensTest, AKnockedDownBearStaysDownUntilTappingFillsTheReviveBar) {
  enterLobby(2);
  readyAndStart();
  startRace();
  moveTo(200.0f);
  // One counted slip is enough: the next frame turns it into a knock-down.
  bear().slipTime = 1;
  frames(1);
  EXPECT_TRUE(bear().isBattleDie);
  EXPECT_TRUE(active(kDie));
  EXPECT_FALSE(textEnabled(std::string(kDie) + "/TextWinLose"));
  for (const char* part : {"BtnGiveUp", "ShareButton", "ReadyAgain", "Image"})
    EXPECT_FALSE(active(std::string(kDie) + "/" + part)) << part;
  EXPECT_FALSE(object(kDie).getComponent<Image>()->enabled()) << "taps reach the bear";

  const float z = bear().transform().position().z;
  // Time alone must add nothing to the revive bar; it grows from taps.
  seconds(3.0f);
  EXPECT_TRUE(bear().isBattleDie) << "no tapping, no getting up";
  EXPECT_FLOAT_EQ(bear().BattleDieTime, 0.0f);
  EXPECT_TRUE(active("Canvas/ReviveBar"));
  EXPECT_FLOAT_EQ(object("Canvas/ReviveBar/image").getComponent<RectTransform>()->sizeDelta.x, 0.0f);
  EXPECT_TRUE(bear().anim->getBool("diepose"));

  bear().TouchLeft();
  bear().TouchLeft();  // a repeated foot while down is no slip
  EXPECT_EQ(bear().slipTime, 1);
  // Six quick taps fill the bar in part, which the checks pin between zero and its full width. The
  // thirty taps further down are enough to finish it.
  tapFor(0.6f, 6);
  EXPECT_TRUE(bear().isBattleDie);
  EXPECT_GT(bear().BattleDieTime, 0.0f);
  const float half = object("Canvas/ReviveBar/image").getComponent<RectTransform>()->sizeDelta.x;
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, bear().ReviveBarWidth);
  EXPECT_FLOAT_EQ(bear().transform().position().z, z) << "a bear down does not move";
  tapFor(3.0f, 6);
  EXPECT_FALSE(bear().isBattleDie);
  EXPECT_EQ(bear().slipTime, 0);
  EXPECT_EQ(bear().exeDie, 0);
  EXPECT_FALSE(active(kDie));
  EXPECT_FALSE(active("Canvas/ReviveBar"));
  // The panel above it is closed, so the button's own flag is read here; asking whether it is
  // visible would give false either way.
  EXPECT_TRUE(object(std::string(kDie) + "/ShareButton").activeSelf()) << "ready for the results";
  EXPECT_GT(bear().transform().position().z, z) << "up and running";
}

TEST_F(BattleScreensTest, ABombStunsTheBearAndKnocksItDownATiredBearStaysUp) {
  enterLobby(2);
  readyAndStart();
  startRace();
  moveTo(200.0f);
  // The stun and the fall are separate: this call makes the bear ignore taps for a while, and the
  // added slip is what knocks it down.
  bear().kenabom();
  bear().slipTime += 1;  // the thrower's hit
  frames(1);
  const float speed = bear().speedContainer;
  bear().TouchRight();
  EXPECT_FLOAT_EQ(bear().speedContainer, speed) << "stunned: the tap is ignored";
  EXPECT_TRUE(bear().isBattleDie);
  seconds(1.6f);
  EXPECT_FALSE(bear().bombed);

  enterLobby(2);
  readyAndStart();
  startRace();
  moveTo(200.0f);
  // The same single slip that fells a rested bear is used here, so tiredness is the one thing that
  // makes the difference.
  bear().IsTired = true;
  bear().slipTime = 1;
  frames(5);
  EXPECT_FALSE(bear().isBattleDie);
  EXPECT_EQ(bear().exeDie, 0) << "neither down nor the end of the run";
}

TEST_F(BattleScreensTest, APausedGameShowsNoBattleScreen) {
  enterLobby(1);
  bear().PauseGame();
  frames(2);
  EXPECT_FALSE(active(kPanel)) << "the pause hid it and the lobby leaves it so";
  bear().UnPaused();
  frames(1);
  EXPECT_TRUE(active(kPanel));
}

TEST_F(BattleScreensTest, ATrapHoldsTheBearTwoSecondsUnlessAShieldBlocksItAndATurboTakesNoTaps) {
  // Looks the bubble up at each call, because the scene is opened again for each case and an
  // earlier pointer would belong to the previous one.
  auto bubble = [&] { return widgets::textOf(bear().talkBubble->find("energy/New Text")->ref()); };
  struct Case {
    const char* what;
    bool shielded;
    const char* firstBubble;
    bool held;
  };
  const Case cases[] = {{"trap", false, "Trapped", true}, {"trap on a shield", true, "Block", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enterLobby(2);
    readyAndStart();
    startRace();
    moveTo(100.0f);
    bear().shielded = c.shielded;
    bear().Istraped();
    const float z = bear().transform().position().z;
    // Fifteen taps six frames apart take 1.5 seconds, inside the two-second hold; the ten after
    // them reach 2.5 seconds, past its end. The exact comparison of z means that a held bear has
    // not moved at all.
    tapFor(1.5f, 6);
    EXPECT_EQ(bubble(), c.firstBubble);
    EXPECT_EQ(bear().transform().position().z == z, c.held);
    tapFor(1.0f, 6);
    EXPECT_GT(bear().transform().position().z, z) << "running again";
    if (c.held) {
      EXPECT_EQ(bubble(), "GO!");
    }
  }

  bear().isTurbo = true;
  // No frame runs between reading the speed and the last check, so the taps are the only thing
  // that could change it.
  const float speed = bear().speedContainer;
  bear().TouchLeft();
  bear().TouchRight();
  EXPECT_FLOAT_EQ(bear().speedContainer, speed) << "the turbo runs the bear; taps do nothing";
}

TEST_F(BattleScreensTest, InTheFirstFiftyMetresOfARaceALeftSlipKnocksDownAndARightOneStumbles) {
  struct Case {
    const char* foot;
    void (TouchControl::*step)();
    bool down;
  };
  const Case cases[] = {{"left", &TouchControl::TouchLeft, true}, {"right", &TouchControl::TouchRight, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.foot);
    enterLobby(2);
    readyAndStart();
    startRace();
    moveTo(20.0f);
    (bear().*c.step)();
    // The same foot is used again after this pause, which makes the second step a slip. Just one
    // of the two outcomes may follow: the fall or the stumble's balloon.
    frames(10);
    (bear().*c.step)();
    frames(2);
    EXPECT_EQ(bear().isBattleDie, c.down);
    EXPECT_EQ(bear().isOnComplain, !c.down) << "the stumble's balloon";
  }
}

TEST_F(BattleScreensTest, PuttingTheBearOnTheLineForABattleStartsNoSingleRunCountdown) {
  // As a training race does it: the lobby first, the multiplayer flag only afterwards.
  openScene();
  // The multiplayer flag is still false when the bear is put on the line, so the phase alone has
  // to tell StartRunning not to begin the single run's countdown. Setting the phase later would
  // defeat this test.
  bear().setPhase(RunPhase::BattleLobby);
  bear().StartRunning(-25.0f);
  bear().isMultiplayerMode = true;
  frames(1);
  EXPECT_FLOAT_EQ(bear().startcount, 0.0f);
  EXPECT_FALSE(active("Canvas/CountStart"));
  EXPECT_FLOAT_EQ(bear().transform().position().z, -25.0f);
}

}  // namespace
}  // namespace tb::testing
