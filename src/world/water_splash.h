#pragma once
// WaterSplash: a splash that fires once when the bear passes within 3 m.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class ParticleSystem;
class AudioSource;

class WaterSplash : public Behaviour<WaterSplash> {
 public:
  static constexpr std::string_view kTypeName = "WaterSplash";
  static void reflect(Reflector<WaterSplash>& r) {
    r.field("runonce", &WaterSplash::runonce)
        .reference("particles", &WaterSplash::particles)
        .reference("sound", &WaterSplash::sound);
  }

  bool runonce = false;
  Ref<ParticleSystem> particles;
  Ref<AudioSource> sound;
  Ref<GameObject> player;

  void start() override;
  void update() override;
};

}  // namespace tb
