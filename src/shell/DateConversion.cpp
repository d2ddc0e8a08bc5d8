#include "shell/DateConversion.h"

#include "ephemeris/DayNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace deskeph::shell {

namespace {

constexpr std::string_view kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

// Truncation to a 32-bit integer; values out of range (only absurd typed dates) saturate
// instead of overflowing.
std::int32_t Trunc32(double x) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also ends
  // here instead of reaching the cast.
  if (!(x > -2.0e9)) return -2000000000;
  if (x > 2.0e9) return 2000000000;
  return static_cast<std::int32_t>(x);
}

// The token of a typed reply: from the first non-blank to a blank, comma, slash or line end.
TypedNumber Token(std::string_view line, std::string_view& token) {
  std::size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  if (start == line.size()) return TypedNumber::kBlank;
  if (line[start] == ',' || line[start] == '/') return TypedNumber::kNoValue;
  std::size_t end = start;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',' && line[end] != '/') ++end;
  // A view into line, valid only as long as the caller's text. It holds at least one character, so
  // the readers may look at token[0] unchecked.
  token = line.substr(start, end - start);
  return TypedNumber::kValue;
}

// The algorithm of Fliegel and Van Flandern (here, so that the conversions below have it inline).
inline CalendarDay GregorianOf(std::int64_t dayNumber) {
  std::int64_t l = dayNumber + 68569;
  const std::int64_t n = (4 * l) / 146097;
  l = l - (146097 * n + 3) / 4;
  const std::int64_t i = (4000 * (l + 1)) / 1461001;
  l = l - (1461 * i) / 4 + 31;
  const std::int64_t k = (80 * l) / 2447;
  CalendarDay calendar;
  calendar.day = l - (2447 * k) / 80;
  l = k / 11;
  calendar.month = k + 2 - 12 * l;
  calendar.year = 100 * (n - 49) + i + l;
  return calendar;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double DateConverter::ConvertEnteredDate(double entered) {
  const double a = std::fabs(entered);
  // A large value is a Julian date; a small one right after it is an interval in plain days, so
  // 1.5 then means a day and a half. Both return as typed, without their sign, and keep the flag
  // set for the next entry.
  if (a > 999999.0 || (a <= 999.0 && lastEntryWasJulian)) {
    lastEntryWasJulian = true;
    return a;
  }
  double result = 0.0;
  if (a > 999.0) {
    // 910101 splits into 91, 01 and 01. Two-digit years 50 to 99 fall in 1950 to 1999, and 00 to
    // 49 move on to 2000 to 2049.
    const std::int32_t yy = Trunc32(a / 10000.0);
    const std::int32_t mm = Trunc32(std::fmod(a, 10000.0) / 100.0);
    const std::int32_t dd = Trunc32(std::fmod(a, 100.0));
    std::int32_t year = 1900 + yy;
    if (year < 1950) year += 100;
    result = ephemeris::DayNumber(year, mm, dd) + 0.5;
  } else {
    result = std::trunc(a);
  }
  const double f = std::fmod(a, 1.0);
  // Hours end at 23, so a fraction above .9 is no hhmmss and counts as part of a day: 1.95 stays
  // 1.95 days.
  if (f > 0.9 || f < 0.0000001) {
    result += f;
  } else {
    // Rounding to six digits first keeps binary error from taking a second off: .123045 gives
    // 123045, then 12 h 30 min 45 s, or about 0.521354 day.
    const double t = std::round(f * 1000000.0);
    const double hh = std::trunc(t / 10000.0);
    const double mi = std::trunc(std::fmod(t, 10000.0) / 100.0);
    const double ss = std::fmod(t, 100.0);
    const double fraction = hh / 24.0 + mi / 1440.0 + ss / 86400.0;
    result += entered < 0.0 ? -fraction : fraction;
  }
  lastEntryWasJulian = false;
  return result;
}

CalendarDate JulianToCalendar(double julianDate) {
  const double j = julianDate + 0.5;
  const std::int32_t whole = Trunc32(j);
  CalendarDate date;
  // From 0 up, the whole days are the truncation and the rest is exact: fmod's own result.
  if (j >= 0.0 && j < 2.0e9) {
    date.hours = (j - static_cast<double>(whole)) * 24.0;
  } else {
    date.hours = std::isfinite(j) ? std::fmod(j, 1.0) * 24.0 : 0.0;
  }
  // 64-bit intermediates: identical to 32-bit arithmetic for every date the program meets.
  const CalendarDay calendar = GregorianOf(whole);
  date.year = static_cast<std::int32_t>(calendar.year);
  date.month = static_cast<std::int16_t>(calendar.month);
  date.day = static_cast<std::int16_t>(calendar.day);
  date.monthName = MonthName(calendar.month);
  return date;
}

std::string_view MonthName(std::int64_t month) {
  const std::int64_t m = month >= 1 && month <= 12 ? month : 1;
  return kMonthNames.substr(static_cast<std::size_t>(3 * (m - 1)), 3);
}

namespace {

// The day number and the time of day in whole units of unitMilliseconds, rounded to the nearest
// unit first and a time that rounds up to a whole day carried into the next day: the one rounding
// of every date-and-time text. The caller has checked |julianDate| < 1e9 and unitMilliseconds >= 1.
struct DayAndUnits {
  std::int64_t day;
  std::int64_t units;
};
DayAndUnits RoundedDayAndUnits(double julianDate, std::int64_t unitMilliseconds) {
  const double shifted = julianDate + 0.5;
  // From 0 up the truncation is the floor; the rest of the day is exact.
  auto day = shifted >= 0.0 ? static_cast<std::int64_t>(shifted) : static_cast<std::int64_t>(std::floor(shifted));
  const std::int64_t perDay = 86400000 / unitMilliseconds;
  const double exactUnits = (shifted - static_cast<double>(day)) * static_cast<double>(perDay);
  // To the nearest unit, a half up (the value is 0 or more, the rest after truncation exact).
  std::int64_t units = static_cast<std::int64_t>(exactUnits);
  if (exactUnits - static_cast<double>(units) >= 0.5) ++units;
  if (units >= perDay) {
    units -= perDay;
    ++day;
  }
  return {day, units};
}

}  // namespace

DateAndClock RoundedDateAndClock(double julianDate, std::int64_t unitMilliseconds) {
  DateAndClock clock;
  // Beyond a million years or so a calendar date means nothing (and the day count would overflow).
  if (!(std::fabs(julianDate) < 1.0e9) || unitMilliseconds < 1) return clock;
  const DayAndUnits rounded = RoundedDayAndUnits(julianDate, unitMilliseconds);
  const std::int64_t ms = rounded.units * unitMilliseconds;
  const CalendarDay date = GregorianOf(rounded.day);
  clock.year = date.year;
  clock.month = date.month;
  clock.day = date.day;
  clock.hour = ms / 3600000;
  clock.minute = ms / 60000 % 60;
  clock.second = ms / 1000 % 60;
  clock.millisecond = ms % 1000;
  clock.monthName = MonthName(date.month);
  return clock;
}

CalendarDate JulianToClockDate(double julianDate, int secondDecimals) {
  const CalendarDate date = JulianToCalendar(julianDate);
  if (!(std::fabs(julianDate) < 1.0e9)) return date;
  std::int64_t unit = 60000;
  if (secondDecimals >= 0) unit = secondDecimals >= 3 ? 1 : secondDecimals == 2 ? 10 : secondDecimals == 1 ? 100 : 1000;
  // The date of JulianToCalendar stands unless the time rounds to 0 h of another day; only then
  // is the rounded day's calendar needed.
  const DayAndUnits rounded = RoundedDayAndUnits(julianDate, unit);
  if (rounded.units != 0 || GregorianOf(rounded.day).day == date.day) return date;
  // Rounded up to the next day's 0 h.
  CalendarDate next = JulianToCalendar(std::floor(julianDate + 0.5) + 0.5);
  next.hours = 0.0;
  return next;
}

TypedNumber ReadTypedReal(std::string_view line, double& value) {
  std::string_view token;
  const TypedNumber kind = Token(line, token);
  if (kind != TypedNumber::kValue) return kind;
  // optional sign, digits with an optional point, optional exponent E or D with a signed integer
  std::size_t i = 0;
  std::string text;
  if (token[i] == '+' || token[i] == '-') text += token[i++];
  bool digits = false;
  bool point = false;
  for (; i < token.size() && (IsDigit(token[i]) || token[i] == '.'); ++i) {
    if (token[i] == '.') {
      if (point) return TypedNumber::kInvalid;
      point = true;
    } else {
      digits = true;
    }
    text += token[i];
  }
  // Refuses a lone sign or point, which the loop above lets through.
  if (!digits) return TypedNumber::kInvalid;
  if (i < token.size()) {
    const char letter = token[i];
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return TypedNumber::kInvalid;
    // strtod does not know the exponent letter D, so either letter is passed on as e: 1.5D3 is
    // read as 1500.
    text += 'e';
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) text += token[i++];
    if (i == token.size()) return TypedNumber::kInvalid;
    for (; i < token.size(); ++i) {
      if (!IsDigit(token[i])) return TypedNumber::kInvalid;
      text += token[i];
    }
  }
  const double result = std::strtod(text.c_str(), nullptr);
  // An exponent too large for a double, as in 1e999, comes back as infinity and is refused with
  // value untouched.
  if (!std::isfinite(result)) return TypedNumber::kInvalid;
  value = result;
  return TypedNumber::kValue;
}

TypedNumber ReadTypedInteger(std::string_view line, std::int16_t& value) {
  std::string_view token;
  const TypedNumber kind = Token(line, token);
  if (kind != TypedNumber::kValue) return kind;
  std::size_t i = 0;
  bool negative = false;
  if (token[i] == '+' || token[i] == '-') negative = token[i++] == '-';
  if (i == token.size()) return TypedNumber::kInvalid;
  std::int32_t result = 0;
  for (; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return TypedNumber::kInvalid;  // a decimal point is refused too
    result = result * 10 + (token[i] - '0');
    // Checked after each digit, so the next step cannot overflow 32 bits however long the token.
    // 32768 itself must pass here for the sake of -32768; the range test below refuses it without
    // the minus.
    if (result > 32768) return TypedNumber::kInvalid;
  }
  if (negative) result = -result;
  if (result < std::numeric_limits<std::int16_t>::min() || result > std::numeric_limits<std::int16_t>::max()) {
    return TypedNumber::kInvalid;
  }
  value = static_cast<std::int16_t>(result);
  return TypedNumber::kValue;
}

}  // namespace deskeph::shell
