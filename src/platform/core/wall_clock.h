#pragma once
// The local wall clock the game reads for dates and timers. Real by default; the headless
// runner makes it manual (set, advanced with every frame and by `clock.advance`).
#include <cstdint>
#include <string>

namespace tb {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class WallClock {
 public:
  // Local time as seconds since 1970-01-01 00:00:00 of the local calendar.
  double nowLocalSeconds() const;
  LocalDateTime now() const { return toDateTime(nowLocalSeconds()); }
  std::uint64_t ticks() const { return static_cast<std::uint64_t>(nowLocalSeconds() * 1000.0); }

  void setManual(double localSeconds);
  bool isManual() const { return manual_; }
  void advance(double seconds);

  static LocalDateTime toDateTime(double localSeconds);
  static double fromDateTime(const LocalDateTime& t);
  // "YYYY-MM-DD HH:MM:SS"; false when the text is not such a date.
  static bool parse(const std::string& text, LocalDateTime& out);
  // The same form, the one every stored date text of the game uses.
  static std::string format(const LocalDateTime& t);

 private:
  bool manual_ = false;
  double manualSeconds_ = 0.0;
};

}  // namespace tb
