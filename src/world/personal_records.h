#pragma once
// personalRecords: the run timer, the eight distance milestones with the player's best times,
// the records panel and the start-point buttons they unlock. It sits with MapGenerator on the
// generator object; every start goes through startPlay so that the track is rebuilt.
//
//   personal_records.cpp            registration, creation, the per-second tick, operations
//   personal_records_milestones.cpp banners, milestones, records and the scenery signs
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class TouchControl;
class AudioSource;
class MapGenerator;

class personalRecords : public Behaviour<personalRecords> {
 public:
  static constexpr std::string_view kTypeName = "personalRecords";
  static void reflect(Reflector<personalRecords>& r);

  // Scene data: texts of the records panel.
  Ref<GameObject> FartestDistance;
  Ref<GameObject> Records100, Records500, Records1000, Records3000, Records5000, Records10000, Records21000,
      Records42000, longestDur;
  Ref<GameObject> QuestText, check;  // next-goal banner and its image with the "show" animation
  // Start points; each has the children "lock", "back" and "Text".
  Ref<GameObject> Button1000, Button3000, Button5000, Button10000, Button21000, Button42000;
  int bonusCoin = 50;
  Ref<GameObject> duration, durationLabel;  // run timer and its caption
  Ref<GameObject> newrecord;                // sign with "energy/TextRecord" and "energy/TextDur"
  AudioClipRef newrecordClip;
  Ref<GameObject> sceneUnlock;  // scenery-unlocked sign; its child "energy" shows the icon
  std::string sceneForestIcon, sceneDesertIcon, sceneDarkForestIcon, sceneSnowIcon;

  float timerRun = 0.0f;
  std::string timeText;
  float logndur = 0.0f;
  float interval = 1.0f;
  bool onceQuest1 = false, onceQuest2 = false, onceQuest3 = false, onceQuest4 = false, onceQuest5 = false,
       onceQuest6 = false, onceQuest7 = false;
  bool DoRecord100 = false, DoRecord500 = false, DoRecord1000 = false, DoRecord3000 = false, DoRecord5000 = false,
       DoRecord10000 = false, DoRecord21000 = false, DoRecord42000 = false;
  bool showed = false, showRec = false, showbtn = false;
  float showdurlabelcn = 0.0f;
  int cn = 0;
  Ref<TouchControl> plyr;
  Ref<AudioSource> plyrAudio;
  Ref<MapGenerator> mapGenerator;
  std::string Playername;

  // The start points of the six buttons; the 21 km button starts at 20 020.
  static constexpr int kStartPoints[6] = {1020, 3020, 5020, 10020, 20020, 42020};

  void startPlay(float startpoint);
  void procBtnPoint(const std::string& prefname, const Ref<GameObject>& button, const std::string& km,
                    const std::string& scene);
  void setRecordText(const std::string& recordpref, const Ref<GameObject>& text);
  void procRecord(std::string recordpref, std::string recordText);
  void UnlockMap(std::string preftext, std::string icon);
  void SetPersonalText();
  void resetTimer();
  void resetRecord();

  void start() override;
  void update() override;

 private:
  void tick();
  void lockButtons(bool withSceneNames);
  void fillRecordsTable();
  void showTimer(bool opaque);
  void nextGoalBanners();
  void milestones(int metres);
  Routine unlockAfterDelay(std::string preftext, std::string icon);
};

}  // namespace tb
