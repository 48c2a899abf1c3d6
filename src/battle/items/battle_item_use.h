#pragma once
// BattleItemUse: the item button. A press uses the item it holds; the button stays until the
// next pick-up replaces it.
#include "platform/core/component.h"
#include "platform/fx/audio_clip.h"

namespace tb {

class BattleItemUse : public Behaviour<BattleItemUse> {
 public:
  static constexpr std::string_view kTypeName = "BattleItemUse";
  static void reflect(Reflector<BattleItemUse>& r);

  int ItemUse = -1;
  AudioClipRef UseSound;

  void useItem();
};

}  // namespace tb
