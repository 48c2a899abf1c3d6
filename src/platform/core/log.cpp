/*
 * Sends each log line to standard error and to the registered sinks, all kept in one registry
 * behind a mutex. A per-thread counter can mute a thread before it reaches the registry. LogBook
 * is itself a sink that stores lines under its own mutex, so reading a book does not hold up
 * logging to the others.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

namespace tb {
namespace {

struct Sinks {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int nextId = 1;
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
};

// Built on first use, so logging also works during static initialisation.
Sinks& sinks() {
  static Sinks s;
  return s;
}

}  // namespace

namespace {
// A counter rather than a flag, so that silences nest: ending the inner of two leaves 1 and the
// thread stays mute.
thread_local int silenced = 0;
}

LogSilence::LogSilence() { ++silenced; }
LogSilence::~LogSilence() { --silenced; }

void logAt(LogLevel level, std::string_view line) {
  if (silenced > 0) return;
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  if (s.toStderr && level >= s.stderrLevel) {
    if (level == LogLevel::Info)
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    else
      std::fprintf(stderr, "%s: %.*s\n", logLevelName(level).data(), static_cast<int>(line.size()), line.data());
  }
  // Sinks run with the registry locked, so a sink must not log or add or remove sinks itself: the
  // mutex is not recursive.
  for (auto& [id, sink] : s.sinks) sink(level, line);
}

void log(std::string_view line) { logAt(LogLevel::Info, line); }
void logWarning(std::string_view line) { logAt(LogLevel::Warning, line); }
void logError(std::string_view line) { logAt(LogLevel::Error, line); }

// Must return string literals, because logAt prints the data pointer as a null-terminated string.
std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

int addLogSink(LogSink sink) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

// Waits for a line being delivered, so once this returns the sink is no longer called. An unknown
// id changes nothing, as ids are not reused.
void removeLogSink(int id) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void setLogToStderr(bool enabled) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

void setStderrLevel(LogLevel least) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = least;
}

// Registers last, when the mutex and the deque already exist, because another thread may log at
// once. A capacity of 0 becomes 1, so add never pops an empty deque.
LogBook::LogBook(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      sinkId_(addLogSink([this](LogLevel, std::string_view line) { add(line); })) {}

LogBook::~LogBook() { removeLogSink(sinkId_); }

void LogBook::add(std::string_view line) {
  std::lock_guard lock(mutex_);
  // With capacity 3, five lines leave the last three and a dropped count of 2.
  if (lines_.size() == capacity_) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.emplace_back(line);
}

// Counts matching lines, not occurrences, among those still kept.
int LogBook::countContaining(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

std::vector<std::string> LogBook::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

std::size_t LogBook::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void LogBook::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  dropped_ = 0;
}

}  // namespace tb
