/*
 * Plays a parsed scenario against a running game and turns failed checks into an exit status.
 * runScenarioFile reads and parses the text, then hands the script to a ScenarioRunner, whose exec
 * tries the setup and input handlers, then the object, check and until handlers, and passes what
 * is left to controlService. The frames, wait and until commands advance the game through frame(),
 * while touch and key commands queue input for a later frame. Path strings are resolved to objects
 * at the moment of use. The handlers index arguments directly, relying on the counts parseScript
 * has checked.
 */
#include "app/scenario/scenario_runner.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/game_runtime.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"

namespace tb::scenario {

namespace {

// Scans the Linux process status for the peak resident size. For "VmHWM:   20480 kB", substr(6)
// drops the label, and stoull skips the blanks and stops before "kB", giving 20480. Returns 0 when
// the file cannot be opened or has no such line.
std::size_t peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return static_cast<std::size_t>(std::stoull(line.substr(6)));
  return 0;
}

// execCheck prints the result without adding quotes, so it has to be a complete JSON string,
// quotes included.
std::string jsonEscape(const std::string& s) { return toJson(ProbeValue(s)); }

}  // namespace

// Holds references to the runtime, its world and the stream, so these must outlive the runner.
ScenarioRunner::ScenarioRunner(GameRuntime& runtime, std::ostream& out, bool collectStats)
    : runtime_(runtime), world_(runtime.world()), out_(out), collectStats_(collectStats) {}

// failures_ is never reset, so a second run on the same runner would still count the failures of
// the first. A script stopped by the hook is judged on the checks made up to then.
int ScenarioRunner::run(const Script& script) {
  const auto start = std::chrono::steady_clock::now();
  execAll(script.commands);
  stats_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return failures_ == 0 ? 0 : 1;
}

void ScenarioRunner::execAll(const std::vector<Command>& commands) {
  for (const auto& c : commands) {
    if (stopped_) return;
    exec(c);
  }
}

// The order of steps matters: deferred actions fire after the game frame, so a release they queue
// arrives one frame later than its press. The hook comes last and sees the frame finished.
void ScenarioRunner::frame() {
  if (stopped_) return;
  if (realtime_) {
    // Frames due by the wall clock: a change of dt starts a new count from now.
    const auto now = std::chrono::steady_clock::now();
    // The first paced frame sets the origin and is due at once; later ones are due at origin +
    // count * dt_. With dt_ 0.02, count 50 is due 1 s after the origin. Counting from one origin
    // keeps sleep errors from adding up, and late frames run without sleeping until they catch up.
    if (pacedFrames_ == 0) paceFrom_ = now;
    const auto due = paceFrom_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(static_cast<double>(pacedFrames_) * dt_));
    if (due > now) std::this_thread::sleep_until(due);
    ++pacedFrames_;
  }
  runtime_.frame(dt_);
  ++stats_.frames;
  if (collectStats_) stats_.peakObjects = std::max(stats_.peakObjects, world_.liveObjectCount());
  for (auto& d : deferred_) --d.framesLeft;
  // Due entries are moved out first, so an action that adds to deferred_ would not disturb the
  // list being walked.
  std::vector<Deferred> due;
  std::erase_if(deferred_, [&](Deferred& d) {
    if (d.framesLeft > 0) return false;
    due.push_back(std::move(d));
    return true;
  });
  for (auto& d : due) d.action();
  if (afterFrame_ && !afterFrame_()) stopped_ = true;
}

void ScenarioRunner::frames(long long n) {
  for (long long i = 0; i < n && !stopped_; ++i) frame();
}

void ScenarioRunner::tapAt(float x, float y) {
  // Ids run from 900 to 999 and then start again, so a hundred taps in a row get different ids.
  // The release waits one frame: framesLeft goes from 1 to 0 after the next game frame, and only
  // then is the touch-up queued.
  const int id = nextTapId_++;
  if (nextTapId_ > 999) nextTapId_ = 900;
  world_.input().queueTouchDown(id, {x, y});
  deferred_.push_back({1, [this, id, x, y] { world_.input().queueTouchUp(id, {x, y}); }});
}

