#pragma once
// An audio output that plays nothing and remembers every call, for the headless runner and
// tests: which clips were played how often, with what settings, and which voices were stopped.
#include <map>
#include <string>
#include <vector>

#include "platform/fx/audio_output.h"

namespace tb {

class RecordingAudioOutput : public AudioOutput {
 public:
  struct Voice {
    VoiceId id = 0;
    std::string clip;
    VoiceSettings settings;
    bool stopped = false;
    bool paused = false;
  };

  VoiceId play(const AudioClipRef& clip, const VoiceSettings& settings) override;
  void stop(VoiceId voice) override;
  void setPaused(VoiceId voice, bool paused) override;
  void setVolume(VoiceId voice, float volume) override;
  void setPitch(VoiceId voice, float pitch) override;

  // Every voice ever started, in order; the settings follow later volume and pitch changes.
  const std::vector<Voice>& voices() const { return voices_; }
  const Voice* voice(VoiceId id) const;
  int playCount(const std::string& clip) const;
  int totalPlays() const { return static_cast<int>(voices_.size()); }
  int stopCount() const { return stops_; }
  const Voice* last() const { return voices_.empty() ? nullptr : &voices_.back(); }
  void clear();

 private:
  Voice* find(VoiceId id);

  std::vector<Voice> voices_;
  std::map<std::string, int> counts_;
  VoiceId next_ = 1;
  int stops_ = 0;
};

}  // namespace tb
