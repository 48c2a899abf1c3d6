#pragma once
// RunReplayer: plays a recording back into a world. It loads the recorded scene restored to the
// state the recording began in (seed, clocks, screen, held input, the whole profile), then feeds
// each frame's screen changes and input and steps the world by the recorded
// time step. It watches the run as the recorder did, so the caller can tell whether the replay
// reached what the recording claims. The world should be a throwaway one: the profile it
// restores replaces the world's own.
#include <cstdint>

#include "platform/core/engine_system.h"
#include "replay/run_recording.h"
#include "replay/run_watch.h"

namespace tb::replay {

class RunReplayer : public EngineSystem {
 public:
  explicit RunReplayer(RunRecording recording);
  ~RunReplayer() override;
  static RunReplayer* of(const World& world);

  // Loads the recorded scene at once, restored to its start state.
  void begin(World& world);
  // Feeds and steps the next recorded frame; false once every frame was played.
  bool nextFrame(World& world);
  bool done() const { return next_ >= recording_.frames.size(); }
  std::size_t frameIndex() const { return next_; }

  const RunRecording& recording() const { return recording_; }
  const RunOutcome& outcome() const { return watch_.outcome(); }
  const std::vector<TrackSample>& track() const { return watch_.track(); }
  // Whether the replay reached what the recording says it reached.
  bool matches() const { return watch_.outcome() == recording_.outcome; }

  void sceneStarting(World& world, const SceneInfo& info) override;
  void lateFrame(World& world) override;

 private:
  RunRecording recording_;
  RunWatch watch_;
  std::size_t next_ = 0;
  bool awaitingScene_ = false;
};

}  // namespace tb::replay
