/*
 * Gathers one recording at a time in active_: sceneStarting opens it with a snapshot of the world,
 * frameStart appends a frame's step and input, and lateFrame lets watch_ observe what that frame
 * led to. finish closes it, taking outcome and track from watch_, and keep writes the files.
 * captureStart and restoreStart are the two halves of the snapshot, so a field added to one needs
 * its counterpart in the other.
 */
#include "replay/run_recorder.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"
#include "profile/profile.h"
#include "run/ad_initiator.h"

namespace tb::replay {

StartState captureStart(World& world, int buildIndex) {
  StartState s;
  s.seed = world.random().sceneSeed();
  s.buildIndex = buildIndex;
  const Time& t = world.time();
  s.gameTime = t.time;
  s.fixedTime = t.fixedTime;
  s.realtime = t.realtimeSinceStartup;
  s.fixedAccumulator = world.fixedAccumulator();
  s.clockSeconds = world.clock().nowLocalSeconds();
  s.frameCount = t.frameCount;
  s.timeScale = t.timeScale;
  s.restartsSinceAd = AdInitiator::sceneCounter(world);
  s.screenWidth = world.input().screenWidth();
  s.screenHeight = world.input().screenHeight();
  s.input = world.input().heldState();
  if (const PreferencesStore* prefs = Profile::storeOf(world))
    for (const std::string& key : prefs->keys()) {
      PrefEntry e;
      e.key = key;
      switch (prefs->kindOf(key)) {
        case PreferencesStore::Kind::Int:
          e.kind = PrefEntry::Int;
          e.intValue = prefs->getInt(key);
          break;
        case PreferencesStore::Kind::Float:
          e.kind = PrefEntry::Float;
          e.floatValue = prefs->getFloat(key);
          break;
        // Any kind besides Int and Float is read as a string, matching the last branch of
        // restoreStart.
        default:
          e.kind = PrefEntry::String;
          e.stringValue = prefs->getString(key);
          break;
      }
      s.prefs.push_back(std::move(e));
    }
  return s;
}

// Seed and build index are not applied here, only the clocks, screen, input, ad counter and
// preferences.
void restoreStart(World& world, const StartState& s) {
  Time& t = world.time();
  t.time = s.gameTime;
  t.fixedTime = s.fixedTime;
  t.realtimeSinceStartup = s.realtime;
  t.frameCount = s.frameCount;
  t.timeScale = s.timeScale;
  world.setFixedAccumulator(s.fixedAccumulator);
  AdInitiator::sceneCounter(world) = s.restartsSinceAd;
  // Sets the wall clock by hand to the recorded local time, so the replayed run sees the date and
  // hour of the original.
  world.clock().setManual(s.clockSeconds);
  world.input().setScreenSize(s.screenWidth, s.screenHeight);
  world.input().restore(s.input);
  if (PreferencesStore* prefs = Profile::storeOf(world)) {
    // Clearing first matters: a key that was absent when the run was recorded must be absent
    // again, not left over from this store.
    prefs->deleteAll();
    for (const PrefEntry& e : s.prefs) {
      if (e.kind == PrefEntry::Int)
        prefs->setInt(e.key, e.intValue);
      else if (e.kind == PrefEntry::Float)
        prefs->setFloat(e.key, e.floatValue);
      else
        prefs->setString(e.key, e.stringValue);
    }
  }
}

RunRecorder* RunRecorder::of(const World& world) { return world.system<RunRecorder>(); }

void RunRecorder::sceneStarting(World& world, const SceneInfo& info) {
  // Closes a run still open before watch_ is begun anew, because its outcome and track live there.
  // If sceneEnding already did so, active_ is empty and nothing is kept twice.
  finish(world);
  if (info.name != settings_.sceneName) return;
  RunRecording rec;
  rec.gameVersion = settings_.gameVersion;
  rec.playerName = Profile::current(world).userName();
  rec.start = captureStart(world, info.buildIndex);
  active_ = std::move(rec);
  screen_ = {world.input().screenWidth(), world.input().screenHeight()};
  watch_.begin(world);
}

void RunRecorder::frameStart(World& world) {
  if (!active_) return;
  if (active_->frames.size() >= kMaxFrames) {
    logWarning("run recording: the run is longer than a recording holds; it is not recorded further");
    // Discards the frames gathered so far as well, so finish keeps nothing of this run and
    // whenFrameEnds returns false until another recording starts.
    active_.reset();
    return;
  }
  RecordedFrame f;
  f.dt = world.time().unscaledDeltaTime;
  f.events = world.input().frameEvents();
  if (f.events.size() > kMaxEventsPerFrame) f.events.resize(kMaxEventsPerFrame);
  const std::pair<int, int> screen{world.input().screenWidth(), world.input().screenHeight()};
  // A size is stored only when it changes. screen_ begins as the size in the start state, so an
  // unchanged first frame carries none.
  if (screen != screen_) f.screen = screen;
  screen_ = screen;
  active_->frames.push_back(std::move(f));
}

void RunRecorder::lateFrame(World& world) {
  if (!active_ || active_->frames.empty()) return;
  // frameStart has already appended this frame, so its index is the size less one: 0 for the
  // first.
  watch_.afterFrame(world, static_cast<std::int32_t>(active_->frames.size() - 1));
  if (atFrameEnd_.empty()) return;
  // Works on a copy because the recording goes on. Copying and encoding the whole run is costly,
  // hence only when someone is waiting.
  RunRecording sofar = *active_;
  sofar.outcome = watch_.outcome();
  sofar.track = watch_.track();
  const std::vector<std::uint8_t> bytes = encode(sofar);
  // The list is emptied before the calls, so a callback that asks again is queued for the next
  // frame and does not disturb this loop.
  for (auto& take : std::exchange(atFrameEnd_, {})) take(bytes);
}

bool RunRecorder::whenFrameEnds(std::function<void(std::vector<std::uint8_t>)> take) {
  if (!active_) return false;
  atFrameEnd_.push_back(std::move(take));
  return true;
}

void RunRecorder::finish(World&) {
  // Requests still waiting are dropped without being called.
  atFrameEnd_.clear();
  if (!active_) return;
  RunRecording rec = std::move(*active_);
  active_.reset();
  rec.outcome = watch_.outcome();
  rec.track = watch_.track();
  // The start time stays at its default of -1 until the countdown ends. The result decides only
  // about the files: lastFinished_ takes the recording either way.
  const bool kept = rec.outcome.runStartTime >= 0.0f && !watch_.sawBattle();
  if (kept) keep(rec);
  lastFinished_ = std::move(rec);
}

void RunRecorder::keep(const RunRecording& rec) {
  if (settings_.folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(settings_.folder, ec);
  const std::vector<std::uint8_t> bytes = encode(rec);
  std::string error;
  if (!writeFile((settings_.folder / kLastRunFile).string(), bytes, error)) {
    logWarning("run recording: " + error);
    return;
  }
  if (!bestDistance_) {
    // Below any real distance, so a best file that is missing, damaged or of another version is
    // replaced by the next run, even one of 0 m.
    bestDistance_ = -1.0f;
    std::vector<std::uint8_t> best;
    if (readFile((settings_.folder / kBestRunFile).string(), best, error)) {
      Decoded d = decode(best, settings_.gameVersion);
      if (d.recording) bestDistance_ = d.recording->outcome.distance;
    }
  }
  // With 120 m on record, a run of 95 m or of exactly 120 m changes only the last-run file, while
  // 130 m writes both. The remembered distance moves only after a successful write, so it keeps
  // matching the best run on disk.
  if (rec.outcome.distance > *bestDistance_) {
    if (writeFile((settings_.folder / kBestRunFile).string(), bytes, error))
      bestDistance_ = rec.outcome.distance;
    else
      logWarning("run recording: " + error);
  }
  log("run recording: kept a run of " + std::to_string(rec.outcome.distance) + " m (" +
      std::to_string(rec.frames.size()) + " frames, " + std::to_string(bytes.size()) + " bytes)");
}

}  // namespace tb::replay
