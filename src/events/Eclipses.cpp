#include "events/Eclipses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ephemeris/TimeAndVectors.h"
#include "ephemeris/Topocentric.h"
#include "events/EclipticPlace.h"
#include "events/EventSearch.h"
#include "events/PlaceProvider.h"
#include "events/Saros.h"
#include "events/ShadowGeometry.h"

namespace deskeph::events {

namespace {

using ephemeris::Vector3;
using namespace shadow;  // NOLINT(google-build-using-namespace): the shared shadow geometry

// The Moon's radius for the duration of totality and annularity (k for the cones): the smaller
// value of the modern eclipse canons (NASA's), which allows for the valleys of the Moon's limb.
constexpr double kMoonRadiusCentral = 0.272281;
// Danjon's rule: the Earth's shadow is that of an Earth whose radius is 1/85 larger (the
// atmosphere); the rule of the modern eclipse canons.
constexpr double kDanjonEnlargement = 1.0 + 1.0 / 85.0;
// The oblate Earth casts the shadow of a sphere of its radius at latitude 45 degrees: 0.998340
// of the equatorial one (Explanatory Supplement to the Astronomical Ephemeris, 1961).
constexpr double kShadowEarthRadius = 0.998340;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMinute = 1.0 / 1440.0;
// The rate of a function whose least value is sought, by central differences over this either side.
constexpr double kRateStep = kMinute / 4.0;
constexpr double kDegree = ephemeris::kRadiansPerDegree;

// The apparent geocentric Sun and Moon at one instant: vectors in km on the true equator and
// equinox of date (apparent directions, geometric distances).
struct SunMoon {
  Vector3 sun{};
  Vector3 moon{};
};

// The Sun and the Moon seen from a point (km, geocentric, equator of date): their separation and
// apparent radii, radians.
struct Disks {
  double separation = 0.0;
  double sunRadius = 0.0;
  double moonRadius = 0.0;
};

Disks DisksFrom(const SunMoon& p, const Vector3& observer, double moonRadius) {
  const Vector3 sun = Minus(p.sun, observer);
  const Vector3 moon = Minus(p.moon, observer);
  Disks d;
  d.separation = ephemeris::AngleBetween(sun, moon);
  d.sunRadius = std::asin(kSunRadiusKm / ephemeris::Length(sun));
  d.moonRadius = std::asin(moonRadius * kEarthRadiusKm / ephemeris::Length(moon));
  return d;
}

// Fraction of the Sun's diameter covered.
double CoveredDiameter(const Disks& d) { return (d.sunRadius + d.moonRadius - d.separation) / (2.0 * d.sunRadius); }

// Fraction of the Sun's disc covered: the area common to the two discs over the Sun's.
double CoveredArea(const Disks& d) {
  const double s = d.separation, r = d.sunRadius, m = d.moonRadius;
  if (s >= r + m) return 0.0;
  if (s <= std::fabs(m - r)) return m >= r ? 1.0 : (m * m) / (r * r);
  const double a = std::acos(std::clamp((s * s + r * r - m * m) / (2.0 * s * r), -1.0, 1.0));
  const double b = std::acos(std::clamp((s * s + m * m - r * r) / (2.0 * s * m), -1.0, 1.0));
  const double lens = r * r * (a - std::sin(2.0 * a) / 2.0) + m * m * (b - std::sin(2.0 * b) / 2.0);
  return lens / (ephemeris::kPi * r * r);
}

// The Sun and the Moon of the searches, from the place provider, and the times they may be
// asked for.
class Sky {
 public:
  Sky(ephemeris::Ephemeris& ephemeris, PlaceProvider& provider)
      : ephemeris_(ephemeris), provider_(provider), deltaT_(ephemeris.Year().deltaT) {}

  double first() const { return provider_.first(); }
  double last() const { return provider_.last(); }
  double deltaT() const { return deltaT_; }
  bool Inside(double jd) const { return provider_.Inside(jd); }

  // The Sun and the Moon at the TDT date jd; false outside the usable span.
  bool At(double jd, SunMoon& out) {
    double ra = 0.0, dec = 0.0, distance = 0.0;
    if (!provider_.Equatorial(ephemeris::kSun, jd, ra, dec, distance)) return false;
    out.sun = ephemeris::VectorOfDirection(ra, dec, distance * ephemeris::kilometresPerAu);
    if (!provider_.Equatorial(ephemeris::kMoon, jd, ra, dec, distance)) return false;
    out.moon = ephemeris::VectorOfDirection(ra, dec, distance * ephemeris::kilometresPerAu);
    return true;
  }

