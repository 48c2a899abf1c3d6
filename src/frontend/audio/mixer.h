#pragma once
// Mixes the playing voices into the device's buffer: each voice a mono clip resampled by its
// pitch, scaled by its volume, looping or not. Thread-safe: the game's thread starts and
// changes voices while the audio thread mixes.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/fx/audio_output.h"

namespace tb::audio {

class Mixer {
 public:
  static constexpr std::size_t kMaxVoices = 48;

  explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

  // `clip` must carry samples. A full mixer drops its oldest voice.
  VoiceId start(const AudioClipRef& clip, const VoiceSettings& settings);
  void stop(VoiceId voice);
  void setPaused(VoiceId voice, bool paused);
  void setVolume(VoiceId voice, float volume);
  void setPitch(VoiceId voice, float pitch);

  // Adds nothing and writes `frames` interleaved frames of `channels` channels.
  void mix(float* out, int frames, int channels);
  std::size_t activeVoices() const;
  bool isPlaying(VoiceId voice) const;
  float masterVolume = 0.8f;

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipRef clip;
    double position = 0.0;  // in clip samples
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
  };
  Voice* find(VoiceId id);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int sampleRate_;
  VoiceId next_ = 1;
};

}  // namespace tb::audio