// "#Type", "#Type.reference" (the object the component's reference field points to) or
// "#Type[FIELD=VALUE]" (the first object whose Type component has that field value).
GameObject* ScenarioRunner::resolveTyped(std::string_view head) const {
  // For "Door[KEY=7]", open is 4 and eq is 8, which gives type "Door", field "KEY" and wanted "7"
  // (length 11 - 8 - 2 = 1). The first '=' after the bracket splits, so the value may hold more of
  // them.
  if (const std::size_t open = head.find('['); open != std::string_view::npos) {
    const std::size_t eq = head.find('=', open);
    if (head.back() != ']' || eq == std::string_view::npos) return nullptr;
    const std::string type(head.substr(0, open));
    const std::string field(head.substr(open + 1, eq - open - 1));
    const std::string wanted(head.substr(eq + 1, head.size() - eq - 2));
    GameObject* found = nullptr;
    world_.forEachObject([&](GameObject& o) {
      if (found) return;
      const Component* c = o.getComponentByTypeName(type);
      const FieldInfo* f = c ? c->typeInfo().field(field) : nullptr;
      if (!f) return;
      // The wanted text is parsed as the kind of value the field holds now, so the comparison is
      // between values and not spellings. Text that does not parse means no match, not an error.
      const Value actual = f->get(*c);
      Value parsed;
      std::string ignored;
      if (parseValueLike(actual, {wanted}, parsed, ignored) && parsed == actual) found = &o;
    });
    return found;
  }
  const std::size_t dot = head.find('.');
  GameObject* o = world_.findWithComponent(head.substr(0, dot), true);
  if (!o || dot == std::string_view::npos) return o;
  const Component* c = o->getComponentByTypeName(head.substr(0, dot));
  // A list reference has no single target, so it resolves to null, as do an unknown reference name
  // and a reference without slots.
  const ReferenceInfo* r = c->typeInfo().reference(head.substr(dot + 1));
  if (!r || r->isList) return nullptr;
  const std::vector<ReferenceSlot> slots = r->slots(*c);
  return slots.empty() ? nullptr : slots.front().target;
}

// The first character picks the lookup: '@' a tag, '#' a component type, '*' an object name. What
// follows the '/' is then searched from the object found. A path without such a mark goes whole to
// World::find. An empty path or one that begins with '/' gives null.
GameObject* ScenarioRunner::resolve(const std::string& path) const {
  // In "#Door[KEY=a/b]/Handle" the first '/' is at 11, inside the bracket; the search after the
  // ']' at 13 moves the end of the head to 14, leaving "Handle" as the rest.
  std::size_t headEnd = path.find('/');
  // A bracketed value may hold a '/': the head ends after the bracket.
  if (const std::size_t open = path.find('['); !path.empty() && path[0] == '#' && open < headEnd)
    if (const std::size_t close = path.find(']', open); close != std::string::npos) headEnd = path.find('/', close);
  std::string_view rest = path;
  std::string_view head = rest.substr(0, headEnd);
  rest = headEnd != std::string::npos ? rest.substr(headEnd + 1) : std::string_view();
  GameObject* start = nullptr;
  if (head.empty()) return nullptr;
  if (head[0] == '@')
    start = world_.findWithTag(head.substr(1), true);
  else if (head[0] == '#')
    start = resolveTyped(head.substr(1));
  else if (head[0] == '*')
    start = world_.findByName(head.substr(1), true);
  else
    return world_.find(path);
  if (!start) return nullptr;
  return rest.empty() ? start : start->find(rest);
}

// Counts the failure but does not stop the script, so one run can report several.
void ScenarioRunner::failCheck(const Command& c, const std::string& what) {
  ++failures_;
  out_ << "FAIL line " << c.line << ": " << what << "\n";
}

