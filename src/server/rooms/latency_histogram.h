#pragma once
// Durations counted into fixed buckets: 10 µs wide up to 10 ms, 1 ms wide up to 1 s. Recording
// is one relaxed increment on the server thread; any thread may read a snapshot, and the
// difference of two snapshots gives the percentiles of what happened between them.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace tb::rooms {

class LatencySnapshot;

class LatencyHistogram {
 public:
  static constexpr int kFine = 1000;   // 10 µs buckets
  static constexpr int kCoarse = 991;  // 1 ms buckets, the last one holds everything longer
  static constexpr int kBuckets = kFine + kCoarse;

  void record(std::chrono::nanoseconds d) {
    const std::int64_t us = std::max<std::int64_t>(0, d.count() / 1000);
    const int i = us < 10000 ? static_cast<int>(us / 10)
                             : kFine + static_cast<int>(std::min<std::int64_t>(us / 1000 - 10, kCoarse - 1));
    counts_[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed);
  }
  LatencySnapshot snapshot() const;

 private:
  std::array<std::atomic<std::uint32_t>, kBuckets> counts_{};
};

class LatencySnapshot {
 public:
  // Milliseconds below which fraction `q` of the samples lie (the upper edge of its bucket).
  double percentileMs(double q) const;
  std::uint64_t samples() const;
  LatencySnapshot since(const LatencySnapshot& earlier) const;

 private:
  friend class LatencyHistogram;
  std::array<std::uint32_t, LatencyHistogram::kBuckets> counts_{};
};

inline LatencySnapshot LatencyHistogram::snapshot() const {
  LatencySnapshot s;
  for (std::size_t i = 0; i < counts_.size(); ++i) s.counts_[i] = counts_[i].load(std::memory_order_relaxed);
  return s;
}

inline std::uint64_t LatencySnapshot::samples() const {
  std::uint64_t n = 0;
  for (auto c : counts_) n += c;
  return n;
}

inline LatencySnapshot LatencySnapshot::since(const LatencySnapshot& earlier) const {
  LatencySnapshot d;
  for (std::size_t i = 0; i < counts_.size(); ++i) d.counts_[i] = counts_[i] - earlier.counts_[i];
  return d;
}

inline double LatencySnapshot::percentileMs(double q) const {
  const std::uint64_t n = samples();
  if (n == 0) return 0.0;
  const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(n - 1)) + 1;
  std::uint64_t seen = 0;
  for (int i = 0; i < LatencyHistogram::kBuckets; ++i) {
    seen += counts_[static_cast<std::size_t>(i)];
    if (seen >= rank)
      return i < LatencyHistogram::kFine ? (i + 1) * 0.01 : static_cast<double>(i - LatencyHistogram::kFine + 11);
  }
  return 1000.0;
}

}  // namespace tb::rooms
