#pragma once
// Copies the write-ahead log back into the database on a connection and thread of its own, so
// the writer never stops for it: a checkpoint writes many pages and, with every commit synced,
// syncs the database file as well.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/services/sqlite_connection.h"

namespace tb::services {

class SqliteCheckpointer {
 public:
  // Checkpoints once the log holds `walPages` pages (SQLite's own default is 1000).
  explicit SqliteCheckpointer(const std::string& path, int walPages = 1000);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // From the writer, after each commit.
  void committed(int walPages);

 private:
  void loop();

  SqliteConnection db_;
  const int threshold_;
  std::mutex mutex_;
  std::condition_variable due_;
  bool pending_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tb::services
