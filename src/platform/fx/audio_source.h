#pragma once
// A sound source on an object: one clip played with volume, pitch and loop, plus any number of
// one-shots on top. It sends voices to the world's AudioOutput and keeps time itself, so game
// logic that asks `isPlaying()` behaves the same with or without an output.
//
// Time is real time (a paused game keeps sounding, as players expect) times the pitch, advanced
// in lateUpdate; a sound counts the frame it starts in.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/fx/audio_output.h"

namespace tb {

class AudioSource : public Behaviour<AudioSource> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";
  static void reflect(Reflector<AudioSource>& r);

  AudioClipRef clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` whenever the object becomes active
  bool mute = false;

  void play();  // (re)starts `clip` from the beginning
  void stop();  // the clip and the one-shots
  void pause();
  void unPause();
  // Plays `oneShot` once at `volume` times `volumeScale`, leaving the clip and other one-shots be.
  void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);

  bool isPlaying() const;  // the clip or a one-shot, and not paused
  bool isPaused() const { return state_.paused; }
  float playbackTime() const { return state_.time; }  // seconds into the clip
  std::string clipName() const { return clip ? clip->name : std::string(); }
  int oneShotsPlaying() const { return static_cast<int>(state_.oneShots.size()); }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  struct OneShot {
    VoiceId voice = 0;
    float remaining = 0.0f;  // clip seconds
    float volumeScale = 1.0f;
  };
  // What is playing now; a copy of the source starts silent (voices belong to the original).
  struct Playback {
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
    bool playing = false;
    bool paused = false;
    bool autoPlayDue = false;
    bool warnedInactive = false;
    VoiceId voice = 0;
    float time = 0.0f;
    std::vector<OneShot> oneShots;
    float sentVolume = 1.0f;
    float sentPitch = 1.0f;
  };

  AudioOutput* output() const;
  bool canPlay(const char* what);  // logs the first refusal of each source
  float effectiveVolume() const { return mute ? 0.0f : volume; }
  void advance(float seconds);
  void sendChanges();

  Playback state_;
};

}  // namespace tb
