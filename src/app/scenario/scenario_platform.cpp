// The scenario runner's probes and controls that reach the platform services, the interface
// and the animator.
#include <cmath>
#include <cstdint>

#include "app/game_runtime.h"
#include "app/scenario/scenario_runner.h"
#include "platform/core/world.h"
#include "platform/fx/camera_shaker.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/recording_services.h"
#include "replay/run_recording.h"

namespace tb::scenario {

namespace {

std::optional<AdKind> adKindFromName(const std::string& name) {
  if (name == "banner") return AdKind::Banner;
  if (name == "interstitial") return AdKind::Interstitial;
  if (name == "rewarded") return AdKind::Rewarded;
  return std::nullopt;
}

// ProbeValue has no integer alternative, so counts travel as double and compare like other
// numbers.
ProbeValue count(int n) { return ProbeValue(static_cast<double>(n)); }

// What the store offers a scenario: the version after the running one, of a plausible size.
constexpr int kOfferedVersionCode = 2;
constexpr std::int64_t kDownloadBytes = 48'000'000;

// `update`, `update.progress` and `update.downloaded`; false with a reason when the store is
// not at that step (the game never started the update, say).
bool controlUpdate(RecordingAppUpdateService& update, const Command& c, std::string& failure) {
  // Offering and withdrawing cannot fail here, so ok stays true for them; progress and completion
  // report whether a download was under way.
  bool ok = true;
  if (c.verb == "update") {
    // Any word other than "available" withdraws the offer.
    if (c.args[0] == "available")
      update.offerUpdate(kOfferedVersionCode);
    else
      update.withdrawUpdate();
  } else if (c.verb == "update.progress") {
    // The argument is a fraction of the whole download: 0.25 becomes 12,000,000 of 48,000,000
    // bytes.
    const auto done = static_cast<std::int64_t>(std::llround(std::stod(c.args[0]) * kDownloadBytes));
    ok = update.reportProgress(done, kDownloadBytes);
  } else {
    ok = update.finishDownload();
  }
  if (!ok) failure = "no update is being downloaded (the game has not started one)";
  return ok;
}

// The cloud saved game the game keeps its record in.
constexpr const char* kSaveName = "tottleSave";

}  // namespace

// Matches the probe's name against the platform probes and passes any other name on to
// readInterface. An empty result comes with the reason in `failure`. Probes that read a[0] rely on
// the argument being present.
std::optional<ProbeValue> ScenarioRunner::readPlatform(const Probe& p, std::string& failure) {
  const auto& a = p.args;
  const std::string& n = p.name;
  HeadlessServices* s = runtime_.headless();
  if (!s) {
    failure = "service probes need the headless runner's recording services";
    return std::nullopt;
  }
  if (n == "reports") return count(s->gameServices.reports(a[0]));
  if (n == "ads.shown") {
    auto kind = adKindFromName(a[0]);
    if (!kind) {
      failure = "ads.shown takes banner, interstitial or rewarded";
      return std::nullopt;
    }
    return count(s->ads.shown(*kind));
  }
  if (n == "vibrations") return count(s->vibration.count());
  if (n == "shakes") {
    // The shaker is a system of the world, not one of the recording services. A world without one
    // reads as 0 shakes instead of failing the probe.
    auto* shaker = world_.system<CameraShaker>();
    return count(shaker ? shaker->shakeCount() : 0);
  }
  if (n == "share.count") return count(s->share.count());
  if (n == "share.text") return ProbeValue(s->share.last().text);
  if (n == "share.subject") return ProbeValue(s->share.last().subject);
  if (n == "share.file") return ProbeValue(s->share.last().file);
  if (n == "notified") return count(s->notifications.countContaining(a[0]));
  if (n == "update.completed") return count(s->appUpdate.completions());
  if (n == "notified.delay") return ProbeValue(static_cast<double>(s->notifications.lastDelayContaining(a[0])));
  if (n == "signedin") return ProbeValue(s->gameServices.isAuthenticated());
  if (n == "cloud.commits") return count(s->gameServices.commits(kSaveName));
  if (n == "cloud.data") {
    const auto data = s->gameServices.storedData(kSaveName);
    // The stored bytes are returned as text unchanged. A save that does not exist reads as an
    // empty string, the same as a save with no bytes.
    return ProbeValue(data ? std::string(data->begin(), data->end()) : std::string());
  }
  if (n == "achievement.steps") return count(s->gameServices.incrementSteps(a[0]));
  return readInterface(p, failure);
}

// Applies one scenario command to the recording services and returns false with a reason when it
// cannot be carried out. The game notices the change the next time it uses the service concerned.
bool ScenarioRunner::controlService(const Command& c, std::string& failure) {
  HeadlessServices* s = runtime_.headless();
  if (!s) {
    failure = "service controls need the headless runner's recording services";
    return false;
  }
  // The update verbs are handled before the first argument is fetched, because "update.downloaded"
  // does not read one.
  if (c.verb == "update" || c.verb == "update.progress" || c.verb == "update.downloaded")
    return controlUpdate(s->appUpdate, c, failure);
  // The commands below all use a first argument; at() throws std::out_of_range when it is absent.
  const std::string& arg = c.args.at(0);
  RecordingGameServices& games = s->gameServices;
  auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
  if (c.verb == "signin") {
    // "on" names the player before signing in, as "Tester" unless a second argument is given.
    // "cancel" leaves the player signed out and makes sign-in attempts be declined. Another word,
    // such as "off", signs out but lifts the declining.
    if (arg == "on") games.setPlayer("local-player", c.args.size() > 1 ? c.args[1] : "Tester");
    games.setDeclinesSignIn(arg == "cancel");
    games.setSignedIn(arg == "on");
    return true;
  }
  if (c.verb == "cloud.data") {
    games.setStoredData(kSaveName, bytes(arg));
    return true;
  }
  if (c.verb == "cloud.conflict") {
    games.injectConflict(kSaveName, bytes(arg));
    return true;
  }
  if (c.verb == "cloud.fail") {
    games.setOpenFails(arg == "on");
    return true;
  }
  if (c.verb == "leaderboard.fail") {
    games.setScoresFail(arg == "on");
    return true;
  }
  if (c.verb == "leaderboard.entry") {
    // Entries go to this one leaderboard. The second argument is read as a 64-bit number, the
    // third as an int.
    games.setEntry(GameServiceIds::leaderboard_farthest_runner, arg, std::stoll(c.args[1]), std::stoi(c.args[2]));
    return true;
  }
  if (c.verb == "leaderboard.run") {
    // A recording in the game's data folder, served as that player's verified run.
    std::vector<std::uint8_t> run;
    std::string error;
    // The path is relative to the run's data folder. The file is read but not decoded here, so its
    // contents are judged by whoever plays it.
    if (!replay::readFile((runtime_.config().dataDir / c.args[1]).string(), run, error)) {
      failure = "cannot read " + c.args[1] + ": " + error;
      return false;
    }
    // The player's id is made from the name: "ann" becomes "rival-ann". The bytes are moved, so
    // `run` must not be used afterwards.
    games.setRunAbove(RivalRun{"rival-" + arg, arg, 0, std::move(run)});
    return true;
  }
  if (c.verb == "ads.fill") {
    s->ads.setFill(arg == "on");
    return true;
  }
  if (c.verb == "ads.delay") {
    // The delay is measured on the world's own time, read anew at each call of the lambda, so it
    // passes as frames are stepped and not by the wall clock.
    s->ads.setLoadDelay(std::stod(arg), [this] { return world_.time().realtimeSinceStartup; });
    return true;
  }
  if (c.verb == "ads.finish") {
    // Any word other than "earned" closes the ad without the reward. The command fails when no ad
    // is showing, which exposes a scenario whose steps are out of order.
    if (!s->ads.finish(arg == "earned")) {
      failure = "no ad on screen";
      return false;
    }
    return true;
  }
  // The chain ends here; unlike readPlatform, there is no further handler to try.
  failure = "unknown command";
  return false;
}

}  // namespace tb::scenario