  // Greenwich apparent sidereal time, hours, at the TDT date jd, as the sidereal report has it.
  double Gast(double jd) const {
    return ephemeris::ApparentSiderealTimeAtTdt(ephemeris_, jd, PlaceProvider::kAccuracy);
  }

  // The apparent ecliptic longitude and latitude (degrees) of the Moon and the Sun's longitude.
  bool Ecliptic(double jd, double& moonLongitude, double& moonLatitude, double& sunLongitude) {
    SunMoon p;
    if (!At(jd, p)) return false;
    const double obliquity = TrueObliquity(jd);
    double ra = 0.0, dec = 0.0, latitude = 0.0;
    ephemeris::VectorToRaDec(p.sun, ra, dec);
    ephemeris::EclipticOfDirection(ra, dec, obliquity, sunLongitude, latitude);
    ephemeris::VectorToRaDec(p.moon, ra, dec);
    ephemeris::EclipticOfDirection(ra, dec, obliquity, moonLongitude, moonLatitude);
    return true;
  }

 private:
  ephemeris::Ephemeris& ephemeris_;
  PlaceProvider& provider_;
  double deltaT_;
};

// Altitude (degrees) of a body at vector body (km, geocentric) seen from place at the TDT date.
double AltitudeFrom(const Vector3& body, const ephemeris::GeodeticPlace& place, const Vector3& observer,
                    double gast) {
  const Vector3 seen = Minus(body, observer);
  const Vector3 up = ephemeris::ZenithDirection(place, gast);
  return std::asin(std::clamp(ephemeris::Dot(seen, up) / ephemeris::Length(seen), -1.0, 1.0)) / kDegree;
}

Vector3 ObserverKm(const ephemeris::GeodeticPlace& place, double gast) {
  return Scaled(ephemeris::ObserverPosition(place, gast), ephemeris::kilometresPerAu);
}

// The Sun (solar) or the Moon (lunar) at the place at jd, as a LocalInstant.
std::optional<LocalInstant> LocalAt(Sky& sky, const ephemeris::GeodeticPlace& place, double jd, bool sun) {
  SunMoon p;
  if (!sky.At(jd, p)) return std::nullopt;
  const double gast = sky.Gast(jd);
  const Vector3 observer = ObserverKm(place, gast);
  const Vector3& body = sun ? p.sun : p.moon;
  LocalInstant instant;
  instant.jd = jd;
  instant.altitude = AltitudeFrom(body, place, observer, gast);
  const double radiusKm = sun ? kSunRadiusKm : kMoonRadius * kEarthRadiusKm;
  const double semidiameter = std::asin(radiusKm / ephemeris::Length(Minus(body, observer))) / kDegree;
  instant.horizon = instant.altitude > -(kHorizonRefraction + semidiameter) ? Horizon::kAbove : Horizon::kBelow;
  return instant;
}

// Whether the body is up at some moment of [from, to]: the ends and every 5 minutes between.
bool UpDuring(Sky& sky, const ephemeris::GeodeticPlace& place, double from, double to, bool sun) {
  const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / (5.0 * kMinute))));
  for (int i = 0; i <= steps; ++i) {
    const std::optional<LocalInstant> at = LocalAt(sky, place, from + (to - from) * i / steps, sun);
    if (at && at->horizon == Horizon::kAbove) return true;
  }
  return false;
}

