/*
 * Derives a year's table span by stepping 200 and 400 days from its first date, December 15 at 0h.
 */
#include "ephemeris/YearEphemeris.h"

#include "ephemeris/DayNumber.h"

namespace deskeph::ephemeris {

EphemerisSpan SpanOfYear(int year) {
  EphemerisSpan span;
  span.halfSpan = 200.0;
  span.firstDate = DayNumber(year - 1, 12, 15) + 0.5;
  span.midDate = span.firstDate + span.halfSpan;
  span.lastDate = span.firstDate + 2.0 * span.halfSpan;
  return span;
}

}  // namespace deskeph::ephemeris
