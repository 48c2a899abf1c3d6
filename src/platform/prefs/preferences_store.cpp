/*
 * Setters and deletes change the in-memory map at once and note what changed, as a set of keys
 * plus a flag for a full wipe. flush() hands both to the database along with the current map, so
 * several writes to one key cost a single row. The mode fixed at creation decides whether flush()
 * commits, merely forgets the changes or refuses. A moved-from store has no Impl, so it may only
 * be destroyed, assigned to or moved from again.
 */
#include "platform/prefs/preferences_store.h"

#include <utility>

#include "platform/prefs/prefs_database.h"

namespace tb {

struct PreferencesStore::Impl {
  enum class Mode { Memory, File, FileUnavailable };
  Mode mode = Mode::Memory;
  prefs::Entries entries;
  prefs::KeySet changed;
  bool clearAll = false;  // deleteAll() since the last flush
  std::unique_ptr<prefs::PrefsDatabase> database;

  // Null both for an absent key and for one holding another kind, which is how the getters fall
  // back to their default in either case.
  template <typename T>
  const T* find(std::string_view key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
  }

  // Marks the key even when the value is unchanged, so rewriting an equal value still makes the
  // next flush() commit.
  void put(std::string_view key, prefs::Value value) {
    const auto it = entries.find(key);
    if (it == entries.end())
      entries.emplace(std::string(key), std::move(value));
    else
      it->second = std::move(value);
    markChanged(key);
  }

  void markChanged(std::string_view key) {
    if (changed.find(key) == changed.end()) changed.emplace(key);
  }
};

PreferencesStore::PreferencesStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferencesStore::PreferencesStore(PreferencesStore&&) noexcept = default;

PreferencesStore& PreferencesStore::operator=(PreferencesStore&& other) noexcept {
  if (this != &other) {
    // Pending changes live in the Impl about to be replaced, so they must be committed first.
    if (impl_) flush();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

PreferencesStore::~PreferencesStore() {
  if (impl_) flush();
}

PreferencesStore PreferencesStore::open(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  // Loading fills the map directly instead of through put(), so a newly opened store has nothing
  // pending.
  impl->database = prefs::PrefsDatabase::open(path, impl->entries);
  impl->mode = impl->database ? Impl::Mode::File : Impl::Mode::FileUnavailable;
  return PreferencesStore(std::move(impl));
}

PreferencesStore PreferencesStore::inMemory() { return PreferencesStore(std::make_unique<Impl>()); }

std::int32_t PreferencesStore::getInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* v = impl_->find<std::int32_t>(key);
  return v ? *v : defaultValue;
}

float PreferencesStore::getFloat(std::string_view key, float defaultValue) const {
  const auto* v = impl_->find<float>(key);
  return v ? *v : defaultValue;
}

std::string PreferencesStore::getString(std::string_view key, std::string_view defaultValue) const {
  const auto* v = impl_->find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void PreferencesStore::setInt(std::string_view key, std::int32_t value) { impl_->put(key, value); }
void PreferencesStore::setFloat(std::string_view key, float value) { impl_->put(key, value); }
void PreferencesStore::setString(std::string_view key, std::string_view value) { impl_->put(key, std::string(value)); }

bool PreferencesStore::hasKey(std::string_view key) const { return impl_->entries.find(key) != impl_->entries.end(); }

PreferencesStore::Kind PreferencesStore::kindOf(std::string_view key) const {
  const auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return Kind::None;
  if (std::holds_alternative<std::int32_t>(it->second)) return Kind::Int;
  return std::holds_alternative<float>(it->second) ? Kind::Float : Kind::String;
}

void PreferencesStore::deleteKey(std::string_view key) {
  const auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return;
  impl_->entries.erase(it);
  // A changed key without an entry tells commit() to delete its row: setInt("a", 1) then
  // deleteKey("a") leaves "a" only in the changed set.
  impl_->markChanged(key);
}

void PreferencesStore::deleteAll() {
  impl_->entries.clear();
  // Earlier changes are moot once every row goes; keys set afterwards are marked anew and written
  // after the wipe.
  impl_->changed.clear();
  impl_->clearAll = true;
}

bool PreferencesStore::flush() {
  Impl& s = *impl_;
  if (s.changed.empty() && !s.clearAll) return s.mode != Impl::Mode::FileUnavailable;
  switch (s.mode) {
    case Impl::Mode::Memory:
      break;
    case Impl::Mode::FileUnavailable:
      return false;  // nothing can be kept; said once at open
    case Impl::Mode::File:
      // Returning before the resets below keeps the changes for a retry.
      if (!s.database->commit(s.clearAll, s.changed, s.entries)) return false;
      break;
  }
  s.changed.clear();
  s.clearAll = false;
  return true;
}

std::vector<std::string> PreferencesStore::keys() const {
  std::vector<std::string> out;
  out.reserve(impl_->entries.size());
  for (const auto& [key, value] : impl_->entries) out.push_back(key);
  return out;
}

bool PreferencesStore::isPersistent() const { return impl_->mode == Impl::Mode::File; }

bool PreferencesStore::hasPendingChanges() const { return !impl_->changed.empty() || impl_->clearAll; }

}  // namespace tb
