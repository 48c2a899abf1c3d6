// The synthesised sounds and the mixer that plays them.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/audio/clip_synth.h"
#include "frontend/audio/mixer.h"

namespace tb::test {
namespace {

// Checks the synthesised clips, the lookup that turns scene clip names into them, and the mixer
// that plays them. Loudness is judged by root mean square, where an empty clip counts as 0 and so
// fails the silence checks. The mixer tests use flat clips at 1000 Hz, so one frame is one
// millisecond, and pull sound by calling mix() themselves, with no audio device involved.
float rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(ClipSynth, EveryClipOfTheGameSoundsForAPlausibleTime) {
  const auto clips = audio::synthesizeClips();
  const char* names[] = {"footstep",  "tiredStep", "hurt",  "crack",  "coin",  "beep",  "start", "win",    "lose",
                         "explosion", "jump",      "boost", "typing", "cling", "click", "cheer", "splash", "squeak"};
  for (const char* name : names) {
    auto it = clips.find(name);
    ASSERT_NE(it, clips.end()) << name;
    const AudioClip& c = *it->second;
    EXPECT_EQ(c.name, name);
    EXPECT_NEAR(c.length, static_cast<float>(c.samples.size()) / c.frequency, 1e-3f) << name;
    EXPECT_GE(c.length, 0.03f) << name;
    EXPECT_LE(c.length, 2.0f) << name;
    EXPECT_GT(rms(c.samples), 0.03f) << name << " is silent";
    // ASSERT stops at the first bad sample, where EXPECT could print thousands of failures. A NaN
    // sample fails too, since it compares false.
    for (float s : c.samples) ASSERT_LE(std::abs(s), 1.0f) << name << " clips";
  }
}

TEST(ClipSynth, SceneClipNamesFindTheirSound) {
  const audio::ClipBank bank;
  const std::pair<const char*, const char*> cases[] = {
      {"footstep", "footstep"},
      {"Tired Step", "tiredStep"},
      {"impact", "footstep"},
      {"tiredSound", "tiredStep"},
      {"HurtSound", "hurt"},
      {"CrackSound", "crack"},
      {"JumpSound", "jump"},
      {"ExplosionSound", "explosion"},
      {"WinSound", "win"},
      {"LoseSound", "lose"},
      {"beepSound", "beep"},
      {"StartSound", "start"},
      {"SoundUnlock", "cling"},
      {"coin", "coin"},
      {"click", "click"},
      {"typing", "typing"},
      // The world's sounds (milestone arch, records, the lake, the penguin, jump prompts).
      {"cheer", "cheer"},
      {"new record", "win"},
      {"splash", "splash"},
      {"penguin", "squeak"},
      {"knock", "explosion"},
      {"knock thud", "explosion"},
      {"prompt tap", "beep"},
      {"prompt fail", "lose"},
      {"coin lost", "lose"},
  };
  for (const auto& [asked, expected] : cases) {
    const AudioClipRef clip = bank.find(asked);
    ASSERT_TRUE(clip) << asked;
    EXPECT_EQ(clip->name, expected) << asked;
  }
  // An unknown name gives null, not the fallback, which has to be asked for separately.
  EXPECT_EQ(bank.find("zzz"), nullptr);
  EXPECT_GT(rms(bank.fallback()->samples), 0.03f);
}

// A clip of `seconds` of constant level, at the mixer's own rate.
AudioClipRef constantClip(float seconds, float level = 0.5f, int rate = 1000) {
  AudioClip c;
  c.name = "tone";
  c.frequency = rate;
  // The product is cut to a whole number of samples: 0.005 s at 1000 Hz gives 5.
  c.samples.assign(static_cast<std::size_t>(seconds * rate), level);
  c.length = seconds;
  return std::make_shared<const AudioClip>(std::move(c));
}

// Counts in whole blocks, so the result can overshoot the real end by up to one block. The cap of
// 100000 frames ends the loop for a voice that never finishes.
int framesUntilSilent(audio::Mixer& mixer, VoiceId voice, int block) {
  std::vector<float> out(static_cast<std::size_t>(block) * 2);
  int frames = 0;
  while (mixer.isPlaying(voice) && frames < 100000) {
    mixer.mix(out.data(), block, 2);
    frames += block;
  }
  return frames;
}

TEST(Mixer, PitchScalesHowLongAVoiceLasts) {
  audio::Mixer mixer(1000);
  const auto clip = constantClip(1.0f);
  EXPECT_NEAR(framesUntilSilent(mixer, mixer.start(clip, {}), 10), 1000, 10);
  VoiceSettings fast;
  fast.pitch = 2.0f;
  // Twice the pitch uses up the 1000 samples in 500 frames; the tolerance of 10 is one block.
  EXPECT_NEAR(framesUntilSilent(mixer, mixer.start(clip, fast), 10), 500, 10);
}

TEST(Mixer, VolumeLoopStopAndBadValues) {
  audio::Mixer mixer(1000);
  mixer.masterVolume = 1.0f;
  std::vector<float> out(20);
  VoiceSettings quiet;
  quiet.volume = 0.25f;
  quiet.loop = true;
  const VoiceId v = mixer.start(constantClip(0.005f, 0.8f), quiet);
  mixer.mix(out.data(), 10, 2);
  EXPECT_NEAR(out[0], out[1], 1e-6f) << "both channels";
  // Index 18 is the tenth frame, past the clip's 5 samples, so only a loop can sound there. Its
  // level should be about 0.8 * 0.25 = 0.2.
  EXPECT_GT(out[18], 0.15f) << "a loop keeps sounding past its clip's end";
  EXPECT_LT(out[18], 0.25f);
  mixer.stop(v);
  mixer.mix(out.data(), 10, 2);
  // The buffer still held the loop's sound, so mix() has to overwrite it rather than add to it,
  // and stop() has to silence the voice without a fade.
  EXPECT_EQ(out[0], 0.0f);

  VoiceSettings broken;
  broken.volume = std::nanf("");
  broken.pitch = -3.0f;
  // Bad settings must not get the voice refused: it has 100 samples, so it should still be playing
  // after ten frames.
  const VoiceId w = mixer.start(constantClip(0.1f), broken);
  mixer.mix(out.data(), 10, 2);
  for (float s : out) EXPECT_TRUE(std::isfinite(s));
  EXPECT_TRUE(mixer.isPlaying(w));
  EXPECT_EQ(mixer.start(nullptr, {}), 0u);
  EXPECT_EQ(mixer.start(std::make_shared<const AudioClip>(), {}), 0u) << "a clip without samples cannot play";
}

TEST(Mixer, AFullMixerDropsItsOldestVoice) {
  audio::Mixer mixer(1000);
  const auto clip = constantClip(1.0f);
  const VoiceId first = mixer.start(clip, {});
  // With the first voice this makes one start more than fits. Nothing is mixed in between, so no
  // voice can end by itself.
  for (std::size_t i = 0; i < audio::Mixer::kMaxVoices; ++i) mixer.start(clip, {});
  EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kMaxVoices);
  EXPECT_FALSE(mixer.isPlaying(first));
}

}  // namespace
}  // namespace tb::test
