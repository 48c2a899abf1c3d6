#pragma once
// A sound by name and length. The front end synthesises or loads the samples; headless, a clip
// is only a handle whose length tells the sources when a play ends.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tb {

struct AudioClip {
  std::string name;
  float length = 0.0f;         // seconds at pitch 1
  int frequency = 44100;       // samples per second of `samples`
  std::vector<float> samples;  // mono, optional
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// The clips of the game by name, filled by the scene data.
class AudioLibrary {
 public:
  // Registers a clip; a second clip of a taken name is refused (logged) and the first returned.
  // A negative or non-finite length is logged and read as 0.
  AudioClipRef add(AudioClip clip);
  AudioClipRef add(std::string name, float length);
  AudioClipRef find(const std::string& name) const;  // null when unknown
  std::vector<std::string> names() const;
  std::size_t size() const { return clips_.size(); }

 private:
  std::unordered_map<std::string, AudioClipRef> clips_;
};

}  // namespace tb
