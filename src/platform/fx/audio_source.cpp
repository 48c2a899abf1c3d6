/*
 * Tracks playback in state_ and mirrors it to voices on the output, if there is one. Calls such as
 * play and pause change both at once, while edits to volume, pitch or mute are noticed in
 * lateUpdate by comparing them with the values last sent. The same lateUpdate then moves the
 * clocks of the clip and the one-shots, which decide when a sound counts as finished, and last
 * starts a clip that onEnable marked as due.
 */
#include "platform/fx/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace tb {

void AudioSource::reflect(Reflector<AudioSource>& r) {
  r.field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .property("clip", [](const AudioSource& s) { return s.clipName(); })
      .property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .property("time", [](const AudioSource& s) { return s.playbackTime(); })
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("pause", &AudioSource::pause)
      .op("unPause", &AudioSource::unPause);
}

AudioOutput* AudioSource::output() const { return world().service<AudioOutput>(); }

bool AudioSource::canPlay(const char* what) {
  // Like the platform the game was designed on, a disabled or inactive source stays silent.
  if (isActiveAndEnabled()) return true;
  if (state_.warnedInactive) return false;
  state_.warnedInactive = true;
  log(std::string("audio: ") + what + " on the inactive source of \"" + name() + "\" ignored");
  return false;
}

void AudioSource::play() {
  if (!canPlay("play")) return;
  AudioOutput* out = output();
  // Only the clip's own voice is replaced; one-shots stay in their list.
  if (out && state_.voice) out->stop(state_.voice);
  state_.voice = 0;
  state_.paused = false;
  state_.time = 0.0f;
  state_.playing = clip != nullptr;
  if (!clip) return;
  if (out) state_.voice = out->play(clip, {effectiveVolume(), pitch, loop, 0.0f});
  state_.sentVolume = effectiveVolume();
  state_.sentPitch = pitch;
}

void AudioSource::stop() {
  // Cancels a start still waiting for lateUpdate, so a source disabled in the frame it was enabled
  // doesn't begin to play.
  state_.autoPlayDue = false;
  if (AudioOutput* out = output()) {
    if (state_.voice) out->stop(state_.voice);
    for (const OneShot& s : state_.oneShots)
      if (s.voice) out->stop(s.voice);
  }
  state_.voice = 0;
  state_.playing = false;
  state_.paused = false;
  state_.time = 0.0f;
  state_.oneShots.clear();
}

void AudioSource::pause() {
  // With nothing sounding there is nothing to pause, so an idle source does not become paused.
  if (state_.paused || (!state_.playing && state_.oneShots.empty())) return;
  state_.paused = true;
  if (AudioOutput* out = output()) {
    if (state_.voice) out->setPaused(state_.voice, true);
    for (const OneShot& s : state_.oneShots)
      if (s.voice) out->setPaused(s.voice, true);
  }
}

void AudioSource::unPause() {
  if (!state_.paused) return;
  state_.paused = false;
  if (AudioOutput* out = output()) {
    if (state_.voice) out->setPaused(state_.voice, false);
    for (const OneShot& s : state_.oneShots)
      if (s.voice) out->setPaused(s.voice, false);
  }
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot || !canPlay("playOneShot")) return;
  OneShot s;
  // Counted in clip seconds, so pitch shortens or stretches it: a 2-second clip at pitch 2 is done
  // after 1 real second.
  s.remaining = oneShot->length;
  s.volumeScale = std::max(volumeScale, 0.0f);
  if (AudioOutput* out = output())
    s.voice = out->play(oneShot, {effectiveVolume() * s.volumeScale, pitch, false, 0.0f});
  state_.oneShots.push_back(s);
}

bool AudioSource::isPlaying() const { return !state_.paused && (state_.playing || !state_.oneShots.empty()); }

void AudioSource::onEnable() { state_.autoPlayDue = playOnAwake; }

void AudioSource::onDisable() { stop(); }

void AudioSource::lateUpdate() {
  // The clocks move before the automatic start below, so a clip started there stays at 0 until the
  // next lateUpdate. A play() made earlier in the frame is advanced by this frame's time.
  sendChanges();
  advance(Component::time().unscaledDeltaTime);
  // Started here rather than in onEnable so that the clip (and the flag) chosen in the frame
  // of the activation are the ones that count.
  if (state_.autoPlayDue) {
    state_.autoPlayDue = false;
    if (playOnAwake) play();
  }
}

void AudioSource::advance(float seconds) {
  // Written as a negated comparison so that NaN is refused along with zero and negative steps.
  if (state_.paused || !(seconds > 0.0f)) return;
  // A pitch of 0 or below holds the sound where it is.
  const float clipSeconds = seconds * std::max(pitch, 0.0f);
  if (state_.playing && clip) {
    state_.time += clipSeconds;
    if (state_.time >= clip->length) {
      // The length check keeps fmod from dividing by zero, which would give NaN; a looping clip of
      // length 0 just stays playing.
      if (loop && clip->length > 0.0f) {
        // Keeps the overshoot: at 1.9 s of a 2 s clip, a step of 0.3 gives 2.2 and wraps to 0.2.
        state_.time = std::fmod(state_.time, clip->length);
      } else if (!loop) {
        // The output ends its voice by itself.
        state_.playing = false;
        state_.voice = 0;
        state_.time = 0.0f;
      }
    }
  }
  for (OneShot& s : state_.oneShots) s.remaining -= clipSeconds;
  // A one-shot of length 0 is dropped on the first advance, even when the pitch is 0.
  std::erase_if(state_.oneShots, [](const OneShot& s) { return s.remaining <= 0.0f; });
}

void AudioSource::sendChanges() {
  const float v = effectiveVolume();
  if (v == state_.sentVolume && pitch == state_.sentPitch) return;
  if (AudioOutput* out = output()) {
    for (const OneShot& s : state_.oneShots) {
      if (!s.voice) continue;
      // The one-shot's own scale is applied again each time: volume 0.5 with scale 0.4 sends 0.2.
      if (v != state_.sentVolume) out->setVolume(s.voice, v * s.volumeScale);
      if (pitch != state_.sentPitch) out->setPitch(s.voice, pitch);
    }
    if (state_.voice) {
      if (v != state_.sentVolume) out->setVolume(state_.voice, v);
      if (pitch != state_.sentPitch) out->setPitch(state_.voice, pitch);
    }
  }
  state_.sentVolume = v;
  state_.sentPitch = pitch;
}

}  // namespace tb
