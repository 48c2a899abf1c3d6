// The recording's bytes: the frame a file starts with, then the compressed body.
#include <zlib.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "replay/byte_codec.h"
#include "replay/run_recording.h"

namespace tb::replay {

namespace {

// Written as raw bytes ahead of the compressed body; readFrame() tests it before the checksum, so
// a foreign file is told apart from a damaged recording.
constexpr char kMagic[4] = {'T', 'B', 'R', 'R'};
// Ceilings for the reading side, where counts and sizes come from the file and would otherwise
// decide how much gets allocated.
constexpr std::size_t kMaxVersionBytes = 64;
constexpr std::size_t kMaxTouches = 64;
constexpr std::size_t kMaxTrack = kMaxFrames;
constexpr int kMaxScreen = 16384;

// Format 1's frame header bits, under the event count: a new step (its float follows), a new screen.
constexpr unsigned kV1NewStep = 1, kV1NewScreen = 2, kV1HeaderBits = 2;
// Format 2's: a new screen, then how the step is kept (two bits), under the event count.
constexpr unsigned kNewScreen = 1, kStepShift = 1, kStepBits = 3, kHeaderBits = 3;
// Most steps repeat the one before; a window's come from a clock in whole microseconds (or
// nanoseconds), so their count, as the change from the last one, is kept instead of the float.
enum StepForm : unsigned { kSameStep = 0, kMicroseconds = 1, kNanoseconds = 2, kFloatBits = 3 };
// These double as the largest count a step may have, because a step is at most one second.
constexpr std::int64_t kMicrosPerSecond = 1'000'000, kNanosPerSecond = 1'000'000'000;

// The step a count of `unit`s a second makes, as std::chrono's duration<float> makes it.
float stepOf(std::int64_t count, std::int64_t unit) { return static_cast<float>(count) / static_cast<float>(unit); }

// The count of `unit`s a second that makes exactly `dt`, bit for bit, if there is one (a step
// is at most a second).
std::optional<std::int64_t> countOf(float dt, std::int64_t unit) {
  // The negated test also turns away NaN, which fails both comparisons.
  if (!(dt >= 0.0f && dt <= 1.0f)) return std::nullopt;
  // For 0.016667f and microseconds the product rounds to 16667, and 16667 / 1000000 in float gives
  // the same bits back, so 16667 is the answer.
  const auto guess = static_cast<std::int64_t>(std::llround(static_cast<double>(dt) * static_cast<double>(unit)));
  // Rounding may land one count off, so the neighbours are tried too. Bits are compared, not
  // values: -0.0f equals 0.0f but has other bits, finds no count and ends up stored as a float.
  for (std::int64_t n : {guess, guess - 1, guess + 1})
    if (n >= 0 && n <= unit && std::bit_cast<std::uint32_t>(stepOf(n, unit)) == std::bit_cast<std::uint32_t>(dt))
      return n;
  return std::nullopt;
}

// Packs the kind into the low three bits of one byte and the key into the upper five, so a kind
// must stay below 8 and a key below 32. Kind 3 with key 2 gives 3 | 16 = 19. Kinds up to TouchUp
// are followed by finger and position; the others end after this byte.
void writeEvent(ByteWriter& w, const InputEvent& e) {
  w.u8(static_cast<std::uint8_t>(e.kind | (static_cast<unsigned>(e.key) << 3)));
  if (e.kind <= InputEvent::TouchUp) {
    w.svarint(e.fingerId);
    w.f32(e.position.x);
    w.f32(e.position.y);
  }
}

// Undoes writeEvent(): 19 splits into kind 19 & 7 = 3 and key 19 >> 3 = 2. fail() marks the reader
// and execution carries on, so each bad value is also replaced by one the enum can hold.
InputEvent readEvent(ByteReader& r) {
  InputEvent e;
  const std::uint8_t head = r.u8();
  const unsigned kind = head & 7u, key = head >> 3;
  if (kind > InputEvent::KeyUp) r.fail("an input event of an unknown kind");
  e.kind = static_cast<InputEvent::Kind>(kind > InputEvent::KeyUp ? 0 : kind);
  if (e.kind <= InputEvent::TouchUp) {
    e.fingerId = static_cast<int>(r.svarint());
    e.position.x = r.finite("a touch position");
    e.position.y = r.finite("a touch position");
  } else {
    if (key >= static_cast<unsigned>(Key::Count)) r.fail("an unknown key");
    e.key = key >= static_cast<unsigned>(Key::Count) ? Key::Count : static_cast<Key>(key);
  }
  return e;
}

// Fields carry no tags or lengths of their own, so readStart() must take them in exactly this
// order and with the same encodings. Changing either side alone misreads everything after the
// change.
void writeStart(ByteWriter& w, const StartState& s) {
  w.varint(s.seed);
  w.varint(static_cast<std::uint64_t>(s.buildIndex));
  w.f64(s.gameTime);
  w.f64(s.fixedTime);
  w.f64(s.realtime);
  w.f64(s.fixedAccumulator);
  w.f64(s.clockSeconds);
  w.svarint(s.frameCount);
  w.f32(s.timeScale);
  w.svarint(s.restartsSinceAd);
  w.varint(static_cast<std::uint64_t>(s.screenWidth));
  w.varint(static_cast<std::uint64_t>(s.screenHeight));
  // Each list is preceded by its element count, which the reader needs before it can size the
  // list.
  w.varint(s.input.touches.size());
  for (const Touch& t : s.input.touches) {
    w.svarint(t.fingerId);
    w.f32(t.position.x);
    w.f32(t.position.y);
    w.f32(t.deltaPosition.x);
    w.f32(t.deltaPosition.y);
    w.u8(static_cast<std::uint8_t>(t.phase));
  }
  w.varint(s.input.keys.size());
  for (Key k : s.input.keys) w.u8(static_cast<std::uint8_t>(k));
  w.varint(s.input.heldBack.size());
  for (const InputEvent& e : s.input.heldBack) writeEvent(w, e);
  w.varint(s.prefs.size());
  for (const PrefEntry& p : s.prefs) {
    w.text(p.key);
    w.u8(p.kind);
    // Just the value that matches the kind is written; the reader picks its branch from the same
    // kind byte.
    if (p.kind == PrefEntry::Int)
      w.svarint(p.intValue);
    else if (p.kind == PrefEntry::Float)
      w.f32(p.floatValue);
    else
      w.text(p.stringValue);
  }
}

// Reads one side and accepts 1 to 16384. Zero or 16385 marks the reader failed and yields 1, so
// the caller still gets a positive size to carry until the failure is noticed.
int screenSide(ByteReader& r) {
  const std::uint64_t v = r.varint();
  if (v < 1 || v > kMaxScreen) r.fail("a screen size out of range");
  return v < 1 || v > kMaxScreen ? 1 : static_cast<int>(v);
}

StartState readStart(ByteReader& r) {
  StartState s;
  // Read at full width and tested before narrowing: 0x100000000 cast straight to 32 bits would
  // pass as seed 0.
  const std::uint64_t seed = r.varint();
  if (seed > 0xffffffffu) r.fail("the seed is out of range");
  s.seed = static_cast<std::uint32_t>(seed);
  const std::uint64_t index = r.varint();
  if (index > 1000) r.fail("the scene index is out of range");
  s.buildIndex = static_cast<int>(index > 1000 ? 0 : index);
  s.gameTime = r.f64("the game time");
  s.fixedTime = r.f64("the fixed time");
  s.realtime = r.f64("the real time");
  s.fixedAccumulator = r.f64("the fixed-step remainder");
  s.clockSeconds = r.f64("the clock");
  // The sign is kept in the encoding, so a negative count is seen and refused here instead of
  // turning into a huge positive one.
  const std::int64_t frames = r.svarint();
  if (frames < 0 || frames > 0x7fffffff) r.fail("the frame count is out of range");
  s.frameCount = static_cast<std::int32_t>(frames < 0 || frames > 0x7fffffff ? 0 : frames);
  s.timeScale = r.finite("the time scale");
  if (s.timeScale < 0.0f || s.timeScale > 100.0f) r.fail("the time scale is out of range");
  const std::int64_t restarts = r.svarint();
  if (restarts < 0 || restarts > 0x7fffffff) r.fail("the restart count is out of range");
  s.restartsSinceAd = static_cast<std::int32_t>(restarts < 0 || restarts > 0x7fffffff ? 0 : restarts);
  // The remainder was read earlier, among the clocks; the range test needs just the value, so its
  // place here does not affect the byte order.
  if (s.fixedAccumulator < 0.0 || s.fixedAccumulator > 1.0) r.fail("the fixed-step remainder is out of range");
  s.screenWidth = screenSide(r);
  s.screenHeight = screenSide(r);
  s.input.touches.resize(r.count(kMaxTouches, "touches"));
  for (Touch& t : s.input.touches) {
    t.fingerId = static_cast<int>(r.svarint());
    t.position.x = r.finite("a touch position");
    t.position.y = r.finite("a touch position");
    t.deltaPosition.x = r.finite("a touch movement");
    t.deltaPosition.y = r.finite("a touch movement");
    const std::uint8_t phase = r.u8();
    if (phase > static_cast<std::uint8_t>(TouchPhase::Canceled)) r.fail("a touch phase of an unknown kind");
    t.phase =
        phase > static_cast<std::uint8_t>(TouchPhase::Canceled) ? TouchPhase::Began : static_cast<TouchPhase>(phase);
  }
  // Key::Count is the ceiling, so a list may hold as many entries as there are keys.
  s.input.keys.resize(r.count(static_cast<std::size_t>(Key::Count), "keys held"));
  for (Key& k : s.input.keys) {
    const std::uint8_t v = r.u8();
    if (v >= static_cast<std::uint8_t>(Key::Count)) r.fail("an unknown key");
    k = v >= static_cast<std::uint8_t>(Key::Count) ? Key::Count : static_cast<Key>(v);
  }
  s.input.heldBack.resize(r.count(kMaxEventsPerFrame, "input events held back"));
  for (InputEvent& e : s.input.heldBack) e = readEvent(r);
  s.prefs.resize(r.count(kMaxPrefs, "preferences"));
  for (PrefEntry& p : s.prefs) {
    // Stops at the first failure; the remaining entries keep their defaults, and decode() drops
    // the whole recording anyway.
    if (r.failed()) break;
    p.key = r.text(kMaxTextBytes, "bytes in a preference key");
    const std::uint8_t kind = r.u8();
    if (kind > PrefEntry::String) r.fail("a preference of an unknown kind");
    p.kind = static_cast<PrefEntry::Kind>(kind > PrefEntry::String ? 0 : kind);
    if (p.kind == PrefEntry::Int) {
      const std::int64_t v = r.svarint();
      if (v < INT32_MIN || v > INT32_MAX) r.fail("a preference out of range");
      p.intValue = static_cast<std::int32_t>(v);
    } else if (p.kind == PrefEntry::Float) {
      p.floatValue = r.f32();  // stored as the game stored it, whatever it holds
    } else {
      p.stringValue = r.text(kMaxTextBytes, "bytes in a preference");
    }
  }
  return s;
}

// Format 2 keeps the frames in four runs of like values, which zlib packs far better than the
// values of each frame side by side: every frame's head, then the steps that are not repeats,
// then the screens that changed, then the input events.
void writeFrames(ByteWriter& w, const std::vector<RecordedFrame>& frames) {
  w.varint(frames.size());
  // Heads go straight into w while the other three runs collect here, because their bytes may
  // follow only after the last head.
  ByteWriter steps, screens, events;
  // Empty before the first frame, so that frame can never be marked as a repeat and always brings
  // its own step.
  std::optional<std::uint32_t> lastStep;  // the bits of the step before
  // Each unit has its own previous count, which stays put while steps of another form pass by.
  // readFrames() keeps the same pair; both must change at the same moments or later steps come out
  // wrong.
  std::int64_t lastMicros = 0, lastNanos = 0;
  for (const RecordedFrame& f : frames) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f.dt);
    StepForm form = kFloatBits;
    // Compared as bits, so a repeat restores the step exactly, including the sign of a zero.
    if (lastStep == bits) {
      form = kSameStep;
    } else if (const auto micros = countOf(f.dt, kMicrosPerSecond)) {
      form = kMicroseconds;
      // Steps of 16667, 16666 and 16667 microseconds are stored as 16667, -1 and 1: small, similar
      // numbers that compress well.
      steps.svarint(*micros - lastMicros);
      lastMicros = *micros;
    } else if (const auto nanos = countOf(f.dt, kNanosPerSecond)) {
      form = kNanoseconds;
      steps.svarint(*nanos - lastNanos);
      lastNanos = *nanos;
    } else {
      steps.f32(f.dt);
    }
    lastStep = bits;
    // Bit 0 is the screen flag, bits 1 and 2 the step form, and the event count sits above. Two
    // events with a step in microseconds and a new screen give 16 | 2 | 1 = 19.
    w.varint((static_cast<std::uint64_t>(f.events.size()) << kHeaderBits) | (form << kStepShift) |
             (f.screen ? kNewScreen : 0u));
    if (f.screen) {
      screens.varint(static_cast<std::uint64_t>(f.screen->first));
      screens.varint(static_cast<std::uint64_t>(f.screen->second));
    }
    for (const InputEvent& e : f.events) writeEvent(events, e);
  }
  // No lengths are stored for the runs: the heads tell the reader how many steps, screens and
  // events to expect. The order here must therefore match the order of the loops in readFrames().
  for (ByteWriter* part : {&steps, &screens, &events})
    w.bytes().insert(w.bytes().end(), part->bytes().begin(), part->bytes().end());
}

