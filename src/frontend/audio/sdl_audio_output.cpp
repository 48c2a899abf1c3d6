/*
 * Plays the game's sounds through an SDL device whose callback pulls mixed frames from a Mixer. A
 * mixer exists from construction on, so voice calls have a target even with no device open, while
 * play() then returns 0. With a device, play() lets audible() pick a clip before the mixer starts
 * the voice.
 */
#include "frontend/audio/sdl_audio_output.h"

#include "platform/core/log.h"

namespace tb::audio {

SdlAudioOutput::SdlAudioOutput() : mixer_(std::make_unique<Mixer>(48000)) {}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudioOutput::open(std::string& error) {
  if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  device_ =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!device_) {
    error = std::string("no audio device: ") + SDL_GetError();
    return false;
  }
  channels_ = have.channels;
  // The device may have chosen its own rate. It opens paused, so the mixer and channels_ are
  // replaced before callback() can read them.
  mixer_ = std::make_unique<Mixer>(have.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::callback(void* self, Uint8* stream, int length) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  // For example, 8192 bytes of 4-byte floats in 2 channels make 1024 frames.
  const int frames = length / static_cast<int>(sizeof(float)) / output->channels_;
  output->mixer_->mix(reinterpret_cast<float*>(stream), frames, output->channels_);
}

AudioClipRef SdlAudioOutput::audible(const AudioClipRef& clip) const {
  if (!clip) return nullptr;
  if (!clip->samples.empty()) return clip;
  if (AudioClipRef synth = bank_.find(clip->name)) return synth;
  return bank_.fallback();
}

VoiceId SdlAudioOutput::play(const AudioClipRef& clip, const VoiceSettings& settings) {
  if (!device_) return 0;
  return mixer_->start(audible(clip), settings);
}

}  // namespace tb::audio
