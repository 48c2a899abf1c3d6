// Which components the frame's passes (fixed steps, update, late update) call, and in what order,
// while components come, go, switch on and off in the middle of a pass.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"

namespace tb::test {
namespace {

// Journals "<label>.<callback>" and runs an action the n-th time a callback comes ("update" for
// the first time, "update#2" for the second).
struct Script {
  // May be null: callbacks are then still counted and can still run actions, but nothing is
  // journalled.
  std::vector<std::string>* log = nullptr;
  std::string label;
  // An entry runs once at most, since note removes it when its turn comes.
  std::map<std::string, std::function<void()>> actions;
  std::map<std::string, int> seen;

  void note(const std::string& what) {
    if (log) log->push_back(label + "." + what);
    const int n = ++seen[what];
    const std::string key = n == 1 ? what : what + "#" + std::to_string(n);
    if (auto it = actions.find(key); it != actions.end()) {
      // Taken out of the map before it runs, because an action can lead back into note on this
      // same script: switching the component off from its start brings onDisable at once. After
      // the call nothing here touches the map again.
      auto act = std::move(it->second);
      actions.erase(it);
      act();
    }
  }
};

// The script the next probe made takes, so that it journals from its awake on.
Script& nextScript() {
  // One slot for the whole process, filled just before a probe is made and emptied just after.
  static Script next;
  return next;
}

// The lifecycle callbacks every probe journals; they do not count as frame callbacks.
struct Probe : Component {
  // Copies the script while the component is being constructed, so the label is in place before
  // awake, and emptying the shared slot later does not affect the probe.
  Probe() : script(nextScript()) {}
  Script script;
  void awake() override { script.note("awake"); }
  void onEnable() override { script.note("onEnable"); }
  void onDisable() override { script.note("onDisable"); }
  void onDestroy() override { script.note("onDestroy"); }
};

// Probes that define different sets of frame callbacks.
struct Full : Behaviour<Full, Probe> {
  static constexpr std::string_view kTypeName = "Full";
  void start() override { script.note("start"); }
  void fixedUpdate() override { script.note("fixedUpdate"); }
  void update() override { script.note("update"); }
  void lateUpdate() override { script.note("lateUpdate"); }
};
// Has no update of its own, yet in a frame without a fixed step its start must still come, in the
// update pass.
struct StartFixed : Behaviour<StartFixed, Probe> {
  static constexpr std::string_view kTypeName = "StartFixed";
  void start() override { script.note("start"); }
  void fixedUpdate() override { script.note("fixedUpdate"); }
};
struct StartUpdate : Behaviour<StartUpdate, Probe> {
  static constexpr std::string_view kTypeName = "StartUpdate";
  void start() override { script.note("start"); }
  void update() override { script.note("update"); }
};
struct StartLate : Behaviour<StartLate, Probe> {
  static constexpr std::string_view kTypeName = "StartLate";
  void start() override { script.note("start"); }
  void lateUpdate() override { script.note("lateUpdate"); }
};
// Gets one start and then nothing more from the passes; the churn test also uses it for a
// component that is never called at all.
struct StartOnly : Behaviour<StartOnly, Probe> {
  static constexpr std::string_view kTypeName = "StartOnly";
  void start() override { script.note("start"); }
};
// Without a start of its own, it journals nothing until the first late update.
struct LateOnly : Behaviour<LateOnly, Probe> {
  static constexpr std::string_view kTypeName = "LateOnly";
  void lateUpdate() override { script.note("lateUpdate"); }
};

// Time that does not fill a fixed step carries over to the next frame: 0.01 gives none, and 0.01 +
// 0.01 gives one. After a frame of 0.02 nothing is left, so a half step following it has no fixed
// step either.
constexpr float kOneStep = 0.02f;   // one frame with exactly one fixed step
constexpr float kTwoSteps = 0.04f;  // one frame with two
constexpr float kHalfStep = 0.01f;  // the first such frame has none, the second one

struct Stage {
  // The world and the log are borrowed, so both must outlive the stage.
  World& w;
  std::vector<std::string>& log;