// A step kept as a count of `unit`s, changed by the svarint that follows from `last`.
float countedStep(ByteReader& r, std::int64_t& last, std::int64_t unit) {
  // The change is bounded before it is added, so last + change cannot overflow. With last at 16667
  // a change of -1 gives 16666, and the step is 16666 / 1000000. On failure last stays as it was.
  const std::int64_t change = r.svarint();
  if (change < -unit || change > unit || last + change < 0 || last + change > unit) {
    r.fail("a time step out of range");
    return 0.0f;
  }
  last += change;
  return stepOf(last, unit);
}

// Takes a step stored as plain float bits, for values no whole count reproduces. Zero and one
// second are both accepted.
float floatStep(ByteReader& r) {
  const float dt = r.finite("a time step");
  if (dt < 0.0f || dt > 1.0f) r.fail("a time step out of range");
  return dt;
}

// Format 1 stores each frame whole: head, step if new, screen if new, then events. A head of 6
// means one event (6 >> 2), a new screen (bit 1 set) and the previous step again (bit 0 clear).
std::vector<RecordedFrame> readFramesV1(ByteReader& r) {
  std::vector<RecordedFrame> frames(r.count(kMaxFrames, "frames"));
  // A negative step means none was read yet. Stored steps are never negative, so a first frame
  // without one is caught below.
  float dt = -1.0f;
  for (RecordedFrame& f : frames) {
    if (r.failed()) break;
    const std::uint64_t head = r.varint();
    const std::uint64_t events = head >> kV1HeaderBits;
    if (events > kMaxEventsPerFrame) r.fail("too many input events in a frame");
    if (head & kV1NewStep) dt = floatStep(r);
    if (dt < 0.0f) r.fail("the first frame has no time step");
    f.dt = dt;
    if (head & kV1NewScreen) {
      // The width is read in its own statement because the order in which function arguments are
      // evaluated is not fixed, and the two sides could swap.
      const int w = screenSide(r);
      f.screen = std::pair<int, int>(w, screenSide(r));
    }
    // Must come before the resize: an event count over the limit has only marked the reader
    // failed, and would otherwise still size the vector.
    if (r.failed()) break;
    f.events.resize(static_cast<std::size_t>(events));
    for (InputEvent& e : f.events) e = readEvent(r);
  }
  return frames;
}