// The local circumstances of a solar eclipse near its greatest (TDT) at the place: the first and
// last contacts and the magnitude with the Moon's radius k, the second and third (the duration
// of totality or annularity) with the central one. Empty contacts where the penumbra misses the
// place; failed is set when a date outside the span was needed.
LocalCircumstances SolarLocal(Sky& sky, const ephemeris::GeodeticPlace& place, double greatest, bool& failed) {
  LocalCircumstances local;
  auto disksWith = [&sky, &place](double jd, Disks& d, double moonRadius) {
    SunMoon p;
    if (!sky.At(jd, p)) return false;
    d = DisksFrom(p, ObserverKm(place, sky.Gast(jd)), moonRadius);
    return true;
  };
  auto disks = [&disksWith](double jd, Disks& d) { return disksWith(jd, d, kMoonRadius); };
  const TimeFunction separation = [&disks](double jd) {
    Disks d;
    return disks(jd, d) ? d.separation : kNaN;
  };
  // The place's own maximum lies within a few hours of the greatest eclipse on the Earth.
  const std::optional<Turn> closest =
      TurnBetween(separation, greatest - 0.2, greatest + 0.2, kRateStep, kDefaultTolerance);
  const double maximum = closest && !closest->maximum ? closest->jd : kNaN;
  Disks atMaximum;
  if (std::isnan(maximum) || !disks(maximum, atMaximum)) {
    if (!sky.Inside(greatest - 0.2) || !sky.Inside(greatest + 0.2)) failed = true;
    return local;
  }
  if (atMaximum.separation >= atMaximum.sunRadius + atMaximum.moonRadius) return local;
  const TimeFunction outer = [&disks](double jd) {
    Disks d;
    return disks(jd, d) ? d.separation - (d.sunRadius + d.moonRadius) : kNaN;
  };
  const TimeFunction inner = [&disksWith](double jd) {
    Disks d;
    return disksWith(jd, d, kMoonRadiusCentral) ? d.separation - std::fabs(d.sunRadius - d.moonRadius) : kNaN;
  };
  const std::optional<double> c1 = FirstZero(outer, maximum, maximum - 0.25, 5.0 * kMinute, kDefaultTolerance, failed);
  const std::optional<double> c4 = FirstZero(outer, maximum, maximum + 0.25, 5.0 * kMinute, kDefaultTolerance, failed);
  if (!c1 || !c4) return local;
  local.c1 = LocalAt(sky, place, *c1, true);
  local.c4 = LocalAt(sky, place, *c4, true);
  local.maximum = LocalAt(sky, place, maximum, true);
  if (inner(maximum) < 0.0) {
    const std::optional<double> c2 = FirstZero(inner, maximum, maximum - 0.01, kMinute, kDefaultTolerance, failed);
    const std::optional<double> c3 = FirstZero(inner, maximum, maximum + 0.01, kMinute, kDefaultTolerance, failed);
    if (c2) local.c2 = LocalAt(sky, place, *c2, true);
    if (c3) local.c3 = LocalAt(sky, place, *c3, true);
  }
  local.magnitude = CoveredDiameter(atMaximum);
  local.obscuration = CoveredArea(atMaximum);
  local.visible = UpDuring(sky, place, *c1, *c4, true);
  return local;
}