  template <class T>
  T& add(GameObject& o, std::string label) {
    // Must come before addComponent, since the probe copies this slot in its constructor and may
    // be woken inside that call.
    nextScript() = Script{&log, std::move(label), {}, {}};
    T& t = o.addComponent<T>();
    // Emptied again so that a probe made by other means does not take over this label and log.
    nextScript() = Script{};
    return t;
  }
  template <class T>
  T& add(std::string object, std::string label) {
    return add<T>(w.createObject(std::move(object)), std::move(label));
  }
  // A new object with a Full probe, made by an action in the middle of a pass.
  std::function<void()> spawn(std::string label) {
    // Keeps a pointer to the stage, so the action may run only while the stage exists. A probe
    // made this way is not reached by the pass that is running: made in a fixedUpdate, it starts
    // in the second fixed step if the frame has one, otherwise in the update pass. Made in an
    // update, it gets no lateUpdate in that frame, because it has not started yet.
    return [this, label] { add<Full>("Spawned", label); };
  }
};

struct PassCase {
  const char* name;
  // Fills the world before the first frame and plants the actions that will change it in the
  // middle of a pass.
  std::function<void(Stage&)> build;
  std::vector<float> frames;
  // The journal of all the frames run together, with no mark between them. Whatever build caused,
  // such as awake and onEnable, is missing because the test clears the log after it.
  std::vector<std::string> expected;
};

// Two rules run through the table. A pass walks the components in the order they were made, and a
// probe's start comes directly before its first fixed update or update, with the next component's
// turn only after that. A probe that has a start but has not had it yet is passed over by the late
// update.
const std::vector<PassCase>& passCases() {
  static const std::vector<PassCase> cases = {
      {"components are called in the order they were made, not by the hierarchy",
       [](Stage& s) {
         auto& a = s.w.createObject("A");
         auto& b = s.w.createObject("B");
         auto& c = s.w.createObject("C", &a);
         // Three orders are set against each other: the objects are made a, b, c, the hierarchy
         // puts c under a, and the probes are added c, b, a. The last one decides.
         s.add<Full>(c, "c");
         s.add<Full>(b, "b");
         s.add<Full>(a, "a");
       },
       {kOneStep},
       {"c.start", "c.fixedUpdate", "b.start", "b.fixedUpdate", "a.start", "a.fixedUpdate", "c.update", "b.update",
        "a.update", "c.lateUpdate", "b.lateUpdate", "a.lateUpdate"}},

      {"each pass calls the types it concerns, and start comes where a type is first met",
       [](Stage& s) {
         // The fixed pass gives start to u, l and s too, though they have no fixedUpdate. The
         // second frame is a half step with no time left over, so f is silent in it.
         s.add<StartUpdate>("U", "u");
         s.add<StartLate>("L", "l");
         s.add<StartFixed>("F", "f");
         s.add<StartOnly>("S", "s");
         s.add<LateOnly>("N", "n");
       },
       {kOneStep, kHalfStep},
       {"u.start", "l.start", "f.start", "f.fixedUpdate", "s.start", "u.update", "l.lateUpdate", "n.lateUpdate",
        "u.update", "l.lateUpdate", "n.lateUpdate"}},

      {"without a fixed step, start comes in the update pass, also to a type without an update",
       [](Stage& s) {
         // The first frame only gathers 0.01, so the update pass hands out the starts, to f and l
         // as well. The second frame completes the fixed step, and f gets its fixedUpdate without
         // another start.
         s.add<StartUpdate>("U", "u");
         s.add<StartFixed>("F", "f");
         s.add<StartLate>("L", "l");
         s.add<LateOnly>("N", "n");
       },
       {kHalfStep, kHalfStep},
       {"u.start", "u.update", "f.start", "l.start", "l.lateUpdate", "n.lateUpdate", "f.fixedUpdate", "u.update",
        "l.lateUpdate", "n.lateUpdate"}},

      {"switching a component off and on again keeps its place",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         s.add<Full>("B", "b");
         // If switching on again put the component at the end of the order, b would come before a
         // in all three passes.
         a.setEnabled(false);
         a.setEnabled(true);
         s.log.clear();
       },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "b.start", "b.fixedUpdate", "a.update", "b.update", "a.lateUpdate",
        "b.lateUpdate"}},

