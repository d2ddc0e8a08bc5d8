/*
 * Turns a date and an object code into right ascension, declination, distance and disc data. Codes
 * 0 to 10 are read from the ephemeris and corrected for light time; negative codes come from the
 * star source and are moved by their space motion. Both then share one chain for apparent places
 * (deflection, aberration, precession, nutation), while astrometric places stop at the geocentric
 * vector. A refused ephemeris date travels upward as right ascension and declination both zero,
 * which PlaceOf turns into status 1. ComputePlace keeps the last call and its results in
 * lastPlace_.
 */
#include "ephemeris/PlaceComputation.h"

#include <cmath>

#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {

namespace {

constexpr double earthParallaxAtUnitDistance = 8.794148;  // arcseconds
// Arcseconds per radian as the parallax and semidiameter formulas have always used it.
constexpr double discArcsecondsPerRadian = 206264.8062471;
constexpr double heliocentricGravitationalConstant = 1.32712438e+20;  // m^3/s^2
constexpr double speedOfLightMetres = 299792458.0;                   // m/s
constexpr double astronomicalUnitMetres = 149597870000.0;

// Far more passes than the light-time iteration ever needs (one or two); it only guards the loop.
constexpr int maximumLightTimePasses = 50;

}  // namespace

// References: G. H. Kaplan, J. A. Hughes, P. K. Seidelmann, C. A. Smith and B. D. Yallop,
// Astronomical Journal 97, 1197-1210 (1989): deflection by the Sun; the Sun's gravitational
// constant is that of the IAU (1976) system.
void DeflectLight(const Vector3& p, const Vector3& e, Accuracy accuracy, Vector3& out) {
  // Must come before the lengths are taken: at reduced accuracy the callers leave e at zero, and
  // dividing by em would give no direction.
  if (IsReduced(accuracy)) {
    out = p;
    return;
  }
  const Vector3 q{e[0] + p[0], e[1] + p[1], e[2] + p[2]};  // heliocentric vector of the object
  const double pm = Length(p);
  const double em = Length(e);
  const double qm = Length(q);
  // The Sun's q is not exactly zero, since p is taken at the earlier light time and e at the date
  // itself; 1e-6 AU, about 150 km, covers that movement and keeps qu from being a ratio of two
  // tiny numbers.
  if (qm < 1e-6) {  // the Sun itself
    out = p;
    return;
  }
  Vector3 u, eu, qu;
  for (int i = 0; i < 3; ++i) {
    u[i] = p[i] / pm;
    eu[i] = e[i] / em;
    qu[i] = q[i] / qm;
  }
  const double pq = Dot(u, qu);
  const double ep = Dot(eu, u);
  const double qe = Dot(qu, eu);
  if (qe < -0.9999999999) {  // straight behind the Sun: the formula is singular
    out = p;
    return;
  }
  // f1 is an angle in radians, about 1.97e-8 for em = 1. For a distant star at right angles to the
  // Sun, pq is 1 and ep and qe are 0, so the direction shifts by f1 along eu, away from the Sun:
  // about 0.004 arcseconds.
  const double f1 = 2.0 * heliocentricGravitationalConstant /
                    (speedOfLightMetres * speedOfLightMetres * em * astronomicalUnitMetres);
  const double f2 = 1.0 + qe;
  // The correction is perpendicular to u, so the length stays pm to first order and the light time
  // still describes the deflected vector.
  for (int i = 0; i < 3; ++i) out[i] = pm * (u[i] + f1 * (pq * eu[i] - ep * qu[i]) / f2);
}

// References: Kaplan et al. (1989, above): the relativistic aberration formula.
void Aberrate(const Vector3& p, const Vector3& v, double tau, Vector3& out) {
  // A known light time gives the length of p without a square root; tau = 0 means it is not known,
  // and both are then worked out from p. Neither p nor v may be zero, as cosd divides by both
  // lengths.
  double pm = tau * speedOfLight;
  double tl = tau;
  if (tau == 0.0) {
    pm = Length(p);
    tl = pm / speedOfLight;
  }
  const double vm = Length(v);
  const double beta = vm / speedOfLight;
  const double cosd = Dot(p, v) / (pm * vm);
  const double gi = std::sqrt(1.0 - beta * beta);
  const double pp = beta * cosd;
  const double q = (1.0 + pp / (1.0 + gi)) * tl;
  const double r = 1.0 + pp;
  const Vector3 in = p;  // out may alias p
  // With v at right angles to p and beta = 1e-4, pp is 0 and r is 1, so v * tl tilts the vector by
  // 1e-4 radian, about 20.6 arcseconds. The length changes slightly too, which does not matter to
  // a caller that reads only the direction.
  for (int i = 0; i < 3; ++i) out[i] = (gi * in[i] + q * v[i]) / r;
}

