#pragma once
// The profile as the game sees it: the preferences store read and written by key, with the
// per-user keys built in one place ("<username>" followed directly by a suffix). There is no
// in-memory copy; every read goes to the store. Without a store (nullptr) reads give the absent
// values and writes are dropped, so a game without persistence still runs.
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

class PreferencesStore;
class World;

class Profile {
 public:
  // The per-user key of `userName`: no separator, the suffix brings its own underscore.
  static std::string userKey(std::string_view userName, std::string_view suffix);

  Profile(PreferencesStore* store, std::string userName);
  // The profile of the user named by "username" at this moment.
  static Profile current(PreferencesStore* store);
  static Profile current(const World& world);
  // The world's store, for global keys and for callers that fix the user name themselves.
  static PreferencesStore* storeOf(const World& world);

  PreferencesStore* store() const { return store_; }
  const std::string& userName() const { return userName_; }
  std::string key(std::string_view suffix) const { return userKey(userName_, suffix); }

  // Global keys.
  std::int32_t getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;
  bool hasKey(std::string_view key) const;
  void setInt(std::string_view key, std::int32_t value) const;
  void setFloat(std::string_view key, float value) const;
  void setString(std::string_view key, std::string_view value) const;
  void deleteKey(std::string_view key) const;

  // Per-user keys, by suffix.
  std::int32_t userInt(std::string_view suffix) const { return getInt(key(suffix)); }
  float userFloat(std::string_view suffix) const { return getFloat(key(suffix)); }
  std::string userString(std::string_view suffix) const { return getString(key(suffix)); }
  void setUserInt(std::string_view suffix, std::int32_t value) const { setInt(key(suffix), value); }
  void setUserFloat(std::string_view suffix, float value) const { setFloat(key(suffix), value); }
  void setUserString(std::string_view suffix, std::string_view value) const { setString(key(suffix), value); }

  // Read, add, write back; returns the new value. Saturates instead of wrapping.
  std::int32_t addUserInt(std::string_view suffix, std::int32_t delta) const;
  // Uses up one of a count: lowers it by one when above 0. True when one was used.
  bool useOne(std::string_view suffix) const;
  // Raises a per-user integer to `value` when it is lower. True when it was raised.
  bool raiseUserInt(std::string_view suffix, std::int32_t value) const;

  // Commits pending writes. False without a store or when the commit failed.
  bool flush() const;

 private:
  PreferencesStore* store_;
  std::string userName_;
};

}  // namespace tb
