#pragma once
// BotSync: a bot over the network. On the master that runs it, it streams the runner's name,
// skin and animation flags with the pose. Elsewhere it glides the bot to the streamed pose,
// dresses it in the streamed skin, names it (label, runner and object, so the player list finds
// it) and replays its animation.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/avatars/bear_replay.h"
#include "battle/net/remote_pose.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace tb {

class BotControl;

class BotSync : public Behaviour<BotSync> {
 public:
  static constexpr std::string_view kTypeName = "BotSync";
  static void reflect(Reflector<BotSync>& r);

  float right = 0, left = 0, breek = 0, run = 0, die = 0, supersonic = 0;
  int score = 0;  // received, unused
  float dieLoc = 0;
  Vec3 latestPos{0.0f};
  Quat latestRot = identityRotation();
  std::string username;
  int skin = 0;
  float idle = 0, tired = 0, sit = 0, ready = 0, diePos = 0, getUp = 0;

  std::vector<Material> MaterialSkin;
  Ref<BotControl> botCtrl;
  // Switched off and hidden on the clients that do not run the bot.
  std::vector<Ref<Component>> localScripts;
  std::vector<Ref<GameObject>> localObjects;

  void start() override;
  void update() override;

 private:
  bool mine() const;
  void writeState(BotControl& bot);
  void readStream();
  // The runner is off here; its flags and score follow the stream, so whoever reads the bot
  // (the player list, the finish) reads the same on every client.
  void mirror(BotControl& bot) const;

  BearReplay replay_;
  RemotePose pose_;
  std::uint64_t readCount_ = 0;
  int dressedSkin_ = -1;
};

}  // namespace tb