void ScenarioRunner::exec(const Command& c) {
  if (c.verb == "repeat") {
    for (int i = 0; i < c.count; ++i) execAll(c.body);
    return;
  }
  std::string failure;
  // These two report by their result whether the verb was theirs. A verb matched by nothing here
  // ends at controlService, whose failure text is then reported.
  if (execSetup(c) || execInput(c)) return;
  if (c.verb == "click" || c.verb == "invoke" || c.verb == "call" || c.verb == "set") return execOnObject(c);
  if (c.verb == "expect" || c.verb == "print") return execCheck(c);
  if (c.verb == "until") return execUntil(c);
  if (!controlService(c, failure)) failCheck(c, c.verb + ": " + failure);
}

bool ScenarioRunner::execSetup(const Command& c) {
  const auto& a = c.args;
  const std::string& v = c.verb;
  PreferencesStore& prefs = *runtime_.prefs();
  if (v == "screen") {
    world_.input().setScreenSize(std::stoi(a[0]), std::stoi(a[1]));
  } else if (v == "seed") {
    world_.random().setForcedSeed(static_cast<std::uint32_t>(std::stoull(a[0])));
  } else if (v == "clock") {
    LocalDateTime t;
    // The parser checks just that there is one argument, so a malformed date shows up here as a
    // failed check, and the clock is left as it was.
    if (!WallClock::parse(a[0], t))
      failCheck(c, "clock: not a date \"YYYY-MM-DD HH:MM:SS\": " + a[0]);
    else
      world_.clock().setManual(WallClock::fromDateTime(t));
  } else if (v == "clock.advance") {
    world_.clock().advance(std::stod(a[0]));
  } else if (v == "dt") {
    dt_ = std::stof(a[0]);
    // Due times are count * dt_, so old frames must not be counted at the new dt. After 60 frames
    // at 1/60 s, a change to 0.1 would otherwise make the next frame due 6 s after the origin
    // instead of about 1 s.
    pacedFrames_ = 0;
  } else if (v == "realtime") {
    realtime_ = a[0] == "on";
    pacedFrames_ = 0;
  } else if (v == "prefs.int") {
    prefs.setInt(a[0], std::stoi(a[1]));
  } else if (v == "prefs.float") {
    prefs.setFloat(a[0], std::stof(a[1]));
  } else if (v == "prefs.string") {
    prefs.setString(a[0], a[1]);
  } else if (v == "prefs.delete") {
    prefs.deleteKey(a[0]);
  } else if (v == "prefs.clear") {
    prefs.deleteAll();
  } else if (v == "scene") {
    // A name made of digits alone is taken as a scene index, so a scene with such a name cannot be
    // loaded by name.
    const bool isIndex = !a[0].empty() && a[0].find_first_not_of("0123456789") == std::string::npos;
    const bool ok = isIndex ? world_.loadScene(std::stoi(a[0])) : world_.loadScene(a[0]);
    if (!ok)
      failCheck(c, "scene " + a[0] + ": no such scene");
    else
      world_.applyPending();
  } else if (v == "frames") {
    frames(std::stoll(a[0]));
  } else if (v == "wait") {
    waitGameSeconds(c, std::stod(a[0]));
  } else {
    return false;
  }
  return true;
}

void ScenarioRunner::waitGameSeconds(const Command& c, double seconds) {
  const double until = world_.time().time + seconds;
  // A stopped clock never lets game time pass: give up after the real time it would take.
  const long long cap = static_cast<long long>(seconds / dt_) * 20 + 10;
  // With wait 2 and a dt of 0.5 the cap is 4 * 20 + 10 = 90 frames, where 4 would do at normal
  // speed. The 1e-9 in the comparisons keeps a rounding error in the summed time from costing an
  // extra frame.
  long long n = 0;
  while (!stopped_ && world_.time().time + 1e-9 < until && n++ < cap) frame();
  if (!stopped_ && world_.time().time + 1e-9 < until) failCheck(c, "wait: game time did not advance (time scale 0?)");
}

