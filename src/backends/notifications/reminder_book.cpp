/*
 * Stores reminders as rows of one SQLite table and reads them back in due order. open() tries the
 * file, then a fresh file once the old one is moved aside, then a database in memory; each
 * connection passes through problemWith(), which checks it or creates the table. Later calls
 * prepare a statement or run plain SQL on that connection, which the ReminderBook owns and closes
 * in its destructor.
 */
#include "backends/notifications/reminder_book.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/move_aside.h"

namespace tb {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
// Must list the columns in the order of CREATE TABLE. The trailing comma is needed because
// problemWith() adds one after every name it reads.
constexpr const char* kColumns =
    "id,due_at,title,body,small_icon,large_icon,small_icon_colour,ticker,sound,vibrate,lights,";

// Finalizes its statement on leaving scope, which has to happen before the connection is closed,
// as SQLite refuses to close one with open statements. A failed prepare leaves s_ null and step()
// then returns SQLITE_ERROR, so callers need to check only the result of step().
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return s_; }
  int step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so v need not outlive the call. Parameters
  // count from 1, while the columns read below count from 0.
  void text(int i, const std::string& v) { sqlite3_bind_text(s_, i, v.c_str(), -1, SQLITE_TRANSIENT); }
  std::string column(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
    return p ? p : "";
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// select() reads these columns by position, so a change of order here must be made there too.
constexpr const char* kSelect =
    "SELECT id, due_at, title, body, small_icon, large_icon, small_icon_colour, ticker, sound, vibrate, lights"
    " FROM reminders";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Why the open database is not a book, or nothing when it is one (an empty file becomes one).
std::optional<std::string> problemWith(sqlite3* db) {
  Statement check(db, "PRAGMA integrity_check");
  if (check.step() != SQLITE_ROW) return sqlite3_errmsg(db);
  if (check.column(0) != "ok") return "integrity check failed: " + check.column(0);
  Statement tables(db, "SELECT count(*) FROM sqlite_schema");
  if (tables.step() != SQLITE_ROW) return sqlite3_errmsg(db);
  // No tables at all means a new or empty file, which is set up here; anything else has to match
  // the expected layout exactly.
  if (sqlite3_column_int(tables.get(), 0) == 0) {
    // The user_version written here must stay equal to kSchemaVersion, or the next open would
    // reject the book just made.
    const bool made = exec(db,
                           "CREATE TABLE reminders(id INTEGER PRIMARY KEY, due_at REAL NOT NULL, title TEXT, body TEXT,"
                           " small_icon TEXT, large_icon TEXT, small_icon_colour TEXT, ticker TEXT, sound INTEGER,"
                           " vibrate INTEGER, lights INTEGER);"
                           "PRAGMA user_version = 1;");
    if (!made) return sqlite3_errmsg(db);
    return std::nullopt;
  }
  Statement version(db, "PRAGMA user_version");
  if (version.step() != SQLITE_ROW || sqlite3_column_int(version.get(), 0) != kSchemaVersion)
    return "not a reminder book (unknown version)";
  Statement columns(db, "SELECT name FROM pragma_table_info('reminders') ORDER BY cid");
  // Builds "id,due_at,title," and so on, and compares it whole, so a missing, extra or reordered
  // column is refused. Without a reminders table the string stays empty and is refused as well.
  std::string names;
  while (columns.step() == SQLITE_ROW) names += columns.column(0) + ",";
  if (names != kColumns) return "not a reminder book (unexpected tables)";
  return std::nullopt;
}

sqlite3* tryOpen(const fs::path& file, std::string& reason) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close. A failed open
    // usually still hands back a handle that must be closed; closing null does nothing.
    reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to two seconds for a lock held elsewhere instead of failing at once. Set before
  // problemWith(), so the check and the table creation wait as well.
  sqlite3_busy_timeout(db, 2000);
  if (auto problem = problemWith(db)) {
    reason = *problem;
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

sqlite3* inMemory() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  problemWith(db);  // creates the table
  return db;
}

}  // namespace

