#pragma once
// ShowNearPlayer: the whale beside the water. It comes alive when the bear is near and reports
// the whale achievement until the report has been answered once on this device.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class Animator;
class MeshRenderer;

class ShowNearPlayer : public Behaviour<ShowNearPlayer> {
 public:
  static constexpr std::string_view kTypeName = "ShowNearPlayer";
  static void reflect(Reflector<ShowNearPlayer>& r) {
    r.field("triggerDistance", &ShowNearPlayer::triggerDistance)
        .field("animationName", &ShowNearPlayer::animationName)
        .reference("anim", &ShowNearPlayer::anim)
        .reference("sprite", &ShowNearPlayer::sprite);
  }

  float triggerDistance = 50.0f;
  std::string animationName = "whaleAnim";
  Ref<Animator> anim;        // the whale's own animation player
  Ref<MeshRenderer> sprite;  // optional
  Ref<GameObject> player;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void reportEncounter();
};

}  // namespace tb
