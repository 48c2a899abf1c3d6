/*
 * Replays a recorded track as offsets from the point where its own countdown ended, added to where
 * this run's bear stands when its countdown ends. awake picks the track, race stores it with its
 * start time and origin, and update waits for the Running phase before moving the model. The
 * player's own best is loaded first and a rival's run may replace it until racing is set; from
 * then on the track stays as it is.
 */
#include "replay/run_ghost.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/text_label_3d.h"
#include "platform/services/game_service_ids.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "replay/run_recorder.h"
#include "run/run_session.h"
#include "run/touch_control.h"

namespace tb {

namespace {

// The track's position at `time`, between the samples around it.
Vec3 positionAt(const std::vector<replay::TrackSample>& track, float time) {
  if (track.empty()) return Vec3(0.0f);
  // Needs samples in ascending time. It finds the first one at or after `time`; outside the track
  // the first or last position is held, so a ghost that has finished stands at its end.
  auto after = std::lower_bound(track.begin(), track.end(), time,
                                [](const replay::TrackSample& s, float t) { return s.time < t; });
  if (after == track.begin()) return after->position;
  if (after == track.end()) return track.back().position;
  const auto before = after - 1;
  const float span = after->time - before->time;
  // For samples at 1.0 and 1.1 s with z 5 and 6, time 1.05 gives k = 0.5 and z = 5.5.
  const float k = span > 0.0f ? (time - before->time) / span : 1.0f;
  return before->position + (after->position - before->position) * k;
}

}  // namespace

void RunGhost::reflect(Reflector<RunGhost>& r) {
  r.field("ghostName", &RunGhost::ghostName)
      .field("racing", &RunGhost::racing)
      .field("ghostDistance", &RunGhost::ghostDistance)
      .field("ghostGoal", &RunGhost::ghostGoal)
      .field("rivalGhost", &RunGhost::rivalGhost);
  r.reference("model", &RunGhost::model).reference("label", &RunGhost::label).reference("anim", &RunGhost::anim);
}

void RunGhost::race(std::vector<replay::TrackSample> track, float runStartTime, std::string name) {
  track_ = std::move(track);
  ghostStart_ = runStartTime;
  // Must follow the move into track_, as it reads the stored track; the goal below is measured
  // from this origin.
  ghostOrigin_ = positionAt(track_, runStartTime);
  ghostGoal = track_.empty() ? 0.0f : std::max(track_.back().position.z - ghostOrigin_.z, 0.0f);
  ghostName = std::move(name);
  if (GameObject* l = label.get())
    if (auto* text = l->getComponent<TextLabel3D>()) text->text = ghostName;
}

Vec3 RunGhost::offsetAt(float seconds) const { return positionAt(track_, ghostStart_ + seconds) - ghostOrigin_; }

bool RunGhost::raceRival(const RivalRun& rival, const std::string& gameVersion) {
  if (racing) return false;  // a ghost never changes in the middle of a race
  replay::Decoded run = replay::decode(rival.run, gameVersion);
  // Everything is checked before race is called, so a refused rival leaves the ghost chosen
  // earlier untouched. A negative start time means the countdown never ended, so there is no
  // moment to line the two runs up by.
  if (!run.recording || run.recording->track.empty() || run.recording->outcome.runStartTime < 0.0f) {
    log("ghost: the run of " + rival.displayName + " cannot be raced (" +
        (run.error.empty() ? std::string("it never started") : run.error) + ")");
    return false;
  }
  race(std::move(run.recording->track), run.recording->outcome.runStartTime, rival.displayName);
  rivalGhost = true;
  return true;
}

void RunGhost::raceOwnBest(const std::string& folder, const std::string& gameVersion) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!replay::readFile((std::filesystem::path(folder) / replay::kBestRunFile).string(), bytes, error)) return;
  replay::Decoded best = replay::decode(bytes, gameVersion);
  if (!best.recording) {
    log("ghost: no best run to race (" + best.error + ")");
    return;
  }
  race(std::move(best.recording->track), best.recording->outcome.runStartTime, best.recording->playerName);
}

void RunGhost::askForRival(const std::string& gameVersion) {
  GameServices* services = world().service<GameServices>();
  if (!services || !services->isAuthenticated()) return;
  services->loadRunAbove(
      GameServiceIds::leaderboard_farthest_runner,
      boundTo(*this, [gameVersion](RunGhost& ghost, ServiceStatus status, const std::optional<RivalRun>& rival) {
        if (succeeded(status) && rival) ghost.raceRival(*rival, gameVersion);
      }));
}

void RunGhost::awake() {
  show(false);
  if (Profile::current(world()).getInt(keys::ghostsOff) == 1) return;
  // The recorder supplies both the folder and the game version, so without it or its folder no
  // rival is asked for either.
  const replay::RunRecorder* recorder = replay::RunRecorder::of(world());
  if (!recorder || recorder->settings().folder.empty()) return;
  // The own best has to come first: taken after the request, it could overwrite a rival that was
  // already accepted.
  raceOwnBest(recorder->settings().folder.string(), recorder->settings().gameVersion);
  askForRival(recorder->settings().gameVersion);
}

void RunGhost::show(bool on) {
  if (GameObject* m = model.get()) m->setActive(on);
  if (GameObject* l = label.get()) l->setActive(on);
}

void RunGhost::update() {
  if (track_.empty() || ghostStart_ < 0.0f) return;
  const RunSession* session = RunSession::of(world());
  TouchControl* runner = session ? session->local() : nullptr;
  if (!runner) return;
  if (!racing) {
    // The phase matters only until the race begins. Once racing is set, a later change of phase
    // does not stop the ghost.
    if (runner->phase() != RunPhase::Running) return;
    racing = true;
    // Clock and origin are taken in the same frame, so the first offset is zero and the ghost
    // starts exactly where the bear stands, sideways position included.
    startedAt_ = world().time().time;
    origin_ = runner->transform().position();
    show(true);
    if (anim) anim->setBool("Run", true);
  }
  const Vec3 offset = offsetAt(static_cast<float>(world().time().time - startedAt_));
  transform().setPosition(origin_ + offset);
  ghostDistance = offset.z;
}

}  // namespace tb
