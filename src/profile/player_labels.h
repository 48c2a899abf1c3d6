#pragma once
// Labels that show the profile: the player's name (once, on creation), the name over the bear
// (cut to 14 characters, "tottle bear" without one) and the leaderboard rank (every minute).
#include <string>

#include "platform/core/component.h"

namespace tb {

class getPlayerName : public Behaviour<getPlayerName> {
 public:
  static constexpr std::string_view kTypeName = "getPlayerName";
  void start() override;
};

class getUsername : public Behaviour<getUsername> {
 public:
  static constexpr std::string_view kTypeName = "getUsername";
  static constexpr std::size_t kMaxShown = 14;
  static std::string shownName(const std::string& userName);
  void update() override;
};

class getGlobalRank : public Behaviour<getGlobalRank> {
 public:
  static constexpr std::string_view kTypeName = "getGlobalRank";
  static void reflect(Reflector<getGlobalRank>& r) { r.field("updateTimer", &getGlobalRank::updateTimer); }

  float updateTimer = 60.0f;

  void start() override;

 private:
  Routine refresh();
  std::string playerName_;
};

}  // namespace tb