ReminderBook ReminderBook::open(const fs::path& file) {
  const std::string where = file.string();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string reason;
  if (sqlite3* db = tryOpen(file, reason)) return ReminderBook(db, true);
  std::string error;
  // Nothing is overwritten: the second tryOpen() runs only after the unusable file has been moved,
  // and then creates a new one under the old name.
  const auto aside = moveAside(file, error);
  if (!aside) {
    logWarning("notifications: " + where + " is unusable (" + reason + ") and cannot be moved aside (" + error +
               "); reminders are kept in memory only");
    return ReminderBook(inMemory(), false);
  }
  if (sqlite3* db = tryOpen(file, error)) {
    logWarning("notifications: " + where + " is unusable (" + reason + "); moved aside to " + aside->string() +
               " and started a fresh one");
    return ReminderBook(db, true);
  }
  logWarning("notifications: " + where + " is unusable (" + reason + ") and no fresh one can be made (" + error +
             "); reminders are kept in memory only");
  return ReminderBook(inMemory(), false);
}

// The source is left with a null handle, so its destructor closes nothing and the connection keeps
// a single owner.
ReminderBook::ReminderBook(ReminderBook&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), persistent_(other.persistent_) {}

ReminderBook& ReminderBook::operator=(ReminderBook&& other) noexcept {
  // Without this check a self-move would close the very connection it is meant to keep.
  if (this != &other) {
    sqlite3_close(db_);
    db_ = std::exchange(other.db_, nullptr);
    persistent_ = other.persistent_;
  }
  return *this;
}

ReminderBook::~ReminderBook() { sqlite3_close(db_); }

bool ReminderBook::put(const Reminder& r) {
  const LocalNotification& n = r.notification;
  Statement s(db_,
              "INSERT OR REPLACE INTO reminders(id, due_at, title, body, small_icon, large_icon, small_icon_colour,"
              " ticker, sound, vibrate, lights) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  sqlite3_bind_int(s.get(), 1, n.id);
  sqlite3_bind_double(s.get(), 2, r.dueAt);
  s.text(3, n.title);
  s.text(4, n.text);
  s.text(5, n.smallIcon);
  s.text(6, n.largeIcon);
  s.text(7, n.smallIconColor);
  s.text(8, n.ticker);
  sqlite3_bind_int(s.get(), 9, n.sound);
  sqlite3_bind_int(s.get(), 10, n.vibrate);
  sqlite3_bind_int(s.get(), 11, n.lights);
  if (s.step() == SQLITE_DONE) return true;
  log(std::string("notifications: a reminder could not be kept (") + sqlite3_errmsg(db_) + ")");
  return false;
}

// True also when no row has this id, since a DELETE that matches nothing still finishes with
// SQLITE_DONE.
bool ReminderBook::remove(int id) {
  Statement s(db_, "DELETE FROM reminders WHERE id = ?");
  sqlite3_bind_int(s.get(), 1, id);
  return s.step() == SQLITE_DONE;
}

bool ReminderBook::clear() { return exec(db_, "DELETE FROM reminders"); }

// A null `bound` means the SQL has no parameter. Any result other than a row ends the loop, so an
// error yields the rows read up to then.
std::vector<Reminder> ReminderBook::select(const char* sql, const double* bound) const {
  Statement s(db_, sql);
  if (bound) sqlite3_bind_double(s.get(), 1, *bound);
  std::vector<Reminder> out;
  while (s.step() == SQLITE_ROW) {
    Reminder r;
    LocalNotification& n = r.notification;
    n.id = sqlite3_column_int(s.get(), 0);
    r.dueAt = sqlite3_column_double(s.get(), 1);
    n.title = s.column(2);
    n.text = s.column(3);
    n.smallIcon = s.column(4);
    n.largeIcon = s.column(5);
    n.smallIconColor = s.column(6);
    n.ticker = s.column(7);
    n.sound = sqlite3_column_int(s.get(), 8) != 0;
    n.vibrate = sqlite3_column_int(s.get(), 9) != 0;
    n.lights = sqlite3_column_int(s.get(), 10) != 0;
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<Reminder> ReminderBook::due(double now) const {
  // The limit is inclusive, so a reminder due exactly at `now` is returned, and equal times are
  // ordered by id. The joined string lives until select() returns, which keeps c_str() valid.
  return select((std::string(kSelect) + " WHERE due_at <= ? ORDER BY due_at, id").c_str(), &now);
}

std::vector<Reminder> ReminderBook::all() const {
  return select((std::string(kSelect) + " ORDER BY due_at, id").c_str(), nullptr);
}

std::optional<double> ReminderBook::nextDue() const {
  Statement s(db_, "SELECT min(due_at) FROM reminders");
  // min() over an empty table still gives one row, holding NULL; the type check keeps that apart
  // from a real due time of 0.
  if (s.step() != SQLITE_ROW || sqlite3_column_type(s.get(), 0) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_double(s.get(), 0);
}

}  // namespace tb
