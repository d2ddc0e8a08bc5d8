#include "events/Occultations.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/TimeAndVectors.h"
#include "ephemeris/Topocentric.h"
#include "events/ApparentVectors.h"
#include "events/EventSearch.h"
#include "events/ShadowGeometry.h"

namespace deskeph::events {

namespace {

using ephemeris::Vector3;
using shadow::Cross;
using shadow::Minus;
using shadow::Scaled;
using shadow::Unit;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kArcsecondsPerRadian = 180.0 * 3600.0 / ephemeris::kPi;
constexpr double kDegree = ephemeris::kRadiansPerDegree;
// Moon samples of the first pass, days apart (6.6 degrees of the Moon's path, which keeps to a
// great circle within seconds of arc over that), and the planets' samples, interpolated between
// (within 0.03 degrees for Mercury).
constexpr double kSampleStep = 0.5;
constexpr int kPlanetEvery = 2;
// A star's apparent place moves under 0.4" a day (aberration): it is taken once for each
// occultation and held for this long (days), which moves instants by under 0.2 s.
constexpr double kStarHeld = 0.5;
// A target further than this from the Moon's geocentric path cannot be hidden anywhere on the
// Earth: the Moon's horizontal parallax (at most 61.5') and semidiameter (at most 16.8'), a
// planet's semidiameter, and a margin; degrees.
constexpr double kNearPath = 1.45;
// The greatest occultation lies within this of the first pass's estimate, days.
constexpr double kGreatestReach = 0.1;
// An occultation lasts under five hours on the Earth, under two and a half at a place.
constexpr double kGlobalReach = 0.2;
constexpr double kLocalReach = 0.1;
// The least separation at a place lies within this of the greatest on the Earth, days.
constexpr double kLocalGreatestReach = 0.15;

// The Moon and the target from the Earth's centre at one instant (km).
struct Pair {
  Vector3 moon{};
  Vector3 target{};
  double targetRadiusKm = 0.0;
};

class OccultationSky {
 public:
  OccultationSky(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places)
      : ephemeris_(ephemeris), places_(places) {
    first_ = ephemeris.Year().span.firstDate + 0.02;
    last_ = ephemeris.Year().span.lastDate - 0.02;
  }
  double first() const { return first_; }
  double last() const { return last_; }
  bool Inside(double jd) const { return jd >= first_ && jd <= last_; }

  bool Body(double jd, std::int16_t code, Vector3& km, double& radiusKm) {
    if (!Inside(jd)) return false;
    double semidiameter = 0.0;
    if (!ApparentVector(places_, jd, code, km, semidiameter)) return false;
    radiusKm = code < 0 ? 0.0 : ephemeris::Length(km) * std::sin(semidiameter / kArcsecondsPerRadian);
    return true;
  }

  bool At(double jd, std::int16_t code, Pair& p) {
    double moonRadius = 0.0;
    if (!Body(jd, ephemeris::kMoon, p.moon, moonRadius)) return false;
    if (code >= 0) return Body(jd, code, p.target, p.targetRadiusKm);
    if (code != starCode_ || !(std::fabs(jd - starJd_) <= kStarHeld)) {
      double radius = 0.0;
      if (!Body(jd, code, star_, radius)) return false;
      starCode_ = code;
      starJd_ = jd;
    }
    p.target = star_;
    p.targetRadiusKm = 0.0;
    return true;
  }

  double Gast(double jd) const { return ephemeris::ApparentSiderealTimeAtTdt(ephemeris_, jd, ephemeris::Accuracy::kFull); }

