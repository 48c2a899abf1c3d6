// The recording's bytes: what goes in comes out, and every damaged, cut, tampered or foreign
// file is refused with a reason instead of being half read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <limits>

#include "replay/byte_codec.h"
#include "replay/run_recording.h"

namespace tb::replay {
namespace {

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
    if (i % 6 == 0) f.events.push_back({InputEvent::TouchDown, i, {i % 12 ? 180.0f : 540.0f, 640.0f}});
    if (i % 6 == 1) f.events.push_back({InputEvent::TouchUp, i - 1, {i % 12 ? 180.0f : 540.0f, 640.0f}});
    r.frames.push_back(f);
  }
  const auto bytes = encode(r);
  EXPECT_LT(bytes.size(), 64u * 1024u);
  const Decoded d = decode(bytes, "1.0");
  ASSERT_TRUE(d.recording) << d.error;
  EXPECT_EQ(d.recording->frames.size(), 36000u);
}

TEST(RecordingCodec, ARecordingOfAnotherVersionIsRefusedByName) {
  const auto bytes = encode(sampleRecording());
  const Decoded d = decode(bytes, "2.3");
  EXPECT_FALSE(d.recording);
  EXPECT_TRUE(d.otherVersion);
  EXPECT_EQ(d.error, "recorded by version 1.0 of the game; this is version 2.3 and replays only its own recordings");
}

TEST(RecordingCodec, EveryCutAndEveryDamagedByteIsRefused) {
  const auto bytes = encode(sampleRecording());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    const Decoded d = decode(cut, "1.0");
    EXPECT_FALSE(d.recording) << "cut to " << n << " bytes";
    EXPECT_FALSE(d.error.empty());
  }
  for (std::size_t at = 0; at < bytes.size(); ++at)
    for (std::uint8_t mask : {0x01, 0x80, 0xff}) {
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
  ByteReader r(bytes.data() + 6, bytes.size() - 10);
  const std::string version = r.text(64, "version");
  const std::uint32_t bodySize = r.u32();
  const std::uint32_t packedSize = r.u32();
  const std::size_t packedAt = bytes.size() - 4 - packedSize;
  std::vector<std::uint8_t> body(bodySize);
  uLongf n = bodySize;
  EXPECT_EQ(uncompress(body.data(), &n, bytes.data() + packedAt, packedSize), Z_OK);
  changeBody(body);
  uLongf packedLength = compressBound(static_cast<uLong>(body.size()));
  std::vector<std::uint8_t> packed(packedLength);
  compress2(packed.data(), &packedLength, body.data(), static_cast<uLong>(body.size()), 9);
  packed.resize(packedLength);
  ByteWriter w;
  for (std::size_t i = 0; i < 6; ++i) w.u8(bytes[i]);
  w.text(version);
  w.u32(claimBodySize >= 0 ? static_cast<std::uint32_t>(claimBodySize) : static_cast<std::uint32_t>(body.size()));
  w.u32(static_cast<std::uint32_t>(packed.size()));
  w.bytes().insert(w.bytes().end(), packed.begin(), packed.end());
  w.u32(static_cast<std::uint32_t>(crc32(0, w.bytes().data(), static_cast<uInt>(w.bytes().size()))));
  return w.bytes();
}

std::vector<std::uint8_t> sealedWith(const std::function<void(RunRecording&)>& change) {
  RunRecording r = sampleRecording();
  change(r);
  return encode(r);
}

TEST(RecordingCodec, TamperedButSealedFilesAreRefusedWithAReason) {
  const auto good = encode(sampleRecording());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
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
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << c.name << ": " << d.error;
  }
}

TEST(RecordingCodec, AnotherFormatNumberIsRefusedByNumber) {
  auto bytes = encode(sampleRecording());
  bytes[4] = 9;
  const std::size_t at = bytes.size() - 4;
  const auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(at)));
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  const Decoded d = decode(bytes, "1.0");
  EXPECT_FALSE(d.recording);
  EXPECT_EQ(d.error, "recording format 9 is not the one this game reads (1)");
}

TEST(ByteReader, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsMade) {
  ByteWriter w;
  w.varint(1'000'000);
  w.u8(1);
  ByteReader r(w.bytes().data(), w.bytes().size());
  EXPECT_EQ(r.count(kMaxFrames, "frames"), 0u);
  EXPECT_EQ(r.error(), "too many frames");
}

}  // namespace
}  // namespace tb::replay