// Format 2 is read in one pass per run: heads, steps, screens, events. The first pass sizes each
// frame's event list and keeps the low head bits, which steer the later passes.
std::vector<RecordedFrame> readFrames(ByteReader& r, std::uint16_t format) {
  if (format == 1) return readFramesV1(r);
  std::vector<RecordedFrame> frames(r.count(kMaxFrames, "frames"));
  std::vector<std::uint8_t> heads(frames.size());  // each frame's step form and screen bit
  std::uint64_t allEvents = 0;
  for (std::size_t i = 0; i < frames.size() && !r.failed(); ++i) {
    const std::uint64_t head = r.varint();
    const std::uint64_t events = head >> kHeaderBits;
    if (events > kMaxEventsPerFrame) {
      r.fail("too many input events in a frame");
      break;
    }
    // The events are made before they are read: each takes a byte at least, so no more can come
    // than there are bytes left.
    allEvents += events;
    // The bytes left still include later heads, steps and screens, so this is a loose upper bound.
    // With 100 bytes left, a total of 110 events is refused before the list that exceeds it is
    // made.
    if (allEvents > r.remaining()) {
      r.fail("the recording ends early");
      break;
    }
    frames[i].events.resize(static_cast<std::size_t>(events));
    // The count is already in the event list's size, so three bits are enough: a head of 19 leaves
    // 3, which is form 1 (microseconds) with a new screen.
    heads[i] = static_cast<std::uint8_t>(head & ((1u << kHeaderBits) - 1));
  }
  float dt = -1.0f;
  std::int64_t micros = 0, nanos = 0;
  for (std::size_t i = 0; i < frames.size() && !r.failed(); ++i) {
    // kSameStep matches none of the branches below, so dt simply carries over from the frame
    // before.
    const unsigned form = (heads[i] >> kStepShift) & kStepBits;
    if (form == kMicroseconds) dt = countedStep(r, micros, kMicrosPerSecond);
    if (form == kNanoseconds) dt = countedStep(r, nanos, kNanosPerSecond);
    if (form == kFloatBits) dt = floatStep(r);
    // Reached with a negative dt just when no step has been read yet, that is when the first frame
    // claims to repeat one.
    if (dt < 0.0f) r.fail("the first frame has no time step");
    frames[i].dt = dt;
  }
  for (std::size_t i = 0; i < frames.size() && !r.failed(); ++i)
    if (heads[i] & kNewScreen) {
      const int w = screenSide(r);
      frames[i].screen = std::pair<int, int>(w, screenSide(r));
    }
  for (RecordedFrame& f : frames) {
    if (r.failed()) break;
    for (InputEvent& e : f.events) e = readEvent(r);
  }
  return frames;
}

