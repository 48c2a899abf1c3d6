#pragma once
// A headless game on the run scene with its world, driven at 60 frames per second with the
// recording platform services and a store in a fresh folder; and a small track scene of our own
// for the generator: a bear with its run controller and a generator whose bands the test fills.
#include <functional>
#include <string>

#include "game/game_fixture.h"
#include "platform/core/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/scene_catalog.h"
#include "world/map_generator.h"
#include "world/personal_records.h"

namespace tb::testing {

class WorldFixture : public GameFixture {
 protected:
  // Loads the run scene and runs its first frame.
  void openScene() {
    runtime().start(scenes::kRunScene);
    frames(1);
  }
  // Opens the run scene, starts a run from `startPoint` as the start-point panel does (which lays
  // the track) and waits out the countdown.
  void startRun(float startPoint = 0.0f);
  // Takes the generated track away (its animals and tunnels come at random) and lays one flat
  // ground, top at y = 0 like the tiles', so a test meets only what it puts there itself.
  void clearTrack() {
    MapGenerator& g = generator();
    g.setEnabled(false);
    for (const Ref<GameObject>& tile : g.go)
      if (tile) world().destroy(*tile);
    g.go.clear();
    GameObject& ground = world().createObject("TestGround");
    ground.setLayer(layers::Ground);
    ground.transform().setPosition({0.0f, -0.5f, bear().transform().position().z});
    // Not longer: rays lose precision against very long boxes.
    ground.addComponent<BoxCollider>().setSize({60.0f, 1.0f, 200.0f});
    frames(1);
  }

  // Puts the bear at a run distance without walking there, and runs a frame.
  void moveTo(float metres) {
    placeBear(bear().startKm + metres);
    frames(1);
  }

  // Every opening registers a scene of its own (the registry keeps the first of an index).
  int nextTrackScene_ = 60;

  // How a test tile carries its renderer, which decides its length.
  enum class Drawn { OnChild, OnRoot, Not };

  // A tile: ground on the layer "Ground" whose top (y = 0.5) the ray under the bear reaches,
  // `length` long (the collider may be longer, to keep the bear on it).
  static GameObject& tileTemplate(World& w, const std::string& name, float length, Drawn drawn = Drawn::OnChild,
                                  float colliderLength = 0.0f) {
    GameObject& t = w.createTemplate(name);
    t.setLayer(layers::Ground);
    auto& box = t.addComponent<BoxCollider>();
    box.setSize({30.0f, 1.0f, colliderLength > 0.0f ? colliderLength : length});
    const Vec3 size{20.0f, 1.0f, length};
    if (drawn == Drawn::OnRoot) t.addComponent<MeshRenderer>("cube", Material()).meshScale = size;
    if (drawn == Drawn::OnChild) {
      GameObject& mesh = w.createObject("mesh", &t);
      mesh.addComponent<MeshRenderer>("cube", Material()).meshScale = size;
    }
    return t;
  }

  static SpawnEnv band(int start, int end, std::vector<MapModel> models) {
    SpawnEnv b;
    b.StartMeter = start;
    b.EndMeter = end;
    b.ModelMap = std::move(models);
    return b;
  }

  // Opens the track scene and lets the generator's own first load (a second after it was
  // created) pass with no bands; `fill` then gives it its bands. Tests call loadMap themselves.
  void openTrack(const std::function<void(World&, MapGenerator&)>& fill) {
    const int index = nextTrackScene_++;
    world().scenes().add(index, "Track" + std::to_string(index), [](World& w) {
      GameObject& bear = w.createObject("Bear");
      bear.setTag("Player");
      bear.transform().setPosition({0.0f, TouchControl::kGroundHeight, 0.0f});
      bear.addComponent<Rigidbody>().isKinematic = true;
      bear.addComponent<BoxCollider>().setSize({1.2f, 2.4f, 1.0f});
      bear.addComponent<TouchControl>();
      w.createObject("Generator").addComponent<MapGenerator>();
    });
    world().loadScene(index);
    world().applyPending();
    seconds(1.05f);
    fill(world(), generator());
  }

  MapGenerator& generator() { return *world().findObjectOfType<MapGenerator>(true); }

  // Names of the live tiles, oldest first.
  std::vector<std::string> tileNames() {
    std::vector<std::string> names;
    for (const Ref<GameObject>& t : generator().go)
      if (t && !t->isDestroyed()) names.push_back(t->name());
    return names;
  }

  // Turns off world components that would otherwise act during a test (pay coins, put up
  // animals), by type.
  template <class... C>
  void quiet() {
    (disableAll<C>(), ...);
  }
  template <class C>
  void disableAll() {
    for (C* c : world().findObjectsOfType<C>(true)) c->setEnabled(false);
  }

  // A copy of a template the scene holds, at a world position.
  GameObject& copyAt(const Ref<GameObject>& original, const Vec3& at) {
    return world().instantiate(*original, at, identityRotation());
  }

  int coins() { return prefs().getInt(userKey(suffix::coinAmount)); }

  // Puts the bear at a world z (the run distance follows from it).
  void placeBear(float z) {
    TouchControl& c = bear();
    Vec3 p = c.transform().position();
    p.z = z;
    c.transform().setPosition(p);
  }
};

inline void WorldFixture::startRun(float startPoint) {
  openScene();
  world().findObjectOfType<personalRecords>()->startPlay(startPoint);
  seconds(3.6f);
}

}  // namespace tb::testing
