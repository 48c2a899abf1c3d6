#pragma once
// item_ForwardBomb: a pick-up on the battle track (every kind of item uses it, set per
// template). The local bear that touches it gets the item button for it, replacing any button it
// had; another bear touching it makes it explode here. Each client removes only its own copy.
#include <string>

#include "battle/net/pose_sync.h"
#include "platform/core/component.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class item_ForwardBomb : public Behaviour<item_ForwardBomb> {
 public:
  static constexpr std::string_view kTypeName = "item_ForwardBomb";
  static void reflect(Reflector<item_ForwardBomb>& r);

  static constexpr float kAfterlife = 2.0f;

  std::string nameItem;   // the talk bubble when picked up
  int itemUseIndex = -1;  // the use code the button gets
  std::string IconImage;  // the button's icon sprite
  AudioClipRef getItemSound;
  Ref<GameObject> ExplosionEffect;
  Ref<GameObject> ButtonTrigger;  // the item-button template

  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void vanish();

  PoseSync sync_;
  bool taken_ = false;
};

}  // namespace tb