// Millimetres and milliseconds, each sample a step from the one before: a ghost needs no more.
void writeTrack(ByteWriter& w, const std::vector<TrackSample>& track) {
  w.varint(track.size());
  // One running value each for time, x, y and z, starting at zero, so the first sample is stored
  // in full.
  std::int64_t last[4] = {0, 0, 0, 0};
  for (const TrackSample& s : track) {
    const float values[4] = {s.time, s.position.x, s.position.y, s.position.z};
    for (int i = 0; i < 4; ++i) {
      // Rounded first and subtracted afterwards, so rounding errors do not add up along the track.
      // Times of 1.25 and 1.35 seconds become 1250 and 1350, stored as 1250 and 100.
      const auto q = static_cast<std::int64_t>(std::llround(static_cast<double>(values[i]) * 1000.0));
      w.svarint(q - last[i]);
      last[i] = q;
    }
  }
}

std::vector<TrackSample> readTrack(ByteReader& r) {
  std::vector<TrackSample> track(r.count(kMaxTrack, "track samples"));
  std::int64_t last[4] = {0, 0, 0, 0};
  constexpr std::int64_t kFar = std::int64_t{1} << 40;  // a million kilometres, in millimetres
  for (TrackSample& s : track) {
    if (r.failed()) break;
    float values[4];
    for (int i = 0; i < 4; ++i) {
      // The step is tested alone before the sums, which keeps last[i] + step far from overflow. A
      // refused step leaves the running value unchanged.
      const std::int64_t step = r.svarint();
      if (step > kFar || step < -kFar || last[i] + step > kFar || last[i] + step < -kFar)
        r.fail("a track sample out of range");
      else
        last[i] += step;
      values[i] = static_cast<float>(static_cast<double>(last[i]) / 1000.0);
    }
    s.time = values[0];
    s.position = {values[1], values[2], values[3]};
  }
  return track;
}

