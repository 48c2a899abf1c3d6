#pragma once
// The one logging function of the game and the engine. Lines are free-form text without levels;
// nothing depends on them, but the scenario runner can count them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

void log(std::string_view line);

// Where log lines go. The default sink writes to standard error; tests and the headless runner
// add their own (the runner keeps every line so a scenario can ask for them).
using LogSink = std::function<void(std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
void setLogToStderr(bool enabled);

// Every line logged since the last clear, for the `log "TEXT"` probe.
class LogBook {
 public:
  LogBook();
  ~LogBook();
  LogBook(const LogBook&) = delete;
  LogBook& operator=(const LogBook&) = delete;
  int countContaining(std::string_view text) const;
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int sinkId_;
};

}  // namespace tb