void ParallaxAndSemidiameter(std::int16_t body, double distance, Accuracy accuracy,
                             double& horizontalParallax, double& semidiameter) {
  // A code outside 0 to 10 takes entry 0, so the index stays in that range.
  const double radius = radiusAtUnitDistance[body >= 0 && body <= 10 ? body : 0];
  horizontalParallax = earthParallaxAtUnitDistance / distance;
  semidiameter = radius / distance;
  // Close to the Earth (the Moon, the Sun) the small-angle ratio is no longer good enough.
  if (!IsReduced(accuracy) && distance < 1.1) {
    // For the Moon at 0.00257 AU the ratio gives about 3422 arcseconds and the arcsine about 0.16
    // more. The distance is in AU and must not be zero.
    horizontalParallax =
        std::asin(earthParallaxAtUnitDistance / (distance * discArcsecondsPerRadian)) *
        discArcsecondsPerRadian;
    semidiameter =
        std::asin(radius / (distance * discArcsecondsPerRadian)) * discArcsecondsPerRadian;
  }
}

std::int16_t PlaceComputation::ComputePlace(double jd, std::int16_t placeKind,
                                            std::int16_t objectCode, double& ra, double& dec,
                                            double& distance, double& horizontalParallax,
                                            double& semidiameter, double& magnitude, Accuracy accuracy) {
  const std::int16_t status =
      PlaceOf(jd, placeKind, objectCode, ra, dec, distance, horizontalParallax, semidiameter, magnitude, accuracy);
  // Stored whatever the status, so a failed call replaces the previous place as well. The accuracy
  // is not part of the record.
  lastPlace_ = {jd, placeKind, objectCode, status, ra, dec, distance, horizontalParallax, semidiameter, magnitude};
  return status;
}

std::int16_t PlaceComputation::PlaceOf(double jd, std::int16_t placeKind, std::int16_t objectCode,
                                       double& ra, double& dec, double& distance,
                                       double& horizontalParallax, double& semidiameter,
                                       double& magnitude, Accuracy accuracy) {
  if (objectCode >= 0 && objectCode <= 10) {
    // Kinds above kApparent all give the astrometric place.
    if (placeKind <= kApparent) {
      ApparentBodyPlace(jd, observerBody, objectCode, ra, dec, distance, accuracy);
    } else {
      AstrometricBodyPlace(jd, observerBody, objectCode, ra, dec, distance, accuracy);
    }
    // Has to precede the disc data, because a failed place has distance 0 and would be divided by.
    // Parallax, semidiameter and magnitude then keep the values the caller passed in.
    if (ra == 0.0 && dec == 0.0) return 1;
    ParallaxAndSemidiameter(objectCode, distance, accuracy, horizontalParallax,
                            semidiameter);
    magnitude = 0.0;
    return 0;
  }

  StarPlaceData star{};
  // The slot is the code with its sign turned: -5 asks for slot 5.
  if (objectCode < 0 && stars_.StarInSlot(-objectCode, star)) {
    magnitude = star.magnitude;
    if (placeKind <= kApparent) {
      ApparentStarPlace(jd, observerBody, star.ra, star.dec, star.pmRa, star.pmDec, star.parallax,
                        star.radialVelocity, ra, dec, accuracy);
    } else {
      AstrometricStarPlace(jd, observerBody, star.ra, star.dec, star.pmRa, star.pmDec,
                           star.parallax, star.radialVelocity, ra, dec, accuracy);
    }
    // For a star the distance output carries the catalog parallax, not a length in AU.
    distance = star.parallax;
    horizontalParallax = 0.0;
    semidiameter = 0.0;
    return (ra == 0.0 && dec == 0.0) ? 1 : 0;
  }

  // No object (a code above 10, or an empty catalog slot).
  ra = dec = distance = horizontalParallax = semidiameter = magnitude = 0.0;
  // Status 0 here too: only the zeroed outputs tell that there was no object.
  return 0;
}