// Lays out the compressed part in the order decodeBody() reads it. The game version is left out
// because it must be readable before anything is unpacked; encode() puts it in the outer frame.
std::vector<std::uint8_t> encodeBody(const RunRecording& rec) {
  ByteWriter w;
  w.text(rec.playerName);
  writeStart(w, rec.start);
  writeFrames(w, rec.frames);
  writeTrack(w, rec.track);
  const RunOutcome& o = rec.outcome;
  w.f32(o.distance);
  w.svarint(o.coins);
  w.svarint(o.fallFrame);
  w.svarint(o.revives);
  w.svarint(o.jumps);
  w.svarint(o.boosts);
  w.f32(o.runStartTime);
  w.varint(o.digest);
  // The writer is local, so its buffer is moved out; returning it plainly would copy the whole
  // body.
  return std::move(w.bytes());
}

// Runs through all parts even after a failure and gives the verdict at the end. On false, rec may
// be half filled and must not be used.
bool decodeBody(const std::vector<std::uint8_t>& body, std::uint16_t format, RunRecording& rec, std::string& error) {
  ByteReader r(body.data(), body.size());
  rec.playerName = r.text(kMaxTextBytes, "bytes in the player's name");
  rec.start = readStart(r);
  rec.frames = readFrames(r, format);
  rec.track = readTrack(r);
  RunOutcome& o = rec.outcome;
  o.distance = r.finite("the distance");
  o.coins = static_cast<std::int32_t>(r.svarint());
  o.fallFrame = static_cast<std::int32_t>(r.svarint());
  o.revives = static_cast<std::int32_t>(r.svarint());
  o.jumps = static_cast<std::int32_t>(r.svarint());
  o.boosts = static_cast<std::int32_t>(r.svarint());
  o.runStartTime = r.finite("the run's start");
  o.digest = r.varint();
  // Leftover bytes mean the parts did not line up with the data, even if each value looked valid.
  if (!r.failed() && !r.atEnd()) r.fail("unexpected bytes after the recording");
  // With 600 frames the accepted values are -1 to 599; anything else points at no frame.
  if (!r.failed() && (o.fallFrame < -1 || o.fallFrame >= static_cast<std::int64_t>(rec.frames.size())))
    r.fail("the fall frame is outside the recording");
  error = r.error();
  return !r.failed();
}

}  // namespace

