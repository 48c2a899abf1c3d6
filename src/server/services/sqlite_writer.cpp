/*
 * Callers queue a pointer to an entry on their own stack and sleep while one thread takes entries
 * in order, runs each in a savepoint and commits the batch. The mutex guards the queue and the
 * done flags but is not held while SQL runs, so new jobs can queue meanwhile. Errors travel back
 * in the entry and are rethrown on the caller's thread.
 */
#include "server/services/sqlite_writer.h"

namespace tb::services {

// A batch size of 0 would take nothing from a waiting queue and loop forever, hence at least 1.
SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> db, std::size_t maxBatch)
    : db_(std::move(db)), maxBatch_(std::max<std::size_t>(1, maxBatch)), thread_([this] { loop(); }) {}

SqliteWriter::~SqliteWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  thread_.join();
}

// Must not be called from inside a job: the writer thread would wait for itself.
void SqliteWriter::run(const Job& job) {
  Pending pending{&job, nullptr};
  std::unique_lock lock(mutex_);
  queue_.push_back(&pending);
  queued_.notify_one();
  committed_.wait(lock, [&] { return pending.done; });
  if (pending.error) std::rethrow_exception(pending.error);
}

void SqliteWriter::loop() {
  std::vector<Pending*> batch;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      batch.clear();
      while (!queue_.empty() && batch.size() < maxBatch_) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    runBatch(batch);
    {
      std::lock_guard lock(mutex_);
      // Once the lock is released the entry may be gone, along with its caller's stack frame.
      for (Pending* p : batch) p->done = true;
    }
    committed_.notify_all();
  }
}

void SqliteWriter::runBatch(const std::vector<Pending*>& batch) {
  SqliteConnection& db = *db_;
  // Jobs whose changes sit in the open transaction; lost together if it ends early.
  std::vector<Pending*> kept;
  auto failKept = [&kept](const std::exception_ptr& error) {
    for (Pending* p : kept) p->error = error;
    kept.clear();
  };
  for (Pending* p : batch) {
    try {
      if (!db.inTransaction()) db.exec("BEGIN IMMEDIATE");
      db.exec("SAVEPOINT job");
    } catch (...) {
      p->error = std::current_exception();
      failKept(p->error);
      continue;
    }
    try {
      // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE follows either
      // way. A job that declined is kept too, and so hears of a failed commit.
      if (!(*p->job)(db)) db.exec("ROLLBACK TO job");
      db.exec("RELEASE job");
      kept.push_back(p);
    } catch (...) {
      p->error = std::current_exception();
      try {
        db.exec("ROLLBACK TO job");
        db.exec("RELEASE job");
      } catch (...) {
        // Some errors end the whole transaction: the jobs before this one are lost with it.
        if (!db.inTransaction()) failKept(p->error);
      }
    }
  }
  if (!db.inTransaction()) return;
  try {
    db.exec("COMMIT");
  } catch (...) {
    failKept(std::current_exception());
    try {
      db.exec("ROLLBACK");
    } catch (...) {
      // Already rolled back by the failed commit.
    }
  }
}

}  // namespace tb::services
