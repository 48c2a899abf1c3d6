#pragma once
// The game's audio output on an SDL audio device: voices go to the mixer; a clip without samples
// (scene data registers clips by name and length) plays its synthesised namesake.
#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/audio/clip_synth.h"
#include "frontend/audio/mixer.h"
#include "platform/fx/audio_output.h"

namespace tb::audio {

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Opens the default device; false (with a reason) leaves the output silent but usable.
  bool open(std::string& error);
  bool isOpen() const { return device_ != 0; }

  VoiceId play(const AudioClipRef& clip, const VoiceSettings& settings) override;
  void stop(VoiceId voice) override { mixer_->stop(voice); }
  void setPaused(VoiceId voice, bool paused) override { mixer_->setPaused(voice, paused); }
  void setVolume(VoiceId voice, float volume) override { mixer_->setVolume(voice, volume); }
  void setPitch(VoiceId voice, float pitch) override { mixer_->setPitch(voice, pitch); }

  // The clip that would sound for `clip` (its own samples, its synthesised namesake or the blip).
  AudioClipRef audible(const AudioClipRef& clip) const;
  const ClipBank& bank() const { return bank_; }

 private:
  static void callback(void* self, Uint8* stream, int length);

  ClipBank bank_;
  std::unique_ptr<Mixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 2;
};

}  // namespace tb::audio
