#pragma once
// Where audio sources send their voices: the front end mixes them, the headless runner and the
// tests record them. Provided to the world as `world.provide<AudioOutput>(&output)`; without
// one, sources play silently but keep time as if they were heard.
#include <cstdint>

#include "platform/fx/audio_clip.h"

namespace tb {

using VoiceId = std::uint64_t;  // 0 is no voice

struct VoiceSettings {
  float volume = 1.0f;  // 0 to 1, mute already applied
  float pitch = 1.0f;   // playback rate
  bool loop = false;
  float startTime = 0.0f;  // seconds into the clip
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts a voice; the output keeps `clip` alive while it plays. 0 when it cannot play.
  virtual VoiceId play(const AudioClipRef& clip, const VoiceSettings& settings) = 0;
  // Unknown or finished voices are ignored by all of these.
  virtual void stop(VoiceId voice) = 0;
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual void setPitch(VoiceId voice, float pitch) = 0;
};

}  // namespace tb
