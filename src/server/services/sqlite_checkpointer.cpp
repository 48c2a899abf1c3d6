/*
 * Runs passive checkpoints on a background thread, woken by committed() once the log reaches the
 * threshold.
 */
#include "server/services/sqlite_checkpointer.h"

#include "platform/core/log.h"

namespace tb::services {

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, int walPages)
    : db_(path), threshold_(std::max(1, walPages)), thread_([this] { loop(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  due_.notify_one();
  thread_.join();
}

void SqliteCheckpointer::committed(int walPages) {
  if (walPages < threshold_) return;
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  due_.notify_one();
}

void SqliteCheckpointer::loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    due_.wait(lock, [this] { return pending_ || stopping_; });
    if (stopping_) return;
    pending_ = false;
    // Released during the checkpoint so that committed() does not wait for disk work. A commit
    // arriving meanwhile sets pending_ again, which gives one more pass; several such commits
    // collapse into one.
    lock.unlock();
    try {
      db_.checkpointPassive();
    } catch (const SqliteError& e) {
      tb::log(std::string("services: checkpoint failed: ") + e.what());
    }
    lock.lock();
  }
}

}  // namespace tb::services
