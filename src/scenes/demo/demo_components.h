/*
 * Declares a walker that exposes its state and operations by name through reflection, and a coin
 * that schedules its own removal when it starts. The walker spawns coins from a template reference
 * and sets an image's fill through another; both may be unset, in which case those operations do
 * nothing.
 */
#pragma once
// Components of the demo scene (see demo_scene.h).
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/services/ads_service.h"
#include "platform/ui/image.h"

namespace tb::scenes {

// Walks along +z; arrow keys count steps, Escape quits, touches count taps; its operations
// reach each platform service once.
class DemoWalker : public Behaviour<DemoWalker> {
 public:
  static constexpr std::string_view kTypeName = "DemoWalker";
  // Members are reached by these strings, so renaming one breaks whoever uses the old name. The
  // two object links are registered with reference instead of field, and the held ad is not
  // registered.
  static void reflect(Reflector<DemoWalker>& r) {
    r.field("speed", &DemoWalker::speed)
        .field("steps", &DemoWalker::steps)
        .field("taps", &DemoWalker::taps)
        .field("label", &DemoWalker::label)
        .field("happy", &DemoWalker::happy)
        .field("target", &DemoWalker::target)
        .field("randomPick", &DemoWalker::randomPick)
        .field("clockMinute", &DemoWalker::clockMinute)
        .reference("coinTemplate", &DemoWalker::coinTemplate)
        .reference("bar", &DemoWalker::bar)
        .op("AddSteps", &DemoWalker::AddSteps)
        .op("Teleport", &DemoWalker::Teleport)
        .op("SpawnCoin", &DemoWalker::SpawnCoin)
        .op("Roll", &DemoWalker::Roll)
        .op("SaveSteps", &DemoWalker::SaveSteps)
        .op("Report", &DemoWalker::Report)
        .op("ShowInterstitial", &DemoWalker::ShowInterstitial)
        .op("Buzz", &DemoWalker::Buzz)
        .op("Shake", &DemoWalker::Shake)
        .op("Share", &DemoWalker::Share)
        .op("Remind", &DemoWalker::Remind)
        .op("Forget", &DemoWalker::Forget)
        .op("Reload", &DemoWalker::Reload)
        .op("Fill", &DemoWalker::Fill)
        .op("Go", &DemoWalker::Go)
        .op("Tire", &DemoWalker::Tire);
  }

  float speed = 2.0f;
  int steps = 0;
  int taps = 0;
  std::string label = "demo";
  bool happy = false;
  Vec3 target{0.0f};
  // Stays -1 until the first Roll, which draws from 0 upwards, so a negative value means no roll
  // yet.
  int randomPick = -1;
  // Holds -1 until the first update, then the world clock's minute, refreshed each frame.
  int clockMinute = -1;
  Ref<GameObject> coinTemplate;
  Ref<Image> bar;

  DemoWalker() = default;
  // Written by hand because the unique_ptr member cannot be copied. A new field has to be added to
  // its initializer list too, or copies will start with that field's default.
  DemoWalker(const DemoWalker& other);

  void update() override;

  void AddSteps(int n);
  void Teleport(Vec3 where);
  void SpawnCoin();
  void Roll();
  void SaveSteps();
  void Report(std::string id);
  void ShowInterstitial();
  void Buzz();
  void Shake();
  void Share(std::string text);
  void Remind(std::string title);
  void Forget();
  void Reload();
  void Fill(float amount);
  void Go();
  void Tire(bool tired);

 private:
  // Owned here, so it is destroyed with the walker; it stays null until ShowInterstitial is
  // called.
  std::unique_ptr<FullScreenAd> interstitial_;
};

// Spins and removes itself after its lifetime (a coin).
class DemoCoin : public Behaviour<DemoCoin> {
 public:
  static constexpr std::string_view kTypeName = "DemoCoin";
  static void reflect(Reflector<DemoCoin>& r) { r.field("lifetime", &DemoCoin::lifetime); }
  // Read once, in start, so it has to be set before then; later changes do not move the removal.
  float lifetime = 1.0f;
  void start() override;
};

}  // namespace tb::scenes