      {"a component switched on by one before it is called in the same pass",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& b = s.add<Full>("B", "b");
         b.setEnabled(false);
         s.log.clear();
         // The walk has not reached b yet when a runs, so b is enabled, started and updated within
         // the same pass. It missed the fixed pass, which is why its start comes this late.
         a.script.actions["update"] = [&b] { b.setEnabled(true); };
       },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "a.update", "b.onEnable", "b.start", "b.update", "a.lateUpdate", "b.lateUpdate"}},

      {"a component switched on by one after it waits for the next pass that reaches it, started",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& b = s.add<Full>("B", "b");
         a.setEnabled(false);
         s.log.clear();
         // The walk is already past a, so a only gets onEnable. It has not started, so this
         // frame's late update leaves it out too, and the next frame's fixed step starts it ahead
         // of b.
         b.script.actions["update"] = [&a] { a.setEnabled(true); };
       },
       {kOneStep, kOneStep},
       {"b.start", "b.fixedUpdate", "b.update", "a.onEnable", "b.lateUpdate", "a.start", "a.fixedUpdate",
        "b.fixedUpdate", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}},

      {"a component switched off by one before it is skipped for the rest of the frame",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& b = s.add<Full>("B", "b");
         // Takes effect at once: b had its fixedUpdate, then gets onDisable inside a's update, and
         // neither its update nor its lateUpdate follows.
         a.script.actions["update"] = [&b] { b.setEnabled(false); };
       },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "b.start", "b.fixedUpdate", "a.update", "b.onDisable", "a.lateUpdate"}},

      {"a component destroyed by one before it is skipped and goes at the end of the frame",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& b = s.add<Full>("B", "b");
         // Unlike switching off, destroying delays onDisable: it comes with onDestroy after the
         // last late update. Because b was still waiting for its turn in the first fixed step, it
         // never gets a start.
         a.script.actions["fixedUpdate"] = [&s, &b] { s.w.destroy(b); };
       },
       {kOneStep, kOneStep},
       {"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate", "b.onDisable", "b.onDestroy", "a.fixedUpdate",
        "a.update", "a.lateUpdate"}},

      {"an object destroyed in a pass takes every component on it out of the frame",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& o = s.w.createObject("O");
         s.add<Full>(o, "o1");
         s.add<Full>(o, "o2");
         // Both probes had their fixed update and drop out together. At the end of the frame they
         // are taken down one by one, o1 with onDisable and onDestroy before o2 gets either.
         a.script.actions["update"] = [&s, &o] { s.w.destroy(o); };
       },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "o1.start", "o1.fixedUpdate", "o2.start", "o2.fixedUpdate", "a.update",
        "a.lateUpdate", "o1.onDisable", "o1.onDestroy", "o2.onDisable", "o2.onDestroy"}},

      {"a component that destroys itself gets nothing more",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         s.add<Full>("B", "b");
         // The component is still inside its own callback here, so it must not be freed before the
         // frame ends. Its farewell calls come after b's lateUpdate.
         a.script.actions["fixedUpdate"] = [&s, &a] { s.w.destroy(a); };
       },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "b.start", "b.fixedUpdate", "b.update", "b.lateUpdate", "a.onDisable",
        "a.onDestroy"}},

      {"made in a fixed update: it starts and updates in the same frame",
       [](Stage& s) { s.add<Full>("A", "a").script.actions["fixedUpdate"] = s.spawn("n"); },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "n.awake", "n.onEnable", "a.update", "n.start", "n.update", "a.lateUpdate",
        "n.lateUpdate"}},

      {"made in the first of two fixed steps: the second one starts it",
       [](Stage& s) { s.add<Full>("A", "a").script.actions["fixedUpdate"] = s.spawn("n"); },
       {kTwoSteps},
       {"a.start", "a.fixedUpdate", "n.awake", "n.onEnable", "a.fixedUpdate", "n.start", "n.fixedUpdate", "a.update",
        "n.update", "a.lateUpdate", "n.lateUpdate"}},

      {"made in an update: no late update before it has started, on the next frame",
       [](Stage& s) { s.add<Full>("A", "a").script.actions["update"] = s.spawn("n"); },
       {kOneStep, kOneStep},
       {"a.start", "a.fixedUpdate", "a.update", "n.awake", "n.onEnable", "a.lateUpdate", "a.fixedUpdate", "n.start",
        "n.fixedUpdate", "a.update", "n.update", "a.lateUpdate", "n.lateUpdate"}},

      {"made in a late update: nothing until the next frame",
       [](Stage& s) { s.add<Full>("A", "a").script.actions["lateUpdate"] = s.spawn("n"); },
       {kOneStep, kOneStep},
       {"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate", "n.awake", "n.onEnable", "a.fixedUpdate", "n.start",
        "n.fixedUpdate", "a.update", "n.update", "a.lateUpdate", "n.lateUpdate"}},

      {"start comes once, first, also when it switches its component off",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& b = s.add<Full>("B", "b");
         // The start is followed by onDisable and no fixedUpdate, so a pass has to look again at
         // whether the component is enabled after starting it.
         a.script.actions["start"] = [&a] { a.setEnabled(false); };
         // This is the second frame, and the update walk is already past a. Having started
         // earlier, a joins in with this frame's lateUpdate and gets no second start.
         b.script.actions["update#2"] = [&a] { a.setEnabled(true); };
       },
       {kOneStep, kOneStep},
       {"a.start", "a.onDisable", "b.start", "b.fixedUpdate", "b.update", "b.lateUpdate", "b.fixedUpdate", "b.update",
        "a.onEnable", "a.lateUpdate", "b.lateUpdate"}},

      {"an object switched on in a pass by one before it wakes and is called in that pass",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& b = s.w.createObject("B");
         // Switched off before the probe is added, so even awake waits until the object is
         // switched on in a's fixedUpdate. As b comes after a, the same fixed step then starts it.
         b.setActive(false);
         s.add<Full>(b, "b");
         a.script.actions["fixedUpdate"] = [&b] { b.setActive(true); };
       },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "b.awake", "b.onEnable", "b.start", "b.fixedUpdate", "a.update", "b.update",
        "a.lateUpdate", "b.lateUpdate"}},

      {"an object switched on in a pass by one after it waits for the next frame",
       [](Stage& s) {
         auto& b = s.w.createObject("B");
         b.setActive(false);
         s.add<Full>(b, "b");
         // Here b was made first, so the walk is past it when a wakes it. It gets awake and
         // onEnable at once but no lateUpdate, and in the next frame it starts ahead of a.
         s.add<Full>("A", "a").script.actions["update"] = [&b] { b.setActive(true); };
       },
       {kOneStep, kOneStep},
       {"a.start", "a.fixedUpdate", "a.update", "b.awake", "b.onEnable", "a.lateUpdate", "b.start", "b.fixedUpdate",
        "a.fixedUpdate", "b.update", "a.update", "b.lateUpdate", "a.lateUpdate"}},

      {"a parent switched off in a pass hides the components below it",
       [](Stage& s) {
         auto& a = s.add<Full>("A", "a");
         auto& p = s.w.createObject("P");
         s.add<Full>(s.w.createObject("C", &p), "c");
         // The parent carries no probe itself. Switching it off reaches the child's component at
         // once with onDisable, and the child stays out of the second frame as well.
         a.script.actions["update"] = [&p] { p.setActive(false); };
       },
       {kOneStep, kOneStep},
       {"a.start", "a.fixedUpdate", "c.start", "c.fixedUpdate", "a.update", "c.onDisable", "a.lateUpdate",
        "a.fixedUpdate", "a.update", "a.lateUpdate"}},

      {"a template is never called; its copy comes after the components made before it",
       [](Stage& s) {
         auto& t = s.w.createTemplate("T");
         s.add<Full>(t, "t");
         s.add<Full>("A", "a");
         // The copy takes the template's script along, log and label included, so it needs a label
         // of its own to be told apart. It runs after a because it was made later, although its
         // template came first.
         s.w.instantiate(t).getComponent<Full>()->script.label = "copy";
         s.log.clear();
       },
       {kOneStep},
       {"a.start", "a.fixedUpdate", "copy.start", "copy.fixedUpdate", "a.update", "copy.update", "a.lateUpdate",
        "copy.lateUpdate"}},

      {"a child taken out of a template is called where it was made",
       [](Stage& s) {
         auto& t = s.w.createTemplate("T");
         auto& k = s.w.createObject("K", &t);
         s.add<Full>(k, "k");
         auto& a = s.w.createObject("A");
         s.add<Full>(a, "a");
         // Moving out of the template is no copy: k keeps the place it got when it was added,
         // ahead of its new parent's probe.
         k.setParent(&a);
         s.log.clear();
       },
       {kOneStep},
       {"k.start", "k.fixedUpdate", "a.start", "a.fixedUpdate", "k.update", "a.update", "k.lateUpdate",
        "a.lateUpdate"}},

      {"a child taken out of a template in a pass, by one made before it and by one after",
       [](Stage& s) {
         auto& t = s.w.createTemplate("T");
         auto& k = s.w.createObject("K", &t);
         auto& m = s.w.createObject("M", &t);
         auto& a = s.add<Full>("A", "a");
         s.add<Full>(k, "k");
         s.add<Full>(m, "m");
         auto& z = s.add<Full>("Z", "z");
         // The order is a, k, m, z. Released by a, k still lies ahead of the walk, so it wakes,
         // starts and updates within this one pass.
         a.script.actions["update"] = [&k, &a] { k.setParent(&a.gameObject()); };
         // Released by z, m already lies behind the walk: it wakes now, gets no lateUpdate, and
         // starts in the next frame in its old place between k and z.
         z.script.actions["update"] = [&m, &z] { m.setParent(&z.gameObject()); };
       },
       {kOneStep, kOneStep},
       {"a.start",       "a.fixedUpdate", "z.start",      "z.fixedUpdate", "a.update",      "k.awake",
        "k.onEnable",    "k.start",       "k.update",     "z.update",      "m.awake",       "m.onEnable",
        "a.lateUpdate",  "k.lateUpdate",  "z.lateUpdate", "a.fixedUpdate", "k.fixedUpdate", "m.start",
        "m.fixedUpdate", "z.fixedUpdate", "a.update",     "k.update",      "m.update",      "z.update",
        "a.lateUpdate",  "k.lateUpdate",  "m.lateUpdate", "z.lateUpdate"}},

      {"components woken together come in the order they were made, also when one wakes another",
       [](Stage& s) {
         auto& t = s.w.createTemplate("T");
         // A template is not woken, so the action waits in its script and first runs in the copy,
         // when instantiate wakes it. The new probe n appears while x is waking and still runs
         // after y: the order goes by when components are made, not by when they wake.
         s.add<Full>(s.w.createObject("X", &t), "x").script.actions["awake"] = s.spawn("n");
         s.add<Full>(s.w.createObject("Y", &t), "y");
         s.w.instantiate(t);
       },
       {kOneStep},
       {"x.start", "x.fixedUpdate", "y.start", "y.fixedUpdate", "n.start", "n.fixedUpdate", "x.update", "y.update",
        "n.update", "x.lateUpdate", "y.lateUpdate", "n.lateUpdate"}},
  };
  return cases;
}

