// Geocentric apparent and astrometric places of the Sun, the Moon, the planets and catalog stars,
// with distance, horizontal parallax, semidiameter and magnitude.
#pragma once

#include <array>
#include <cstdint>

#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/Vector3.h"

namespace deskeph::ephemeris {

// PlaceKind: 1 apparent, 2 astrometric (3 heliocentric and 4 barycentric are not computed here).
enum PlaceKind : std::int16_t {
  kApparent = 1, kAstrometric = 2, kHeliocentric = 3, kBarycentric = 4,
};

// The observer of every place.
inline constexpr std::int16_t observerBody = kEarth;

// Angular radius of each body (by BodyId) at 1 AU, arcseconds.
inline constexpr std::array<double, 11> radiusAtUnitDistance{
    959.6414, 3.3629, 8.3445, 8.7941, 4.6788, 98.4432, 82.7277, 35.0214, 33.5047, 2.0682,
    2.39634584};

// A catalog star as the place computation needs it: ra hours, dec degrees (J2000.0 mean place),
// pmRa seconds of time and pmDec arcseconds per Julian century, parallax arcseconds,
// radialVelocity km/s, magnitude.
struct StarPlaceData {
  double ra, dec, pmRa, pmDec, parallax, radialVelocity, magnitude;
};

// Where catalog stars come from: the block of the catalog in memory, by slot 1..200.
class StarSource {
 public:
  virtual ~StarSource() = default;
  // False when the slot holds no star.
  virtual bool StarInSlot(int slot, StarPlaceData& out) const = 0;
};

// Gravitational deflection of light by the Sun. p geocentric vector of the object, e heliocentric
// position of the Earth (AU); out the deflected vector. Unchanged at reduced accuracy, for the Sun
// itself and for an object exactly behind the Sun.
void DeflectLight(const Vector3& p, const Vector3& e, Accuracy accuracy, Vector3& out);

// Relativistic annual aberration. p geocentric vector (AU), v barycentric velocity of the Earth
// (AU/day), tau light time (days; 0 means take it from |p|); out the aberrated vector.
void Aberrate(const Vector3& p, const Vector3& v, double tau, Vector3& out);

// Horizontal parallax and semidiameter (arcseconds) of body at distance (AU): ratios to the values
// at 1 AU, or their exact arcsine forms at full accuracy within 1.1 AU.
void ParallaxAndSemidiameter(std::int16_t body, double distance, Accuracy accuracy,
                             double& horizontalParallax, double& semidiameter);

class PlaceComputation {
 public:
  PlaceComputation(Ephemeris& ephemeris, PrecessionNutation& precessionNutation,
                   const StarSource& stars)
      : ephemeris_(ephemeris), precessionNutation_(precessionNutation), stars_(stars) {}

  // The place of objectCode (0..10 a BodyId, -k the star in slot k, above 10 nothing) at the TDT
  // date jd at the given accuracy: placeKind <= 1 apparent (true equator and equinox of date), >= 2
  // astrometric (J2000.0).
  // ra hours, dec degrees; distance AU for a body, the parallax (arcseconds) for a star;
  // horizontalParallax and semidiameter arcseconds (0 for a star); magnitude (0 for a body).
  // Returns 0, or 1 when the stored ephemeris refused the date (it has written its message);
  // then ra and dec are 0 and, for a body, distance is 0 and the other three keep their values.
  // An empty catalog slot counts as no object: all outputs 0, status 0.
  std::int16_t ComputePlace(double jd, std::int16_t placeKind, std::int16_t objectCode, double& ra,
                            double& dec, double& distance, double& horizontalParallax,
                            double& semidiameter, double& magnitude, Accuracy accuracy);

  // The inputs, status and outputs of the last ComputePlace, kept for readers that want the
  // numbers behind a table's rounded texts (the command line's csv format).
  struct KeptPlace {
    double jd = 0.0;
    std::int16_t placeKind = 0;
    std::int16_t objectCode = 0;
    std::int16_t status = -1;  // -1: no place computed yet
    double ra = 0.0;
    double dec = 0.0;
    double distance = 0.0;
    double horizontalParallax = 0.0;
    double semidiameter = 0.0;
    double magnitude = 0.0;
  };
  const KeptPlace& lastPlace() const { return lastPlace_; }

  // Apparent place of body seen from observer at the TDT date jd: light time, deflection,
  // aberration, precession and nutation. ra hours, dec degrees, distance AU (geometric); all 0
  // when the ephemeris fails.
  void ApparentBodyPlace(double jd, std::int16_t observer, std::int16_t body, double& ra,
                         double& dec, double& distance, Accuracy accuracy);

  // Astrometric place (J2000.0, light time only) of body; outputs as ApparentBodyPlace.
  void AstrometricBodyPlace(double jd, std::int16_t observer, std::int16_t body, double& ra,
                            double& dec, double& distance, Accuracy accuracy);

  // Apparent place of a star with catalog data (units as StarToVectors) at the date jd, which also
  // serves as the ephemeris date. ra hours, dec degrees; both 0 when the ephemeris fails.
  void ApparentStarPlace(double jd, std::int16_t observer, double starRa, double starDec,
                         double pmRa, double pmDec, double parallax, double radialVelocity,
                         double& ra, double& dec, Accuracy accuracy);

  // Astrometric place (J2000.0; space motion and parallax) of a star; as ApparentStarPlace.
  void AstrometricStarPlace(double jd, std::int16_t observer, double starRa, double starDec,
                            double pmRa, double pmDec, double parallax, double radialVelocity,
                            double& ra, double& dec, Accuracy accuracy);

 private:
  // Light-time-corrected geocentric vector of body seen from the observer at earth (barycentric,
  // tdb); tau the final light time. False when the ephemeris failed.
  bool LightTimeCorrected(double tdb, std::int16_t body, const Vector3& earth,
                          double& geometricDistance, Vector3& vector, double& tau, Accuracy accuracy);

  // Deflection, aberration, precession from J2000.0 to date and nutation, then ra and dec.
  void ApparentFromGeocentric(double date, const Vector3& geocentric, double tau,
                              const Vector3& earthHeliocentric, const Vector3& earthVelocity,
                              double& ra, double& dec, Accuracy accuracy);

  // ComputePlace without keeping its result.
  std::int16_t PlaceOf(double jd, std::int16_t placeKind, std::int16_t objectCode, double& ra, double& dec,
                       double& distance, double& horizontalParallax, double& semidiameter, double& magnitude,
                       Accuracy accuracy);

  Ephemeris& ephemeris_;
  PrecessionNutation& precessionNutation_;
  const StarSource& stars_;
  KeptPlace lastPlace_;
};

}  // namespace deskeph::ephemeris