// The solar eclipse at the new Moon near newMoon (TDT), if any.
std::optional<EclipseRow> SolarEclipse(Sky& sky, double newMoon, const std::optional<ephemeris::GeodeticPlace>& place,
                                       bool& failed) {
  auto shadow = [&sky](double jd, ShadowElements& e) {
    SunMoon p;
    if (!sky.At(jd, p)) return false;
    e = ShadowOf(p.sun, kSunRadiusKm, p.moon, kMoonRadius);
    return true;
  };
  const TimeFunction axisDistance2 = [&shadow](double jd) {
    ShadowElements e;
    return shadow(jd, e) ? e.x * e.x + e.y * e.y : kNaN;
  };
  const std::optional<Turn> closest =
      TurnBetween(axisDistance2, newMoon - 0.3, newMoon + 0.3, kRateStep, kDefaultTolerance);
  const double greatest = closest && !closest->maximum ? closest->jd : kNaN;
  ShadowElements g;
  if (std::isnan(greatest) || !shadow(greatest, g)) {
    // Only the span's edge can keep the least distance from being found.
    failed = !sky.Inside(newMoon - 0.3) || !sky.Inside(newMoon + 0.3);
    return std::nullopt;
  }
  // The penumbra's edge beyond the Earth's outline (positive: no contact).
  const TimeFunction penumbra = [&shadow](double jd) {
    ShadowElements e;
    return shadow(jd, e) ? std::hypot(e.x, e.y) - OutlineRadius(e, e.x, e.y) - e.l1 : kNaN;
  };
  const TimeFunction umbra = [&shadow](double jd) {
    ShadowElements e;
    return shadow(jd, e) ? std::hypot(e.x, e.y) - OutlineRadius(e, e.x, e.y) - std::fabs(e.l2) : kNaN;
  };
  if (penumbra(greatest) >= 0.0) return std::nullopt;

  EclipseRow row;
  row.kind = EclipseKind::kSolar;
  row.jd = greatest;
  row.deltaT = sky.deltaT();
  const double m = std::hypot(g.x, g.y);
  row.gamma = g.y < 0.0 ? -m : m;
  row.contacts[kP1] = FirstZero(penumbra, greatest, greatest - 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
  row.contacts[kP4] = FirstZero(penumbra, greatest, greatest + 0.3, 15.0 * kMinute, kDefaultTolerance, failed);

  const SurfacePoint axisPoint = OnEllipsoid(g, g.x, g.y);
  row.central = axisPoint.discriminant >= 0.0;
  const bool umbraTouches = umbra(greatest) < 0.0;
  if (umbraTouches) {
    row.contacts[kU1] = FirstZero(umbra, greatest, greatest - 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
    row.contacts[kU4] = FirstZero(umbra, greatest, greatest + 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
  }
  SunMoon p;
  sky.At(greatest, p);
  if (row.central) {
    // The umbra's radius where the axis meets the surface decides total or annular; along the
    // central line it is sampled from end to end, and a change of sign makes the eclipse hybrid.
    const TimeFunction onEarth = [&shadow](double jd) {
      ShadowElements e;
      return shadow(jd, e) ? -OnEllipsoid(e, e.x, e.y).discriminant : kNaN;
    };
    const std::optional<double> c1 =
        FirstZero(onEarth, greatest, greatest - 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
    const std::optional<double> c2 =
        FirstZero(onEarth, greatest, greatest + 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
    bool total = false, annular = false;
    if (c1 && c2) {
      constexpr int kSamples = 24;
      for (int i = 0; i <= kSamples; ++i) {
        ShadowElements e;
        if (!shadow(*c1 + (*c2 - *c1) * i / kSamples, e)) continue;
        const SurfacePoint s = OnEllipsoid(e, e.x, e.y);
        (e.l2 - s.zeta * e.tanF2 < 0.0 ? total : annular) = true;
      }
    }
    const bool totalAtGreatest = g.l2 - axisPoint.zeta * g.tanF2 < 0.0;
    (totalAtGreatest ? total : annular) = true;
    row.type = total && annular ? EclipseType::kHybrid : total ? EclipseType::kTotal : EclipseType::kAnnular;
    const double gast = sky.Gast(greatest);
    double latitude = 0.0, longitude = 0.0;
    GeodeticOf(axisPoint.point, gast, latitude, longitude);
    row.latitude = latitude;
    row.longitude = longitude;
    // The ratio of the apparent diameters, the Moon's taken with the canons' radius.
    const Disks d = DisksFrom(p, Scaled(axisPoint.point, kEarthRadiusKm), kMoonRadiusCentral);
    row.magnitude = d.moonRadius / d.sunRadius;
    // The duration for an observer standing at the point of greatest eclipse.
    const ephemeris::GeodeticPlace there{latitude, longitude, 0.0};
    const LocalCircumstances central = SolarLocal(sky, there, greatest, failed);
    if (central.c2 && central.c3) row.centralDuration = (central.c3->jd - central.c2->jd) * ephemeris::secondsPerDay;
  } else {
    // The point of greatest eclipse is on the Earth's outline, nearest the axis.
    const double r = OutlineRadius(g, g.x, g.y);
    const SurfacePoint limb = OnEllipsoid(g, g.x / m * r, g.y / m * r);
    const Disks d = DisksFrom(p, Scaled(limb.point, kEarthRadiusKm), kMoonRadius);
    // There the fraction of the Sun's diameter covered; for a total or annular eclipse whose axis
    // misses the Earth with the canons' radius of the Moon, as they give it.
    row.magnitude = umbraTouches ? CoveredDiameter(DisksFrom(p, Scaled(limb.point, kEarthRadiusKm), kMoonRadiusCentral))
                                 : CoveredDiameter(d);
    row.type = !umbraTouches ? EclipseType::kPartial : g.l2 < 0.0 ? EclipseType::kTotal : EclipseType::kAnnular;
  }
  if (place) row.local = SolarLocal(sky, *place, greatest, failed);
  return row;
}

// The Moon relative to the Earth's shadow at one instant: its distance from the axis (km, signed
// north positive) and the radii of penumbra and umbra (km) at the Moon's distance.
struct EarthShadow {
  Vector3 offset{};  // the Moon's centre from the axis, km
  double north = 0.0;
  double distance = 0.0;
  double penumbra = 0.0;
  double umbra = 0.0;
};

EarthShadow EarthShadowOf(const SunMoon& p) {
  EarthShadow s;
  const double sunDistance = ephemeris::Length(p.sun);
  const Vector3 axis = Scaled(p.sun, -1.0 / sunDistance);
  const double along = ephemeris::Dot(p.moon, axis);
  s.offset = Minus(p.moon, Scaled(axis, along));
  s.distance = ephemeris::Length(s.offset);
  const Vector3 pole{0.0, 0.0, 1.0};
  const Vector3 north = Unit(Minus(pole, Scaled(axis, axis[2])));
  s.north = ephemeris::Dot(s.offset, north);
  const double earth = kEarthRadiusKm * kShadowEarthRadius * kDanjonEnlargement;
  const double sinP = (kSunRadiusKm + earth) / sunDistance;
  const double sinU = (kSunRadiusKm - earth) / sunDistance;
  s.penumbra = earth / std::sqrt(1.0 - sinP * sinP) + along * sinP / std::sqrt(1.0 - sinP * sinP);
  s.umbra = earth / std::sqrt(1.0 - sinU * sinU) - along * sinU / std::sqrt(1.0 - sinU * sinU);
  return s;
}

std::optional<EclipseRow> LunarEclipse(Sky& sky, double fullMoon, const std::optional<ephemeris::GeodeticPlace>& place,
                                       bool& failed) {
  auto shadow = [&sky](double jd, EarthShadow& s) {
    SunMoon p;
    if (!sky.At(jd, p)) return false;
    s = EarthShadowOf(p);
    return true;
  };
  // Greatest eclipse: the Moon's centre nearest the shadow's axis as seen from the Earth's centre
  // (the angle, not the distance in km, whose least value comes up to seconds apart as the
  // Moon's distance changes).
  const TimeFunction angle = [&sky](double jd) {
    SunMoon p;
    return sky.At(jd, p) ? ephemeris::AngleBetween(p.moon, Scaled(p.sun, -1.0)) : kNaN;
  };
  const std::optional<Turn> closest = TurnBetween(angle, fullMoon - 0.3, fullMoon + 0.3, kRateStep, kDefaultTolerance);
  const double greatest = closest && !closest->maximum ? closest->jd : kNaN;
  EarthShadow g;
  if (std::isnan(greatest) || !shadow(greatest, g)) {
    failed = !sky.Inside(fullMoon - 0.3) || !sky.Inside(fullMoon + 0.3);
    return std::nullopt;
  }
  const double moonKm = kMoonRadius * kEarthRadiusKm;
  if (g.distance >= g.penumbra + moonKm) return std::nullopt;

  EclipseRow row;
  row.kind = EclipseKind::kLunar;
  row.jd = greatest;
  row.deltaT = sky.deltaT();
  row.gamma = (g.north < 0.0 ? -g.distance : g.distance) / kEarthRadiusKm;
  row.magnitude = (g.penumbra + moonKm - g.distance) / (2.0 * moonKm);
  row.umbralMagnitude = (g.umbra + moonKm - g.distance) / (2.0 * moonKm);
  row.type = *row.umbralMagnitude >= 1.0  ? EclipseType::kTotal
             : *row.umbralMagnitude > 0.0 ? EclipseType::kPartial
                                          : EclipseType::kPenumbral;
  // The Moon's centre at the distance from the axis where its limb touches a shadow's edge.
  auto contact = [&shadow, moonKm](double penumbral, double inner) {
    return TimeFunction([&shadow, moonKm, penumbral, inner](double jd) {
      EarthShadow s;
      if (!shadow(jd, s)) return kNaN;
      const double edge = penumbral > 0.0 ? s.penumbra : s.umbra;
      return s.distance - (edge + (inner > 0.0 ? -moonKm : moonKm));
    });
  };
  const TimeFunction p = contact(1.0, 0.0), u = contact(0.0, 0.0), inside = contact(0.0, 1.0);
  row.contacts[kP1] = FirstZero(p, greatest, greatest - 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
  row.contacts[kP4] = FirstZero(p, greatest, greatest + 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
  if (row.type != EclipseType::kPenumbral) {
    row.contacts[kU1] = FirstZero(u, greatest, greatest - 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
    row.contacts[kU4] = FirstZero(u, greatest, greatest + 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
    if (row.contacts[kU1] && row.contacts[kU4]) {
      row.partialDuration = (*row.contacts[kU4] - *row.contacts[kU1]) * ephemeris::secondsPerDay;
    }
  }
  if (row.type == EclipseType::kTotal) {
    row.contacts[kU2] = FirstZero(inside, greatest, greatest - 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
    row.contacts[kU3] = FirstZero(inside, greatest, greatest + 0.3, 15.0 * kMinute, kDefaultTolerance, failed);
    if (row.contacts[kU2] && row.contacts[kU3]) {
      row.totalDuration = (*row.contacts[kU3] - *row.contacts[kU2]) * ephemeris::secondsPerDay;
    }
  }
  if (place) {
    LocalCircumstances local;
    for (int i = 0; i < kContactCount; ++i) {
      if (row.contacts[i]) local.lunarContacts[i] = LocalAt(sky, *place, *row.contacts[i], false);
    }
    local.maximum = LocalAt(sky, *place, greatest, false);
    if (row.contacts[kP1] && row.contacts[kP4]) {
      local.visible = UpDuring(sky, *place, *row.contacts[kP1], *row.contacts[kP4], false);
    }
    row.local = local;
  }
  return row;
}

}  // namespace

EclipseList FindEclipses(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, double startUt,
                         double endUt, const std::optional<ephemeris::GeodeticPlace>& place) {
  const ephemeris::EphemerisSpan& span = ephemeris.Year().span;
  // Light time reaches 0.006 days back for the Sun: keep clear of the span's edges.
  PlaceProvider provider(places, ephemeris, span.firstDate + 0.02, span.lastDate - 0.02);
  Sky sky(ephemeris, provider);
  EclipseList list;
  const double dt = sky.deltaT() / ephemeris::secondsPerDay;
  double start = startUt + dt, end = endUt + dt;
  // A window reaching past the span (its dates taken in UT) is cut to it, and said so; the
  // searches keep clear of the span's very edges (sky.first(), sky.last()), and an eclipse that
  // needs dates beyond them is not given.
  if (startUt < span.firstDate) list.endedAtSpanStart = true;
  if (endUt > span.lastDate) list.endedAtSpanEnd = true;
  start = std::max(start, sky.first());
  end = std::min(end, sky.last());
  if (!(start < end)) return list;

  // New and full Moons: twice the elongation in ecliptic longitude crosses zero at both; an
  // eclipse reaches at most a quarter of a day beyond the window on either side of its greatest.
  const TimeFunction doubled = [&sky](double jd) {
    double moon = 0.0, latitude = 0.0, sun = 0.0;
    if (!sky.Ecliptic(jd, moon, latitude, sun)) return kNaN;
    return ephemeris::SignedDegrees(2.0 * (moon - sun));
  };
  const SearchWindow window{std::max(start - 0.5, sky.first()), std::min(end + 0.5, sky.last()), 3.0, 60.0 / 86400.0};
  for (const Crossing& syzygy : FindCrossings(doubled, window, 180.0)) {
    double moon = 0.0, latitude = 0.0, sun = 0.0;
    if (!syzygy.rising || !sky.Ecliptic(syzygy.jd, moon, latitude, sun)) continue;
    // Beyond 2 degrees of latitude the Moon meets neither the Earth's shadow nor casts its own
    // on the Earth (the limits are 1.6 degrees).
    if (std::fabs(latitude) > 2.0) continue;
    const bool newMoon = std::fabs(ephemeris::SignedDegrees(moon - sun)) < 90.0;
    bool failed = false;
    std::optional<EclipseRow> row =
        newMoon ? SolarEclipse(sky, syzygy.jd, place, failed) : LunarEclipse(sky, syzygy.jd, place, failed);
    if (!row || failed) continue;
    const double first = row->contacts[kP1].value_or(row->jd);
    const double last = row->contacts[kP4].value_or(row->jd);
    if (last < start || first >= end) continue;
    row->saros = SarosSeries(row->kind, row->jd);
    list.rows.push_back(*row);
  }
  return list;
}

bool SolarShadowAt(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places, double jd,
                   shadow::DatedShadow& shadow) {
  const ephemeris::EphemerisSpan& span = ephemeris.Year().span;
  PlaceProvider provider(places, ephemeris, span.firstDate + 0.02, span.lastDate - 0.02);
  Sky sky(ephemeris, provider);
  SunMoon p;
  if (!sky.At(jd, p)) return false;
  shadow = {ShadowOf(p.sun, kSunRadiusKm, p.moon, kMoonRadius), sky.Gast(jd)};
  return true;
}

}  // namespace deskeph::events