// Gives two different things: geometricDistance belongs to the instant tdb itself, while vector
// and tau belong to the earlier moment when the light left the body. The Earth stays fixed at tdb
// throughout. False means that the ephemeris refused one of the dates.
bool PlaceComputation::LightTimeCorrected(double tdb, std::int16_t body, const Vector3& earth,
                                          double& geometricDistance, Vector3& vector,
                                          double& tau, Accuracy accuracy) {
  Vector3 position{};
  Vector3 unusedVelocity{};
  if (ephemeris_.EvaluateEphemeris(tdb, body, kBarycentre, position, unusedVelocity, accuracy) != 0) {
    return false;
  }
  GeocentricVector(position, earth, vector, tau);
  geometricDistance = tau * speedOfLight;

  // The body where it was when the light now arriving left it.
  const bool onePass = IsReduced(accuracy);
  double t1 = tdb - tau;
  for (int pass = 1; pass <= maximumLightTimePasses; ++pass) {
    // t1 lies before tdb, so this can be refused at the early edge of the span although tdb was
    // accepted.
    if (ephemeris_.EvaluateEphemeris(t1, body, kBarycentre, position, unusedVelocity, accuracy) != 0) {
      return false;
    }
    GeocentricVector(position, earth, vector, tau);
    const double t2 = tdb - tau;
    // 1e-8 day is just under a millisecond. For a body at 1 AU moving at 30 km/s along the line of
    // sight, the first pass shifts t1 by about 6e-7 day and the second by about 6e-11, which ends
    // the loop.
    if (std::fabs(t2 - t1) < 1e-8 || onePass) break;
    t1 = t2;
  }
  return true;
}

void PlaceComputation::ApparentFromGeocentric(double date, const Vector3& geocentric, double tau,
                                              const Vector3& earthHeliocentric,
                                              const Vector3& earthVelocity, double& ra,
                                              double& dec, Accuracy accuracy) {
  Vector3 deflected{};
  Vector3 aberrated{};
  Vector3 precessed{};
  Vector3 nutated{};
  // The order is fixed. Deflection and aberration work with Earth vectors in the J2000.0 frame, so
  // they come before the rotation to the date; nutation then starts from the mean equator that
  // precession has reached.
  DeflectLight(geocentric, earthHeliocentric, accuracy, deflected);
  Aberrate(deflected, earthVelocity, tau, aberrated);
  precessionNutation_.Precess(j2000, aberrated, date, precessed, accuracy);
  precessionNutation_.Nutate(date, precessed, nutated, accuracy);
  VectorToRaDec(nutated, ra, dec);
}

void PlaceComputation::ApparentBodyPlace(double jd, std::int16_t observer, std::int16_t body,
                                         double& ra, double& dec, double& distance, Accuracy accuracy) {
  // TdbMinusTdt is in seconds, hence the division; jd is taken as TDT and the ephemeris is asked
  // in TDB.
  const double tdb = jd + TdbMinusTdt(jd) / secondsPerDay;
  Vector3 earth{};
  Vector3 earthVelocity{};
  Vector3 earthHeliocentric{};  // needed only by the deflection, which reduced accuracy skips
  Vector3 unusedVelocity{};
  Vector3 vector{};
  double tau = 0.0;
  double geometricDistance = 0.0;
  // The Earth's position must be found first, as LightTimeCorrected subtracts it. The heliocentric
  // one is skipped at reduced accuracy, where DeflectLight does not look at it.
  if (ephemeris_.EvaluateEphemeris(tdb, observer, kBarycentre, earth, earthVelocity, accuracy) != 0 ||
      (!IsReduced(accuracy) &&
       ephemeris_.EvaluateEphemeris(tdb, observer, kSunCentre, earthHeliocentric,
                                    unusedVelocity, accuracy) != 0) ||
      !LightTimeCorrected(tdb, body, earth, geometricDistance, vector, tau, accuracy)) {
    ra = dec = distance = 0.0;
    return;
  }
  // The reported distance is the one at the date, whereas the direction below comes from the
  // body's earlier position.
  distance = geometricDistance;
  ApparentFromGeocentric(tdb, vector, tau, earthHeliocentric, earthVelocity, ra, dec, accuracy);
}