bool ScenarioRunner::execInput(const Command& c) {
  const auto& a = c.args;
  const std::string& v = c.verb;
  Input& input = world_.input();
  if (v == "touch.down") {
    input.queueTouchDown(std::stoi(a[0]), {std::stof(a[1]), std::stof(a[2])});
  } else if (v == "touch.move") {
    input.queueTouchMove(std::stoi(a[0]), {std::stof(a[1]), std::stof(a[2])});
  } else if (v == "touch.up") {
    input.queueTouchUp(std::stoi(a[0]), {std::stof(a[1]), std::stof(a[2])});
  } else if (v == "tap") {
    tapAt(std::stof(a[0]), std::stof(a[1]));
  } else if (v == "key.down" || v == "key.up" || v == "key.tap") {
    const Key key = keyFromName(a[0]);
    if (v == "key.up")
      input.queueKeyUp(key);
    else
      input.queueKeyDown(key);
    // key.tap has queued its press in the branch above; the release follows after one frame, as in
    // tapAt.
    if (v == "key.tap") deferred_.push_back({1, [this, key] { world_.input().queueKeyUp(key); }});
  } else {
    return false;
  }
  return true;
}

void ScenarioRunner::execOnObject(const Command& c) {
  const auto& a = c.args;
  const std::string& v = c.verb;
  std::string failure;
  GameObject* o = resolve(a[0]);
  if (!o) return failCheck(c, v + " " + a[0] + ": nothing found");
  if (v == "click" || v == "invoke") {
    if (!(v == "click" ? clickElement(*o, failure) : invokeButton(*o, failure)))
      failCheck(c, v + " " + a[0] + ": " + failure);
    return;
  }
  Component* comp = o->getComponentByTypeName(a[1]);
  if (!comp) return failCheck(c, v + " " + a[0] + ": no component " + a[1]);
  // Skips path, component and member name. The parser demands at least three arguments for call
  // and four for set, so begin() + 3 stays within the vector.
  const std::vector<std::string> rest(a.begin() + 3, a.end());
  if (v == "set") {
    const FieldInfo* f = comp->typeInfo().field(a[2]);
    Value value;
    // The field's current value tells parseValueLike which kind to parse, so a set cannot work on
    // a field without a getter.
    if (!f || !f->set)
      failCheck(c, "set: " + a[1] + " has no writable field " + a[2]);
    else if (!parseValueLike(f->get(*comp), rest, value, failure))
      failCheck(c, "set " + a[2] + ": " + failure);
    else
      f->set(*comp, value);
    return;
  }
  const OperationInfo* op = comp->typeInfo().operation(a[2]);
  if (!op) return failCheck(c, "call: " + a[1] + " has no operation " + a[2]);
  std::vector<Value> args;
  std::size_t at = 0;
  // A Vec3 parameter takes three tokens and other kinds take one: for (Vec3, int), at goes 0, 3, 4
  // and four tokens are needed. Nothing is invoked until the whole list has parsed and no token is
  // left over.
  for (const Value& kind : op->parameterKinds) {
    const std::size_t n = std::holds_alternative<Vec3>(kind) ? 3 : 1;
    if (at + n > rest.size())
      return failCheck(c, "call " + a[2] + ": takes " + std::to_string(op->parameterKinds.size()) + " argument(s)");
    Value parsed;
    const auto first = rest.begin() + static_cast<std::ptrdiff_t>(at);
    if (!parseValueLike(kind, {first, first + static_cast<std::ptrdiff_t>(n)}, parsed, failure))
      return failCheck(c, "call " + a[2] + ": " + failure);
    args.push_back(std::move(parsed));
    at += n;
  }
  if (at != rest.size()) return failCheck(c, "call " + a[2] + ": too many arguments");
  op->invoke(*comp, args);
}

