#pragma once
// Checking the run a leaderboard report brings: the server plays the recording again with the
// game's own code and accepts the score only when the replay reaches it. The checks run on a
// small pool of their own, each bounded in time, so a flood of reports queues (and is turned
// away when the queue is full) instead of taking every request thread.
//
// The game's simulation is not part of this library: the servers' executables register it
// (registerRunVerifier); without one, reports keep their scores unverified.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tb::services {

struct RunVerdict {
  enum class Kind {
    Verified,      // the replay reached the score
    Refused,       // the recording is damaged, tampered or does not reach the score
    Unverifiable,  // another game version, or the check ran out of time: kept unverified
  };
  Kind kind = Kind::Unverifiable;
  std::string reason;
  std::int64_t reached = 0;  // whole metres the replay reached
};

class RunVerifier {
 public:
  virtual ~RunVerifier() = default;
  // Replays `recording`; must give up (Unverifiable) once `deadline` passes.
  virtual RunVerdict verify(const std::vector<std::uint8_t>& recording, std::int64_t claimedScore,
                            std::chrono::steady_clock::time_point deadline) = 0;
};

// The executable's game simulation, registered once before any server starts.
void registerRunVerifier(std::function<std::shared_ptr<RunVerifier>()> make);
// A new verifier from the registered maker, or null when none was registered.
std::shared_ptr<RunVerifier> makeRegisteredRunVerifier();

class VerificationPool {
 public:
  VerificationPool(std::shared_ptr<RunVerifier> verifier, int threads, std::size_t queueLimit,
                   std::chrono::milliseconds budget);
  ~VerificationPool();
  VerificationPool(const VerificationPool&) = delete;
  VerificationPool& operator=(const VerificationPool&) = delete;

  // The verdict to come, or nothing when the queue is full (the caller answers 503).
  std::optional<std::future<RunVerdict>> submit(std::vector<std::uint8_t> recording, std::int64_t claimedScore);

 private:
  struct Job {
    std::vector<std::uint8_t> recording;
    std::int64_t claimedScore;
    std::promise<RunVerdict> verdict;
  };
  void work();

  std::shared_ptr<RunVerifier> verifier_;
  const std::size_t queueLimit_;
  const std::chrono::milliseconds budget_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tb::services
