/*
 * Reads the user's eight milestone times and longest duration from the profile at start and writes
 * them to the labels, without updating them afterwards.
 */
#include "world/records_read.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "world/world_support.h"

namespace tb {

void RecordsRead::start() {
  const Profile p = Profile::current(world());
  const auto show = [&p](const Ref<GameObject>& text, const std::string& key) {
    world_support::setLabel(text.get(), world_support::recordLabel(p.userFloat(key)));
  };
  // Pairs labels with distances; 500 reads the records prefix followed by "500".
  const std::pair<const Ref<GameObject>*, int> rows[] = {
      {&Records100, 100},   {&Records500, 500},     {&Records1000, 1000},   {&Records3000, 3000},
      {&Records5000, 5000}, {&Records10000, 10000}, {&Records21000, 21000}, {&Records42000, 42000}};
  for (const auto& [text, metres] : rows) show(*text, std::string(suffix::recordsPrefix) + std::to_string(metres));
  show(longestDur, std::string(suffix::longestDuration));
}

}  // namespace tb
