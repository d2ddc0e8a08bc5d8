// The stored ephemeris: Chebyshev series of the Sun, the Moon, the planets and the Earth's
// velocity over the 400 days of one year's span (TDB), and their evaluation.
#pragma once

#include <cstdint>

#include "ephemeris/MessageSink.h"
#include "ephemeris/Vector3.h"
#include "ephemeris/YearEphemeris.h"

namespace deskeph::ephemeris {

// BodyId: 0 Sun, 1 Mercury, 2 Venus, 3 Earth, 4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune,
// 9 Pluto, 10 Moon.
enum BodyId : std::int16_t {
  kSun = 0, kMercury = 1, kVenus = 2, kEarth = 3, kMars = 4, kJupiter = 5,
  kSaturn = 6, kUranus = 7, kNeptune = 8, kPluto = 9, kMoon = 10,
};

// EphemerisOrigin: 0 solar-system barycentre, 1 centre of the Sun.
enum EphemerisOrigin : std::int16_t { kBarycentre = 0, kSunCentre = 1 };

// How fully the tables and the reductions are evaluated: every coefficient and every term, or the
// shorter series and the simpler reductions of the reports that print to the minute. Each
// computation passes its own with every call.
enum class Accuracy : std::int16_t { kFull = 1, kReduced = 2 };
inline bool IsReduced(Accuracy accuracy) { return accuracy == Accuracy::kReduced; }

// Series value a(0)/2 + sum a(j) T_j(tau), by the Clenshaw recurrence; n >= 4.
double EvaluateChebyshev(const double* coefficients, std::int16_t n, double tau);

// The shared ephemeris state: the year's tables that it evaluates and the cache of the last Earth
// position. One instance for the whole run;
// the year value must outlive it.
class Ephemeris {
 public:
  explicit Ephemeris(MessageSink& messages, const YearEphemeris& year = kBuiltInEphemeris)
      : messages_(messages), year_(year), span_(year.span), tables_(year.tables) {}

  // The tables evaluated: their year, span and TDT - UT.
  const YearEphemeris& Year() const { return year_; }

  // Position (AU) of body at the TDB date at the given accuracy, from the barycentre or the Sun's
  // centre; for the Earth
  // from the barycentre also its barycentric velocity (AU/day), else velocity (0,0,0).
  // Returns 0, or 1 (date before firstDate) / 2 (after lastDate) after writing the message;
  // on failure position and velocity keep what they held.
  std::int16_t EvaluateEphemeris(double tdb, std::int16_t body, std::int16_t origin, Vector3& position,
                                 Vector3& velocity, Accuracy accuracy);

 private:
  struct EarthCache {
    double date = 0.0;
    Accuracy accuracy = Accuracy::kFull;
    Vector3 position{0.0, 0.0, 0.0};
  };

  MessageSink& messages_;
  const YearEphemeris& year_;
  // Copies of the year's span and table pointer, read by every evaluation.
  EphemerisSpan span_;
  const EphemerisTable* tables_;
  EarthCache earthCache_;
};

}  // namespace deskeph::ephemeris
