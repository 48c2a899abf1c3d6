// The recording's bytes: what goes in comes out, and every damaged, cut, tampered or foreign
// file is refused with a reason instead of being half read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <random>

#include "replay/byte_codec.h"
#include "replay/run_recording.h"

namespace tb::replay {
namespace {

// Builds a filled-in recording, sends it through encode and decode, and checks that it either
// comes back the same or is refused with the expected reason. Most tests start from this sample
// and change it in one of two ways. sealedWith alters the fields before encode runs, while reseal
// unpacks finished bytes, alters the body and computes the checksum anew, so that decode has to
// judge the contents and cannot stop at the checksum. Other tests damage the bytes directly, read
// a stored file of the first format, or drive ByteReader alone.
RunRecording sampleRecording() {
  RunRecording r;
  r.gameVersion = "1.0";
  r.playerName = "Zoë";
  StartState& s = r.start;
  s.seed = 0xdeadbeef;
  s.buildIndex = 4;
  s.gameTime = 12.345678;
  s.fixedTime = 12.34;
  s.realtime = 13.5;
  s.fixedAccumulator = 0.0056;
  s.clockSeconds = 1.8e9 + 0.25;
  s.frameCount = 741;
  s.timeScale = 1.0f;
  s.restartsSinceAd = 1;
  s.screenWidth = 540;
  s.screenHeight = 960;
  s.input.touches.push_back(Touch{3, {100.5f, 200.25f}, {1.0f, -2.0f}, TouchPhase::Stationary});
  s.input.keys = {Key::Z};
  s.input.heldBack.push_back(InputEvent{InputEvent::TouchUp, 3, {100.5f, 200.25f}});
  s.prefs = {{"1stRun", PrefEntry::Int, -7, 0, ""},
             {"Zoë_coinAmount", PrefEntry::Int, 2147483647, 0, ""},
             {"music", PrefEntry::Float, 0, 0.3f, ""},
             {"username", PrefEntry::String, 0, 0, "Zoë"}};
  for (int i = 0; i < 50; ++i) {
    RecordedFrame f;
    f.dt = i < 30 ? 1.0f / 60.0f : 0.0173f;
    // The table of tampered files reaches into frames 10, 20 and 40 by index and takes events[0]
    // or the screen there, so these events have to stay in their frames. Moving one would leave a
    // case indexing an empty list.
    if (i == 10) f.events.push_back({InputEvent::TouchDown, 1, {180.0f, 640.0f}});
    if (i == 11) f.events.push_back({InputEvent::TouchMove, 1, {181.5f, 640.0f}});
    if (i == 12) f.events.push_back({InputEvent::TouchUp, -1, {181.5f, 641.0f}});
    if (i == 20) f.events.push_back({InputEvent::KeyDown, 0, {}, Key::Return});
    if (i == 21) f.events.push_back({InputEvent::KeyUp, 0, {}, Key::Down});
    if (i == 40) f.screen = std::pair<int, int>(1280, 720);
    r.frames.push_back(f);
  }
  for (int i = 0; i < 20; ++i)
    r.track.push_back({0.1f * static_cast<float>(i), {0.5f, 1.25f, 3.7f * static_cast<float>(i)}});
  r.outcome = {123.456f, 87, 44, 1, 3, 1, 4.25f, 0x123456789abcdefull};
  return r;
}

void expectSameRecording(const RunRecording& a, const RunRecording& b) {
  EXPECT_EQ(a.gameVersion, b.gameVersion);
  EXPECT_EQ(a.playerName, b.playerName);
  EXPECT_EQ(a.start.seed, b.start.seed);
  EXPECT_EQ(a.start.buildIndex, b.start.buildIndex);
  EXPECT_EQ(a.start.gameTime, b.start.gameTime);
  EXPECT_EQ(a.start.fixedAccumulator, b.start.fixedAccumulator);
  EXPECT_EQ(a.start.clockSeconds, b.start.clockSeconds);
  EXPECT_EQ(a.start.frameCount, b.start.frameCount);
  EXPECT_EQ(a.start.restartsSinceAd, b.start.restartsSinceAd);
  EXPECT_EQ(a.start.screenWidth, b.start.screenWidth);
  EXPECT_EQ(a.start.prefs, b.start.prefs);
  // The sizes are asserted before element 0 is read. A failed ASSERT leaves only this helper, and
  // the calling test goes on. Both recordings need at least one touch, since equal sizes of zero
  // would pass the check and still be indexed.
  ASSERT_EQ(a.start.input.touches.size(), b.start.input.touches.size());
  EXPECT_EQ(a.start.input.touches[0].position, b.start.input.touches[0].position);
  EXPECT_EQ(a.start.input.touches[0].phase, b.start.input.touches[0].phase);
  EXPECT_EQ(a.start.input.keys, b.start.input.keys);
  ASSERT_EQ(a.start.input.heldBack.size(), b.start.input.heldBack.size());
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    EXPECT_EQ(a.frames[i].dt, b.frames[i].dt) << "frame " << i;  // bit for bit
    EXPECT_EQ(a.frames[i].screen, b.frames[i].screen) << "frame " << i;
    ASSERT_EQ(a.frames[i].events.size(), b.frames[i].events.size()) << "frame " << i;
    for (std::size_t e = 0; e < a.frames[i].events.size(); ++e) {
      EXPECT_EQ(a.frames[i].events[e].kind, b.frames[i].events[e].kind);
      EXPECT_EQ(a.frames[i].events[e].fingerId, b.frames[i].events[e].fingerId);
      EXPECT_EQ(a.frames[i].events[e].position, b.frames[i].events[e].position);
      EXPECT_EQ(a.frames[i].events[e].key, b.frames[i].events[e].key);
    }
  }
  ASSERT_EQ(a.track.size(), b.track.size());
  for (std::size_t i = 0; i < a.track.size(); ++i) {
    // Track points may come back up to 0.001 off, unlike the frame steps above, which have to be
    // equal.
    EXPECT_NEAR(a.track[i].time, b.track[i].time, 0.001f);
    EXPECT_NEAR(a.track[i].position.z, b.track[i].position.z, 0.001f);
  }
  EXPECT_EQ(a.outcome, b.outcome);
}

TEST(RecordingCodec, WhatIsWrittenIsReadBackExactly) {
  const RunRecording r = sampleRecording();
  const auto bytes = encode(r);
  const Decoded d = decode(bytes, "1.0");
  ASSERT_TRUE(d.recording) << d.error;
  expectSameRecording(r, *d.recording);
  EXPECT_EQ(versionOf(bytes), "1.0");
}

TEST(RecordingCodec, ALongSteadyRunPacksSmall) {
  RunRecording r = sampleRecording();
  r.frames.clear();
  // Ten minutes at 60 frames a second, a tap every 0.1 s.
  for (int i = 0; i < 36000; ++i) {
    RecordedFrame f;
    f.dt = 1.0f / 60.0f;
    // Each press uses its frame number as the finger id, and the release one frame later uses i -
    // 1, so the two belong together: frame 6 presses finger 6 and frame 7 releases it.
    if (i % 6 == 0) f.events.push_back({InputEvent::TouchDown, i, {i % 12 ? 180.0f : 540.0f, 640.0f}});
    if (i % 6 == 1) f.events.push_back({InputEvent::TouchUp, i - 1, {i % 12 ? 180.0f : 540.0f, 640.0f}});
    r.frames.push_back(f);
  }
  const auto bytes = encode(r);
  // 65,536 bytes over 36,000 frames leaves about 1.8 bytes a frame for steps and taps together.
  EXPECT_LT(bytes.size(), 64u * 1024u);
  const Decoded d = decode(bytes, "1.0");
  ASSERT_TRUE(d.recording) << d.error;
  EXPECT_EQ(d.recording->frames.size(), 36000u);
}

TEST(RecordingCodec, ARecordingOfAnotherVersionIsRefusedByName) {
  const auto bytes = encode(sampleRecording());
  const Decoded d = decode(bytes, "2.3");
  EXPECT_FALSE(d.recording);
  // The file itself is intact here, so otherVersion lets a caller tell a foreign recording from a
  // damaged one without reading the error text.
  EXPECT_TRUE(d.otherVersion);
  EXPECT_EQ(d.error, "recorded by version 1.0 of the game; this is version 2.3 and replays only its own recordings");
}

TEST(RecordingCodec, EveryCutAndEveryDamagedByteIsRefused) {
  const auto bytes = encode(sampleRecording());
  // The loop stops one short of the full length, which would decode. The shortest cuts have no
  // room for the six leading bytes and the four of the checksum, so decode has to look at the
  // length before it reads either.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    const Decoded d = decode(cut, "1.0");
    EXPECT_FALSE(d.recording) << "cut to " << n << " bytes";
    EXPECT_FALSE(d.error.empty());
  }
  for (std::size_t at = 0; at < bytes.size(); ++at)
    for (std::uint8_t mask : {0x01, 0x80, 0xff}) {
      // The masks flip the lowest bit, the highest bit and the whole byte. A CRC-32 notices every
      // change confined to one byte, and the loop also covers the four checksum bytes, where the
      // stored value no longer fits the contents.
      auto damaged = bytes;
      damaged[at] ^= mask;
      const Decoded d = decode(damaged, "1.0");
      EXPECT_FALSE(d.recording) << "byte " << at << " ^ " << int(mask);
    }
}

