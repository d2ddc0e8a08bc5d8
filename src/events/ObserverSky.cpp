#include "events/ObserverSky.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/Topocentric.h"

namespace deskeph::events {

bool ObserverSky::At(double jd, SkyState& state) const {
  ephemeris::TopocentricPlace topo;
  if (ephemeris::ComputeTopocentricPlace(places_, ephemeris_, objectCode_, place_, jd, topo) != 0) return false;
  state.jd = jd;
  state.ra = topo.ra;
  state.dec = topo.dec;
  state.distance = topo.distance;
  state.semidiameter = topo.semidiameter / 3600.0;
  state.hourAngle = ephemeris::HourAngle(topo.localSiderealTime, topo.ra);
  ephemeris::HorizonFromEquator(state.hourAngle, topo.dec, place_.latitude, state.azimuth, state.altitude);
  return true;
}

namespace {

// The extremum of f in [a, b] by golden sections, down to tolerance: a maximum when sign is +1,
// a minimum when -1. jd and value of the best point.
void Extremum(const TimeFunction& f, double a, double b, double sign, double tolerance, double& jd, double& value) {
  constexpr double kGolden = 0.6180339887498949;
  double c = b - kGolden * (b - a);
  double d = a + kGolden * (b - a);
  double fc = sign * f(c);
  double fd = sign * f(d);
  while (b - a > tolerance && std::isfinite(fc) && std::isfinite(fd)) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - kGolden * (b - a);
      fc = sign * f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + kGolden * (b - a);
      fd = sign * f(d);
    }
  }
  if (fc > fd) {
    jd = c;
    value = sign * fc;
  } else {
    jd = d;
    value = sign * fd;
  }
}

}  // namespace

std::vector<Crossing> ZerosFromSamples(const TimeFunction& f, const std::vector<double>& times,
                                       const std::vector<double>& values, double nearZero, double tolerance) {
  std::vector<Crossing> zeros;
  const std::size_t n = times.size() < values.size() ? times.size() : values.size();
  for (std::size_t i = 1; i < n; ++i) {
    const double a = values[i - 1];
    const double b = values[i];
    if (!std::isfinite(a) || !std::isfinite(b)) continue;
    if ((a < 0.0 && b >= 0.0) || (a >= 0.0 && b < 0.0)) {
      zeros.push_back({RefineZero(f, times[i - 1], times[i], a, b, tolerance), b >= 0.0});
      continue;
    }
    // A turn at sample i without a sign change on either side: look between its neighbours.
    if (i + 1 >= n || !std::isfinite(values[i + 1])) continue;
    const double c = values[i + 1];
    const bool sameSign = (a < 0.0) == (b < 0.0) && (b < 0.0) == (c < 0.0);
    const bool turns = (b > a && b >= c) || (b < a && b <= c);
    if (!sameSign || !turns || std::fabs(b) > nearZero) continue;
    // A maximum below zero or a minimum above it may hide two zeros.
    const double sign = b > a ? 1.0 : -1.0;
    if ((sign > 0.0) != (b < 0.0)) continue;
    double jd = 0.0, extreme = 0.0;
    Extremum(f, times[i - 1], times[i + 1], sign, tolerance, jd, extreme);
    if (!std::isfinite(extreme) || (extreme < 0.0) == (b < 0.0)) continue;
    zeros.push_back({RefineZero(f, times[i - 1], jd, a, extreme, tolerance), sign > 0.0});
    zeros.push_back({RefineZero(f, jd, times[i + 1], extreme, c, tolerance), sign < 0.0});
  }
  // A hidden pair found from sample i may lie past a sign change found from sample i + 1.
  std::sort(zeros.begin(), zeros.end(), [](const Crossing& x, const Crossing& y) { return x.jd < y.jd; });
  return zeros;
}

}  // namespace deskeph::events