void ScenarioRunner::execCheck(const Command& c) {
  std::string failure;
  auto value = read(c.probe, failure);
  if (!value) return failCheck(c, c.probe.text() + ": " + failure);
  if (c.verb == "print") {
    // Flushed, so a script running two games reads it while this one plays on.
    out_ << "{\"line\":" << c.line << ",\"probe\":" << jsonEscape(c.probe.text()) << ",\"value\":" << toJson(*value)
         << "}\n"
         << std::flush;
    return;
  }
  if (!checkHolds(c, *value, failure) && !failure.empty()) failCheck(c, failure);
}

bool ScenarioRunner::checkHolds(const Command& c, const ProbeValue& value, std::string& failure) {
  bool holds = false;
  // A false result from compare means the two sides could not be compared at all, which is
  // reported differently from a comparison that came out false.
  if (!compare(value, c.op, c.value, c.tolerance, holds, failure)) {
    failure = c.probe.text() + ": " + failure + " (actual " + toText(value) + ")";
    return false;
  }
  if (!holds) {
    std::string expected;
    for (const auto& e : c.value) expected += (expected.empty() ? "" : " ") + e;
    failure = c.verb + " " + c.probe.text() + " " + c.op + " " + expected + ", actual " + toText(value);
  }
  return holds;
}

// Runs frames until the check holds; after `seconds` of game time it fails as the check would.
// A probe that cannot be read (nothing at the path yet) is tried again on the next frame.
void ScenarioRunner::execUntil(const Command& c) {
  const double deadline = world_.time().time + c.seconds;
  // A stopped clock never lets game time pass: give up after the frames the time would take.
  const long long cap = static_cast<long long>(c.seconds / dt_) * 20 + 10;
  std::string failure;
  // The check comes before the frame, so a condition that already holds passes without advancing
  // the game, and the state at the deadline is still judged once. failure is cleared each round,
  // so the final message describes the last attempt. A stop by the hook ends the wait without
  // counting a failure.
  for (long long n = 0;; ++n) {
    failure.clear();
    if (auto value = read(c.probe, failure)) {
      if (checkHolds(c, *value, failure)) return;
    } else {
      failure = c.probe.text() + ": " + failure;
    }
    if (world_.time().time + 1e-9 >= deadline || n >= cap) break;
    frame();
    if (stopped_) return;
  }
  failCheck(c, failure + " (gave up after " + toText(ProbeValue(c.seconds)) + " s)");
}

