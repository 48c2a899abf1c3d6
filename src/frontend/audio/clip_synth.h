#pragma once
// Every sound of the game, synthesised at start-up from oscillators, noise and envelopes, so the
// game sounds without shipping audio files: footstep, tiredStep, hurt, crack, coin, beep, start,
// win, lose, explosion, jump, boost, typing, cling, click.
#include <map>
#include <string>
#include <vector>

#include "platform/fx/audio_clip.h"

namespace tb::audio {

constexpr int kSynthRate = 44100;

// The synthesised clips by name, mono at kSynthRate.
std::map<std::string, AudioClipRef> synthesizeClips();

// Finds the clip a game clip name stands for: the synthesised name itself in any case or
// spacing ("Tired Step"), or a name the scene data gives its sounds ("impact", "CrackSound",
// "JumpSound", ...). Null when nothing matches.
class ClipBank {
 public:
  ClipBank();
  AudioClipRef find(const std::string& name) const;
  // A soft blip for a clip nobody synthesised, so a sound the game plays is never silent.
  const AudioClipRef& fallback() const { return fallback_; }
  const std::map<std::string, AudioClipRef>& clips() const { return clips_; }

 private:
  std::map<std::string, AudioClipRef> clips_;
  AudioClipRef fallback_;
};

}  // namespace tb::audio
