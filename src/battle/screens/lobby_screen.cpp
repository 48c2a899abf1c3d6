// The battle panel before the race: the lobby (not ready) and waiting (ready, the others not yet).
#include "battle/hud/bear_energy.h"
#include "battle/room/stake_ledger.h"
#include "battle/screens/battle_screens.h"
#include "battle/screens/screen_parts.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/button.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb::battle_screens {

namespace {

// Where the die panel waits, off the screen, until the race needs it.
constexpr Vec2 kDiePanelAway{646.28f, -1258.3f};
constexpr Vec2 kDiePanelAwaySize{-646.28f, 1258.3f};
constexpr float kLobbyListScale = 1.1f;
constexpr const char* kWaitForOthers = "Wait For other";

void destroyTagged(RunController& tc, const char* tag) {
  for (GameObject* o : tc.world().findAllWithTag(tag, true)) tc.world().destroy(*o);
}

// A rematch: everything of the last race goes, the bear stands at the line again. (Being in the
// lobby's phase already means no race and no results are on.)
void rematch(RunController& tc) {
  tc.StartBattle = false;
  tc.isBattleRestart = false;
  tc.distance = 0.0f;
  tc.BattlePrize = 0;
  tc.BattleWinGivePrice = false;
  tc.slipTime = 0;
  tc.totalTouchCount = 0;
  tc.BattleWinnerName.clear();
  tc.offsetCamPlayer = Vec3(0.0f);
  tc.setBool("Sit", false);
  tc.setBool("ready", false);
  tc.startBattleTimer = 3.0f;
  tc.IsTired = false;
  if (GameObject* meter = tc.BattleBearEnergy.get())
    if (BearEnergy* energy = meter->getComponent<BearEnergy>()) energy->reset();
  tc.BattleDieTime = 0.0f;
  tc.FinSoundPlay = false;
  widgets::show(partOf(tc.BattleUIPanel, "StartCount"), false);
  widgets::setText(partOf(tc.BattleUIPanel, "StartCount/count"), kWaitForOthers);
  if (GameObject* count = partOf(tc.BattleUIPanel, "StartCount"))
    if (AudioSource* beep = count->getComponent<AudioSource>()) beep->clip = {};
  widgets::show(tc.ReviveBar, false);
  tc.setBool("Die", false);
  tc.setTrigger("getup");
  tc.resetTrigger("getup");
  tc.setBool("diepose", false);
  if (tc.anim) tc.anim->setLayerWeight(1, 0.0f);
  destroyTagged(tc, "itembutton");
  // The pay-out of the race that ended is done; a new race may pay again.
  StakeLedger::of(tc.world()).nextRace(tc.profile());
}

void showPrize(RunController& tc) {
  tc.BattlePrize = tc.BattleBet * tc.BattlePlayerCount;
  widgets::setText(partOf(tc.BattleUIPanel, "WIN/Text2"), std::to_string(tc.BattlePrize));
}

void clearTheScreen(RunController& tc) {
  destroyTagged(tc, "Tutorial");
  widgets::show(tc.BattleBearEnergy, false);
  widgets::show(tc.FingerLeftIcon, false);
  widgets::show(tc.FingerRightIcon, false);
  placeFullScreen(tc.PlayerList);
  widgets::setScale(tc.PlayerList, Vec3(kLobbyListScale));
  if (widgets::isOpen(tc.stepText)) showRunLabels(tc, false);
  widgets::show(tc.TrackBar, false);
  tc.startBattleTimer = 3.0f;
  if (GameObject* shop = tc.ShopButon.get())
    if (Button* b = shop->getComponent<Button>()) b->interactable = false;
  widgets::show(tc.BattleUIDiePanel, false);
  enableImage(tc.BattleUIDiePanel.get(), false);
  widgets::place(tc.BattleUIDiePanel, kDiePanelAway, kDiePanelAwaySize);
  widgets::show(partOf(tc.BattleUIPanel, "Ready"), false);
  widgets::show(partOf(tc.BattleUIPanel, "Waiting/cancel"), false);
}

// Alone in the room, or the owner once every seat is at the line: the room settings button,
// and the panel showing the room as it is while closed.
void offerSettings(RunController& tc, bool takeStrings) {
  if (tc.roomSettings.isOpen(tc)) return;
  if (takeStrings) tc.roomSettings.takeRoomSettings(tc);
  tc.roomSettings.fill(tc);
}

}  // namespace

void lobby(RunController& tc) {
  if (tc.isBattleRestart) rematch(tc);
  clearTheScreen(tc);
  GameObject* waitingPart = partOf(tc.BattleUIPanel, "Waiting");
  GameObject* readyPart = partOf(tc.BattleUIPanel, "Ready");
  GameObject* settingsButton = partOf(tc.BattleUIPanel, "Button");
  if (tc.BattlePlayerCount == 1) {
    widgets::show(waitingPart, true);
    widgets::show(settingsButton, true);
    widgets::show(readyPart, false);
    offerSettings(tc, true);
  } else {
    if (tc.isBattleAllInStartPoint) {
      widgets::show(settingsButton, tc.isBattleMaster);
      if (tc.isBattleMaster) offerSettings(tc, false);
      widgets::show(waitingPart, false);
      widgets::show(readyPart, true);
      widgets::setText(partOf(tc.BattleUIPanel, "Ready/TextBet"), std::to_string(tc.BattleBet));
    } else {
      widgets::show(waitingPart, true);
      widgets::show(readyPart, false);
    }
    if (Animator* win = animatorAt(tc.BattleUIPanel, "WIN")) win->setTrigger("winner");
    showPrize(tc);
  }
  for (const char* scenery : {"wooden_sign", "utensil_and_rope"})
    if (GameObject* o = tc.world().findByName(scenery, false); o && o->activeInHierarchy()) o->setActive(false);
  widgets::show(tc.BattleUIPanel, true);
  placeFullScreen(tc.BattleUIPanel);
}

void waiting(RunController& tc) {
  tc.startBattleTimer = 3.0f;
  widgets::show(partOf(tc.BattleUIPanel, "Waiting/cancel"), true);
  showPrize(tc);
  if (Animator* ready = animatorAt(tc.BattleUIPanel, "Ready")) ready->setTrigger("click");
  widgets::show(partOf(tc.BattleUIPanel, "Waiting"), true);
  widgets::show(partOf(tc.BattleUIPanel, "Ready"), false);
  if (Animator* win = animatorAt(tc.BattleUIPanel, "WIN")) win->resetTrigger("winner");
}

}  // namespace tb::battle_screens
