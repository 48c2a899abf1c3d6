/*
 * Writes log lines to a file with time and level, and turns full files into numbered older copies.
 * The sink is registered only after the file opens, so a failed open leaves nothing for the
 * destructor to remove.
 */
#include "app/log_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace tb {

namespace {

std::filesystem::path numbered(const std::filesystem::path& path, int n) {
  return path.string() + "." + std::to_string(n);
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

LogFile::LogFile(std::filesystem::path path, std::uintmax_t maxBytes, int keep)
    : path_(std::move(path)), maxBytes_(maxBytes), keep_(keep < 1 ? 1 : keep) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  out_.open(path_, std::ios::app);
  if (!out_) {
    std::fprintf(stderr, "warning: cannot write the log file %s\n", path_.c_str());
    return;
  }
  const auto size = std::filesystem::file_size(path_, ec);
  // Counting resumes from the existing size, so the limit holds across runs.
  written_ = ec ? 0 : size;
  // Sinks are called under the log's own lock: writes never interleave.
  sinkId_ = addLogSink([this](LogLevel level, std::string_view line) { write(level, line); });
}

LogFile::~LogFile() {
  if (sinkId_) removeLogSink(sinkId_);
}

void LogFile::write(LogLevel level, std::string_view line) {
  if (!out_) return;
  // Tested before writing, so the last line may pass the limit; the next one starts a new file.
  if (written_ >= maxBytes_) rotate();
  const std::string head = timestamp() + " " + std::string(logLevelName(level)) + " ";
  out_ << head << line << '\n';
  out_.flush();
  written_ += head.size() + line.size() + 1;
}

void LogFile::rotate() {
  out_.close();
  std::error_code ec;
  std::filesystem::remove(numbered(path_, keep_), ec);
  // Runs from the oldest down so no copy is overwritten: with 3 kept, .3 is deleted, .2 becomes
  // .3, then .1 becomes .2. Gaps only set the error code.
  for (int n = keep_ - 1; n >= 1; --n) std::filesystem::rename(numbered(path_, n), numbered(path_, n + 1), ec);
  std::filesystem::rename(path_, numbered(path_, 1), ec);
  out_.open(path_, std::ios::trunc);
  written_ = 0;
}

}  // namespace tb