TEST(FramePasses, CallOrderWhileComponentsComeAndGo) {
  for (const PassCase& c : passCases()) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    // A new world for every case, so neither components nor time saved towards a fixed step carry
    // over from the one before.
    World w;
    Stage stage{w, log};
    c.build(stage);
    // Drops the calls that came during build and leaves only those caused by the frames.
    log.clear();
    for (float dt : c.frames) w.step(dt);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(FramePasses, FreedComponentsLeaveEverySurvivorInItsPlace) {
  // Components freed at different frame ends, so later ones are found after earlier slots went.
  std::vector<std::string> log;
  World w;
  Stage stage{w, log};
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(&w.createObject("O" + std::to_string(i)));
    stage.add<StartUpdate>(*objects.back(), "c" + std::to_string(i));
  }
  w.step(kHalfStep);
  // Takes out the first slot and one in the middle, so the components behind them have to be found
  // after the list has changed.
  w.destroy(*objects[0]);
  w.destroy(*objects[3]);
  w.step(kHalfStep);
  // Destroyed only after 0 and 3 are gone. A position remembered from before that would now hit
  // the wrong component, and the list at the end would lack a survivor or still show c4.
  w.destroy(*objects[4]);
  w.step(kHalfStep);
  log.clear();
  // This fourth half step completes a fixed step, but these probes define no fixedUpdate, so one
  // update from each survivor is all that is journalled.
  w.step(kHalfStep);
  EXPECT_EQ(log, (std::vector<std::string>{"c1.update", "c2.update", "c5.update"}));
}

