/*
 * Runs submitted requests one at a time on a single thread, the only one that uses the connection.
 * submit() queues under the mutex and wakes run(), which releases the lock while the work runs, so
 * submitting does not wait for the network.
 */
#include "backends/game_services/request_worker.h"

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace tb {

// The thread starts last because thread_ is declared last; run() needs the mutex, queue and flags
// at once.
RequestWorker::RequestWorker(const GameServicesClientConfig& config)
    : connection_(config), thread_([this] { run(); }) {}

RequestWorker::~RequestWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& request : queue_) request->state_ = RequestState::Cancelled;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

std::shared_ptr<ServiceRequest> RequestWorker::submit(ServiceRequest::Work work) {
  auto request = std::make_shared<ServiceRequest>(std::move(work));
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      request->state_ = RequestState::Cancelled;
      return request;
    }
    queue_.push_back(request);
  }
  wake_.notify_one();
  return request;
}

int RequestWorker::pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queue_.size()) + busy_;
}

void RequestWorker::run() {
  for (;;) {
    std::shared_ptr<ServiceRequest> request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Waking with an empty queue can only mean stopping_, so the thread ends here.
      if (queue_.empty()) return;
      request = std::move(queue_.front());
      queue_.pop_front();
      busy_ = 1;
    }
    request->state_ = RequestState::Busy;
    try {
      request->work_(connection_);
    } catch (const std::exception& e) {
      // A request must never take the worker down with it; its callback is simply not called.
      tb::log(std::string("game services: a request failed: ") + e.what());
    }
    // Frees the captured callbacks now, since the caller may still hold the request.
    request->work_ = nullptr;
    request->state_ = RequestState::Done;
    std::lock_guard lock(mutex_);
    busy_ = 0;
  }
}

}  // namespace tb
