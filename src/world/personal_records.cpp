/*
 * Keeps the run timer and decides when records are read, shown and saved. start finds the bear,
 * its audio source and the map generator and hooks up the start buttons; update then lets tick run
 * about once a second while the bear isn't waiting. tick looks at which panel is open and whether
 * the bear has slipped, and otherwise advances the timer and passes the distance to the
 * milestones. Best times live in the current user's profile, where 0 means no record, and the same
 * values unlock the start buttons.
 */
#include "world/personal_records.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "world/map_generator.h"
#include "world/world_support.h"

namespace tb {

namespace ws = world_support;

namespace {

constexpr int kResetPresses = 30;
// fillRecordsTable pairs these with its text objects by position, so the order and the count have
// to match there.
const int kMilestoneMetres[] = {100, 500, 1000, 3000, 5000, 10000, 21000, 42000};

// "Records100": the record's name; its key is "<username>_Records100".
std::string recordName(int metres) { return std::string(suffix::recordsPrefix).substr(1) + std::to_string(metres); }
// The leading underscore is cut off because setRecordText puts one in front of the name it is
// given.
const std::string kLongestDuration = std::string(suffix::longestDuration).substr(1);

}  // namespace

void personalRecords::reflect(Reflector<personalRecords>& r) {
  static constexpr std::pair<const char*, Ref<GameObject> personalRecords::*> kObjects[] = {
      {"FartestDistance", &personalRecords::FartestDistance},
      {"Records100", &personalRecords::Records100},
      {"Records500", &personalRecords::Records500},
      {"Records1000", &personalRecords::Records1000},
      {"Records3000", &personalRecords::Records3000},
      {"Records5000", &personalRecords::Records5000},
      {"Records10000", &personalRecords::Records10000},
      {"Records21000", &personalRecords::Records21000},
      {"Records42000", &personalRecords::Records42000},
      {"longestDur", &personalRecords::longestDur},
      {"QuestText", &personalRecords::QuestText},
      {"check", &personalRecords::check},
      {"Button1000", &personalRecords::Button1000},
      {"Button3000", &personalRecords::Button3000},
      {"Button5000", &personalRecords::Button5000},
      {"Button10000", &personalRecords::Button10000},
      {"Button21000", &personalRecords::Button21000},
      {"Button42000", &personalRecords::Button42000},
      {"duration", &personalRecords::duration},
      {"durationLabel", &personalRecords::durationLabel},
      {"newrecord", &personalRecords::newrecord},
      {"sceneUnlock", &personalRecords::sceneUnlock},
  };
  // Object references are registered from the table by member pointer, so another one needs just a
  // row there.
  for (const auto& [name, member] : kObjects) r.reference(name, member);
  r.reference("newrecordClip", &personalRecords::newrecordClip);
  r.field("bonusCoin", &personalRecords::bonusCoin)
      .field("timerRun", &personalRecords::timerRun)
      .field("timeText", &personalRecords::timeText)
      .field("logndur", &personalRecords::logndur)
      .field("interval", &personalRecords::interval)
      .field("onceQuest1", &personalRecords::onceQuest1)
      .field("onceQuest2", &personalRecords::onceQuest2)
      .field("onceQuest3", &personalRecords::onceQuest3)
      .field("onceQuest4", &personalRecords::onceQuest4)
      .field("onceQuest5", &personalRecords::onceQuest5)
      .field("onceQuest6", &personalRecords::onceQuest6)
      .field("onceQuest7", &personalRecords::onceQuest7)
      .field("DoRecord100", &personalRecords::DoRecord100)
      .field("DoRecord500", &personalRecords::DoRecord500)
      .field("DoRecord1000", &personalRecords::DoRecord1000)
      .field("DoRecord3000", &personalRecords::DoRecord3000)
      .field("DoRecord5000", &personalRecords::DoRecord5000)
      .field("DoRecord10000", &personalRecords::DoRecord10000)
      .field("DoRecord21000", &personalRecords::DoRecord21000)
      .field("DoRecord42000", &personalRecords::DoRecord42000)
      .field("showed", &personalRecords::showed)
      .field("showRec", &personalRecords::showRec)
      .field("showbtn", &personalRecords::showbtn)
      .field("showdurlabelcn", &personalRecords::showdurlabelcn)
      .field("cn", &personalRecords::cn)
      .field("Playername", &personalRecords::Playername)
      .field("sceneForestIcon", &personalRecords::sceneForestIcon)
      .field("sceneDesertIcon", &personalRecords::sceneDesertIcon)
      .field("sceneDarkForestIcon", &personalRecords::sceneDarkForestIcon)
      .field("sceneSnowIcon", &personalRecords::sceneSnowIcon)
      .op("startPlay", &personalRecords::startPlay)
      .op("procRecord", &personalRecords::procRecord)
      .op("UnlockMap", &personalRecords::UnlockMap)
      .op("SetPersonalText", &personalRecords::SetPersonalText)
      .op("resetTimer", &personalRecords::resetTimer)
      .op("resetRecord", &personalRecords::resetRecord);
}

void personalRecords::start() {
  const Profile p = Profile::current(world());
  Playername = p.userName();
  widgets::show(duration, false);
  widgets::show(durationLabel, false);
  plyr = Ref<TouchControl>(ws::findBear(world()));
  // Prefers the audio source the bear names itself and falls back to one on the bear's own object.
  if (TouchControl* t = plyr.get())
    plyrAudio = t->audioSource ? t->audioSource : Ref<AudioSource>(t->gameObject().getComponent<AudioSource>());
  // Looks on this object first and searches the world only if that finds nothing.
  mapGenerator = Ref<MapGenerator>(getComponent<MapGenerator>());
  if (!mapGenerator) mapGenerator = Ref<MapGenerator>(world().findObjectOfType<MapGenerator>(true));
  // Loaded once here; tick later compares the finished run with this value.
  logndur = p.userFloat(suffix::longestDuration);

  // Must stay in the order of kStartPoints, as both are read with the same index: entry 1 is the 3
  // km button and starts at 3020.
  const Ref<GameObject>* buttons[] = {&Button1000, &Button3000, &Button5000, &Button10000, &Button21000, &Button42000};
  for (std::size_t i = 0; i < 6; ++i) {
    GameObject* object = buttons[i]->get();
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) continue;
    const float point = static_cast<float>(kStartPoints[i]);
    // The start point is captured by value, so each listener keeps its own number after the loop
    // has moved on.
    button->onClick.addListener(boundTo(*this, [point](personalRecords& r) { r.startPlay(point); }));
  }
  lockButtons(true);
  fillRecordsTable();
  SetPersonalText();
  // Makes the timer text transparent, so that it stays unseen even once its object is shown, until
  // tick makes it opaque.
  showTimer(false);
}

