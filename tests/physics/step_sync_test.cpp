// A fixed step looks only at the colliders that can have changed since the last one, and Bullet
// only at the awake ones and their pairs. Each case changes one thing on colliders that have
// rested for a while, in two worlds built the same way, one of which looks at everything at every
// step (every collider synced, Bullet walking every object and pair): frame by frame, both must
// report the same trigger events, the same poses to the bit and the same ray answers.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics/physics_fixture.h"

namespace tb::test {
namespace {

// Destroys a component when its object's trigger is left: a destruction that the step learns
// of between taking out destroyed colliders and handing the rest to Bullet.
class DestroyOnExit : public Behaviour<DestroyOnExit> {
 public:
  static constexpr std::string_view kTypeName = "DestroyOnExit";
  Ref<BoxCollider> target;
  void onTriggerExit(Collider&) override {
    if (BoxCollider* c = target.get()) world().destroy(*c);
  }
};

// Marks in the log where the frame's update comes, after its fixed steps.
class UpdateMark : public Behaviour<UpdateMark> {
 public:
  static constexpr std::string_view kTypeName = "UpdateMark";
  explicit UpdateMark(std::vector<std::string>* out = nullptr) : out(out) {}
  std::vector<std::string>* out;
  void update() override {
    if (out) out->push_back("update");
  }
};

std::string bits(const Vec3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "%a,%a,%a", v.x, v.y, v.z);
  return text;
}

// Everything the scene shows, rebuilt the same way in each world. Objects of different cases
// stand far apart, so each case sees only its own.
struct Scene {
  World world;
  PhysicsSystem& physics = world.addSystem<PhysicsSystem>();
  std::vector<std::string> log;

  explicit Scene(bool everything) {
    physics.setStepLooksAtEverything(everything);
    world.createObject("Clock").addComponent<UpdateMark>(&log);
    box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200)).setLayer(layers::Ground);
    body(box("Crate", Vec3(0, 0.5f, 0)));
    watch(box("Field", Vec3(0, 0.5f, 0), Vec3(3), true), "field");
    watch(box("Zone", Vec3(3, 0.5f, 0), Vec3(1), true), "zone");
    body(box("Hover", Vec3(10, 8, 0)));
    body(box("Held", Vec3(14, 8, 0))).isKinematic = true;
    box("Wall", Vec3(20, 1, 0));

    GameObject& arm = world.createObject("Arm");
    arm.transform().setPosition(Vec3(-10, 0.5f, 0));
    box("Paddle", Vec3(-10, 0.5f, 0)).setParent(&arm);
    watch(box("Gate", Vec3(-10, 0.5f, 5), Vec3(1), true), "gate");

    box("Rock", Vec3(-30, 0.5f, 0));
    watch(box("Pond", Vec3(-30, 0.5f, 0), Vec3(2), true), "pond");

    box("Stone", Vec3(-20, 0.5f, 0));
    watch(box("Pit", Vec3(-20, 0.5f, 5), Vec3(1), true), "pit");

    // The cart's front collider comes before its body in slot order, the back one after it.
    GameObject& cart = world.createObject("Cart");
    cart.transform().setPosition(Vec3(30, 0.5f, 0));
    box("Front", Vec3(30, 0.5f, 0.6f), Vec3(0.5f)).setParent(&cart);
    body(cart).isKinematic = true;
    box("Back", Vec3(30, 0.5f, -0.6f), Vec3(0.5f)).setParent(&cart);
    watch(box("Dock", Vec3(30, 0.5f, 6), Vec3(3, 1, 1), true), "dock");

    // A bone without colliders that moves every frame, as an animated skeleton does.
    GameObject& bone = world.createObject("Bone");
    bone.transform().setPosition(Vec3(40, 0.5f, 0));
    world.createObject("Socket", &bone).transform().setLocalPosition(Vec3(0, 0, 8));
    box("Peg", Vec3(40, 0.5f, 8));
    watch(box("Slot", Vec3(40, 0.5f, 4), Vec3(1), true), "slot");

    // A kinematic pusher behind a resting box.
    body(box("Pusher", Vec3(60, 0.5f, -1.2f))).isKinematic = true;
    body(box("Shoved", Vec3(60, 0.5f, 0)));

