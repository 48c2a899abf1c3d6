/*
 * Each play appends a voice record and counts its clip by name; later calls find the record by its
 * id and change it in place. A stopped voice stays in the list, and clear empties the records
 * without restarting the ids, so an id from before it finds nothing.
 */
#include "platform/fx/recording_audio_output.h"

namespace tb {

VoiceId RecordingAudioOutput::play(const AudioClipRef& clip, const VoiceSettings& settings) {
  // Real ids start at 1, so 0 can only mean that nothing was played.
  if (!clip) return 0;
  Voice v;
  v.id = next_++;
  v.clip = clip->name;
  v.settings = settings;
  voices_.push_back(v);
  ++counts_[clip->name];
  return v.id;
}

RecordingAudioOutput::Voice* RecordingAudioOutput::find(VoiceId id) {
  // Ids are handed out in order and voices only appended, so the index follows from the id.
  if (voices_.empty() || id < voices_.front().id) return nullptr;
  // With voices 5, 6 and 7, id 6 gives index 1, while id 9 gives 4 and finds nothing.
  const std::size_t index = static_cast<std::size_t>(id - voices_.front().id);
  return index < voices_.size() ? &voices_[index] : nullptr;
}

const RecordingAudioOutput::Voice* RecordingAudioOutput::voice(VoiceId id) const {
  return const_cast<RecordingAudioOutput*>(this)->find(id);
}

void RecordingAudioOutput::stop(VoiceId id) {
  // Stopping a voice again does not count twice.
  if (Voice* v = find(id); v && !v->stopped) {
    v->stopped = true;
    ++stops_;
  }
}

void RecordingAudioOutput::setPaused(VoiceId id, bool paused) {
  if (Voice* v = find(id)) v->paused = paused;
}

void RecordingAudioOutput::setVolume(VoiceId id, float volume) {
  if (Voice* v = find(id)) v->settings.volume = volume;
}

void RecordingAudioOutput::setPitch(VoiceId id, float pitch) {
  if (Voice* v = find(id)) v->settings.pitch = pitch;
}

int RecordingAudioOutput::playCount(const std::string& clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

void RecordingAudioOutput::clear() {
  voices_.clear();
  counts_.clear();
  stops_ = 0;
}

}  // namespace tb