// Rewrites the body and seals the file again with a right checksum: what a tamperer who knows the
// format could make. The reader must still refuse what does not hold together.
std::vector<std::uint8_t> reseal(const std::vector<std::uint8_t>& bytes,
                                 const std::function<void(std::vector<std::uint8_t>&)>& changeBody,
                                 std::int64_t claimBodySize = -1) {
  // The layout relied on here is six leading bytes, the game version as text, the body size, the
  // packed size, the zlib data and a four-byte checksum. The reader starts after the six bytes and
  // is given ten fewer than the file has, which keeps it off the checksum.
  ByteReader r(bytes.data() + 6, bytes.size() - 10);
  const std::string version = r.text(64, "version");
  const std::uint32_t bodySize = r.u32();
  const std::uint32_t packedSize = r.u32();
  // Counted back from the end: the packed data stops right before the checksum, so its start
  // follows from its size without knowing how long the version text was.
  const std::size_t packedAt = bytes.size() - 4 - packedSize;
  std::vector<std::uint8_t> body(bodySize);
  // uncompress takes the buffer's capacity in n and replaces it with the length it wrote.
  uLongf n = bodySize;
  EXPECT_EQ(uncompress(body.data(), &n, bytes.data() + packedAt, packedSize), Z_OK);
  changeBody(body);
  // The body may have grown or shrunk in changeBody, so the buffer is sized anew for the worst
  // case. compress2 then lowers packedLength to what it used, and the resize below drops the
  // unused tail, which would otherwise be written as packed data.
  uLongf packedLength = compressBound(static_cast<uLong>(body.size()));
  std::vector<std::uint8_t> packed(packedLength);
  compress2(packed.data(), &packedLength, body.data(), static_cast<uLong>(body.size()), 9);
  packed.resize(packedLength);
  ByteWriter w;
  // Copied as they are, so the forged file keeps its format number and is not refused for that.
  for (std::size_t i = 0; i < 6; ++i) w.u8(bytes[i]);
  w.text(version);
  // A claim of zero or more is written in place of the true size, which makes the header disagree
  // with the packed data. The default of -1 writes the real size of the changed body.
  w.u32(claimBodySize >= 0 ? static_cast<std::uint32_t>(claimBodySize) : static_cast<std::uint32_t>(body.size()));
  w.u32(static_cast<std::uint32_t>(packed.size()));
  w.bytes().insert(w.bytes().end(), packed.begin(), packed.end());
  // The checksum covers everything before it, so it has to be computed after the last other field
  // is written.
  w.u32(static_cast<std::uint32_t>(crc32(0, w.bytes().data(), static_cast<uInt>(w.bytes().size()))));
  return w.bytes();
}

