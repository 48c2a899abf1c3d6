/*
 * Drives a world from a recording: begin() loads the scene, its start hook restores the saved
 * state and starts the watch, and each nextFrame() feeds and steps one frame. awaitingScene_
 * limits the restore to the first scene start after begin(). begin() must come before nextFrame().
 */
#include "replay/run_replayer.h"

#include "platform/core/world.h"
#include "replay/run_recorder.h"

namespace tb::replay {

RunReplayer::RunReplayer(RunRecording recording) : recording_(std::move(recording)) {}
RunReplayer::~RunReplayer() = default;

RunReplayer* RunReplayer::of(const World& world) { return world.system<RunReplayer>(); }

void RunReplayer::begin(World& world) {
  next_ = 0;
  awaitingScene_ = true;
  world.random().setForcedSeed(recording_.start.seed);
  world.loadScene(recording_.start.buildIndex);
  world.applyPending();
}

void RunReplayer::sceneStarting(World& world, const SceneInfo&) {
  if (!awaitingScene_) return;
  awaitingScene_ = false;
  world.random().setForcedSeed(std::nullopt);  // the scene took its seed; nothing else is forced
  restoreStart(world, recording_.start);
  watch_.begin(world);
}

bool RunReplayer::nextFrame(World& world) {
  if (done()) return false;
  const RecordedFrame& f = recording_.frames[next_];
  if (f.screen) world.input().setScreenSize(f.screen->first, f.screen->second);
  for (const InputEvent& e : f.events) world.input().queue(e);
  world.step(f.dt);
  // Advanced after the step, so a hook running inside it still sees this frame's index.
  ++next_;
  return true;
}

void RunReplayer::lateFrame(World& world) {
  if (!awaitingScene_ && next_ < recording_.frames.size()) watch_.afterFrame(world, static_cast<std::int32_t>(next_));
}

}  // namespace tb::replay