    // A collider the crate's field, when left, takes away from under a resting box.
    box("Shelf", Vec3(50, 0.5f, 0));
    body(box("Parcel", Vec3(50, 1.5f, 0)));
    world.find("Field")->addComponent<DestroyOnExit>().target =
        Ref<BoxCollider>(world.find("Shelf")->getComponent<BoxCollider>());
  }

  GameObject& box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f), bool trigger = false) {
    return boxObject(world, name, position, size, trigger);
  }
  Rigidbody& body(GameObject& o) { return o.addComponent<Rigidbody>(); }
  void watch(GameObject& o, const std::string& label) { o.addComponent<TriggerLog>(&log, label); }
  GameObject& at(const char* name) { return *world.find(name); }
  BoxCollider& collider(const char* name) { return *at(name).getComponent<BoxCollider>(); }

  // One frame, then what it showed.
  std::string frame() {
    log.clear();
    world.step(world.time().fixedDeltaTime);
    std::string seen;
    for (const auto& entry : log) seen += entry + " ";
    for (const char* name : {"Crate", "Hover", "Held", "Parcel", "Peg", "Front", "Back", "Shoved"})
      if (GameObject* o = world.find(name)) seen += std::string(name) + "=" + bits(o->transform().position()) + " ";
    seen += "crateVelocity=" + bits(at("Crate").getComponent<Rigidbody>()->velocity()) + " ";
    seen += "awake=" + std::to_string(physics.awakeColliderCount()) + " ";
    if (at("Parcel").getComponent<Rigidbody>()->velocity().y < -0.1f) seen += "parcelFalls ";
    RaycastHit hit;
    if (physics.raycast(Vec3(20, 5, 0), Vec3(0, -1, 0), 10.0f, kDefaultRaycastLayers, &hit))
      seen += "ray:" + hit.gameObject()->name() + "@" + bits(hit.point);
    else
      seen += "ray:miss";
    return seen;
  }
};

struct ChangeCase {
  const char* name;
  std::function<void(Scene&, int frame)> act;  // before each frame
  const char* seen;                            // what the change shows
  int atFrame = -1;                            // in this frame's report, or in any when -1
};

// The bone moves a little every frame while the scene settles, as a skeleton's do; then it
// keeps still, so that only a case's change can bring the colliders under it up to date.
void wiggle(Scene& s, int frame) {
  if (frame >= 0) return;
  Transform& bone = s.at("Bone").transform();
  bone.setPosition(bone.position() + Vec3(0, frame % 2 == 0 ? 1e-3f : -1e-3f, 0));
}

constexpr int kRest = 40;   // frames before the change: everything has settled
constexpr int kChange = 3;  // the frame (after the rest) at which a case acts
constexpr int kWatch = 30;  // frames watched after the rest