std::vector<std::uint8_t> sealedWith(const std::function<void(RunRecording&)>& change) {
  RunRecording r = sampleRecording();
  // The change is made before encoding, so the checksum is right for the bad value. This relies on
  // encode writing such a value and leaving the refusal to decode.
  change(r);
  return encode(r);
}

TEST(RecordingCodec, TamperedButSealedFilesAreRefusedWithAReason) {
  const auto good = encode(sampleRecording());
  // NaN compares false with both ends of a range, so a check such as dt < 0 or dt > 1 would let it
  // through. That is why it has a reason of its own in the table.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Bad values go through sealedWith, bad sizes through reseal. The fall frame 50 is the first
  // index outside the sample's frames 0 to 49. Cutting three bytes leaves the frame count
  // believable and the end missing, while cutting half leaves fewer bytes than the count needs,
  // hence the different reasons. Deflate packs at most about 1,032 to 1, so a body of 200,000,000
  // bytes would need some 194,000 packed bytes, and the claim can be refused from the sizes alone.
  const Case cases[] = {
      {"empty file", {}, "not a Tottle Bear run recording"},
      {"another kind of file",
       {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "not a Tottle Bear run recording"},
      {"a step that is not a number", sealedWith([&](RunRecording& r) { r.frames[3].dt = nan; }),
       "a time step is not a number"},
      {"a negative step", sealedWith([](RunRecording& r) { r.frames[0].dt = -0.01f; }), "a time step out of range"},
      {"a step of a whole minute", sealedWith([](RunRecording& r) { r.frames[5].dt = 60.0f; }),
       "a time step out of range"},
      {"a touch at infinity",
       sealedWith([](RunRecording& r) { r.frames[10].events[0].position.x = std::numeric_limits<float>::infinity(); }),
       "a touch position is not a number"},
      {"an unknown key", sealedWith([](RunRecording& r) { r.frames[20].events[0].key = Key::Count; }),
       "an unknown key"},
      {"a screen of no pixels", sealedWith([](RunRecording& r) { r.frames[40].screen = std::pair<int, int>(0, 720); }),
       "a screen size out of range"},
      {"a fall after the last frame", sealedWith([](RunRecording& r) { r.outcome.fallFrame = 50; }),
       "the fall frame is outside the recording"},
      {"a time scale out of range", sealedWith([](RunRecording& r) { r.start.timeScale = 1e9f; }),
       "the time scale is out of range"},
      {"bytes after the end", reseal(good, [](std::vector<std::uint8_t>& b) { b.push_back(0); }),
       "unexpected bytes after the recording"},
      {"a body cut short", reseal(good, [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 3); }),
       "the recording ends early"},
      {"a body cut in its frames", reseal(good, [](std::vector<std::uint8_t>& b) { b.resize(b.size() / 2); }),
       "too many frames"},
      {"a body size that is not the body's",
       reseal(
           good, [](std::vector<std::uint8_t>&) {}, 100),
       "the recording's contents do not unpack"},
      {"a body size far beyond what zlib packs",
       reseal(
           good, [](std::vector<std::uint8_t>&) {}, 200'000'000),
       "the recording's sizes do not match its contents"},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.bytes, "1.0");
    EXPECT_FALSE(d.recording) << c.name;
    // The reason only has to occur somewhere in the error, which may say more around it.
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << c.name << ": " << d.error;
  }
}

