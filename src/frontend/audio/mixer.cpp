/*
 * Plays many clips at once by summing them into one output buffer. start adds a voice and returns
 * its id, the setters and stop look the voice up by that id, and mix moves each unpaused voice
 * forward and drops those that have ended. The voice list is guarded by mutex_, so control calls
 * and mixing can come from different threads.
 */
#include "frontend/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace tb::audio {
namespace {

// clamp alone would let NaN through, and one NaN sample would spoil the whole sum.
float sanitise(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

// Takes no lock itself: the caller must hold mutex_ for as long as it uses the pointer.
Mixer::Voice* Mixer::find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

VoiceId Mixer::start(const AudioClipRef& clip, const VoiceSettings& settings) {
  // Id 0 means that nothing was started.
  if (!clip || clip->samples.empty() || clip->frequency <= 0) return 0;
  std::lock_guard lock(mutex_);
  // New voices go to the back, so the front one is the oldest. Later calls with its id find
  // nothing and do nothing.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  Voice v;
  v.id = next_++;
  v.clip = clip;
  v.volume = sanitise(settings.volume, 0.0f, 1.0f, 0.0f);
  v.pitch = sanitise(settings.pitch, 0.05f, 4.0f, 1.0f);
  v.loop = settings.loop;
  v.position = std::max(0.0, static_cast<double>(sanitise(settings.startTime, 0.0f, 1e6f, 0.0f)) * clip->frequency);
  // A looping voice may start beyond its end, because mix wraps the position.
  if (!v.loop && v.position >= static_cast<double>(clip->samples.size())) return 0;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::setPaused(VoiceId voice, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->paused = paused;
}

void Mixer::setVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  // A value that is not finite leaves the current volume as it is.
  if (Voice* v = find(voice)) v->volume = sanitise(volume, 0.0f, 1.0f, v->volume);
}

void Mixer::setPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->pitch = sanitise(pitch, 0.05f, 4.0f, v->pitch);
}

std::size_t Mixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

bool Mixer::isPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::mix(float* out, int frames, int channels) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
  std::lock_guard lock(mutex_);
  std::vector<float> mono(static_cast<std::size_t>(frames), 0.0f);
  for (Voice& v : voices_) {
    if (v.paused) continue;
    const auto& s = v.clip->samples;
    const double size = static_cast<double>(s.size());
    // Clip samples per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875
    // each frame.
    const double step = static_cast<double>(v.clip->frequency) / sampleRate_ * v.pitch;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= size) {
        if (!v.loop) break;
        // fmod keeps the fraction past the end, so the loop stays in time: 100.5 in a clip of 100
        // samples becomes 0.5.
        v.position = std::fmod(v.position, size);
      }
      const auto a = static_cast<std::size_t>(v.position);
      // The last sample blends into the first when looping and into itself otherwise, so the read
      // stays inside the clip.
      const std::size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      const float frac = static_cast<float>(v.position - static_cast<double>(a));
      mono[static_cast<std::size_t>(i)] += (s[a] + (s[b] - s[a]) * frac) * v.volume;
      v.position += step;
    }
  }
  // Done after the loop, as erasing inside it would upset the iteration. A paused voice has not
  // moved, so it stays.
  std::erase_if(voices_,
                [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()); });
  for (int i = 0; i < frames; ++i) {
    // A soft limit instead of hard clipping when many sounds pile up.
    float x = mono[static_cast<std::size_t>(i)] * masterVolume;
    // Keeps the output between -1 and 1: 0.1 hardly changes, 1 becomes about 0.71 and 3 about
    // 0.95.
    x = x / std::sqrt(1.0f + x * x);
    for (int c = 0; c < channels; ++c) out[static_cast<std::ptrdiff_t>(i) * channels + c] = x;
  }
}

}  // namespace tb::audio
