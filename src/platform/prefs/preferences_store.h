#pragma once
// The persistent key-value store holding the player's whole profile: typed integers, floats and
// strings. Reads come from memory; writes stay in memory until flush() commits them to SQLite in
// one transaction. A normal exit flushes (the destructor). A file that cannot be used is moved
// aside with one log line and a fresh store starts: the game never sees an error.
// Main thread only; nothing is locked.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class PreferencesStore {
 public:
  // Opens or creates the store file, creating missing folders. Never throws.
  static PreferencesStore open(const std::filesystem::path& path);
  // A store without a file: flush() only forgets the pending set. For tests.
  static PreferencesStore inMemory();

  PreferencesStore(PreferencesStore&&) noexcept;
  PreferencesStore& operator=(PreferencesStore&&) noexcept;
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;
  ~PreferencesStore();  // flushes

  // A key holds one kind. Reading an absent key, or a key holding another kind, gives the
  // default (0, 0.0 or "" unless one is passed).
  std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  // Writing a kind other than the one held replaces the entry.
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  enum class Kind { None, Int, Float, String };
  Kind kindOf(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // Commits every pending change in one transaction. On failure the changes stay pending for
  // the next flush and false is returned (with a log line).
  bool flush();

  // Every key, sorted, for debug listings.
  std::vector<std::string> keys() const;

  // True when the store keeps its data in a file (false in memory mode, or when no file could
  // be opened at all and the store fell back to memory).
  bool isPersistent() const;
  bool hasPendingChanges() const;

 private:
  struct Impl;
  explicit PreferencesStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tb