TEST(RecordingCodec, AnotherFormatNumberIsRefusedByNumber) {
  auto bytes = encode(sampleRecording());
  // Byte 4 is the low byte of the format number, and byte 5 the high one.
  bytes[4] = 9;
  const std::size_t at = bytes.size() - 4;
  const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(at)));
  // The checksum is patched in place, low byte first: 0x12345678 would be stored as 78 56 34 12.
  // Without this the changed format byte would also make the file a damaged one, and the test
  // could not tell which refusal it got.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  const Decoded d = decode(bytes, "1.0");
  EXPECT_FALSE(d.recording);
  EXPECT_EQ(d.error, "recording format 9 is not one this game reads (1 to 2)");
}

// Steps as they come: the scenario runner's steady one, a window's clock in whole microseconds
// (and a clock in nanoseconds), floats no clock makes, zeros of both signs, the largest step.
// Each is read back bit for bit; a repeated step costs nothing, a window's about a byte a frame
// more than the steady run with the same taps.
TEST(RecordingCodec, EveryPatternOfStepsIsReadBackBitForBit) {
  using std::chrono::duration;
  using std::chrono::microseconds;
  using std::chrono::nanoseconds;
  // The seed is fixed, but the generator is shared by the cases through the lambdas, so reordering
  // the cases or adding a draw changes the steps of those after it.
  std::mt19937 rng(17);
  // Both ends are included: jitter(40) gives -40 to 40, and jitter(50) is 0 about once in 101
  // draws, which adds an occasional late frame of 500 microseconds.
  auto jitter = [&](int spread) { return std::uniform_int_distribution<int>(-spread, spread)(rng); };
  auto micros = [](long long n) { return duration<float>(microseconds(n)).count(); };
  auto nanos = [](long long n) { return duration<float>(nanoseconds(n)).count(); };
  struct Case {
    const char* name;
    std::function<float(int)> step;  // the step of frame i
    double mostBytesPerFrame;        // more than the steady run takes, or -1 when size does not matter
  };
  // The steady case has to stay first, because its size is the base the others are measured
  // against, and its own limit is therefore exactly 0. The limits are averages over 36,000 frames:
  // 1.25 allows 45,000 bytes more than the steady run, 0.05 only 1,800.
  const Case cases[] = {
      {"steady sixtieths", [](int) { return 1.0f / 60.0f; }, 0.0},
      {"a window's microseconds", [&](int) { return micros(16'100 + jitter(40) + (jitter(50) == 0 ? 500 : 0)); }, 1.25},
      {"a clock's nanoseconds", [&](int) { return nanos(16'666'667 + jitter(20'000)); }, 2.75},
      {"two steps in turn", [&](int i) { return i % 2 ? micros(16'000) : micros(17'000); }, 0.05},
      {"floats no clock makes",
       [&](int i) { return std::nextafter(1.0f / 60.0f, 1.0f) + static_cast<float>(i % 7) * 1e-9f; }, -1},
      {"zeros of both signs and the extremes",
       [](int i) {
         // Neighbouring 0.0f and -0.0f differ in the sign bit alone, so a codec that looks for a
         // repeated step with == would lose the sign.
         const float steps[] = {0.0f, -0.0f, 0.0f, 1.0f, std::numeric_limits<float>::denorm_min(), 1e-7f, 0.1f};
         return steps[i % 7];
       },
       -1},
      {"microseconds from nothing to a whole second and back",
       [&](int i) { return micros(i % 3 == 0   ? 0
                                  : i % 3 == 1 ? 1'000'000
                                               : 1); }, -1},
  };
  std::size_t steadyBytes = 0;
  for (const Case& c : cases) {
    RunRecording r = sampleRecording();
    r.frames.clear();
    for (int i = 0; i < 36'000; ++i) {
      RecordedFrame f;
      // Called once per frame and kept, since the random cases would give another value on a
      // second call. The comparison below reads the stored step.
      f.dt = c.step(i);
      if (i % 6 == 0) f.events.push_back({InputEvent::TouchDown, i, {i % 12 ? 180.0f : 540.0f, 640.0f}});
      if (i % 6 == 1) f.events.push_back({InputEvent::TouchUp, i - 1, {i % 12 ? 180.0f : 540.0f, 640.0f}});
      r.frames.push_back(f);
    }
    const auto bytes = encode(r);
    const Decoded d = decode(bytes, "1.0");
    ASSERT_TRUE(d.recording) << c.name << ": " << d.error;
    // Asserted, because the loop below indexes the decoded frames by the original's count.
    ASSERT_EQ(d.recording->frames.size(), r.frames.size()) << c.name;
    int differing = 0;
    // The bits are compared because == takes 0.0f and -0.0f for equal. Counting the differences
    // gives one failure per case where a check per frame could give 36,000.
    for (std::size_t i = 0; i < r.frames.size(); ++i)
      differing +=
          std::bit_cast<std::uint32_t>(d.recording->frames[i].dt) != std::bit_cast<std::uint32_t>(r.frames[i].dt);
    EXPECT_EQ(differing, 0) << c.name << ": steps read back with other bits";
    // Zero stands for not yet measured, so only the first case sets it.
    if (steadyBytes == 0) steadyBytes = bytes.size();
    // Both sizes become doubles before the subtraction. A file smaller than the steady one would
    // otherwise wrap around to a huge unsigned number.
    const double extra = (static_cast<double>(bytes.size()) - static_cast<double>(steadyBytes)) / 36'000.0;
    if (c.mostBytesPerFrame >= 0.0) {
      EXPECT_LE(extra, c.mostBytesPerFrame) << c.name << ": " << bytes.size() << " bytes";
    }
    std::cout << c.name << ": " << bytes.size() << " bytes for ten minutes\n";
  }
}

// A file of the first format (a ten-minute run, by the build before steps were counted) is read
// as it was written, and the same recording in today's format holds the very same frames.
TEST(RecordingCodec, TheFirstFormatIsStillRead) {
  std::vector<std::uint8_t> old;
  std::string error;
  // TB_REPLAY_TEST_DATA has to be a string literal, since it is joined to the file name at compile
  // time.
  ASSERT_TRUE(readFile(TB_REPLAY_TEST_DATA "/format1_ten_minute_run.tbr", old, error)) << error;
  // Bytes 4 and 5 are read next, so a shorter file has to stop the test here.
  ASSERT_GE(old.size(), 6u);
  EXPECT_EQ(old[4] | (old[5] << 8), 1) << "the file is of the first format";
  const Decoded d = decode(old, "1.0");
  ASSERT_TRUE(d.recording) << d.error;
  const RunRecording& r = *d.recording;
  EXPECT_EQ(r.frames.size(), 36'218u);
  EXPECT_EQ(r.outcome.coins, 4198);
  EXPECT_EQ(r.outcome.fallFrame, 1843);
  EXPECT_EQ(r.outcome.boosts, 1);
  // The expected distance is written to one decimal, and 0.05 is the most that such rounding can
  // take away.
  EXPECT_NEAR(r.outcome.distance, 24511.7f, 0.05f);
  std::size_t events = 0;
  for (const RecordedFrame& f : r.frames) {
    // Each step has to equal the first, so this file shows a steady run only.
    EXPECT_EQ(f.dt, r.frames[0].dt);
    events += f.events.size();
  }
  // 2 + 6,000 * 2 = 12,002.
  EXPECT_EQ(events, 12'002u) << "the start button's click and 6,000 taps, each a press and a release";
  const auto now = encode(r);
  // encode writes the current format whatever the recording was read from, so decoding again takes
  // the newer path, and the comparisons below set the two formats against each other.
  EXPECT_EQ(now[4] | (now[5] << 8), kFormatVersion);
  const Decoded again = decode(now, "1.0");
  ASSERT_TRUE(again.recording) << again.error;
  const RunRecording& b = *again.recording;
  EXPECT_EQ(b.playerName, r.playerName);
  EXPECT_EQ(b.start.seed, r.start.seed);
  EXPECT_EQ(b.start.prefs, r.start.prefs);
  ASSERT_EQ(b.frames.size(), r.frames.size());
  for (std::size_t i = 0; i < r.frames.size(); ++i) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(b.frames[i].dt), std::bit_cast<std::uint32_t>(r.frames[i].dt)) << i;
    ASSERT_EQ(b.frames[i].events.size(), r.frames[i].events.size()) << i;
    for (std::size_t e = 0; e < r.frames[i].events.size(); ++e) {
      EXPECT_EQ(b.frames[i].events[e].kind, r.frames[i].events[e].kind) << i;
      EXPECT_EQ(b.frames[i].events[e].position, r.frames[i].events[e].position) << i;
    }
  }
  EXPECT_EQ(b.track.size(), r.track.size());
  EXPECT_EQ(b.outcome, r.outcome);
}

// Frames that claim more input events than the bytes left could hold are refused before the
// events are made.
TEST(RecordingCodec, FramesClaimingMoreEventsThanTheFileHoldsAreRefused) {
  RunRecording r = sampleRecording();
  r.frames.assign(1000, RecordedFrame{1.0f / 60.0f, {InputEvent{InputEvent::KeyDown, 0, {}, Key::Z}}, {}});
  // -1 means no fall, so the outcome does not depend on how many frames the test makes.
  r.outcome.fallFrame = -1;
  const auto good = encode(r);
  // The unforged file has to decode first, or the refusal at the end could have another cause than
  // the forged counts.
  ASSERT_TRUE(decode(good, "1.0").recording);
  // Every frame after the first: one event, the step repeated (head 1 << 3).
  const std::vector<std::uint8_t> heads(999, 0x08);
  int found = 0;
  const auto forged = reseal(good, [&](std::vector<std::uint8_t>& body) {
    // The search works only while the heads of successive frames lie side by side in the body. If
    // that changes, found stays 0 and the assertion below stops the test before it passes or fails
    // for the wrong reason.
    const auto at = std::search(body.begin(), body.end(), heads.begin(), heads.end());
    if (at == body.end()) return;
    // 15 << 3 is 0x78, the largest count that leaves the byte's top bit clear. The body keeps its
    // length, yet 999 frames now claim 14,985 events where 999 are stored.
    std::fill(at, at + 999, std::uint8_t{15 << 3});  // fifteen events each
    ++found;
  });
  ASSERT_EQ(found, 1);
  const Decoded d = decode(forged, "1.0");
  EXPECT_FALSE(d.recording);
  EXPECT_NE(d.error.find("the recording ends early"), std::string::npos) << d.error;
}

// A counted step that a tamperer pushes past a second, or below nothing, is refused.
TEST(RecordingCodec, CountedStepsOutOfRangeAreRefused) {
  RunRecording r = sampleRecording();
  // One frame leaves a single step to find in the body. It also puts the sample's fall outside the
  // recording, so the fall frame is cleared below.
  r.frames.resize(1);
  r.frames[0].dt = std::chrono::duration<float>(std::chrono::microseconds(500'000)).count();
  r.outcome.fallFrame = -1;
  const auto good = encode(r);
  ASSERT_TRUE(decode(good, "1.0").recording);
  // The step's change from nothing: the svarint of +500,000, three bytes.
  auto svarint = [](std::int64_t v) {
    ByteWriter w;
    w.svarint(v);
    return w.bytes();
  };
  const std::vector<std::uint8_t> kept = svarint(500'000);
  ASSERT_EQ(kept.size(), 3u);
  struct Case {
    const char* name;
    std::int64_t change;
  };
  // Each value is just beyond its end of the range: a step of 1,000,000 microseconds is read back
  // in the test of step patterns, and 1,000,001 has to be refused.
  for (const Case& c : {Case{"past a second", 1'000'001}, Case{"below nothing", -500'001}}) {
    const std::vector<std::uint8_t> forged = svarint(c.change);
    // The forged number has to be as long as the one it replaces, or the copy would run into the
    // bytes after it and damage something other than the step.
    ASSERT_EQ(forged.size(), kept.size()) << c.name;
    int found = 0;
    const auto bytes = reseal(good, [&](std::vector<std::uint8_t>& body) {
      // Every match is replaced and counted, and the search resumes one byte further on. Finding
      // exactly one shows that the pattern stood for the step and did not also turn up by chance
      // elsewhere in the body.
      for (auto at = std::search(body.begin(), body.end(), kept.begin(), kept.end()); at != body.end();
           at = std::search(at + 1, body.end(), kept.begin(), kept.end())) {
        std::copy(forged.begin(), forged.end(), at);
        ++found;
      }
    });
    ASSERT_EQ(found, 1) << c.name;
    const Decoded d = decode(bytes, "1.0");
    EXPECT_FALSE(d.recording) << c.name;
    EXPECT_NE(d.error.find("a time step out of range"), std::string::npos) << c.name << ": " << d.error;
  }
}

TEST(ByteReader, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsMade) {
  ByteWriter w;
  // Once this count is read a single byte is left, far too few for a million frames. A result of 0
  // gives a caller that reserves or loops by it nothing to do, and the cause is kept in error().
  w.varint(1'000'000);
  w.u8(1);
  // The reader gets a pointer into the writer's buffer, so w has to outlive r and must not grow
  // while r is in use.
  ByteReader r(w.bytes().data(), w.bytes().size());
  EXPECT_EQ(r.count(kMaxFrames, "frames"), 0u);
  EXPECT_EQ(r.error(), "too many frames");
}

}  // namespace
}  // namespace tb::replay
