#pragma once
// CoinPopup: the coin pop-up of the run screen. Coins won show as "+25" for a moment.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class CoinPopup : public Behaviour<CoinPopup> {
 public:
  static constexpr std::string_view kTypeName = "CoinPopup";
  static void reflect(Reflector<CoinPopup>& r) {
    r.field("showTime", &CoinPopup::showTime).field("remaining", &CoinPopup::remaining);
  }

  float showTime = 1.2f;  // seconds the text stays
  float remaining = 0.0f;

  // Shows the text in the child "Text" (kept hidden otherwise).
  void show(const std::string& text);

  void start() override;
  void update() override;
};

}  // namespace tb
