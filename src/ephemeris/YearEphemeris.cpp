#include "ephemeris/YearEphemeris.h"

namespace deskeph::ephemeris {

namespace {

// Julian day number of a Gregorian calendar date, in the integer form of the date input.
int DayNumber(int year, int month, int day) {
  return 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day + 1721013;
}

}  // namespace

EphemerisSpan SpanOfYear(int year) {
  EphemerisSpan span;
  span.halfSpan = 200.0;
  span.firstDate = DayNumber(year - 1, 12, 15) + 0.5;
  span.midDate = span.firstDate + span.halfSpan;
  span.lastDate = span.firstDate + 2.0 * span.halfSpan;
  return span;
}

}  // namespace deskeph::ephemeris