 private:
  ephemeris::Ephemeris& ephemeris_;
  ephemeris::PlaceComputation& places_;
  double first_ = 0.0;
  double last_ = 0.0;
  std::int16_t starCode_ = 0;
  double starJd_ = kNaN;
  Vector3 star_{};
};

shadow::ShadowElements ShadowOf(const Pair& p) {
  return shadow::ShadowOf(p.target, p.targetRadiusKm, p.moon, shadow::kMoonRadius);
}

// The angle (radians) from the direction s to the arc of great circle from a to b (unit vectors),
// and where along the arc (0 at a, 1 at b) its nearest point lies.
double DistanceFromArc(const Vector3& s, const Vector3& a, const Vector3& b, double& along) {
  const Vector3 n = Unit(Cross(a, b));
  const double off = ephemeris::Dot(s, n);
  const Vector3 foot = Minus(s, Scaled(n, off));
  const double arc = ephemeris::AngleBetween(a, b);
  if (ephemeris::Dot(Cross(a, foot), n) >= 0.0 && ephemeris::Dot(Cross(foot, b), n) >= 0.0) {
    along = ephemeris::AngleBetween(a, foot) / arc;
    return std::asin(std::clamp(std::fabs(off), 0.0, 1.0));
  }
  const double da = ephemeris::AngleBetween(s, a), db = ephemeris::AngleBetween(s, b);
  along = da < db ? 0.0 : 1.0;
  return std::min(da, db);
}

// The position angle (degrees [0, 360), north through east) of the direction to from the
// direction from (unit vectors on the equator of date).
double PositionAngle(const Vector3& from, const Vector3& to) {
  const Vector3 east = Unit(Cross({0.0, 0.0, 1.0}, from));
  const Vector3 north = Cross(from, east);
  const Vector3 d = Minus(to, from);
  return ephemeris::NormalDegrees(std::atan2(ephemeris::Dot(d, east), ephemeris::Dot(d, north)) / kDegree);
}

// The Moon and the target seen from the place: separation of the centres and the two
// semidiameters, arcseconds, and the directions.
struct Seen {
  double separation = 0.0;
  double moon = 0.0;
  double target = 0.0;
  Vector3 moonDirection{}, targetDirection{};
  Vector3 observer{};
  double gast = 0.0;
};

class LocalSearch {
 public:
  LocalSearch(OccultationSky& sky, const ephemeris::GeodeticPlace& place, std::int16_t code)
      : sky_(sky), place_(place), code_(code) {}

  bool At(double jd, Seen& s, Pair& p) {
    if (!sky_.At(jd, code_, p)) return false;
    s.gast = sky_.Gast(jd);
    s.observer = shadow::ObserverKm(place_, s.gast);
    const Vector3 moon = Minus(p.moon, s.observer), target = Minus(p.target, s.observer);
    s.moonDirection = Unit(moon);
    s.targetDirection = Unit(target);
    s.separation = ephemeris::AngleBetween(moon, target) * kArcsecondsPerRadian;
    s.moon = std::asin(shadow::kMoonRadius * shadow::kEarthRadiusKm / ephemeris::Length(moon)) * kArcsecondsPerRadian;
    s.target = std::asin(p.targetRadiusKm / ephemeris::Length(target)) * kArcsecondsPerRadian;
    return true;
  }

  // The separation less the sum (outer) or difference (inner) of the semidiameters.
  TimeFunction Edge(double sign) {
    return [this, sign](double jd) {
      Seen s;
      Pair p;
      return At(jd, s, p) ? s.separation - (s.moon + sign * s.target) : kNaN;
    };
  }

  OccultationInstant Instant(double jd) {
    OccultationInstant at;
    at.jd = jd;
    Seen s;
    Pair p;
    if (!At(jd, s, p)) return at;
    at.moonAltitude = shadow::AltitudeFrom(p.moon, place_, s.observer, s.gast);
    at.horizon = at.moonAltitude > -(shadow::kHorizonRefraction + s.moon / 3600.0) ? Horizon::kAbove : Horizon::kBelow;
    at.positionAngle = PositionAngle(s.moonDirection, s.targetDirection);
    Vector3 sun{};
    double radius = 0.0;
    if (sky_.Body(jd, ephemeris::kSun, sun, radius)) {
      at.sunAltitude = shadow::AltitudeFrom(sun, place_, s.observer, s.gast);
      const double sunAngle = PositionAngle(s.moonDirection, Unit(Minus(sun, s.observer)));
      at.limb = std::cos((at.positionAngle - sunAngle) * kDegree) > 0.0 ? Limb::kBright : Limb::kDark;
    }
    return at;
  }

