#pragma once
// BattleTrack: the race's progress bar. Each runner of the player list gets an icon in its row's
// colour that climbs the bar with the row's score; once a second the list itself is re-ranked,
// one pass at a time, so the leader rises to the top over a few seconds.
#include <vector>

#include "platform/core/component.h"

namespace tb {

class TouchControl;

class BattleTrack : public Behaviour<BattleTrack> {
 public:
  static constexpr std::string_view kTypeName = "BattleTrack";
  static void reflect(Reflector<BattleTrack>& r);

  static constexpr float kBarHeight = 551.9f;

  Ref<TouchControl> plyr;
  Ref<GameObject> playerListContent;  // the rows of the player list
  Ref<GameObject> IconTrackYou, IconTrackOther;
  bool SpawnOnce = false;
  bool ResetOnce = false;
  float runEverySecond = 1.0f;
  std::vector<Ref<GameObject>> ListTrackIcon;

  // A new race: the icons are made again at its start.
  void ResetTrack();

  void update() override;

 private:
  void clearIcons();
  void spawnIcons();
  void placeIcons(float distance);
  Routine reRank();
};

}  // namespace tb
