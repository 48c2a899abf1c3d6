#pragma once
// PlayerSync: a player's networked avatar. On its owner's client the avatar is an invisible
// shadow of the local bear: each frame it streams the bear's animation state, score, skin, worn
// items and pose, and publishes "Score" and "DieLoc". On every other client it is that player's
// bear: it glides to the streamed pose, wears the streamed skin, shows the name, replays the
// animation, and hides beyond sight (70 m) or, outside a battle, behind the start.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/avatars/bear_replay.h"
#include "battle/net/remote_pose.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace tb {

class TouchControl;

class PlayerSync : public Behaviour<PlayerSync> {
 public:
  static constexpr std::string_view kTypeName = "PlayerSync";
  static void reflect(Reflector<PlayerSync>& r);

  // Beyond this many metres from the local bear a remote bear is not shown.
  static constexpr float kSightDistance = 70.0f;

  // The stream's fields, as last written (owner) or received (others).
  float right = 0, left = 0, breek = 0, run = 0, die = 0, supersonic = 0;
  int score = 0;
  std::string Hat, Foot, Back;
  float dieLoc = 0;
  Vec3 latestPos{0.0f};
  Quat latestRot = identityRotation();
  std::string username;
  int countPreventDisconected = 0;
  int skin = 0;
  float idle = 0, tired = 0, sit = 0, ready = 0, diePos = 0, getUp = 0;
  float speed = 0;

  std::vector<Material> MaterialSkin;  // in the order of the profile's skin index
  // Switched off and hidden on the clients that do not own the avatar.
  std::vector<Ref<Component>> localScripts;
  std::vector<Ref<GameObject>> localObjects;

  bool dieExeOnce = false;  // the owner recorded the current fall's place
  bool shown = false;       // a remote bear in sight and standing (for the scenarios)

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool mine() const;
  void writeOwnState(TouchControl& local);
  void readStream();
  void showRemote(const TouchControl* local);
  void setVisible(bool armature, bool body, bool label);
  void dress();

  BearReplay replay_;
  RemotePose pose_;
  std::uint64_t readCount_ = 0;
  int dressedSkin_ = -1;
  std::string dressedHat_, dressedFoot_, dressedBack_;
  std::string lastScore_, lastDieLoc_;
  bool joined_ = false;
};

}  // namespace tb