 private:
  OccultationSky& sky_;
  const ephemeris::GeodeticPlace& place_;
  std::int16_t code_;
};

OccultationLocal Local(OccultationSky& sky, const ephemeris::GeodeticPlace& place, std::int16_t code, double greatest,
                       bool& failed) {
  LocalSearch search(sky, place, code);
  const TimeFunction separation = [&search](double jd) {
    Seen s;
    Pair p;
    return search.At(jd, s, p) ? s.separation : kNaN;
  };
  OccultationLocal local;
  const SearchWindow window{greatest - kLocalGreatestReach, greatest + kLocalGreatestReach, 0.05, kDefaultTolerance};
  double least = greatest;
  double best = std::numeric_limits<double>::infinity();
  for (const Turn& turn : FindSampledTurns(separation, window, 1.0 / 1440.0)) {
    if (!turn.maximum && turn.value < best) {
      best = turn.value;
      least = turn.jd;
    }
  }
  if (!sky.Inside(window.start - window.step) || !sky.Inside(window.end + window.step)) failed = true;
  const TimeFunction outer = search.Edge(1.0), inner = search.Edge(-1.0);
  local.greatest = search.Instant(least);
  local.limbDistance = outer(least);
  if (std::isnan(local.limbDistance)) {
    failed = true;
    return local;
  }
  std::vector<OccultationInstant> seenAt;
  if (local.limbDistance < 0.0) {
    const std::optional<double> d = FirstZero(outer, least, least - kLocalReach, kLocalReach, kDefaultTolerance, failed);
    const std::optional<double> r = FirstZero(outer, least, least + kLocalReach, kLocalReach, kDefaultTolerance, failed);
    if (d) local.disappearance = search.Instant(*d);
    if (r) local.reappearance = search.Instant(*r);
    const bool brief = d && r && (*r - *d) * ephemeris::secondsPerDay < kGrazeSeconds;
    if (code >= 0 && inner(least) < 0.0) {
      const std::optional<double> c2 = FirstZero(inner, least, least - kLocalReach, kLocalReach, kDefaultTolerance, failed);
      const std::optional<double> c3 = FirstZero(inner, least, least + kLocalReach, kLocalReach, kDefaultTolerance, failed);
      if (c2) local.second = search.Instant(*c2);
      if (c3) local.third = search.Instant(*c3);
    }
    local.type = brief                      ? LocalOccultationType::kGraze
                 : code < 0 || local.second ? LocalOccultationType::kTotal
                                            : LocalOccultationType::kPartial;
    if (d) seenAt.push_back(*local.disappearance);
    if (r) seenAt.push_back(*local.reappearance);
  } else if (local.limbDistance < kGrazeArcseconds) {
    local.type = LocalOccultationType::kGraze;
  }
  if (local.type == LocalOccultationType::kNone) return local;
  if (seenAt.empty()) seenAt.push_back(local.greatest);
  local.visible = LocalVisibility::kBelowHorizon;
  for (const OccultationInstant& at : seenAt) {
    if (at.horizon != Horizon::kAbove) continue;
    if (at.sunAltitude < kDaylightAltitude) {
      local.visible = LocalVisibility::kYes;
      break;
    }
    local.visible = LocalVisibility::kDaylight;
  }
  return local;
}

// The occultation of target near the first pass's estimate t0, if the shadow meets the Earth.
std::optional<OccultationRow> Occultation(OccultationSky& sky, const OccultationTarget& target, double t0,
                                          const std::optional<ephemeris::GeodeticPlace>& place, bool& failed) {
  auto shadowAt = [&sky, &target](double jd, shadow::ShadowElements& e) {
    Pair p;
    if (!sky.At(jd, target.code, p)) return false;
    e = ShadowOf(p);
    return true;
  };
  const TimeFunction distance2 = [&shadowAt](double jd) {
    shadow::ShadowElements e;
    return shadowAt(jd, e) ? e.x * e.x + e.y * e.y : kNaN;
  };
  // Greatest occultation: the least x^2 + y^2, refined on its rate (central differences over 30 s).
  constexpr double h = 1.0 / 5760.0;
  std::optional<Turn> least;
  for (const double reach : {kGreatestReach, 3.0 * kGreatestReach}) {
    if (std::isnan(distance2(t0 - reach)) || std::isnan(distance2(t0 + reach))) {
      failed = true;
      return std::nullopt;
    }
    least = TurnBetween(distance2, t0 - reach, t0 + reach, h, kDefaultTolerance);
    if (least) break;
  }
  if (!least || least->maximum) return std::nullopt;
  const double greatest = least->jd;
  shadow::ShadowElements g;
  if (std::isnan(greatest) || !shadowAt(greatest, g)) {
    failed = true;
    return std::nullopt;
  }
  const TimeFunction outer = [&shadowAt](double jd) {
    shadow::ShadowElements e;
    return shadowAt(jd, e) ? std::hypot(e.x, e.y) - shadow::OutlineRadius(e, e.x, e.y) - e.l1 : kNaN;
  };
  if (outer(greatest) >= 0.0) return std::nullopt;

  OccultationRow row;
  row.target = target;
  row.jd = greatest;
  const double m = std::hypot(g.x, g.y);
  row.leastDistance = g.y < 0.0 ? -m : m;
  const double umbra = m - shadow::OutlineRadius(g, g.x, g.y) - std::fabs(g.l2);
  row.type = target.code < 0 || umbra < 0.0 ? OccultationType::kTotal : OccultationType::kPartial;
  row.begin = FirstZero(outer, greatest, greatest - kGlobalReach, kGlobalReach, kDefaultTolerance, failed);
  row.end = FirstZero(outer, greatest, greatest + kGlobalReach, kGlobalReach, kDefaultTolerance, failed);
  const shadow::SurfacePoint axis = shadow::OnEllipsoid(g, g.x, g.y);
  row.central = axis.discriminant >= 0.0;
  const double gast = sky.Gast(greatest);
  if (row.central) {
    shadow::GeodeticOf(axis.point, gast, row.latitude, row.longitude);
  } else {
    const double r = shadow::OutlineRadius(g, g.x, g.y);
    const shadow::SurfacePoint limb = shadow::OnEllipsoid(g, g.x / m * r, g.y / m * r);
    shadow::GeodeticOf(limb.point, gast, row.latitude, row.longitude);
  }
  if (place) row.local = Local(sky, *place, target.code, greatest, failed);
  return row;
}

}  // namespace

OccultationList FindOccultations(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places,
                                 const std::vector<OccultationTarget>& targets, double startUt, double endUt,
                                 const std::optional<ephemeris::GeodeticPlace>& place) {
  OccultationSky sky(ephemeris, places);
  OccultationList list;
  const double deltaT = ephemeris.Year().deltaT;
  const double start = ephemeris::TdtFromUt(startUt, deltaT), end = ephemeris::TdtFromUt(endUt, deltaT);
  const ephemeris::EphemerisSpan& span = ephemeris.Year().span;
  if (start < span.firstDate) list.endedAtSpanStart = true;
  if (end > span.lastDate) list.endedAtSpanEnd = true;
  // The first pass reaches kGreatestReach beyond the window; the span's last hours cannot be
  // searched, and a window reaching into them is said to end there.
  if (start - kGreatestReach < sky.first()) list.endedAtSpanStart = true;
  if (end + kGreatestReach > sky.last()) list.endedAtSpanEnd = true;
  const double from = std::max(start - kGreatestReach, sky.first());
  const double to = std::min(end + kGreatestReach, sky.last());
  if (!(from < to)) return list;

  // The first pass: the Moon's geocentric path, sampled, and each target's nearest approach to
  // each arc between two samples.
  std::vector<double> times;
  for (double t = from; t < to; t += kSampleStep) times.push_back(t);
  times.push_back(to);
  std::vector<Vector3> moon(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    double radius = 0.0;
    if (!sky.Body(times[i], ephemeris::kMoon, moon[i], radius)) return list;
    moon[i] = Unit(moon[i]);
  }
  const double near = kNearPath * kDegree;
  for (const OccultationTarget& target : targets) {
    std::vector<Vector3> directions;
    if (target.code < 0) {
      Vector3 v{};
      double radius = 0.0;
      if (!sky.Body(0.5 * (from + to), target.code, v, radius)) continue;
      directions.assign(times.size(), Unit(v));
    } else {
      directions.resize(times.size());
      bool ok = true;
      for (std::size_t i = 0; i < times.size() && ok; i += kPlanetEvery) {
        double radius = 0.0;
        ok = sky.Body(times[i], target.code, directions[i], radius);
        if (ok) directions[i] = Unit(directions[i]);
      }
      const std::size_t last = times.size() - 1;
      if (ok && last % kPlanetEvery != 0) {
        double radius = 0.0;
        ok = sky.Body(times[last], target.code, directions[last], radius);
        if (ok) directions[last] = Unit(directions[last]);
      }
      if (!ok) continue;
      for (std::size_t i = 0; i < times.size(); ++i) {
        if (i % kPlanetEvery == 0 || i == last) continue;
        const std::size_t a = i - i % kPlanetEvery, b = std::min(a + kPlanetEvery, last);
        const double f = (times[i] - times[a]) / (times[b] - times[a]);
        const Vector3& u = directions[a];
        const Vector3& v = directions[b];
        directions[i] = Unit({u[0] + f * (v[0] - u[0]), u[1] + f * (v[1] - u[1]), u[2] + f * (v[2] - u[2])});
      }
    }
    double previous = -1.0e9;
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
      const Vector3 s = Unit({directions[i][0] + directions[i + 1][0], directions[i][1] + directions[i + 1][1],
                              directions[i][2] + directions[i + 1][2]});
      double along = 0.0;
      if (DistanceFromArc(s, moon[i], moon[i + 1], along) > near) continue;
      const double t0 = times[i] + along * (times[i + 1] - times[i]);
      if (t0 - previous < 1.0) continue;  // the same passage, found from the next arc
      previous = t0;
      bool failed = false;
      std::optional<OccultationRow> row = Occultation(sky, target, t0, place, failed);
      if (row && (row->jd < start || row->jd >= end)) continue;
      if (failed) {
        (t0 < start + 1.0 ? list.endedAtSpanStart : list.endedAtSpanEnd) = true;
        continue;
      }
      if (!row) continue;
      row->deltaT = deltaT;
      list.rows.push_back(*row);
    }
  }
  std::sort(list.rows.begin(), list.rows.end(),
            [](const OccultationRow& a, const OccultationRow& b) { return a.jd < b.jd; });
  return list;
}

}  // namespace deskeph::events
