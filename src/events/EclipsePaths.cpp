#include "events/EclipsePaths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ephemeris/Geometry.h"
#include "ephemeris/TimeAndVectors.h"
#include "events/ShadowGeometry.h"

namespace deskeph::events {

namespace {

constexpr double kDegree = ephemeris::kRadiansPerDegree;
constexpr double kMinute = 1.0 / 1440.0;
// Half the interval of the rates taken by central differences, days.
constexpr double kRateStep = 10.0 / 86400.0;
// Iterations of the direction of a limit: each takes the surface point's own motion into account.
constexpr int kLimitIterations = 4;
// Steps around the Earth's outline, degrees, in the search for the penumbra's crossings of it.
constexpr double kOutlineStep = 2.0;
// A point more than this far (degrees of arc) from the last point of a run starts another run.
constexpr double kRunGap = 6.0;

double ArcBetween(const PathPoint& a, const PathPoint& b) {
  const double p1 = a.latitude * kDegree, p2 = b.latitude * kDegree;
  const double dl = (b.longitude - a.longitude) * kDegree;
  const double c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kDegree;
}

// The shadow at an instant and just before and after it, for the rates.
struct Moment {
  shadow::DatedShadow now, before, after;
  double ut = 0.0;
};

class PathBuilder {
 public:
  PathBuilder(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, double tdtMinusUt)
      : ephemeris_(ephemeris), places_(places), tdtMinusUt_(tdtMinusUt) {}

  std::optional<Moment> At(double ut) {
    Moment m;
    m.ut = ut;
    const double jd = ut + tdtMinusUt_;
    if (!SolarShadowAt(ephemeris_, places_, jd, m.now) || !SolarShadowAt(ephemeris_, places_, jd - kRateStep, m.before) ||
        !SolarShadowAt(ephemeris_, places_, jd + kRateStep, m.after)) {
      return std::nullopt;
    }
    return m;
  }

  // The limit of the shadow of radius l - zeta tanF (umbra: |l2 - zeta tanF2|) on the side of
  // the motion given by side (+1 left of it, -1 right): the point of the shadow's outline on the
  // surface whose direction from the axis is square to the shadow's motion over the ground there.
  static std::optional<PathPoint> Limit(const Moment& m, bool umbra, double side, bool& north) {
    const shadow::DatedShadow& g = m.now;
    const double dx = m.after.x - m.before.x, dy = m.after.y - m.before.y;
    double q = std::atan2(dy, dx) + side * ephemeris::kPi / 2.0;
    double zeta = std::sqrt(std::max(0.0, 1.0 - g.x * g.x - g.y * g.y));
    PathPoint point;
    point.ut = m.ut;
    for (int i = 0; i < kLimitIterations; ++i) {
      const double radius = umbra ? std::fabs(g.l2 - zeta * g.tanF2) : g.l1 - zeta * g.tanF1;
      const double xi = g.x + radius * std::cos(q), eta = g.y + radius * std::sin(q);
      if (!shadow::SurfaceOfPlane(g, xi, eta, point.latitude, point.longitude, zeta)) return std::nullopt;
      // The point's own motion on the plane as the Earth turns.
      double xb = 0.0, yb = 0.0, zb = 0.0, xa = 0.0, ya = 0.0, za = 0.0;
      shadow::PlaneOfSurface(m.before, point.latitude, point.longitude, xb, yb, zb);
      shadow::PlaneOfSurface(m.after, point.latitude, point.longitude, xa, ya, za);
      q = std::atan2(dy - (ya - yb), dx - (xa - xb)) + side * ephemeris::kPi / 2.0;
    }
    // North of the axis on the fundamental plane, whose y axis is the Earth's axis seen from the Sun.
    north = std::sin(q) >= 0.0;
    return point;
  }

  // The places where the penumbra's edge crosses the Earth's outline at the moment, each with
  // whether the eclipse begins there (the place enters the penumbra) and whether the Sun rises.
  struct LimbContact {
    PathPoint point;
    bool begins = false;
    bool sunrise = false;
  };
  static std::vector<LimbContact> LimbContacts(const Moment& m) {
    const shadow::DatedShadow& g = m.now;
    auto edge = [&g](double angle, double& xi, double& eta) {
      const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
      const double r = shadow::OutlineRadius(g, c, s);
      xi = r * c;
      eta = r * s;
      return std::hypot(xi - g.x, eta - g.y) - g.l1;
    };
    std::vector<LimbContact> contacts;
    double xi = 0.0, eta = 0.0;
    double previous = edge(0.0, xi, eta);
    for (double a = kOutlineStep; a <= 360.0 + 1e-9; a += kOutlineStep) {
      const double value = edge(a, xi, eta);
      if ((previous < 0.0) != (value < 0.0)) {
        double lo = a - kOutlineStep, hi = a, flo = previous;
        for (int i = 0; i < 40; ++i) {
          const double mid = (lo + hi) / 2.0;
          const double fm = edge(mid, xi, eta);
          if ((fm < 0.0) == (flo < 0.0)) {
            lo = mid;
            flo = fm;
          } else {
            hi = mid;
          }
        }
        edge((lo + hi) / 2.0, xi, eta);
        LimbContact c;
        c.point.ut = m.ut;
        double zeta = 0.0;
        shadow::SurfaceOfPlane(g, xi, eta, c.point.latitude, c.point.longitude, zeta);
        double xb = 0.0, yb = 0.0, zb = 0.0, xa = 0.0, ya = 0.0, za = 0.0;
        shadow::PlaneOfSurface(m.before, c.point.latitude, c.point.longitude, xb, yb, zb);
        shadow::PlaneOfSurface(m.after, c.point.latitude, c.point.longitude, xa, ya, za);
        // The place's height above the plane grows as the Earth turns it toward the Sun: sunrise.
        c.sunrise = za > zb;
        c.begins = std::hypot(xa - m.after.x, ya - m.after.y) - m.after.l1 <
                   std::hypot(xb - m.before.x, yb - m.before.y) - m.before.l1;
        contacts.push_back(c);
      }
      previous = value;
    }
    return contacts;
  }