// Returns nullopt with failure set when there is nothing to read; execCheck fails on that at once,
// while execUntil tries again. Integers are widened to double, so numeric probes share one type.
std::optional<ProbeValue> ScenarioRunner::read(const Probe& p, std::string& failure) {
  const auto& a = p.args;
  const std::string& n = p.name;
  auto* prefs = runtime_.prefs();
  auto vec = [](const Vec3& v) { return ProbeValue(std::vector<double>{v.x, v.y, v.z}); };

  if (n == "scene") return ProbeValue(world_.activeScene().name);
  if (n == "time") return ProbeValue(world_.time().time);
  if (n == "frame") return ProbeValue(static_cast<double>(world_.time().frameCount));
  if (n == "quit") return ProbeValue(world_.quitRequested());
  if (n == "log") {
    if (const LogBook* book = runtime_.logBook()) return ProbeValue(static_cast<double>(book->countContaining(a[0])));
    failure = "this run keeps no log book";
    return std::nullopt;
  }
  if (n == "pref.int") return ProbeValue(static_cast<double>(prefs->getInt(a[0])));
  if (n == "pref.float") return ProbeValue(static_cast<double>(prefs->getFloat(a[0])));
  if (n == "pref.string") return ProbeValue(prefs->getString(a[0]));
  if (n == "pref.exists") return ProbeValue(prefs->hasKey(a[0]));
  if (n == "count.tag") return ProbeValue(static_cast<double>(world_.findAllWithTag(a[0], false).size()));
  if (n == "count.name") {
    double count = 0;
    world_.forEachObject([&](GameObject& o) { count += o.name() == a[0] && o.activeInHierarchy() ? 1 : 0; }, false);
    return ProbeValue(count);
  }
  // A missing object is an answer here, not a failure, so "expect exists PATH == false" can hold.
  if (n == "exists") return ProbeValue(resolve(a[0]) != nullptr);

  // These probes need an object, so a bad path is reported here in one way. Those not answered
  // below, such as "text" or "size", still go on to readPlatform once the object is known to
  // exist.
  const bool takesPath = n == "field" || n == "active" || n == "text" || n.rfind("pos", 0) == 0 || n == "scale" ||
                         n == "anchored" || n == "size" || n == "fill" || n == "interactable" ||
                         n.rfind("anim.", 0) == 0;
  if (!takesPath) return readPlatform(p, failure);
  GameObject* o = resolve(a[0]);
  if (!o) {
    failure = "nothing found at " + a[0];
    return std::nullopt;
  }
  if (n == "active") return ProbeValue(o->activeInHierarchy());
  if (n == "pos") return vec(o->transform().position());
  if (n == "pos.x") return ProbeValue(static_cast<double>(o->transform().position().x));
  if (n == "pos.y") return ProbeValue(static_cast<double>(o->transform().position().y));
  if (n == "pos.z") return ProbeValue(static_cast<double>(o->transform().position().z));
  if (n == "scale") return vec(o->transform().localScale());
  if (n == "field") {
    Component* comp = o->getComponentByTypeName(a[1]);
    const FieldInfo* f = comp ? comp->typeInfo().field(a[2]) : nullptr;
    if (!f) {
      failure = comp ? a[1] + " has no field " + a[2] : "no component " + a[1];
      return std::nullopt;
    }
    const Value value = f->get(*comp);
    if (auto* b = std::get_if<bool>(&value)) return ProbeValue(*b);
    if (auto* i = std::get_if<int>(&value)) return ProbeValue(static_cast<double>(*i));
    if (auto* fl = std::get_if<float>(&value)) return ProbeValue(static_cast<double>(*fl));
    if (auto* s = std::get_if<std::string>(&value)) return ProbeValue(*s);
    // Vec3 is what remains after the four tests above; a further kind of Value would make std::get
    // throw.
    return vec(std::get<Vec3>(value));
  }
  return readPlatform(p, failure);
}

int runScenarioFile(GameRuntime& runtime, const std::string& path, bool stats, std::ostream& out, bool realtime,
                    std::function<bool()> afterFrame) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out << "scenario: cannot read " << path << "\n";
    out << "exit status 2\n";
    return 2;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  ParseError error;
  auto script = parseScript(buffer.str(), error);
  // Parsing covers the whole text before anything runs, so a malformed script leaves the game
  // untouched and gives status 2.
  if (!script) {
    out << "MALFORMED line " << error.line << ": " << error.reason << "\n";
    out << "exit status 2\n";
    return 2;
  }
  ScenarioRunner runner(runtime, out, stats);
  runner.setRealtime(realtime);
  runner.setAfterFrame(std::move(afterFrame));
  const int status = runner.run(*script);
  if (runner.stopped()) out << "scenario: stopped before its end\n";
  if (const LogBook* book = runtime.logBook(); book && book->dropped() > 0)
    out << "log book: the oldest " << book->dropped() << " lines were let go; log probes counted the rest\n";
  // Printed after the run, because wallSeconds is set when run() ends. The zero test avoids
  // dividing by an empty wall time.
  if (stats) {
    const auto& s = runner.stats();
    out << "stats: frames " << s.frames << ", wall " << s.wallSeconds << " s, "
        << (s.wallSeconds > 0 ? static_cast<double>(s.frames) / s.wallSeconds : 0.0) << " frames/s, peak objects "
        << s.peakObjects << ", peak memory " << peakResidentKiB() / 1024 << " MiB\n";
  }
  out << "exit status " << status << "\n";
  return status;
}

}  // namespace tb::scenario
