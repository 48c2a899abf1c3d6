#pragma once
// Small components shared by the core tests.
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace tb::test {

// Appends "<name>.<callback>" to a shared journal for every callback it receives.
class Journal : public Behaviour<Journal> {
 public:
  static constexpr std::string_view kTypeName = "Journal";
  static void reflect(Reflector<Journal>& r) {
    r.field("label", &Journal::label).field("count", &Journal::count).op("Bump", &Journal::Bump);
  }

  explicit Journal(std::vector<std::string>* out = nullptr, std::string label = "j")
      : label(std::move(label)), out_(out) {}

  std::string label;
  int count = 0;
  void Bump(int by) { count += by; }

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* what) {
    if (out_) out_->push_back(label + "." + what);
  }
  std::vector<std::string>* out_;
};

// Holds references to other objects and components, to check remapping and null tests.
class Linker : public Behaviour<Linker> {
 public:
  static constexpr std::string_view kTypeName = "Linker";
  static void reflect(Reflector<Linker>& r) {
    r.reference("target", &Linker::target).reference("journal", &Linker::journal).reference("many", &Linker::many);
  }
  Ref<GameObject> target;
  Ref<Journal> journal;
  std::vector<Ref<GameObject>> many;
};

}  // namespace tb::test
