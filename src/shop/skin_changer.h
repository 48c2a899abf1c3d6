#pragma once
// What the customisation screen's bear offers others: showing the next or previous bear skin.
// The customisation tour turns the skins through it.

namespace tb {

class SkinChanger {
 public:
  virtual ~SkinChanger() = default;
  virtual void ChangeSkin(int step) = 0;
};

}  // namespace tb
