/*
 * Reads and writes preferences through a store pointer that may be null, for one user name fixed
 * when the object is made. The per-user helpers build their key from that name and go through the
 * same global getters and setters, so the null check sits in one layer. A Profile kept across a
 * change of username goes on addressing the earlier user's keys.
 */
#include "profile/profile.h"

#include <limits>

#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"
#include "profile/profile_keys.h"

namespace tb {

std::string Profile::userKey(std::string_view userName, std::string_view suffix) {
  std::string k;
  k.reserve(userName.size() + suffix.size());
  k.append(userName);
  k.append(suffix);
  return k;
}

Profile::Profile(PreferencesStore* store, std::string userName) : store_(store), userName_(std::move(userName)) {}

Profile Profile::current(PreferencesStore* store) {
  return Profile(store, store ? store->getString(keys::username) : std::string());
}

Profile Profile::current(const World& world) { return current(storeOf(world)); }

PreferencesStore* Profile::storeOf(const World& world) { return world.service<PreferencesStore>(); }

std::int32_t Profile::getInt(std::string_view k) const { return store_ ? store_->getInt(k) : 0; }
float Profile::getFloat(std::string_view k) const { return store_ ? store_->getFloat(k) : 0.0f; }
std::string Profile::getString(std::string_view k) const { return store_ ? store_->getString(k) : std::string(); }
bool Profile::hasKey(std::string_view k) const { return store_ && store_->hasKey(k); }

void Profile::setInt(std::string_view k, std::int32_t value) const {
  if (store_) store_->setInt(k, value);
}
void Profile::setFloat(std::string_view k, float value) const {
  if (store_) store_->setFloat(k, value);
}
void Profile::setString(std::string_view k, std::string_view value) const {
  if (store_) store_->setString(k, value);
}

void Profile::deleteKey(std::string_view k) const {
  if (store_) store_->deleteKey(k);
}

std::int32_t Profile::addUserInt(std::string_view suffix, std::int32_t delta) const {
  // The sum is formed in 64 bits, where two 32-bit values cannot overflow, and then limited:
  // 2147483600 plus 100 stores 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(userInt(suffix)) + delta;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  const auto value = static_cast<std::int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
  setUserInt(suffix, value);
  return value;
}

bool Profile::useOne(std::string_view suffix) const {
  const std::int32_t count = userInt(suffix);
  // A count of zero or below is left as it is and nothing is written.
  if (count <= 0) return false;
  setUserInt(suffix, count - 1);
  return true;
}

bool Profile::raiseUserInt(std::string_view suffix, std::int32_t value) const {
  // An equal value counts as not raised: with 300 stored, 300 gives false and 301 is written.
  if (userInt(suffix) >= value) return false;
  setUserInt(suffix, value);
  return true;
}

bool Profile::flush() const { return store_ && store_->flush(); }

}  // namespace tb