TEST(FramePasses, ListsStayTheSizeOfWhatLivesThroughChurn) {
  // A world that makes and destroys components every frame must not walk more each frame.
  std::vector<std::string> log;
  World w;
  Stage stage{w, log};
  stage.add<Full>("Keeper", "k");
  GameObject* previous = &w.createObject("Churn");
  stage.add<Full>(*previous, "x");
  w.step(kOneStep);
  // Measured after a whole frame with two living probes, k and x. The loop ends its frames with
  // the same two.
  const std::size_t steady = w.componentSlots();
  for (int frame = 0; frame < 50; ++frame) {
    // The old object lives on until the step below, so for a while two objects carry this name;
    // the pointer is set to the new one before it is used again.
    w.destroy(*previous);
    previous = &w.createObject("Churn");
    stage.add<Full>(*previous, "x");
    // Switched off and then destroyed before any pass can reach it. Its slot has to be given back
    // although the component never started.
    stage.add<StartOnly>(*previous, "y").setEnabled(false);
    w.destroy(*previous->getComponent<StartOnly>());
    w.step(kOneStep);
    // Checked after the step because the count may be higher in between. If freed slots were kept,
    // the two components made in each round would add up to 100 over the 50 frames.
    ASSERT_EQ(w.componentSlots(), steady) << "frame " << frame;
  }
}

}  // namespace
}  // namespace tb::test
