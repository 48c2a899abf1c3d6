// The end of the race for everybody: the bear stops, the die panel shows the result. The
// local winner is paid the prize once, however many frames the results show.
#include <cmath>
#include <string>

#include "battle/net/net_view.h"
#include "battle/room/stake_ledger.h"
#include "battle/screens/battle_screens.h"
#include "battle/screens/screen_parts.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/cloud_save.h"
#include "platform/services/linked_service.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb::battle_screens {

namespace {

constexpr float kFinishVolume = 0.7f;
const Vec3 kResultsCamera{6.0f, 8.0f, -4.0f};
constexpr Vec2 kResultsListAt{110.0f, -554.0f};
constexpr float kResultsListScale = 1.3f;

void finishSound(RunController& tc, const AudioClipRef& clip) {
  if (tc.FinSoundPlay) return;
  tc.FinSoundPlay = true;
  tc.playOneShot(clip, kFinishVolume);
}

// The prize goes to the coins once per race: the flag stops a second frame, the ledger a second
// way of paying the same race (the room's own pot when the others leave).
void payPrize(RunController& tc) {
  tc.BattleWinGivePrice = true;
  const int paid = StakeLedger::of(tc.world()).payOut(tc.profile(), tc.BattlePrize);
  if (paid <= 0) return;
  log("Battle prize " + std::to_string(paid));
  if (CloudSave* save = linkedService<CloudSave>(tc.world())) save->SaveDataAll();
  tc.profile().flush();
}

void won(RunController& tc) {
  finishSound(tc, tc.WinSound);
  widgets::setText(partOf(tc.BattleUIDiePanel, "TextWinLose"), "You Win!");
  if (tc.BattleWinGivePrice) return;
  GameObject* win = partOf(tc.BattleUIDiePanel, "WIN");
  widgets::show(win, true);
  if (Animator* a = win ? win->getComponent<Animator>() : nullptr) a->setBool("winfly", true);
  widgets::setText(partOf(tc.BattleUIDiePanel, "WIN/Text2"), std::to_string(tc.BattlePrize));
  widgets::setText(partOf(tc.BattleUIDiePanel, "BtnGiveUp/Text"), "End Run");
  payPrize(tc);
}

void lost(RunController& tc) {
  finishSound(tc, tc.LoseSound);
  GameObject* win = partOf(tc.BattleUIDiePanel, "WIN");
  widgets::show(win, false);
  if (Animator* a = win ? win->getComponent<Animator>() : nullptr) a->setBool("winfly", false);
  widgets::setText(partOf(tc.BattleUIDiePanel, "BtnGiveUp/Text"), "Give Up");
  widgets::setText(partOf(tc.BattleUIDiePanel, "TextWinLose"), "You Lose!");
  tc.setBool("Sit", true);
}

}  // namespace

void results(RunController& tc) {
  tc.speedContainer = 0.0f;
  // A bear still on the line creeps off it, so the results see it past the start.
  if (std::ceil(tc.distance) <= 1.0f) tc.transform().translate({0.0f, 0.0f, tc.time().deltaTime});
  for (const Ref<GameObject>* hidden : {&tc.ReviveBar, &tc.BattleBearEnergy}) widgets::show(*hidden, false);
  showRunLabels(tc, false);
  enableImage(tc.BattleUIDiePanel.get(), true);
  tc.offsetCamPlayer = kResultsCamera;
  placeFullScreen(tc.BattleUIDiePanel);
  widgets::show(tc.BattleUIDiePanel, true);
  widgets::show(tc.TrackBar, false);
  enableText(partOf(tc.BattleUIDiePanel, "TextWinLose"), true);
  for (const char* part : {"BtnGiveUp", "ReadyAgain", "Image"}) widgets::show(partOf(tc.BattleUIDiePanel, part), true);
  // Names in a room are unique there, so the winner is matched by this player's room name. No
  // winner named (a bot won, or the race ended otherwise) is nobody's win, whatever the name.
  if (!tc.BattleWinnerName.empty() && tc.BattleWinnerName == localNickName(tc.world()))
    won(tc);
  else
    lost(tc);
  widgets::place(tc.PlayerList, kResultsListAt, {0.0f, 0.0f});
  widgets::setScale(tc.PlayerList, Vec3(kResultsListScale));
}

}  // namespace tb::battle_screens