TEST(StepSync, ChangesOnRestingCollidersAreSeenAsWhenEveryColliderIsLookedAt) {
  const ChangeCase cases[] = {
      {"a trigger grows over the crate",
       [](Scene& s, int f) {
         if (f == kChange) s.collider("Zone").setSize(Vec3(8, 2, 8));
       },
       "zone.enter:Crate"},
      {"a trigger's centre moves onto the crate",
       [](Scene& s, int f) {
         if (f == kChange) s.collider("Zone").setCenter(Vec3(-3, 0, 0));
       },
       "zone.enter:Crate"},
      {"a trigger around the crate turns solid",
       [](Scene& s, int f) {
         if (f == kChange) s.collider("Field").setTrigger(false);
       },
       "field.exit:Crate"},
      {"the ground under the crate turns into a trigger",
       [](Scene& s, int f) {
         if (f == kChange) s.collider("Ground").setTrigger(true);
         if (f == kChange) s.watch(s.at("Ground"), "ground");
       },
       "ground.enter:Crate"},
      {"a falling body turns kinematic",
       [](Scene& s, int f) {
         if (f == kChange) s.at("Hover").getComponent<Rigidbody>()->isKinematic = true;
       },
       "Hover="},
      {"a held body turns dynamic",
       [](Scene& s, int f) {
         if (f == kChange) s.at("Held").getComponent<Rigidbody>()->isKinematic = false;
       },
       "Held="},
      {"a wall leaves the rays' layers",
       [](Scene& s, int f) {
         if (f == kChange) s.at("Wall").setLayer(layers::IgnoreRaycast);
       },
       "ray:Ground"},
      {"a trigger's collider is destroyed between frames: it leaves at the next step",
       [](Scene& s, int f) {
         if (f == kChange) s.world.destroy(s.collider("Field"));
       },
       "field.exit:Crate update"},
      {"a trigger's collider is switched off and on again",
       [](Scene& s, int f) {
         if (f == kChange) s.collider("Field").setEnabled(false);
         if (f == kChange + 3) s.collider("Field").setEnabled(true);
       },
       "field.enter:Crate"},
      {"a resting trigger around a resting collider is switched off for a while and on again",
       [](Scene& s, int f) {
         if (f == kChange) s.collider("Pond").setEnabled(false);
         if (f == kChange + 3) s.collider("Pond").setEnabled(true);
       },
       "pond.enter:Rock"},
      {"a kinematic body moved by its transform pushes a resting box",
       [](Scene& s, int f) {
         if (f < kChange) return;
         Transform& pusher = s.at("Pusher").transform();
         pusher.setPosition(pusher.position() + Vec3(0, 0, 0.05f));
       },
       "Shoved="},
      {"a collider's parent moves",
       [](Scene& s, int f) {
         if (f == kChange) s.at("Arm").transform().setPosition(Vec3(-10, 0.5f, 5));
       },
       "gate.enter:Paddle"},
      {"a collider's parent is scaled and a query rebuilds it first",
       [](Scene& s, int f) {
         if (f != kChange) return;
         s.at("Arm").transform().setLocalScale(Vec3(1, 1, 12));
         s.physics.raycast(Vec3(-10, 5, 0), Vec3(0, -1, 0));
       },
       "gate.enter:Paddle"},
      {"a moved collider is first brought up to date by a query",
       [](Scene& s, int f) {
         if (f != kChange) return;
         s.at("Stone").transform().setPosition(Vec3(-20, 0.5f, 5));
         s.physics.raycast(Vec3(-20, 5, 5), Vec3(0, -1, 0));
       },
       "pit.enter:Stone"},
      {"a kinematic body's move carries colliders on either side of it in slot order",
       [](Scene& s, int f) {
         if (f == kChange) s.at("Cart").getComponent<Rigidbody>()->movePosition(Vec3(30, 0.5f, 6));
       },
       "dock.enter:Front"},
      {"a collider is put under a moving bone",
       [](Scene& s, int f) {
         GameObject& bone = s.at("Bone");
         if (f == kChange) s.at("Peg").setParent(&bone);
         if (f == kChange + 3) bone.transform().setPosition(Vec3(40, 0.5f, -4));
       },
       "slot.enter:Peg"},
      {"a collider is added on a child of a moving bone",
       [](Scene& s, int f) {
         if (f == kChange) s.at("Bone/Socket").addComponent<BoxCollider>();
         if (f == kChange + 3) s.at("Bone").transform().setPosition(Vec3(40, 0.5f, -4));
       },
       "slot.enter:Socket"},
      {"a trigger callback destroys the collider a box rests on: the box falls in that step",
       [](Scene& s, int f) {
         if (f == kChange) s.world.destroy(s.collider("Field"));
       },
       "parcelFalls", kChange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // `still` is left alone: the change must show against it.
    Scene selective(false), full(true), still(false);
    std::string shown, atFrame;
    bool differs = false;
    for (int f = -kRest; f < kWatch; ++f) {
      for (Scene* s : {&selective, &full, &still}) {
        wiggle(*s, f);
        if (f >= 0 && s != &still) c.act(*s, f);
      }
      const std::string a = selective.frame(), b = full.frame(), unchanged = still.frame();
      ASSERT_EQ(a, b) << "frame " << f;
      differs = differs || a != unchanged;
      if (f >= kChange) shown += a + "\n";
      if (f == c.atFrame) atFrame = a;
    }
    EXPECT_TRUE(differs);
    if (c.atFrame >= 0)
      EXPECT_NE(atFrame.find(c.seen), std::string::npos) << atFrame;
    else
      EXPECT_NE(shown.find(c.seen), std::string::npos) << shown.substr(0, 2000);
  }
}

}  // namespace
}  // namespace tb::test
