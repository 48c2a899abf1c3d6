/*
 * Collects tasks under a lock and runs them outside it, so a task may post another, which waits
 * for the next drain.
 */
#include "platform/core/main_thread_queue.h"

#include <utility>

namespace tb {

void MainThreadQueue::post(Task task) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(task));
}

int MainThreadQueue::drain() {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  for (auto& task : batch) task();
  return static_cast<int>(batch.size());
}

}  // namespace tb
