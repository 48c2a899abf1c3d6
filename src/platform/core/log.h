#pragma once
// The logging functions of the game and the engine. The game's own lines are free-form text
// (`log`); what went wrong is a warning or an error, which standard error shows by default.
// Nothing depends on the lines, but the scenario runner can count them.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class LogLevel { Info, Warning, Error };

void log(std::string_view line);  // an information line
void logWarning(std::string_view line);
void logError(std::string_view line);
void logAt(LogLevel level, std::string_view line);

// Where log lines go. Standard error gets every line at or above its level (Info by default:
// all); tests, the scenario runner and the game's log file add sinks of their own (a LogBook, so
// a scenario can ask for the lines). Sinks get every line and may be called from any thread.
using LogSink = std::function<void(LogLevel, std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
void setLogToStderr(bool enabled);
void setStderrLevel(LogLevel least);
// "info", "warning", "error".
std::string_view logLevelName(LogLevel level);

// While one exists on a thread, that thread's lines go nowhere: a world simulated on a server
// thread (a run being checked) must not fill the server's log with the game's lines.
class LogSilence {
 public:
  LogSilence();
  ~LogSilence();
  LogSilence(const LogSilence&) = delete;
  LogSilence& operator=(const LogSilence&) = delete;
};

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
