// The race: the track bar climbing with the distance, the prize and the energy meter; the
// countdown before it (3, 2, 1, "GO!"); then the bear is off the line and the frame goes on as
// in a single run.
#include <cmath>
#include <string>

#include "battle/protocol/battle_properties.h"
#include "battle/screens/battle_screens.h"
#include "battle/screens/screen_parts.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/fx/audio_source.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb::battle_screens {

namespace {

constexpr float kTrackBarWidth = 7.8f;
constexpr float kTrackBarHeight = 551.9f;
constexpr float kRaceCameraZ = -3.0f;
constexpr float kCountdownEnd = -1.0f;  // "GO!" stays for the second below 0
constexpr float kRunStartSeconds = 0.1f;

void raceHud(RunController& tc) {
  tc.setBool("ready", false);
  widgets::show(tc.TrackBar, true);
  if (Animator* win = animatorAt(tc.TrackBar, "WIN")) win->setBool("ingame", true);
  widgets::setText(partOf(tc.TrackBar, "WIN/Text2"), std::to_string(tc.BattlePrize));
  widgets::show(tc.BattleBearEnergy, true);
  widgets::setText(tc.FinnishKM, battle::floatText(tc.finnishKM));
  tc.offsetCamPlayer.z = kRaceCameraZ;
  const float done = tc.finnishKM > 0.0f ? clamp01(tc.distance / tc.finnishKM) : 0.0f;
  if (GameObject* progress = partOf(tc.TrackBar, "image"))
    widgets::setSize(progress->ref(), {kTrackBarWidth, lerp(0.0f, kTrackBarHeight, done)});
  if (!tc.isBattleDie) {
    widgets::show(tc.stepText, true);
    widgets::show(tc.SpeedBar, true);
    widgets::show(tc.SupersonicBar, tc.canSupersonic);
  }
}

// The count over the battle panel; the beep or the start sound whenever the count changes.
void countdown(RunController& tc) {
  tc.setBool("ready", true);
  tc.distance = 0.0f;
  tc.startBattleTimer -= tc.time().deltaTime;
  widgets::show(tc.BattleUIPanel, true);
  for (const char* part : {"Waiting", "Ready", "Button"}) widgets::show(partOf(tc.BattleUIPanel, part), false);
  GameObject* count = partOf(tc.BattleUIPanel, "StartCount");
  widgets::show(count, true);
  AudioSource* sound = count ? count->getComponent<AudioSource>() : nullptr;
  const bool go = tc.startBattleTimer < 0.0f;
  const std::string shown = go ? "GO!" : std::to_string(static_cast<int>(std::ceil(tc.startBattleTimer)));
  GameObject* label = partOf(tc.BattleUIPanel, "StartCount/count");
  const bool changed = label && widgets::textOf(label->ref()) != shown;
  widgets::setText(label, shown);
  if (sound) {
    sound->clip = go ? tc.StartSound : tc.beepSound;
    if (changed) sound->play();
  }
  if (go) tc.setBool("ready", false);
  showRunLabels(tc, false);
}

Routine runStart(RunController& tc) {
  tc.setBool("Run", true);
  co_await waitSeconds(kRunStartSeconds);
  tc.setBool("Run", false);
}

}  // namespace

FrameFlow race(RunController& tc) {
  raceHud(tc);
  if (tc.isBattleAllDie()) {
    results(tc);
    return FrameFlow::EndFrame;
  }
  if (tc.startBattleTimer > kCountdownEnd) {
    countdown(tc);
    return FrameFlow::EndFrame;
  }
  widgets::show(tc.BattleUIPanel, false);
  if (!tc.StartBattle) {
    tc.StartBattle = true;
    tc.startRoutine(runStart(tc));
  }
  return FrameFlow::Continue;
}

}  // namespace tb::battle_screens
