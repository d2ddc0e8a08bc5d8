#include "events/EclipticPlace.h"

#include <cmath>

#include "ephemeris/Geometry.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::events {

namespace {
constexpr double kArcsecondsPerRadian = 206264.80624709636;
// More than Pluto's light time, days.
constexpr double kSpanMargin = 0.25;
// More than TDB - TDT (under 2 ms), days: kept from the end of the span.
constexpr double kEndMargin = 1.0e-4;
}  // namespace

double TrueObliquity(double jd) {
  const double t = (jd - ephemeris::j2000) / ephemeris::daysPerJulianCentury;
  double dpsi = 0.0;
  double deps = 0.0;
  ephemeris::NutationAngles(t, ephemeris::Accuracy::kFull, dpsi, deps);
  return (ephemeris::MeanObliquity(t) + deps) / kArcsecondsPerRadian;
}

double FirstPlaceDate(const ephemeris::Ephemeris& ephemeris) { return ephemeris.Year().span.firstDate + kSpanMargin; }
double LastPlaceDate(const ephemeris::Ephemeris& ephemeris) { return ephemeris.Year().span.lastDate - kEndMargin; }

}  // namespace deskeph::events