void PlaceComputation::AstrometricBodyPlace(double jd, std::int16_t observer, std::int16_t body,
                                            double& ra, double& dec, double& distance, Accuracy accuracy) {
  const double tdb = jd + TdbMinusTdt(jd) / secondsPerDay;
  Vector3 earth{};
  Vector3 earthVelocity{};
  Vector3 vector{};
  double tau = 0.0;
  double geometricDistance = 0.0;
  if (ephemeris_.EvaluateEphemeris(tdb, observer, kBarycentre, earth, earthVelocity, accuracy) != 0 ||
      !LightTimeCorrected(tdb, body, earth, geometricDistance, vector, tau, accuracy)) {
    ra = dec = distance = 0.0;
    return;
  }
  distance = geometricDistance;
  // Without precession or nutation, the result stays on the equator and equinox of J2000.0.
  VectorToRaDec(vector, ra, dec);
}

namespace {

// The star's vector from the Earth (barycentric position earth) at the date jd: catalog place and
// motions to vectors, moved linearly from J2000.0 to jd; and its light time.
void GeocentricStarVector(double jd, double starRa, double starDec, double pmRa, double pmDec, double parallax,
                          double radialVelocity, const Vector3& earth, Vector3& vector, double& tau) {
  Vector3 position{};
  Vector3 velocity{};
  Vector3 moved{};
  StarToVectors(starRa, starDec, pmRa, pmDec, parallax, radialVelocity, position, velocity);
  ApplySpaceMotion(j2000, position, velocity, jd, moved);
  // Taking the Earth's position from the moved star is what brings in the annual parallax. The
  // light time is not iterated as it is for the bodies.
  GeocentricVector(moved, earth, vector, tau);
}

}  // namespace

void PlaceComputation::ApparentStarPlace(double jd, std::int16_t observer, double starRa,
                                         double starDec, double pmRa, double pmDec,
                                         double parallax, double radialVelocity, double& ra,
                                         double& dec, Accuracy accuracy) {
  Vector3 earth{};
  Vector3 earthVelocity{};
  Vector3 earthHeliocentric{};
  Vector3 unusedVelocity{};
  // jd goes in without the TDB step used for the bodies: the two scales differ by less than 2
  // milliseconds, in which the Earth moves some 60 metres at most.
  if (ephemeris_.EvaluateEphemeris(jd, observer, kBarycentre, earth, earthVelocity, accuracy) != 0 ||
      (!IsReduced(accuracy) &&
       ephemeris_.EvaluateEphemeris(jd, observer, kSunCentre, earthHeliocentric,
                                    unusedVelocity, accuracy) != 0)) {
    ra = dec = 0.0;
    return;
  }
  Vector3 vector{};
  double tau = 0.0;
  GeocentricStarVector(jd, starRa, starDec, pmRa, pmDec, parallax, radialVelocity, earth, vector, tau);
  ApparentFromGeocentric(jd, vector, tau, earthHeliocentric, earthVelocity, ra, dec, accuracy);
}

void PlaceComputation::AstrometricStarPlace(double jd, std::int16_t observer, double starRa,
                                            double starDec, double pmRa, double pmDec,
                                            double parallax, double radialVelocity, double& ra,
                                            double& dec, Accuracy accuracy) {
  Vector3 earth{};
  Vector3 unusedVelocity{};
  // Only the Earth's position is needed, for the parallax; with no deflection or aberration to
  // follow, its heliocentric vector is not asked for.
  if (ephemeris_.EvaluateEphemeris(jd, observer, kBarycentre, earth, unusedVelocity, accuracy) != 0) {
    ra = dec = 0.0;
    return;
  }
  Vector3 vector{};
  double tau = 0.0;
  GeocentricStarVector(jd, starRa, starDec, pmRa, pmDec, parallax, radialVelocity, earth, vector, tau);
  VectorToRaDec(vector, ra, dec);
}

}  // namespace deskeph::ephemeris
