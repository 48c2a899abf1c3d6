/*
 * Each label reads the user name through Profile::current, the first once at start, the second on
 * every update, while the third keeps the name from its start and rereads only the rank.
 */
#include "profile/player_labels.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/text_label_3d.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"

namespace tb {

void getPlayerName::start() { widgets::setText(&gameObject(), Profile::current(world()).userName()); }

std::string getUsername::shownName(const std::string& userName) {
  if (userName.empty()) return "tottle bear";
  // Cut at a character boundary, so a name with letters beyond ASCII stays valid text.
  std::size_t bytes = 0, characters = 0;
  // Each pass takes one lead byte and its UTF-8 continuation bytes (10xxxxxx), so "é" uses two
  // bytes but counts as one character.
  while (bytes < userName.size() && characters < kMaxShown) {
    ++bytes;
    while (bytes < userName.size() && (static_cast<unsigned char>(userName[bytes]) & 0xC0) == 0x80) ++bytes;
    ++characters;
  }
  return userName.substr(0, bytes);
}

void getUsername::update() {
  if (auto* label = gameObject().getComponent<TextLabel3D>())
    label->text = shownName(Profile::current(world()).userName());
}

void getGlobalRank::start() {
  playerName_ = Profile::current(world()).userName();
  startRoutine(refresh());
}

Routine getGlobalRank::refresh() {
  for (;;) {
    const Profile p(Profile::storeOf(world()), playerName_);
    widgets::setText(&gameObject(), std::to_string(p.userInt(suffix::globalRank)));
    // A zero or negative interval becomes 60 seconds, so the endless loop always waits between
    // reads.
    co_await waitSeconds(updateTimer > 0.0f ? updateTimer : 60.0f);
  }
}

}  // namespace tb
