#pragma once
// dailyBonus: the daily panel of the run scene, a seven-day streak of growing amounts. It is
// offered from 24 hours after the last claim; after 48 hours or more the streak starts again at
// day 1. A last claim dated in the future (a clock set back) offers nothing, and neither does a
// battle or the training race. The card waits on the start point; a run set off without an
// answer puts it away unclaimed.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/fx/audio_source.h"

namespace tb {

class TouchControl;

class dailyBonus : public Behaviour<dailyBonus> {
 public:
  static constexpr std::string_view kTypeName = "dailyBonus";
  static void reflect(Reflector<dailyBonus>& r);

  static constexpr std::array<int, 7> kAmounts{200, 500, 750, 1000, 1500, 2000, 2500};

  AudioClipRef EffectSound;
  Ref<GameObject> DetailPrice;  // "CoinShop"
  Ref<GameObject> DetailName;   // "UiTitle"
  Ref<GameObject> Reserve;      // "ButtonReserve"
  Ref<GameObject> Close;        // "ButtonClose"
  Ref<GameObject> DetailImage;  // "CoinIcon"
  bool reserveTomorrow = false;
  int dayBonus = 0;
  int NumBonus = 0;
  std::string lastDayBonus, claimed;
  Ref<TouchControl> plyr;
  std::string Playername;

  void reserveItem();  // take today's amount and keep the streak
  void closePanel();   // take today's amount and start the streak again

  // The day index offered `secondsSinceClaim` after the last claim with `dayIndex` next, or
  // nothing: none before 24 hours or for a claim in the future; day 1 again after 48 hours.
  static std::optional<int> offeredDay(double secondsSinceClaim, int dayIndex);

  void awake() override;
  // A card left unanswered goes when the run sets off (it would lie over the distance and the
  // coins for the whole run); unclaimed, it is offered again the next time the scene opens.
  void lateUpdate() override;

 private:
  void bind(const Ref<GameObject>& button, void (dailyBonus::*operation)());
  void offer();
  void pay();
  bool offered_ = false;  // one payout per offer, whichever button
};

}  // namespace tb
