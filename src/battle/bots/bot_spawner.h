#pragma once
// The bots of the room. The master creates them one by one through the service, each in the lane
// after the players', and then publishes the room's race settings with the bot count; the other
// clients collect the bot objects the service made for them. The same path seats the bots of
// the training race, whose room is the local player's alone.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace tb {

class BotControl;

class BotSpawner : public Behaviour<BotSpawner> {
 public:
  static constexpr std::string_view kTypeName = "BotSpawner";
  static void reflect(Reflector<BotSpawner>& r);

  std::string botTemplate = "BotRunner";  // the networked template of a bot
  std::vector<Ref<GameObject>> ListBot;   // the bots this client knows, in spawning order
  // Called when the list changed (a bot listed, the bots collected): the player list follows.
  std::function<void()> onBotsChanged;

  // Master: creates `count` bots, one a second, then writes "bet", "fin" and "bot".
  void SpawnBot(int count);
  // Training: one or two bots.
  void spawnBot();
  // Other clients: waits for the bot objects and lists them.
  void waitReadBot();
  // Master, at a restart: removes every listed bot on every client; returns how many there were.
  int removeBots();

  // The listed bots still in the game.
  std::vector<BotControl*> bots() const;
  int botCount() const { return static_cast<int>(bots().size()); }
  bool spawning() const { return spawning_; }

  static BotSpawner* of(const World& world);

 private:
  Routine spawning(int count);
  Routine collecting();
  void changed();

  bool spawning_ = false;
};

}  // namespace tb
