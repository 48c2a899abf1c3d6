#include "platform/core/log.h"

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
};

Sinks& sinks() {
  static Sinks s;
  return s;
}

}  // namespace

void log(std::string_view line) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  if (s.toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  for (auto& [id, sink] : s.sinks) sink(line);
}

int addLogSink(LogSink sink) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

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

LogBook::LogBook() : sinkId_(addLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

LogBook::~LogBook() { removeLogSink(sinkId_); }

int LogBook::countContaining(std::string_view text) const {
  int n = 0;
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace tb
