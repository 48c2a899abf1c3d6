/*
 * Checks sound playback by stepping a world frame by frame and reading what a recording output was
 * told. A source starts a voice on the output for a clip or a one-shot and keeps its own clock, so
 * the tests compare two views: the state of the source and the recorded voices. Voices are
 * numbered in the order they were started. The last test covers the library that hands out clips
 * by name and needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fx/anim_fx_support.h"
#include "platform/core/log.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/recording_audio_output.h"

namespace tb::test {
namespace {

// Gives the world a recording output and registers three clips whose lengths, at 60 frames per
// second, are 30, 18 and 120 frames. Checks that a clip has ended look one frame past its length,
// so rounding in the summed frame times cannot tip them.
class AudioTest : public WorldTest {
 protected:
  AudioTest() {
    world.provide<AudioOutput>(&output);
    impact = library.add("impact", 0.5f);
    crack = library.add("CrackSound", 0.3f);
    music = library.add("music", 2.0f);
  }
  // The world outlives the members of this fixture: take the output away before it goes.
  ~AudioTest() override { world.provide<AudioOutput>(nullptr); }
  // Flag and clip are set after the component is added. That is early enough, because play on
  // awake picks its clip in the next frame and not inside addComponent.
  AudioSource& makeSource(AudioClipRef clip = nullptr, bool playOnAwake = false) {
    GameObject& o = world.createObject("Bear");
    AudioSource& s = o.addComponent<AudioSource>();
    s.playOnAwake = playOnAwake;
    s.clip = std::move(clip);
    return s;
  }
  RecordingAudioOutput output;
  AudioLibrary library;
  AudioClipRef impact, crack, music;
};

TEST_F(AudioTest, APlayEndsAfterTheClipLengthAndALoopGoesOn) {
  AudioSource& s = makeSource(impact);
  s.play();
  EXPECT_TRUE(s.isPlaying());
  frames(29);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 29.0f / 60.0f, 1e-4);
  // 31 frames are about 0.517 s, just past the 0.5 s clip. The time then reads 0 again instead of
  // staying at the end.
  frames(2);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.playbackTime(), 0.0f);
  EXPECT_EQ(output.stopCount(), 0) << "a voice that ends by itself is not stopped";

  s.loop = true;
  s.play();
  // 45 frames are 0.75 s, so the 0.5 s loop is in its second round at 0.25 s.
  frames(45);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.playbackTime(), 0.25f, 1e-3) << "wrapped around";
  ASSERT_NE(output.last(), nullptr);
  EXPECT_TRUE(output.last()->settings.loop);
}

TEST_F(AudioTest, PlayRestartsAndStopEndsEverything) {
  AudioSource& s = makeSource(music);
  s.play();
  frames(10);
  // A second play starts a new voice, so below index 0 is the first play, 1 the restart and 2 the
  // one-shot.
  s.play();
  EXPECT_FLOAT_EQ(s.playbackTime(), 0.0f);
  EXPECT_TRUE(output.voices()[0].stopped) << "the first voice made way";
  EXPECT_FALSE(output.voices()[1].stopped);
  s.playOneShot(crack);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(output.voices()[1].stopped);
  EXPECT_TRUE(output.voices()[2].stopped) << "one-shots stop with the source";
}

TEST_F(AudioTest, OneShotsDoNotInterruptTheClipOrEachOther) {
  AudioSource& s = makeSource(music);
  s.volume = 0.5f;
  s.play();
  s.playOneShot(impact, 0.7f);
  // Six frames are 0.1 s: the first one-shot, 0.5 s long, still sounds when the second starts, so
  // both are counted.
  frames(6);
  s.playOneShot(crack, 0.6f);
  EXPECT_EQ(output.totalPlays(), 3);
  EXPECT_EQ(output.stopCount(), 0);
  EXPECT_EQ(s.oneShotsPlaying(), 2);
  EXPECT_NEAR(output.voices()[1].settings.volume, 0.35f, 1e-6) << "scaled by the source volume";
  EXPECT_NEAR(s.playbackTime(), 0.1f, 1e-5);

  s.stop();
  s.playOneShot(impact);
  EXPECT_TRUE(s.isPlaying()) << "a one-shot alone counts as playing";
  frames(31);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PitchScalesPlaybackTime) {
  struct Case {
    float pitch;
    int framesPlaying;  // of the 0.5 s clip at 60 frames per second
  };
  // Length divided by pitch gives the playing time: 0.5 s at pitch 2 is 0.25 s or 15 frames, at
  // pitch 0.5 it is 1 s or 60. Each case looks one frame before that end and one after it.
  for (const Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
    AudioSource& s = makeSource(impact);
    s.pitch = c.pitch;
    s.play();
    frames(c.framesPlaying - 1);
    EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch;
    frames(2);
    EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch;
    EXPECT_FLOAT_EQ(output.last()->settings.pitch, c.pitch);
    world.destroy(s.gameObject());
  }
  AudioSource& s = makeSource();
  s.pitch = 2.0f;
  s.playOneShot(impact);
  frames(16);
  EXPECT_FALSE(s.isPlaying()) << "one-shots follow the pitch too";
}

TEST_F(AudioTest, PlayingGoesOnWhileTheGameIsPaused) {
  AudioSource& s = makeSource(impact);
  // A time scale of 0 stops game time, so the clip can end here only if the source counts unscaled
  // time.
  world.time().timeScale = 0.0f;
  s.play();
  frames(31);
  EXPECT_FALSE(s.isPlaying()) << "real time, not game time";
}

TEST_F(AudioTest, TheOutputSeesVolumeMuteAndPitchChanges) {
  AudioSource& s = makeSource(music);
  s.play();
  s.playOneShot(impact, 0.5f);
  s.volume = 0.8f;
  // Changes reach running voices with the next frame. The one-shot keeps its own scale: 0.5 times
  // the new source volume of 0.8 is 0.4.
  frames(1);
  EXPECT_FLOAT_EQ(output.voices()[0].settings.volume, 0.8f);
  EXPECT_FLOAT_EQ(output.voices()[1].settings.volume, 0.4f);
  s.mute = true;
  s.pitch = 1.5f;
  frames(1);
  EXPECT_FLOAT_EQ(output.voices()[0].settings.volume, 0.0f);
  EXPECT_FLOAT_EQ(output.voices()[0].settings.pitch, 1.5f);
  EXPECT_TRUE(s.isPlaying()) << "a muted source still plays";
  // No frame runs before the check: a voice started while muted must have volume 0 from its start.
  s.playOneShot(crack);
  EXPECT_FLOAT_EQ(output.last()->settings.volume, 0.0f);

  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(output.voices()[0].paused);
  const float at = s.playbackTime();
  frames(10);
  EXPECT_FLOAT_EQ(s.playbackTime(), at);
  s.unPause();
  EXPECT_FALSE(output.voices()[0].paused);
  // One each, because resuming goes on with the paused voice instead of starting another.
  EXPECT_EQ(output.playCount("impact"), 1);
  EXPECT_EQ(output.playCount("music"), 1);
  EXPECT_EQ(output.playCount("nothing"), 0);
}

TEST_F(AudioTest, WithoutAnOutputPlayingIsSilentButKeepsTime) {
  world.provide<AudioOutput>(nullptr);
  AudioSource& s = makeSource(impact);
  s.play();
  s.playOneShot(crack);
  EXPECT_TRUE(s.isPlaying());
  // After 20 frames the 18-frame one-shot is over, so the clip alone keeps the source playing.
  frames(20);
  EXPECT_TRUE(s.isPlaying());
  frames(11);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(output.totalPlays(), 0);
}

TEST_F(AudioTest, PlayOnAwakePlaysTheClipChosenInTheFrameOfActivation) {
  GameObject& countdown = world.createObject("StartCount");
  // Hidden before the component is added, so the activation below is what wakes it. The play on
  // awake flag stays at its default here.
  countdown.setActive(false);
  AudioSource& s = countdown.addComponent<AudioSource>();
  countdown.setActive(true);
  s.clip = library.find("CrackSound");  // set after the activation, in the same frame
  frames(1);
  EXPECT_TRUE(s.isPlaying());
  ASSERT_EQ(output.totalPlays(), 1);
  EXPECT_EQ(output.last()->clip, "CrackSound");

  countdown.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(output.last()->stopped) << "hiding the object silences it";
  LogBook logs;
  s.play();
  s.playOneShot(impact);
  EXPECT_FALSE(s.isPlaying()) << "an inactive source stays silent";
  EXPECT_EQ(output.totalPlays(), 1);
  EXPECT_EQ(logs.countContaining("inactive source of \"StartCount\""), 1) << "reported once";
}

TEST_F(AudioTest, ACopyOfAPlayingSourceDoesNotShareItsVoices) {
  AudioSource& s = makeSource(music);
  s.play();
  AudioSource& copy = *world.instantiate(s.gameObject()).getComponent<AudioSource>();
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_EQ(copy.clip, s.clip);
  // This would end voice 0 if the copy had taken over the original's handle to it.
  copy.stop();
  EXPECT_FALSE(output.voices()[0].stopped);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, AClipWithoutAClipPlaysNothing) {
  AudioSource& s = makeSource();
  s.play();
  s.playOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(output.totalPlays(), 0);
}

TEST(AudioLibrary, RegistersClipsByNameAndRefusesBadOnes) {
  AudioLibrary lib;
  LogBook logs;
  auto die = lib.add("die", 1.2f);
  ASSERT_TRUE(die);
  EXPECT_EQ(lib.find("die"), die);
  EXPECT_EQ(lib.find("Die"), nullptr) << "names are exact";
  // A repeated name returns the clip already registered and leaves its length at 1.2, so holders
  // of the first clip see no change.
  EXPECT_EQ(lib.add("die", 9.0f), die) << "the first one stays";
  EXPECT_FLOAT_EQ(lib.find("die")->length, 1.2f);
  EXPECT_EQ(logs.countContaining("\"die\" is already registered"), 1);
  // A negative or NaN length is stored as 0 and the clip is still registered, while an empty name
  // gives no clip. The list of names is sorted: "die" was added first but comes second.
  EXPECT_FLOAT_EQ(lib.add("broken", -1.0f)->length, 0.0f);
  EXPECT_FLOAT_EQ(lib.add("nan", std::nanf(""))->length, 0.0f);
  EXPECT_EQ(lib.add("", 1.0f), nullptr);
  EXPECT_EQ(lib.names(), (std::vector<std::string>{"broken", "die", "nan"}));
}

}  // namespace
}  // namespace tb::test
