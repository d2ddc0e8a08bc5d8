// The physical ephemeris of the Moon and the planets at one date: the apparent geometry from the
// stored ephemeris, the body's rotation elements and magnitude formula, and from them the
// illumination, the apparent size and the sub-Earth, sub-solar and pole positions.
#include "reports/PhysicalEphemeris.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ephemeris/Geometry.h"

namespace deskeph::reports {

namespace {

using ephemeris::Vector3;

using ephemeris::kPi;
using ephemeris::kTwoPi;
// The physical ephemeris keeps the conversion factors of its published formulae to the figures
// they have there (ten figures): the last digits of its tables depend on them.
constexpr double kRoundedRadiansPerDegree = 0.01745329252;
constexpr double kRoundedDegreesPerRadian = 57.29577951;
constexpr double kRoundedArcsecondsPerRadian = 206264.8062;
constexpr double kJ2000 = 2451545.0;
constexpr double kKilometresPerAu = 149597870.0;
constexpr double kLightKmPerSecond = 299792.458;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kDaysPerCentury = 36525.0;

// The value of both magnitudes of the Moon, for which none is computed.
constexpr double kNotComputed = 100000000.0;

// (1 - f)^2 of Saturn: turns its planetographic latitudes into planetocentric ones.
constexpr double kSaturnLatitudeFactor = 0.79634045811681;

Vector3 Difference(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vector3 Scaled(double s, const Vector3& a) { return {s * a[0], s * a[1], s * a[2]}; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector3 FromAngles(double ra, double dec) {
  return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

// Rounding can carry a cosine or sine a step beyond 1 in magnitude; the inverse functions must
// not fail there.
double Clamped(double x) { return std::clamp(x, -1.0, 1.0); }

// Elements of the planets: size, flattening, pole and prime meridian as linear functions of
// T (centuries) and d (days) from J2000.0, sense of rotation.
struct PlanetElements {
  double equatorialRadius;
  double flattening;
  double ra0, raRate;    // degrees, degrees per century
  double dec0, decRate;  // degrees, degrees per century
  double w0, wRate;      // degrees, degrees per day
  std::int16_t sense;
};

constexpr PlanetElements kPlanets[10] = {
    {},                                                                                   // Sun
    {2439.0, 0.0, 281.0225, -0.0326, 61.4505, -0.0052, 329.7132, 6.1385025, 1},          // Mercury
    {6051.0, 0.0, 272.7791, 0.0, 67.2135, 0.0, 159.9058, -1.4814205, -1},                // Venus
    {},                                                                                   // Earth
    {3393.4, 0.0051865, 317.681, -0.1075, 52.8858, -0.0615, 176.6505, 350.891983, 1},    // Mars
    {71398.0, 0.0648088, 268.0536, -0.0078, 64.4919, 0.003, 284.9461, 870.536, 1},       // Jupiter
    {60000.0, 0.1076209, 40.6609, -0.0366, 83.5225, -0.004, 38.9016, 810.7939023635, 1}, // Saturn
    {25400.0, 0.03, 257.4338, 0.0, -15.1023, 0.0, 261.6185, -554.913, -1},               // Uranus
    {24300.0, 0.0259, 295.3348, 0.0, 40.6482, 0.0, 107.2069, 468.75, 1},                 // Neptune
    {1500.0, 0.0, 311.6257, 0.0, 4.1838, 0.0, 252.6596, -56.364, -1},                    // Pluto
};

constexpr double kMoonRadius = 1738.0;

// Magnitude at unit distances and zero phase, V0, by body (the Sun, the Earth and the Moon unused).
constexpr double kMagnitudeAtUnitDistance[10] = {0.0, -0.42, -4.4, 0.0, -1.52, -9.4, -8.88, -7.19, -6.87, -1.0};

// The variation of the magnitude with the phase angle i (degrees), by body.
double PhaseTerm(std::int16_t body, double i) {
  const double x = i / 100.0;
  switch (body) {
    case ephemeris::kMercury: return ((2.0 * x - 2.73) * x + 3.8) * x;
    case ephemeris::kVenus: return ((-0.65 * x + 2.39) * x + 0.09) * x;
    case ephemeris::kMars: return 0.016 * i;
    case ephemeris::kJupiter: return 0.005 * i;
    case ephemeris::kSaturn: return 0.043 * i;
    case ephemeris::kUranus: return 0.002 * i;
    default: return 0.0;  // Neptune, Pluto
  }
}

// The Moon's pole and prime meridian, which librate, from five arguments in degrees.
// References: the Moon's elements of the 1982 report below (RotationElements).
void MoonElements(double d, RotationElementSet& elements) {
  const double e1 = (125.045 - 0.052992 * d) * kRoundedRadiansPerDegree;
  const double e2 = (249.39 - 0.105984 * d) * kRoundedRadiansPerDegree;
  const double e3 = (196.694 + 13.012 * d) * kRoundedRadiansPerDegree;
  const double e4 = (176.63 + 13.340716 * d) * kRoundedRadiansPerDegree;
  const double e5 = (358.219 + 0.9856 * d) * kRoundedRadiansPerDegree;
  elements.equatorialRadius = kMoonRadius;
  elements.polarRadius = kMoonRadius;
  elements.flattening = 0.0;
  elements.poleRightAscension =
      270.0 - 3.878 * std::sin(e1) - 0.12 * std::sin(e2) + 0.07 * std::sin(e3) - 0.017 * std::sin(e4);
  elements.poleDeclination =
      66.534 + 1.543 * std::cos(e1) + 0.024 * std::cos(e2) - 0.028 * std::cos(e3) + 0.007 * std::cos(e4);
  elements.primeMeridian = 38.314 + 13.1763581 * d + 3.558 * std::sin(e1) + 0.121 * std::sin(e2) -
                           0.064 * std::sin(e3) + 0.016 * std::sin(e4) + 0.025 * std::sin(e5);
  elements.sense = 1;
}

// A heliocentric position of date (km, true equator and equinox of jd) from one of J2000.0 (AU).
Vector3 OfDateKm(ephemeris::PrecessionNutation& precessionNutation, double jd, const Vector3& j2000Au,
                 ephemeris::Accuracy accuracy) {
  Vector3 precessed{};
  Vector3 nutated{};
  precessionNutation.Precess(kJ2000, j2000Au, jd, precessed, accuracy);
  precessionNutation.Nutate(jd, precessed, nutated, accuracy);
  return Scaled(kKilometresPerAu, nutated);
}

// A J2000.0 direction given by right ascension and declination (radians), of date.
Vector3 DirectionOfDate(ephemeris::PrecessionNutation& precessionNutation, double jd, double ra, double dec,
                        ephemeris::Accuracy accuracy) {
  Vector3 precessed{};
  Vector3 nutated{};
  precessionNutation.Precess(kJ2000, FromAngles(ra, dec), jd, precessed, accuracy);
  precessionNutation.Nutate(jd, precessed, nutated, accuracy);
  return nutated;
}

}  // namespace

// References: report of the IAU Working Group on Cartographic Coordinates and Rotational Elements
// of the Planets and Satellites: 1982 (M. E. Davies et al., Celestial Mechanics 29, 309-321, 1983);
// Uranus and Neptune have the elements of before the Voyager encounters.
void RotationElements(double t, std::int16_t body, RotationElementSet& elements) {
  const double d = t - kJ2000;
  if (body == ephemeris::kMoon) {
    MoonElements(d, elements);
    return;
  }
  // Only the Moon and the planets other than the Earth are passed; any other number reads a planet's row.
  const int row = body >= 1 && body <= 9 && body != ephemeris::kEarth ? body : static_cast<int>(ephemeris::kJupiter);
  const PlanetElements& planet = kPlanets[row];
  const double centuries = d / kDaysPerCentury;
  elements.equatorialRadius = planet.equatorialRadius;
  elements.flattening = planet.flattening;
  elements.polarRadius = (1.0 - planet.flattening) * planet.equatorialRadius;
  elements.poleRightAscension = planet.ra0 + planet.raRate * centuries;
  elements.poleDeclination = planet.dec0 + planet.decRate * centuries;
  elements.primeMeridian = planet.w0 + planet.wRate * d;
  elements.sense = planet.sense;
}

// References: the magnitudes at unit distance and phase terms of The Astronomical Almanac from 1984
// on, as J. Meeus, Astronomical Algorithms (Willmann-Bell, 1991) also gives them; Saturn's ring
// term -2.60 sin B + 1.25 sin^2 B.
void VisualMagnitude(std::int16_t body, double r, double delta, double phaseAngle, double a, double b, double k,
                     double subEarthLatitude, double& magnitude, double& surfaceBrightness) {
  if (body == ephemeris::kMoon || body < 0 || body >= 10) {
    magnitude = kNotComputed;
    surfaceBrightness = kNotComputed;
    return;
  }
  double v = 5.0 * std::log10(r * delta) + kMagnitudeAtUnitDistance[body] + PhaseTerm(body, phaseAngle);
  // The surface brightness is that of the disc alone, so it is taken before the rings are added.
  surfaceBrightness = v + 2.5 * std::log10(kPi * a * b * k);
  if (body == ephemeris::kSaturn) {
    // The Earth's planetocentric latitude above the ring plane, sign dropped.
    const double beta =
        std::atan(kSaturnLatitudeFactor * std::tan(std::fabs(subEarthLatitude) * kRoundedRadiansPerDegree));
    v += (1.25 * std::sin(beta) - 2.6) * std::sin(beta);
  }
  magnitude = v;
}

void SkyPlaneBasis(const Vector3& u, SkyPlane& basis) {
  const Vector3 celestialPole{0.0, 0.0, 1.0};
  basis.towards = Scaled(-1.0, u);
  const Vector3 east = Cross(basis.towards, celestialPole);
  basis.east = Scaled(1.0 / ephemeris::Length(east), east);
  basis.north = Cross(basis.east, basis.towards);
}

void ProjectOnSky(double deltaKm, const Vector3& v, const SkyPlane& basis, double& positionAngle, double& distance) {
  positionAngle = 0.0;
  distance = 0.0;
  const double n = ephemeris::Dot(v, basis.north);
  const double e = ephemeris::Dot(v, basis.east);
  const double z = ephemeris::Dot(v, basis.towards);
  const double rho = std::sqrt(n * n + e * e);
  const double depth = deltaKm - z;
  // A point at (or within rounding of) the centre of the disc has no direction.
  if (depth < 1e-10 || rho / depth < 1e-10) return;
  positionAngle = std::atan2(e, n) * kRoundedDegreesPerRadian;
  if (positionAngle < 0.0) positionAngle += 360.0;
  distance = rho / depth * kRoundedArcsecondsPerRadian;
  if (z < 0.0) distance = -distance;
}

void SubPointCoordinates(const Vector3& m, const Vector3& p, const Vector3& d, double f, double& longitude,
                         double& latitude) {
  const Vector3 y = Cross(p, m);
  const double c1 = ephemeris::Dot(d, m);
  const double c2 = ephemeris::Dot(d, y);
  const double c3 = ephemeris::Dot(d, p);
  longitude = std::atan2(c2, c1) * kRoundedDegreesPerRadian;
  const double planetocentric = std::asin(Clamped(c3 / std::sqrt(c1 * c1 + c2 * c2 + c3 * c3)));
  latitude = std::atan(std::tan(planetocentric) / ((1.0 - f) * (1.0 - f))) * kRoundedDegreesPerRadian;
}

double CountedLongitude(double eastLongitude, std::int16_t sense) {
  double longitude = eastLongitude < 0.0 ? eastLongitude + 360.0 : eastLongitude;
  if (sense == 1) longitude = 360.0 - longitude;
  return longitude;
}

PhysicalEphemeris ComputePhysicalEphemeris(ephemeris::Ephemeris& ephemeris,
                                           ephemeris::PrecessionNutation& precessionNutation, double jd,
                                           std::int16_t body, ephemeris::Accuracy accuracy) {
  PhysicalEphemeris result;
  Vector3 earth{};
  Vector3 object{};
  Vector3 unusedVelocity{};

  // Geometric positions at jd, for a first light time.
  const std::int16_t earthStatus =
      ephemeris.EvaluateEphemeris(jd, ephemeris::kEarth, ephemeris::kSunCentre, earth, unusedVelocity, accuracy);
  const std::int16_t bodyStatus =
      ephemeris.EvaluateEphemeris(jd, body, ephemeris::kSunCentre, object, unusedVelocity, accuracy);
  result.status = earthStatus != 0 ? earthStatus : bodyStatus;
  if (result.status != 0) return result;
  const double firstLightTime =
      ephemeris::Length(Difference(object, earth)) * kKilometresPerAu / kLightKmPerSecond / 60.0;

  // Both at the retarded date: their difference is then the direction in which the body is seen,
  // light time and aberration together. A failure here leaves the positions at jd.
  const double retarded = jd - firstLightTime / kMinutesPerDay;
  const std::int16_t earthRetardedStatus =
      ephemeris.EvaluateEphemeris(retarded, ephemeris::kEarth, ephemeris::kSunCentre, earth, unusedVelocity, accuracy);
  const std::int16_t bodyRetardedStatus =
      ephemeris.EvaluateEphemeris(retarded, body, ephemeris::kSunCentre, object, unusedVelocity, accuracy);
  result.status = earthRetardedStatus != 0 ? earthRetardedStatus : bodyRetardedStatus;

  const Vector3 earthKm = OfDateKm(precessionNutation, jd, earth, accuracy);
  const Vector3 bodyKm = OfDateKm(precessionNutation, jd, object, accuracy);
  const Vector3 geocentric = Difference(bodyKm, earthKm);
  const double deltaKm = ephemeris::Length(geocentric);
  result.lightTime = deltaKm / kLightKmPerSecond / 60.0;
  const double t = jd - result.lightTime / kMinutesPerDay;

  const double rKm = ephemeris::Length(bodyKm);
  Vector3 h = Scaled(1.0 / rKm, bodyKm);         // Sun to body
  Vector3 u = Scaled(1.0 / deltaKm, geocentric);  // Earth to body

  // Illumination.
  const double cosPhase = Clamped(ephemeris::Dot(h, u));
  result.phaseAngle = std::acos(cosPhase) * kRoundedDegreesPerRadian;
  const double k = (1.0 + cosPhase) * 0.5;
  result.illuminatedFraction = k;

  // Rotation: the pole and the direction of the prime meridian on the equator, of date.
  RotationElementSet elements;
  RotationElements(t, body, elements);
  const double ra0 = elements.poleRightAscension * kRoundedRadiansPerDegree;
  const double dec0 = elements.poleDeclination * kRoundedRadiansPerDegree;
  const Vector3 pole = DirectionOfDate(precessionNutation, jd, ra0, dec0, accuracy);
  double w = std::fmod(elements.primeMeridian * kRoundedRadiansPerDegree, kTwoPi);
  if (w < 0.0) w += kTwoPi;
  const double meridianRa = ra0 + kPi / 2.0 + std::atan2(std::sin(dec0) * std::sin(w), std::cos(w));
  const double meridianDec = std::asin(Clamped(std::cos(dec0) * std::sin(w)));
  const Vector3 meridian = DirectionOfDate(precessionNutation, jd, meridianRa, meridianDec, accuracy);

  const double sinSolarLatitude = -ephemeris::Dot(h, pole);
  const double sinEarthLatitude = -ephemeris::Dot(u, pole);

  // Apparent size: the polar semi-diameter as the flattened disc is seen from the Earth's latitude.
  const double f = elements.flattening;
  const double a = std::asin(Clamped(elements.equatorialRadius / deltaKm)) * kRoundedArcsecondsPerRadian;
  const double b = a * (1.0 - (1.0 - sinEarthLatitude * sinEarthLatitude) * f);

  // Position angles and distances on the sky of the north pole and the sub-solar point.
  SkyPlane basis;
  SkyPlaneBasis(u, basis);
  ProjectOnSky(deltaKm, Scaled(elements.polarRadius, pole), basis, result.northPolePositionAngle,
               result.northPoleDistance);
  const double solarRadius = elements.equatorialRadius * (1.0 - f * sinSolarLatitude * sinSolarLatitude);
  ProjectOnSky(deltaKm, Scaled(-solarRadius, h), basis, result.subSolarPositionAngle, result.subSolarDistance);

  // Defect of illumination, along the line to the sub-solar point on the flattened disc.
  const double apparentFlattening = 1.0 - b / a;
  const double chi = (result.subSolarPositionAngle - result.northPolePositionAngle + 90.0) * kRoundedRadiansPerDegree;
  result.defect = 2.0 * a * (1.0 - k) * (1.0 - apparentFlattening * std::sin(chi) * std::sin(chi));

  // Sub-points: the directions from the body to the Sun and to the Earth.
  h = Scaled(-1.0, h);
  u = Scaled(-1.0, u);
  double solarLongitude = 0.0;
  double earthLongitude = 0.0;
  SubPointCoordinates(meridian, pole, h, f, solarLongitude, result.subSolarLatitude);
  SubPointCoordinates(meridian, pole, u, f, earthLongitude, result.subEarthLatitude);
  result.subSolarLongitude = CountedLongitude(solarLongitude, elements.sense);
  result.subEarthLongitude = CountedLongitude(earthLongitude, elements.sense);

  // Magnitudes.
  VisualMagnitude(body, rKm / kKilometresPerAu, deltaKm / kKilometresPerAu, result.phaseAngle, a, b, k,
                  result.subEarthLatitude, result.magnitude, result.surfaceBrightness);

  result.equatorialDiameter = 2.0 * a;
  result.polarDiameter = 2.0 * b;
  return result;
}

double PhysicalMagnitude(ephemeris::Ephemeris& ephemeris, ephemeris::PrecessionNutation& precessionNutation,
                         double jd, std::int16_t body) {
  const PhysicalEphemeris p = ComputePhysicalEphemeris(ephemeris, precessionNutation, jd, body, ephemeris::Accuracy::kFull);
  return p.status == 0 ? p.magnitude : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace deskeph::reports
