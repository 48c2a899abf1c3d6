#pragma once
// Runs the client's HTTP requests one after another on a thread of its own. Each request moves
// Queued -> Busy -> Done (or Cancelled when the worker shuts down first); its work posts the
// results to the main thread itself.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "backends/game_services/api_connection.h"

namespace tb {

enum class RequestState { Queued, Busy, Done, Cancelled };

class ServiceRequest {
 public:
  using Work = std::function<void(ApiConnection&)>;
  explicit ServiceRequest(Work work) : work_(std::move(work)) {}
  RequestState state() const { return state_.load(); }

 private:
  friend class RequestWorker;
  Work work_;
  std::atomic<RequestState> state_{RequestState::Queued};
};

class RequestWorker {
 public:
  explicit RequestWorker(const GameServicesClientConfig& config);
  // Cancels what is still queued and waits for the request in progress (bounded by timeouts).
  ~RequestWorker();
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  std::shared_ptr<ServiceRequest> submit(ServiceRequest::Work work);
  // Queued or busy requests.
  int pending() const;

 private:
  void run();

  ApiConnection connection_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<ServiceRequest>> queue_;
  int busy_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tb
