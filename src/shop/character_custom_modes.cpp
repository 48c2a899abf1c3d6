// The way on: the mode of the next run scene ("_exeBattle": 0 single run, 1 online battle, 2
// training against bots), the pressed button falling away, and the way back to the menu.
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "profile/level_loader.h"
#include "profile/play_button_fall.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/ads_scripts.h"
#include "shop/character_custom.h"

namespace tb {

namespace {
constexpr int kSingleRun = 0, kOnlineBattle = 1, kTraining = 2;
constexpr float kFallGravity = 3000.0f;  // reference units per second squared
}  // namespace

// Once a play button was pressed the choice is made: a second press cannot change the mode of
// the run scene already on its way.
void CharacterCustom::setMode(int mode) {
  if (leaving_) return;
  const Profile p = profile();
  p.setInt(keys::exeBattle, mode);
  p.flush();
}

void CharacterCustom::SingleGame() { setMode(kSingleRun); }

void CharacterCustom::BattleGame() {
  if (leaving_) return;
  if (random().range(0, 2) == 0)
    if (AdsScripts* ads = AdsScripts::Instance(world())) ads->showInterstitialAd();
  setMode(kOnlineBattle);
}

void CharacterCustom::BotGame() { setMode(kTraining); }

void CharacterCustom::PlayGame(GameObject& sender) {
  if (leaving_) return;
  leaving_ = true;
  startRoutine(fallThenLoad(world(), sender.ref(), kPlayDelay, kFallGravity, world().activeScene().buildIndex + 1));
}

void CharacterCustom::MainMenu() {
  if (leaving_) return;
  leaving_ = true;
  if (levelLoader* l = loader.get())
    l->prevLevel();
  else
    world().loadSceneAsync(world().activeScene().buildIndex - 1);
}

void CharacterCustom::playRun() {
  SingleGame();
  if (GameObject* b = RunButton.get()) PlayGame(*b);
}

void CharacterCustom::playBattle() {
  BattleGame();
  if (GameObject* b = BattleButton.get()) PlayGame(*b);
}

void CharacterCustom::playTraining() {
  BotGame();
  if (GameObject* b = TrainingButton.get()) PlayGame(*b);
}

}  // namespace tb
