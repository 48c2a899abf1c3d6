// The next-goal banners, the milestone records with their coin bonus and sign, and the
// scenery-unlocked signs shown once per player.
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/game_services.h"
#include "platform/ui/image.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "world/personal_records.h"
#include "world/world_support.h"

namespace tb {

namespace ws = world_support;

namespace {

// Gives 0 when the user has no time for this distance.
float storedRecord(const Profile& p, int metres) {
  return p.userFloat(std::string(suffix::recordsPrefix) + std::to_string(metres));
}

}  // namespace

// Shows the goal that follows the player's last record. With times for 100 and 500 but none for
// 1000, the 1 km banner is the one that appears. A skipped banner keeps its flag clear, so it can
// still appear later, once the record before it has been stored.
void personalRecords::nextGoalBanners() {
  struct Banner {
    bool personalRecords::*once;
    int goal;      // shown while this record is missing...
    int previous;  // ...and this one exists (0: always)
    const char* text;
  };
  static constexpr Banner kBanners[] = {
      {&personalRecords::onceQuest1, 100, 0, "Reach 100 m"},
      {&personalRecords::onceQuest2, 500, 100, "Reach 500 m"},
      {&personalRecords::onceQuest3, 1000, 500, "Reach 1 km"},
      {&personalRecords::onceQuest4, 3000, 1000, "Reach 3 km"},
      {&personalRecords::onceQuest5, 5000, 3000, "Reach 5 km"},
      {&personalRecords::onceQuest6, 10000, 5000, "Reach 10 km"},
      {&personalRecords::onceQuest7, 21000, 10000, "Reach 21 km"},
  };
  const Profile p = Profile::current(world());
  for (const Banner& b : kBanners) {
    if (this->*b.once) continue;
    if (storedRecord(p, b.goal) != 0.0f) continue;
    if (b.previous != 0 && storedRecord(p, b.previous) <= 0.0f) continue;
    this->*b.once = true;
    ws::setLabel(QuestText.get(), b.text);
    if (GameObject* image = check.get())
      if (Animator* a = image->getComponent<Animator>()) a->setTrigger("show");
  }
}

// Marks each milestone the first time the distance has reached it. The test is for at least the
// distance because ticks are about a second apart: 498 may be followed by 503, and 500 still
// counts.
void personalRecords::milestones(int metres) {
  struct Milestone {
    int metres;
    bool personalRecords::*done;
    const char* text;
    std::string personalRecords::*icon;  // null: no scenery sign
  };
  static constexpr Milestone kMilestones[] = {
      {100, &personalRecords::DoRecord100, "100m", nullptr},
      {500, &personalRecords::DoRecord500, "500m", nullptr},
      {1000, &personalRecords::DoRecord1000, "1 km", &personalRecords::sceneForestIcon},
      {3000, &personalRecords::DoRecord3000, "3 km", &personalRecords::sceneDesertIcon},
      {5000, &personalRecords::DoRecord5000, "5 km", &personalRecords::sceneDarkForestIcon},
      {10000, &personalRecords::DoRecord10000, "10 km", &personalRecords::sceneSnowIcon},
      {21000, &personalRecords::DoRecord21000, "21 km", &personalRecords::sceneDesertIcon},
      {42000, &personalRecords::DoRecord42000, "42 km", &personalRecords::sceneDarkForestIcon},
  };
  for (const Milestone& m : kMilestones) {
    if (metres < m.metres || this->*m.done) continue;
    this->*m.done = true;
    // procRecord puts an underscore before this name and UnlockMap does not, so the best time and
    // the scenery flag are stored under separate keys.
    const std::string name = "Records" + std::to_string(m.metres);
    procRecord(name, m.text);
    if (m.icon) UnlockMap(name, this->*m.icon);
  }
}

void personalRecords::procRecord(std::string recordpref, std::string recordText) {
  const Profile p = Profile::current(world());
  const std::string key = "_" + recordpref;
  const float stored = p.userFloat(key);
  // A shorter time is better. With 40 stored, 45 and 40 end here and 38 goes on; a stored 0 lets
  // the first time through.
  if (stored != 0.0f && stored <= timerRun) return;

  if (GameServices* services = ws::signedInServices(world()))
    services->incrementAchievement(GameServiceIds::achievement_record_breaker, 1, [](bool ok) {
      log(ok ? "record breaker incremented" : "record breaker increment failed");
    });
  TouchControl* t = plyr.get();
  // The bonus is paid either way: through the bear when there is one, otherwise straight into the
  // profile. The time is saved in both cases, but the sign and the sound need the bear.
  if (t)
    ws::payCoins(world(), *t, bonusCoin, "");
  else
    p.addUserInt(suffix::coinAmount, bonusCoin);
  p.setUserFloat(key, timerRun);

  if (!t) return;
  if (GameObject* sign = ws::showSignBeforeCamera(world(), newrecord, t->gameObject(), 2.0f)) {
    ws::setLabel(sign->find("energy/TextRecord"), recordText);
    ws::setLabel(sign->find("energy/TextDur"), timeText);
  }
  if (AudioSource* source = plyrAudio.get(); source && newrecordClip) source->playOneShot(newrecordClip, 0.07f);
}

void personalRecords::UnlockMap(std::string preftext, std::string icon) {
  startRoutine(unlockAfterDelay(std::move(preftext), std::move(icon)));
}

// Both strings are taken by value so that the routine owns them across the wait, when the caller's
// copies may be gone.
Routine personalRecords::unlockAfterDelay(std::string preftext, std::string icon) {
  co_await waitSeconds(5.0f);
  const Profile p = Profile::current(world());
  const std::string key = p.key(preftext);  // no underscore: "<username>Records1000"
  // Any non-zero value means that this player has had the sign, so it isn't shown again in later
  // runs.
  if (p.getFloat(key) != 0.0f) co_return;
  // Stored before the bear is looked up, so the unlock counts even if no sign can be shown. The
  // time is read after the wait; the check above just asks whether it is zero.
  p.setFloat(key, timerRun);
  TouchControl* t = plyr.get();
  if (!t) co_return;
  if (GameObject* sign = ws::showSignBeforeCamera(world(), sceneUnlock, t->gameObject(), 2.0f))
    if (GameObject* holder = sign->find("energy"))
      if (Image* image = holder->getComponent<Image>()) image->sprite = icon;
}

}  // namespace tb
