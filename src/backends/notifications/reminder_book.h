#pragma once
// The scheduled reminders of the desktop, kept in one SQLite file in the data folder so they
// survive the game being closed. Each has the moment it falls due (seconds since the epoch).
// One thread uses a book at a time.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/notification_service.h"

struct sqlite3;

namespace tb {

struct Reminder {
  LocalNotification notification;
  double dueAt = 0.0;
};

class ReminderBook {
 public:
  // Opens or creates the file. A file that is not a usable book is moved aside with a log line
  // and a fresh one starts; when no file can be used, the book lives in memory only.
  static ReminderBook open(const std::filesystem::path& file);

  ReminderBook(ReminderBook&&) noexcept;
  ReminderBook& operator=(ReminderBook&&) noexcept;
  ReminderBook(const ReminderBook&) = delete;
  ReminderBook& operator=(const ReminderBook&) = delete;
  ~ReminderBook();

  // Keeps a reminder; one with the same id is replaced. False (with a log line) on a write error.
  bool put(const Reminder& reminder);
  bool remove(int id);
  bool clear();

  // Every reminder due at `now`, the earliest first.
  std::vector<Reminder> due(double now) const;
  std::optional<double> nextDue() const;
  std::vector<Reminder> all() const;
  bool isPersistent() const { return persistent_; }

 private:
  ReminderBook(sqlite3* db, bool persistent) : db_(db), persistent_(persistent) {}
  std::vector<Reminder> select(const char* sql, const double* bound) const;

  sqlite3* db_ = nullptr;
  bool persistent_ = false;
};

}  // namespace tb