// Builds the file: magic, two format bytes, version text, unpacked and packed sizes, the packed
// body, and a checksum over everything before it.
std::vector<std::uint8_t> encode(const RunRecording& rec) {
  const std::vector<std::uint8_t> body = encodeBody(rec);
  // Holds the buffer's capacity going into compress2() and the bytes really used coming out, hence
  // the resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, body.data(), static_cast<uLong>(body.size()), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  ByteWriter w;
  for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
  w.u8(static_cast<std::uint8_t>(kFormatVersion & 0xff));
  w.u8(static_cast<std::uint8_t>(kFormatVersion >> 8));
  w.text(rec.gameVersion);
  // zlib's uncompress() needs the unpacked size from outside, so it is stored next to the packed
  // one.
  w.u32(static_cast<std::uint32_t>(body.size()));
  w.u32(static_cast<std::uint32_t>(packed.size()));
  w.bytes().insert(w.bytes().end(), packed.begin(), packed.end());
  // Must be written last: it covers all earlier bytes, magic and sizes included.
  w.u32(static_cast<std::uint32_t>(crc32(0, w.bytes().data(), static_cast<uInt>(w.bytes().size()))));
  return std::move(w.bytes());
}

namespace {

// The outer frame after its checks, with the body still compressed.
struct Frame {
  std::uint16_t format = 0;
  std::string version;
  std::uint32_t bodySize = 0;
  std::vector<std::uint8_t> packed;
};

// Reads the outer frame; the CRC is checked first, so a damaged file says so.
bool readFrame(const std::vector<std::uint8_t>& bytes, Frame& frame, std::string& error) {
  // The length test comes first so that memcmp() does not read past a shorter buffer.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "not a Tottle Bear run recording";
    return false;
  }
  // The smallest frame is 19 bytes: magic 4, format 2, an empty version 1, two sizes 8, checksum
  // 4. It also keeps the subtractions below from wrapping around.
  if (bytes.size() < 4 + 2 + 1 + 8 + 4) {
    error = "the recording ends early";
    return false;
  }
  const std::size_t crcAt = bytes.size() - 4;
  ByteReader tail(bytes.data() + crcAt, 4);
  if (tail.u32() != static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(crcAt)))) {
    error = "the recording is damaged or cut short (checksum mismatch)";
    return false;
  }
  // Spans what lies between the magic and the checksum, so remaining() after the sizes is exactly
  // the packed body.
  ByteReader r(bytes.data() + 4, crcAt - 4);
  frame.format = static_cast<std::uint16_t>(r.u8() | (r.u8() << 8));
  frame.version = r.text(kMaxVersionBytes, "bytes in the game version");
  frame.bodySize = r.u32();
  const std::uint32_t packedSize = r.u32();
  if (r.failed()) {
    error = r.error();
    return false;
  }
  if (frame.format < kOldestFormatVersion || frame.format > kFormatVersion) {
    error = "recording format " + std::to_string(frame.format) + " is not one this game reads (" +
            std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion) + ")";
    return false;
  }
  // zlib packs at most about 1000 to 1: a larger claim is a damaged size, not a big run.
  if (packedSize != r.remaining() || frame.bodySize > kMaxBodyBytes ||
      frame.bodySize > static_cast<std::uint64_t>(packedSize) * 1100 + 64) {
    // A packed body of 100 bytes may claim at most 110064 unpacked bytes. The test matters because
    // decode() allocates the claimed size before unpacking.
    error = "the recording's sizes do not match its contents";
    return false;
  }
  frame.packed.assign(bytes.begin() + static_cast<std::ptrdiff_t>(crcAt - packedSize),
                      bytes.begin() + static_cast<std::ptrdiff_t>(crcAt));
  return true;
}

}  // namespace

