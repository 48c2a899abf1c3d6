/*
 * Keeps one shared, immutable record per clip name. Adding checks the name, then the duplicate,
 * then the length, and hands back the handle that later lookups return.
 */
#include "platform/fx/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace tb {

AudioClipRef AudioLibrary::add(AudioClip clip) {
  if (clip.name.empty()) {
    logWarning("audio: a clip without a name is not registered");
    return nullptr;
  }
  if (auto it = clips_.find(clip.name); it != clips_.end()) {
    logWarning("audio: clip \"" + clip.name + "\" is already registered; the first one stays");
    return it->second;
  }
  // The finite test is needed because NaN < 0 is false, so a NaN length would otherwise pass.
  if (!std::isfinite(clip.length) || clip.length < 0.0f) {
    logWarning("audio: clip \"" + clip.name + "\" has an unusable length; read as 0");
    clip.length = 0.0f;
  }
  // The clip is moved from here, so the map key below is read from the shared copy.
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  clips_.emplace(shared->name, shared);
  return shared;
}

AudioClipRef AudioLibrary::add(std::string name, float length) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.length = length;
  return add(std::move(clip));
}

AudioClipRef AudioLibrary::find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) out.push_back(name);
  // The map has no fixed order; sorting gives the same list every time.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tb
