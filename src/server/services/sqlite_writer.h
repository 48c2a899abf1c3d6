#pragma once
// The one connection that writes the services store, on a thread of its own. Every write is a
// job handed to it; the jobs that queue up while a batch commits go together into the next
// transaction, each inside its own savepoint. A batch costs one commit (one sync to disk when
// every commit is synced), writers never wait on SQLite's lock for each other, and a job that
// fails or declines undoes only its own changes.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/services/sqlite_connection.h"

namespace tb::services {

class SqliteWriter {
 public:
  // Returns false to undo its own changes.
  using Job = std::function<bool(SqliteConnection&)>;

  explicit SqliteWriter(std::unique_ptr<SqliteConnection> db, std::size_t maxBatch = 64);
  // Runs what is queued, then stops.
  ~SqliteWriter();
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  // Runs `job` on the writer's connection and returns once its batch has committed. Rethrows
  // what the job threw, or the error of a commit that failed (then nothing of it was kept).
  void run(const Job& job);

 private:
  struct Pending {
    const Job* job;
    std::exception_ptr error;
    bool done = false;
  };
  void loop();
  void runBatch(const std::vector<Pending*>& batch);

  std::unique_ptr<SqliteConnection> db_;
  const std::size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable committed_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tb::services
