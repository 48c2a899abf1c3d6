#pragma once
// The one logging function of the game and the engine. Lines are free-form text without levels;
// nothing depends on them, but the scenario runner can count them.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

void log(std::string_view line);

// Where log lines go. The default sink writes to standard error; tests and the scenario runner
// add their own (a LogBook, so a scenario can ask for the lines). Sinks may be called from any
// thread.
using LogSink = std::function<void(std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
void setLogToStderr(bool enabled);

// The lines logged while it exists, for the `log "TEXT"` probe and for tests. It holds at most
// `capacity` lines: past that the oldest go (and are counted), so a long run stays bounded.
class LogBook {
 public:
  static constexpr std::size_t kDefaultCapacity = 100000;

  explicit LogBook(std::size_t capacity = kDefaultCapacity);
  ~LogBook();
  LogBook(const LogBook&) = delete;
  LogBook& operator=(const LogBook&) = delete;

  int countContaining(std::string_view text) const;
  std::vector<std::string> lines() const;
  // Lines that were let go to keep within the capacity.
  std::size_t dropped() const;
  void clear();

 private:
  void add(std::string_view line);

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  std::size_t dropped_ = 0;
  int sinkId_;
};

}  // namespace tb