// Checks the frame without unpacking the body. An empty result can mean an unreadable frame or a
// recording with an empty version.
std::string versionOf(const std::vector<std::uint8_t>& bytes) {
  Frame frame;
  std::string error;
  return readFrame(bytes, frame, error) ? frame.version : std::string();
}

// Goes from cheap to costly: frame, version, unpacking, body. The recording is set at the very
// end, so each earlier return leaves just an error.
Decoded decode(const std::vector<std::uint8_t>& bytes, const std::string& gameVersion) {
  Decoded out;
  Frame frame;
  if (!readFrame(bytes, frame, out.error)) return out;
  // Versions must match exactly; the flag lets a caller tell this case from a damaged file.
  if (frame.version != gameVersion) {
    out.otherVersion = true;
    out.error = "recorded by version " + (frame.version.empty() ? std::string("(none)") : frame.version) +
                " of the game; this is version " + gameVersion + " and replays only its own recordings";
    return out;
  }
  std::vector<std::uint8_t> body(frame.bodySize);
  // Capacity going in, bytes produced coming out. Z_OK alone is not enough, because a body shorter
  // than claimed would also return it.
  uLongf bodySize = frame.bodySize;
  if (uncompress(body.data(), &bodySize, frame.packed.data(), static_cast<uLong>(frame.packed.size())) != Z_OK ||
      bodySize != frame.bodySize) {
    out.error = "the recording's contents do not unpack";
    return out;
  }
  RunRecording rec;
  rec.gameVersion = frame.version;
  if (!decodeBody(body, frame.format, rec, out.error)) {
    out.error = "the recording is malformed: " + out.error;
    return out;
  }
  out.recording = std::move(rec);
  return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  // Written beside and renamed over, so a crash never leaves half a recording under the name.
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a write error shows in the stream state tested next.
    // The enclosing block then closes the file before the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + partial;
      return false;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + partial + " to " + path;
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

// The size is checked before any memory is taken, and a file of exactly maxBytes passes. The
// caller's bytes stay untouched if opening or the size check fails, but not if the read does.
bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg() gives -1 on failure; the sign is tested before the cast, which would turn it into a
  // huge size.
  if (size < 0 || static_cast<std::size_t>(size) > maxBytes) {
    error = path + " is too large to be a recording";
    return false;
  }
  in.seekg(0, std::ios::beg);
  bytes.assign(static_cast<std::size_t>(size), 0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  // A file that shrank since it was measured gives a short read, which sets the fail state as
  // well.
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

}  // namespace tb::replay
