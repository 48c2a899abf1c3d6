/*
 * Drives a walker that moves and reads input every frame, and offers separate operations that each
 * reach one part of the engine or a platform service. A service is looked up at the moment of the
 * call, and an operation whose service is absent does nothing. The walker keeps its counters in
 * plain fields, while a full-screen ad it requests is held by the walker itself.
 */
#include "scenes/demo/demo_components.h"

#include <filesystem>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences_store.h"
#include "platform/services/camera_shake.h"
#include "platform/services/game_services.h"
#include "platform/services/notification_service.h"
#include "platform/services/screen_capture.h"
#include "platform/services/share_service.h"
#include "platform/services/vibration_service.h"

namespace tb::scenes {

// The loaded ad is this instance's own; a copy loads its own.
DemoWalker::DemoWalker(const DemoWalker& other)
    : Behaviour<DemoWalker>(other),
      speed(other.speed),
      steps(other.steps),
      taps(other.taps),
      label(other.label),
      happy(other.happy),
      target(other.target),
      randomPick(other.randomPick),
      clockMinute(other.clockMinute),
      coinTemplate(other.coinTemplate),
      bar(other.bar) {}

void DemoWalker::update() {
  // Scaling by the frame time keeps the pace independent of the frame rate: at speed 2, a frame of
  // 0.05 s moves it 0.1.
  transform().translate(Vec3(0, 0, speed * time().deltaTime), Transform::Space::World);
  if (input().getKeyDown(Key::Left) || input().getKeyDown(Key::Right)) {
    ++steps;
    log("DEMO STEP " + std::to_string(steps));
  }
  if (input().getKeyDown(Key::Escape)) world().quit();
  // Counts a touch in its first phase alone, so a finger held down adds one tap, not one per
  // frame.
  for (const Touch& t : input().touches())
    if (t.phase == TouchPhase::Began) ++taps;
  clockMinute = world().clock().now().minute;
}

void DemoWalker::AddSteps(int n) { steps += n; }

void DemoWalker::Teleport(Vec3 where) { transform().setPosition(where); }

void DemoWalker::SpawnCoin() {
  if (!coinTemplate) return;
  world().instantiate(*coinTemplate, transform().position() + Vec3(0, 1, 0), identityRotation());
}

void DemoWalker::Roll() { randomPick = random().range(0, 1000); }

void DemoWalker::SaveSteps() {
  // The flush follows the write so that the new count is included in it.
  if (auto* prefs = world().service<PreferencesStore>()) {
    prefs->setInt("demoSteps", steps);
    prefs->flush();
  }
}

void DemoWalker::Report(std::string id) {
  auto* services = world().service<GameServices>();
  if (!services || !services->isAuthenticated()) return;
  // The callback holds its own copy of id, since it may run after Report has returned.
  services->reportProgress(id, 100.0, [id](bool ok) { log("report " + id + (ok ? " done" : " failed")); });
}

void DemoWalker::ShowInterstitial() {
  auto* ads = world().service<AdsService>();
  if (!ads) return;
  InterstitialEvents events;
  // Reads interstitial_ when the event fires, not when the handler is made, because the ad is
  // assigned only after the load call returns.
  events.onLoaded = [this] {
    if (interstitial_) interstitial_->show();
  };
  events.onClosed = [] { log("DEMO AD CLOSED"); };
  // Assigning destroys an ad held from an earlier call, so a walker keeps one at a time.
  interstitial_ = ads->loadInterstitial("demo-interstitial", std::move(events));
}

void DemoWalker::Buzz() {
  if (auto* v = world().service<VibrationService>()) v->vibrate(40);
}

void DemoWalker::Shake() {
  if (auto* s = world().service<CameraShake>()) s->shake(0.5f, 0.2f, 0.0f);
}

void DemoWalker::Share(std::string text) {
  auto* share = world().service<ShareService>();
  auto* capture = world().service<ScreenCapture>();
  if (!share || !capture) return;
  const auto file = std::filesystem::temp_directory_path() / "tottlebear-demo.png";
  // Shares the file only once the frame has been written to it; a failed write ends the operation
  // quietly.
  if (writePng(file, capture->captureFrame())) share->shareFile(file.string(), "Demo", text);
}

void DemoWalker::Remind(std::string title) {
  if (auto* n = world().service<NotificationService>()) {
    LocalNotification note;
    note.id = 1;
    note.delaySeconds = 60;
    note.title = title;
    note.text = "Come back";
    n->schedule(note);
  }
}

void DemoWalker::Forget() {
  if (auto* n = world().service<NotificationService>()) n->cancelAll();
}

void DemoWalker::Reload() { world().loadScene("Demo"); }

void DemoWalker::Fill(float amount) {
  if (bar) bar->setFillAmount(amount);
}

void DemoWalker::Go() {
  if (auto* a = getComponent<Animator>()) a->setTrigger("Go");
}

void DemoWalker::Tire(bool tired) {
  if (auto* a = getComponent<Animator>()) a->setBool("Tired", tired);
}

void DemoCoin::start() { world().destroy(gameObject(), lifetime); }

}  // namespace tb::scenes
