#pragma once
// BotControl: a computer-run bear. It stands in its lane in the ready pose until the local race
// has started and a moment more, then runs at a random speed with random boosts and slow-downs,
// spends energy and, when it runs out, is tired for a while. Traps hold it 2 s, bombs 2.9 s.
// It runs on the master that created it; the other clients show it through BotSync.
#include <string>
#include <vector>

#include "battle/avatars/bear_replay.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace tb {

class TouchControl;

class BotControl : public Behaviour<BotControl> {
 public:
  static constexpr std::string_view kTypeName = "BotControl";
  static void reflect(Reflector<BotControl>& r);

  std::string BotName;
  int skin = 0;
  int score = 0;
  float speedContainer = 0.0f;  // from the template until the start sequence sets it
  float totalEnergy = 200.0f;
  float isiEnergyTime = 3.0f;
  float timerStep1 = 0.0f, timerStep2 = 0.0f;
  bool isAddSpeed = false, isLowSpeed = false;
  bool istrap = false, isbomb = false;
  bool isReady = false;
  float left = 0, right = 0, breek = 0, run = 0, die = 0, supersonic = 0;
  float idle = 0, tired = 0, sit = 0, ready = 0, diePos = 0, getUp = 0;
  float dieLoc = 0;
  float speed = 0;
  std::vector<Material> MaterialSkin;  // the skins a bot may wear

  static constexpr float kMetresPerSpeed = 0.45f;

  void IsBombed();
  void Istraped();

  void awake() override;
  void update() override;
  void onDestroy() override;

  BearFlags flags() const {
    return {right, left, breek, run, die, supersonic, idle, tired, sit, ready, diePos, getUp, speed};
  }

 private:
  TouchControl* local() const;
  Routine BotRun();
  Routine addSpeed();
  Routine lowSpeed();
  Routine trapped();
  Routine bombed();
  void stepFeet(float dt);

  BearReplay replay_;
};

}  // namespace tb
