/*
 * Reads local calendar time either from the system clock or from a number set by hand, and
 * converts between seconds, date fields and text. Seconds are counted with 86400 to the day and no
 * time zone attached, so the conversions are pure arithmetic. The first setManual() switches an
 * instance to manual time for good.
 */
#include "platform/core/wall_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tb {

namespace {
// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
long long daysFromCivil(int y, int m, int d) {
  // Years start in March here, so the leap day falls at the end: January 1970 counts as month 10
  // of 1969, March being 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}
}  // namespace

double WallClock::nowLocalSeconds() const {
  if (manual_) return manualSeconds_;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  LocalDateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  // The date fields hold whole seconds; this puts the fraction back.
  const double frac = std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return fromDateTime(dt) + frac;
}

void WallClock::setManual(double localSeconds) {
  manual_ = true;
  manualSeconds_ = localSeconds;
}

void WallClock::advance(double seconds) {
  if (manual_) manualSeconds_ += seconds;
}

LocalDateTime WallClock::toDateTime(double localSeconds) {
  long long secs = static_cast<long long>(localSeconds);
  long long days = secs / 86400;
  long long rem = secs % 86400;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1, second
  // 86399, which is 1969-12-31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  // civil_from_days
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  LocalDateTime out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Month 0 is March: 9 is December, 10 becomes January, and the line below moves January and
  // February into the next year.
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
  out.hour = static_cast<int>(rem / 3600);
  out.minute = static_cast<int>(rem % 3600 / 60);
  out.second = static_cast<int>(rem % 60);
  return out;
}

double WallClock::fromDateTime(const LocalDateTime& t) {
  return static_cast<double>(daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
}

bool WallClock::parse(const std::string& text, LocalDateTime& out) {
  // Exactly the written form: no spaces, signs or single digits slip through the scan below.
  if (text.size() != 19) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char want = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
    if (want == '0' ? (text[i] < '0' || text[i] > '9') : text[i] != want) return false;
  }
  LocalDateTime t;
  char tail = 0;
  // The seventh field catches trailing text; exactly six conversions mean the string ended after
  // the seconds.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                  &tail) != 6)
    return false;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      t.hour < 0 || t.minute < 0 || t.second < 0)
    return false;
  // Days past the month's end roll over in the conversion: 2023-02-30 comes back as 2 March, and 2
  // is not 30.
  if (toDateTime(fromDateTime(t)).day != t.day) return false;  // 31 April and the like
  out = t;
  return true;
}

std::string WallClock::format(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace tb
