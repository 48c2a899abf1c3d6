#pragma once
// A recording of one single run: everything that drives it (the state the run scene started
// from, then each frame's time step and input) and what it reached. Replaying the frames into a
// world restored to the start state gives the same run, frame for frame, on the same build.
//
// On disk (docs/replays.md): "TBRR", a format number, the game version that made it, the body
// compressed with zlib, a CRC-32 over all of it. A file that is damaged, cut short or made by
// another version is refused with a reason, never half read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace tb::replay {

// Written as the newest; read back to the oldest. Format 2 keeps a step as a count of micro- or
// nanoseconds where one makes it exactly (format 1 kept every new step's float).
inline constexpr std::uint16_t kFormatVersion = 2;
inline constexpr std::uint16_t kOldestFormatVersion = 1;

// One preference as the run scene found it.
struct PrefEntry {
  enum Kind : std::uint8_t { Int = 0, Float = 1, String = 2 };
  std::string key;
  Kind kind = Int;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  bool operator==(const PrefEntry&) const = default;
};

// The world as the run scene began: seed, clocks, screen, held input, the whole profile.
struct StartState {
  std::uint32_t seed = 0;
  int buildIndex = 0;
  double gameTime = 0.0;
  double fixedTime = 0.0;
  double realtime = 0.0;
  double fixedAccumulator = 0.0;
  double clockSeconds = 0.0;  // the local wall clock
  std::int32_t frameCount = 0;
  float timeScale = 1.0f;
  std::int32_t restartsSinceAd = 0;  // paces interstitials: the fall may show one
  int screenWidth = 720;
  int screenHeight = 1280;
  Input::HeldState input;
  std::vector<PrefEntry> prefs;
};

struct RecordedFrame {
  float dt = 0.0f;
  std::vector<InputEvent> events;
  std::optional<std::pair<int, int>> screen;  // the screen changed size before this frame
};

// Where the bear was, every tenth of a second of game time: drives ghosts.
struct TrackSample {
  float time = 0.0f;  // game seconds since the run scene began
  Vec3 position{0.0f};
};

// What the run reached, as the recording game saw it (and as a replay must see it again).
struct RunOutcome {
  float distance = 0.0f;
  std::int32_t coins = 0;       // coins gained during the run
  std::int32_t fallFrame = -1;  // frame of the last fall; -1 when the bear never fell
  std::int32_t revives = 0;
  std::int32_t jumps = 0;
  std::int32_t boosts = 0;
  float runStartTime = -1.0f;  // game seconds from the scene's start to the end of the countdown
  // A hash of every frame's game time, the bear's pose and distance and the numbers drawn: the
  // same only when the whole run went the same way.
  std::uint64_t digest = 0;
  bool operator==(const RunOutcome&) const = default;
};

struct RunRecording {
  std::string gameVersion;
  std::string playerName;
  StartState start;
  std::vector<RecordedFrame> frames;
  std::vector<TrackSample> track;
  RunOutcome outcome;
};

// Bounds a file must keep to (a longer run is not recorded past them).
inline constexpr std::size_t kMaxFrames = 4'000'000;  // over 18 hours at 60 frames per second
inline constexpr std::size_t kMaxEventsPerFrame = 256;
inline constexpr std::size_t kMaxPrefs = 16'384;
inline constexpr std::size_t kMaxTextBytes = 65'536;
inline constexpr std::size_t kMaxBodyBytes = 256u << 20;

std::vector<std::uint8_t> encode(const RunRecording& recording);

struct Decoded {
  std::optional<RunRecording> recording;
  std::string error;  // why the bytes were refused
  bool otherVersion = false;
};
// Refuses damaged, truncated or malformed bytes, and recordings of a game version other than
// `gameVersion`, each with a reason.
Decoded decode(const std::vector<std::uint8_t>& bytes, const std::string& gameVersion);
// The game version a recording names, or empty when the bytes are not a readable recording.
std::string versionOf(const std::vector<std::uint8_t>& bytes);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
              std::size_t maxBytes = kMaxBodyBytes);

}  // namespace tb::replay
