#pragma once
// Runs a parsed scenario against the headless game: commands drive the world frame by frame,
// checks compare probes with expected values. Exit status: 0 when every check held, 1 when one
// failed (malformed scripts never get here: parsing refuses them with status 2).
#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/probe_value.h"
#include "app/scenario/scenario_script.h"

namespace tb {
class GameObject;
class World;
class GameRuntime;
}  // namespace tb

namespace tb::scenario {

struct RunStats {
  long long frames = 0;
  double wallSeconds = 0.0;
  std::size_t peakObjects = 0;
};

class ScenarioRunner {
 public:
  ScenarioRunner(GameRuntime& runtime, std::ostream& out, bool collectStats);
  // Paces each frame at its frame time, so game time follows the wall clock (for games that
  // race each other over the network).
  void setRealtime(bool on) { realtime_ = on; }
  // Called after every frame (a window keeps answering its own events); false stops the script
  // where it stands, as if it had ended there.
  void setAfterFrame(std::function<bool()> hook) { afterFrame_ = std::move(hook); }
  bool stopped() const { return stopped_; }
  int run(const Script& script);
  const RunStats& stats() const { return stats_; }

 private:
  struct Deferred {
    int framesLeft;
    std::function<void()> action;
  };

  void exec(const Command& c);
  // Each returns false when the command is not of its family.
  bool execSetup(const Command& c);
  bool execInput(const Command& c);
  void execOnObject(const Command& c);
  void execCheck(const Command& c);
  void execUntil(const Command& c);
  // Whether the check holds; `failure` tells why it could not be judged at all.
  bool checkHolds(const Command& c, const ProbeValue& value, std::string& failure);
  void waitGameSeconds(const Command& c, double seconds);
  void execAll(const std::vector<Command>& commands);
  void frame();
  void frames(long long n);
  void failCheck(const Command& c, const std::string& what);
  std::optional<ProbeValue> read(const Probe& p, std::string& failure);
  GameObject* resolve(const std::string& path) const;
  GameObject* resolveTyped(std::string_view head) const;
  void tapAt(float x, float y);

  // The probes and controls that reach the platform services and modules.
  std::optional<ProbeValue> readPlatform(const Probe& p, std::string& failure);
  bool controlService(const Command& c, std::string& failure);
  std::optional<ProbeValue> readInterface(const Probe& p, std::string& failure);
  bool clickElement(GameObject& o, std::string& failure);
  bool invokeButton(GameObject& o, std::string& failure);

  GameRuntime& runtime_;
  World& world_;
  std::ostream& out_;
  bool collectStats_;
  bool realtime_ = false;
  std::function<bool()> afterFrame_;
  bool stopped_ = false;
  std::chrono::steady_clock::time_point paceFrom_{};
  long long pacedFrames_ = 0;
  float dt_ = 1.0f / 60.0f;
  int failures_ = 0;
  int nextTapId_ = 900;
  std::vector<Deferred> deferred_;
  RunStats stats_;
};

// Reads, parses and runs a scenario file; prints failures, stats and "exit status N".
int runScenarioFile(GameRuntime& runtime, const std::string& path, bool stats, std::ostream& out, bool realtime = false,
                    std::function<bool()> afterFrame = {});

}  // namespace tb::scenario