 private:
  ephemeris::Ephemeris& ephemeris_;
  ephemeris::PlaceComputation& places_;
  double tdtMinusUt_;
};

// Adds the point to the curve's run it continues (its last point the nearest, within kRunGap,
// and of the minute before), or to a new run.
void Extend(std::vector<PathRun>& runs, PathCurve curve, const PathPoint& point) {
  PathRun* best = nullptr;
  double nearest = kRunGap;
  for (PathRun& run : runs) {
    if (run.curve != curve || run.points.empty()) continue;
    const PathPoint& last = run.points.back();
    if (point.ut - last.ut > 1.5 * kPathStepMinutes * kMinute || point.ut <= last.ut) continue;
    const double d = ArcBetween(last, point);
    if (d < nearest) {
      nearest = d;
      best = &run;
    }
  }
  if (best == nullptr) {
    runs.push_back(PathRun{curve, {}});
    best = &runs.back();
  }
  best->points.push_back(point);
}

}  // namespace

EclipsePath ComputeEclipsePath(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places,
                               const EclipseRow& row) {
  EclipsePath path;
  const double tdtMinusUt = row.deltaT / ephemeris::secondsPerDay;
  PathBuilder builder(ephemeris, places, tdtMinusUt);
  const double greatestUt = row.jd - tdtMinusUt;
  const double first = row.contacts[kP1].value_or(row.jd - 0.15) - tdtMinusUt;
  const double last = row.contacts[kP4].value_or(row.jd + 0.15) - tdtMinusUt;
  const bool umbral = row.contacts[kU1].has_value() || row.central;

  // The limits on either side of the shadow's motion.
  std::vector<PathRun> runs;
  const double perDay = 1440.0 / kPathStepMinutes;
  for (double k = std::ceil(first * perDay); k <= std::floor(last * perDay); k += 1.0) {
    const double ut = k / perDay;  // whole minutes, not a sum that drifts
    const std::optional<Moment> m = builder.At(ut);
    if (!m) continue;
    PathPoint axis;
    axis.ut = ut;
    double zeta = 0.0;
    if (shadow::SurfaceOfPlane(m->now, m->now.x, m->now.y, axis.latitude, axis.longitude, zeta)) {
      Extend(runs, PathCurve::kCentralLine, axis);
    }
    for (double side : {1.0, -1.0}) {
      bool north = false;
      if (umbral) {
        if (const std::optional<PathPoint> p = PathBuilder::Limit(*m, true, side, north)) {
          Extend(runs, north ? PathCurve::kCentralNorth : PathCurve::kCentralSouth, *p);
        }
      }
      if (const std::optional<PathPoint> p = PathBuilder::Limit(*m, false, side, north)) {
        Extend(runs, north ? PathCurve::kPartialNorth : PathCurve::kPartialSouth, *p);
      }
    }
    for (const PathBuilder::LimbContact& c : PathBuilder::LimbContacts(*m)) {
      const PathCurve curve = c.sunrise ? (c.begins ? PathCurve::kBeginsAtSunrise : PathCurve::kEndsAtSunrise)
                                        : (c.begins ? PathCurve::kBeginsAtSunset : PathCurve::kEndsAtSunset);
      Extend(runs, curve, c.point);
    }
  }
  // A lone point (the limb grazed for a minute) is no curve.
  std::erase_if(runs, [](const PathRun& run) { return run.points.size() < 2; });
  path.runs = std::move(runs);

  path.greatest.ut = greatestUt;
  if (row.latitude && row.longitude) {
    path.greatest.latitude = *row.latitude;
    path.greatest.longitude = *row.longitude;
  } else if (const std::optional<Moment> m = builder.At(greatestUt)) {
    // Not central: the point of the Earth's outline nearest the axis, as the search takes it.
    const shadow::DatedShadow& g = m->now;
    const double d = std::hypot(g.x, g.y);
    const double r = shadow::OutlineRadius(g, g.x, g.y);
    double zeta = 0.0;
    shadow::SurfaceOfPlane(g, g.x / d * r, g.y / d * r, path.greatest.latitude, path.greatest.longitude, zeta);
  }
  return path;
}

}  // namespace deskeph::events
