#pragma once
// surpriseParticle: a celebration (two bursts, a sound and a shake) that fires once when the bear
// comes within 20 m before it, as at a finish line.
#include <string_view>

#include "platform/core/component.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class TouchControl;
class AudioSource;

class surpriseParticle : public Behaviour<surpriseParticle> {
 public:
  static constexpr std::string_view kTypeName = "surpriseParticle";
  static void reflect(Reflector<surpriseParticle>& r) {
    r.field("doOnce", &surpriseParticle::doOnce)
        .reference("audios", &surpriseParticle::audios)
        .reference("source", &surpriseParticle::source);
  }

  bool doOnce = false;
  AudioClipRef audios;
  Ref<AudioSource> source;
  Ref<TouchControl> tc;

  void start() override;
  void update() override;
};

}  // namespace tb
