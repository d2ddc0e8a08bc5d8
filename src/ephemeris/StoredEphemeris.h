// The stored ephemeris: Chebyshev series of the Sun, the Moon, the planets and the Earth's
// velocity over 1990 Dec 15 to 1992 Jan 19 (TDB), and their evaluation.
#pragma once

#include <cstdint>

#include "ephemeris/MessageSink.h"
#include "ephemeris/Vector3.h"

namespace deskeph::ephemeris {

// BodyId: 0 Sun, 1 Mercury, 2 Venus, 3 Earth, 4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune,
// 9 Pluto, 10 Moon.
enum BodyId : std::int16_t {
  kSun = 0, kMercury = 1, kVenus = 2, kEarth = 3, kMars = 4, kJupiter = 5,
  kSaturn = 6, kUranus = 7, kNeptune = 8, kPluto = 9, kMoon = 10,
};

// EphemerisOrigin: 0 solar-system barycentre, 1 centre of the Sun.
enum EphemerisOrigin : std::int16_t { kBarycentre = 0, kSunCentre = 1 };

struct EphemerisSpan {
  double lastDate = 2448640.5;
  double firstDate = 2448240.5;
  double midDate = 2448440.5;
  double halfSpan = 200.0;
};
inline constexpr EphemerisSpan kEphemerisSpan{};

// Series value a(0)/2 + sum a(j) T_j(tau), by the Clenshaw recurrence; n >= 4.
double EvaluateChebyshev(const double* coefficients, std::int16_t n, double tau);

// The shared ephemeris state: the accuracy switch that every report sets on entry, and the cache
// of the last Earth position. One instance for the whole run.
class Ephemeris {
 public:
  explicit Ephemeris(MessageSink& messages) : messages_(messages) {}

  // 1 full accuracy, 2 reduced (any value below 2 is full). Set by every report on entry.
  std::int16_t accuracyLevel = 0;

  // Position (AU) of body at the TDB date, from the barycentre or the Sun's centre; for the Earth
  // from the barycentre also its barycentric velocity (AU/day), else velocity (0,0,0).
  // Returns 0, or 1 (date before firstDate) / 2 (after lastDate) after writing the message;
  // on failure position and velocity keep what they held.
  std::int16_t EvaluateEphemeris(double tdb, std::int16_t body, std::int16_t origin,
                                 Vector3& position, Vector3& velocity);

 private:
  struct EarthCache {
    double date = 0.0;
    std::int16_t level = 0;
    Vector3 position{0.0, 0.0, 0.0};
  };

  MessageSink& messages_;
  EarthCache earthCache_;
};

}  // namespace deskeph::ephemeris
