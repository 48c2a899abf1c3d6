// The scenario runner's probes and controls that reach the platform services, the interface
// and the animator.
#include "app/game_runtime.h"
#include "app/headless_services.h"
#include "app/scenario/scenario_runner.h"
#include "platform/fx/camera_shaker.h"

namespace tb::scenario {

namespace {

std::optional<AdKind> adKindFromName(const std::string& name) {
  if (name == "banner") return AdKind::Banner;
  if (name == "interstitial") return AdKind::Interstitial;
  if (name == "rewarded") return AdKind::Rewarded;
  return std::nullopt;
}

ProbeValue count(int n) { return ProbeValue(static_cast<double>(n)); }

}  // namespace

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
    auto* shaker = world_.system<CameraShaker>();
    return count(shaker ? shaker->shakeCount() : 0);
  }
  if (n == "share.count") return count(s->share.count());
  if (n == "share.text") return ProbeValue(s->share.last().text);
  if (n == "share.subject") return ProbeValue(s->share.last().subject);
  if (n == "share.file") return ProbeValue(s->share.last().file);
  if (n == "notified") return count(s->notifications.countContaining(a[0]));
  return readInterface(p, failure);
}

bool ScenarioRunner::controlService(const Command& c, std::string& failure) {
  HeadlessServices* s = runtime_.headless();
  if (!s) {
    failure = "service controls need the headless runner's recording services";
    return false;
  }
  const std::string& arg = c.args.at(0);
  if (c.verb == "signin") {
    s->gameServices.setSignedIn(arg == "on");
    return true;
  }
  if (c.verb == "ads.fill") {
    s->ads.setFill(arg == "on");
    return true;
  }
  if (c.verb == "ads.finish") {
    if (!s->ads.finish(arg == "earned")) {
      failure = "no ad on screen";
      return false;
    }
    return true;
  }
  failure = "unknown command";
  return false;
}

}  // namespace tb::scenario
