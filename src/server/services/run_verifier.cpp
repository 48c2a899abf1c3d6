/*
 * Replays reported runs on a fixed set of worker threads and hands each verdict back through a
 * future. submit() queues a job under the mutex and wakes one worker; work() takes the oldest job
 * and checks it outside the lock, so several checks can use the one shared verifier at once.
 */
#include "server/services/run_verifier.h"

namespace tb::services {

namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
std::function<std::shared_ptr<RunVerifier>()>& registered() {
  static std::function<std::shared_ptr<RunVerifier>()> make;
  return make;
}

}  // namespace

void registerRunVerifier(std::function<std::shared_ptr<RunVerifier>()> make) {
  std::lock_guard lock(registryMutex());
  registered() = std::move(make);
}

std::shared_ptr<RunVerifier> makeRegisteredRunVerifier() {
  // The maker runs with the lock held, so it must not call registerRunVerifier itself: the mutex
  // is not recursive.
  std::lock_guard lock(registryMutex());
  return registered() ? registered()() : nullptr;
}

VerificationPool::VerificationPool(std::shared_ptr<RunVerifier> verifier, int threads, std::size_t queueLimit,
                                   std::chrono::milliseconds budget)
    : verifier_(std::move(verifier)), queueLimit_(queueLimit), budget_(budget) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

VerificationPool::~VerificationPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Workers finish the job in hand, then leave. Only after the joins is the queue free of other
  // users, and answering its leftover jobs spares their waiting callers a broken promise.
  for (auto& t : threads_) t.join();
  for (Job& job : queue_) job.verdict.set_value({RunVerdict::Kind::Unverifiable, "the server is shutting down", 0});
}

std::optional<std::future<RunVerdict>> VerificationPool::submit(std::vector<std::uint8_t> recording,
                                                                std::int64_t claimedScore) {
  std::future<RunVerdict> future;
  {
    std::lock_guard lock(mutex_);
    // The limit counts waiting jobs, not those already being checked.
    if (stopping_ || queue_.size() >= queueLimit_) return std::nullopt;
    queue_.push_back(Job{std::move(recording), claimedScore, {}});
    // Taken before the lock is released, since a worker may remove the job right after.
    future = queue_.back().verdict.get_future();
  }
  wake_.notify_one();
  return future;
}

void VerificationPool::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // The budget starts when the check does, not while it waited in the queue.
    const auto deadline = std::chrono::steady_clock::now() + budget_;
    try {
      job.verdict.set_value(verifier_->verify(job.recording, job.claimedScore, deadline));
    } catch (const std::exception& e) {
      job.verdict.set_value({RunVerdict::Kind::Unverifiable, std::string("the check failed: ") + e.what(), 0});
    }
  }
}

}  // namespace tb::services
