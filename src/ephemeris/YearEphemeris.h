// One year's stored ephemeris as one value: its span, TDT - UT and the twelve Chebyshev tables.
// The built-in 1991 tables are one such value, compiled in; a year file loaded at start
// (YearFile.h) gives another. The evaluation, the title, the built-in start date and the
// navigation report's time scale all read the year from this value.
#pragma once

#include <cstdint>

#include "ephemeris/EphemerisTables.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {

// TDB Julian dates of the 400 days that the tables cover, from December 15 of the year before,
// 0h: the built-in ones 1990 Dec 15 to 1992 Jan 19. (In a leap year the span ends on January 18.)
struct EphemerisSpan {
  double lastDate = 2448640.5;
  double firstDate = 2448240.5;
  double midDate = 2448440.5;
  double halfSpan = 200.0;
};
inline constexpr EphemerisSpan kEphemerisSpan{};

// The years that year files may hold: DE200 as installed runs from 1959 Dec 10 to 2060 Jan 30,
// so the 400-day spans of 1960 to 2059 lie inside it.
inline constexpr int kFirstYear = 1960;
inline constexpr int kLastYear = 2059;

struct YearEphemeris {
  std::int16_t year;
  EphemerisSpan span;
  double deltaT;                  // TDT - UT, seconds, for the whole span
  const EphemerisTable* tables;   // kEphemerisTableCount tables, indexed as kEphemerisTables
};

inline constexpr YearEphemeris kBuiltInEphemeris{1991, kEphemerisSpan, deltaT, kEphemerisTables};

// The span of a year's tables: 400 days from December 15 of the year before, 0h TDB.
EphemerisSpan SpanOfYear(int year);

}  // namespace deskeph::ephemeris