void personalRecords::lockButtons(bool withSceneNames) {
  struct Row {
    const char* pref;
    Ref<GameObject> personalRecords::*button;
    const char* km;
    const char* scene;
  };
  static constexpr Row kRows[] = {
      {"Records1000", &personalRecords::Button1000, "1km", "forest"},
      {"Records3000", &personalRecords::Button3000, "3km", "desert"},
      {"Records5000", &personalRecords::Button5000, "5km", "mist"},
      {"Records10000", &personalRecords::Button10000, "10km", "xxx"},
      {"Records21000", &personalRecords::Button21000, "21km", "xxx"},
  };
  // Without scene names an unlocked button gets an empty label; a locked one still shows the
  // distance to run.
  for (const Row& row : kRows) procBtnPoint(row.pref, this->*row.button, row.km, withSceneNames ? row.scene : "");
}

// A stored time for the distance unlocks the button. With no 3 km record, the 3 km button can't be
// pressed, shows its lock and reads "run 3km"; any non-zero time swaps the lock for the "back"
// child and the scene name.
void personalRecords::procBtnPoint(const std::string& prefname, const Ref<GameObject>& button, const std::string& km,
                                   const std::string& scene) {
  GameObject* object = button.get();
  if (!object) return;
  Button* control = object->getComponent<Button>();
  const bool unlocked = Profile::current(world()).userFloat("_" + prefname) != 0.0f;
  if (control) control->interactable = unlocked;
  widgets::show(object->find("lock"), !unlocked);
  widgets::show(object->find("back"), unlocked);
  ws::setLabel(object->find("Text"), unlocked ? scene : "run " + km);
}

// Takes the name without its underscore, such as "Records500", and reads the user value
// "_Records500".
void personalRecords::setRecordText(const std::string& recordpref, const Ref<GameObject>& text) {
  ws::setLabel(text.get(), ws::recordLabel(Profile::current(world()).userFloat("_" + recordpref)));
}

