#pragma once
// RunRecorder: records every single run while the game plays. From the moment the run scene is
// built to the moment it goes (a restart, the menu, quitting), it keeps the scene's start state
// and each frame's time step and input; when the run is over it writes the
// recording as the last run, and as the best run when it went farther than the best one kept.
// A run that never got past its start point, or turned into a battle, is not kept.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/engine_system.h"
#include "replay/run_recording.h"
#include "replay/run_watch.h"

namespace tb::replay {

struct RecorderSettings {
  std::filesystem::path folder;  // where best-run.tbr and last-run.tbr go
  std::string sceneName;         // the scene a single run is played in
  std::string gameVersion;
};

inline constexpr const char* kBestRunFile = "best-run.tbr";
inline constexpr const char* kLastRunFile = "last-run.tbr";

// The state a scene starts from, as the recorder keeps it and the replayer restores it.
StartState captureStart(World& world, int buildIndex);
void restoreStart(World& world, const StartState& start);

class RunRecorder : public EngineSystem {
 public:
  explicit RunRecorder(RecorderSettings settings) : settings_(std::move(settings)) {}
  static RunRecorder* of(const World& world);

  void sceneEnding(World& world) override { finish(world); }
  void sceneStarting(World& world, const SceneInfo& info) override;
  void frameStart(World& world) override;
  void lateFrame(World& world) override;
  void worldEnding(World& world) override { finish(world); }

  bool recording() const { return active_.has_value(); }
  // Hands the run so far, as a recording's bytes, to `take` once this frame is over (so its
  // outcome counts this frame). False, and `take` is dropped, when no run is being recorded.
  bool whenFrameEnds(std::function<void(std::vector<std::uint8_t>)> take);

  // The last recording kept (or refused as a battle); for tests and the ghost.
  const std::optional<RunRecording>& lastFinished() const { return lastFinished_; }
  const RecorderSettings& settings() const { return settings_; }

 private:
  void finish(World& world);
  void keep(const RunRecording& recording);

  RecorderSettings settings_;
  std::optional<RunRecording> active_;
  std::optional<RunRecording> lastFinished_;
  RunWatch watch_;
  std::vector<std::function<void(std::vector<std::uint8_t>)>> atFrameEnd_;
  std::pair<int, int> screen_{0, 0};
  std::optional<float> bestDistance_;  // of the best run on disk, read once
};

}  // namespace tb::replay