void personalRecords::fillRecordsTable() {
  const Ref<GameObject>* texts[] = {&Records100,  &Records500,   &Records1000,  &Records3000,
                                    &Records5000, &Records10000, &Records21000, &Records42000};
  for (std::size_t i = 0; i < 8; ++i) setRecordText(recordName(kMilestoneMetres[i]), *texts[i]);
  setRecordText(kLongestDuration, longestDur);
}

void personalRecords::SetPersonalText() {
  ws::setLabel(FartestDistance.get(), std::to_string(Profile::current(world()).userInt(suffix::newScore)) + " M");
}

// Changes the alpha and nothing else, so the text object stays active and its label can still be
// updated.
void personalRecords::showTimer(bool opaque) {
  GameObject* object = duration.get();
  if (Text* text = object ? object->getComponent<Text>() : nullptr) text->color.a = opaque ? 1.0f : 0.0f;
}

void personalRecords::resetTimer() { timerRun = 0.0f; }

// The first 29 calls just count; the 30th clears the eight milestone times and starts the count
// again. The longest duration and the flags for scenery signs already shown are left as they are.
// A cleared time of 0 lets procRecord accept the next time as a new record.
void personalRecords::resetRecord() {
  if (++cn < kResetPresses) return;
  cn = 0;
  const Profile p = Profile::current(world());
  for (int metres : kMilestoneMetres) p.setUserFloat("_" + recordName(metres), 0.0f);
}

void personalRecords::startPlay(float startpoint) {
  // Searches for the bear when start has not found one.
  if (TouchControl* t = plyr ? plyr.get() : ws::findBear(world())) t->StartRunning(startpoint);
  if (MapGenerator* generator = mapGenerator.get()) generator->loadMap();
}

void personalRecords::update() {
  TouchControl* t = plyr.get();
  if (!t || t->isWaiting) return;
  interval -= time().deltaTime;
  if (interval > 0.0f) return;
  // Set to a full second rather than increased by one, so the overshoot is dropped: with frames of
  // 0.4 seconds a tick comes every 1.2 seconds.
  interval = 1.0f;
  tick();
}

void personalRecords::tick() {
  // Relies on update having checked plyr just before; calling this from elsewhere needs the same
  // check.
  TouchControl& t = *plyr;
  if (widgets::isOpen(t.StartPointPanel)) {
    // showbtn limits the refresh of the locks to the first tick after the panel opens, while the
    // timer is held at zero for as long as it stays open.
    if (!showbtn) {
      showbtn = true;
      lockButtons(false);
    }
    widgets::show(duration, false);
    timerRun = 0.0f;
    widgets::show(t.playPanel, false);
  } else {
    showbtn = false;
  }

  if (widgets::isOpen(t.BackScorePanel)) {
    // The table is read from the profile once per opening; closing the panel clears showRec for
    // the next time.
    if (!showRec) {
      showRec = true;
      fillRecordsTable();
      SetPersonalText();
    }
    showdurlabelcn += time().deltaTime;
    if (showdurlabelcn >= 0.3f) {
      widgets::show(duration, true);
      widgets::show(durationLabel, true);
      showTimer(true);
    }
  } else {
    widgets::show(durationLabel, false);
    showRec = false;
  }

  // A slip ends the timing: the early returns freeze timerRun and keep milestones from being
  // checked. showed lets the closing work run a single time.
  if (t.slipTime > 0) {
    if (showed) return;
    showed = true;
    showTimer(true);
    fillRecordsTable();
    // Saved before the label below is set, because setRecordText reads the profile again. With 120
    // stored at start, a run of 150 is saved and one of 110 is not.
    if (timerRun > logndur) Profile::current(world()).setUserFloat(suffix::longestDuration, timerRun);
    setRecordText(kLongestDuration, longestDur);
    SetPersonalText();
    return;
  }
  if (t.distance <= 0.0f) return;
  nextGoalBanners();
  // Worked out from the start time instead of summed up, so the uneven gaps between ticks add no
  // error.
  timerRun = static_cast<float>(time().time) - t.TimeStart;
  timeText = ws::formatRunTimer(timerRun);
  ws::setLabel(duration.get(), timeText);
  // Comes last because procRecord saves timerRun and puts timeText on the sign; called earlier, it
  // would use the values of the previous tick.
  milestones(ws::ceilMetres(t.distance));
}

}  // namespace tb
