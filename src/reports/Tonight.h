// Tonight: the Sun's setting, twilight and rising, the Moon, and the planets Mercury to Neptune
// for one place and the night that begins on a given date, as rows of events.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "events/ObserverSky.h"

namespace deskeph::reports {

enum class TonightEvent : std::uint8_t {
  kSunset, kCivilDusk, kNauticalDusk, kAstronomicalDusk, kAstronomicalDawn, kNauticalDawn, kCivilDawn, kSunrise,
  kRise, kTransit, kSet, kAtNauticalDusk, kVisibleFrom, kVisibleTo, kMagnitude, kIlluminatedFraction,
  // The Moon or a planet neither rises nor sets from noon to noon: above the horizon all the
  // while, or below it; the row is at midnight, with the altitude and azimuth then.
  kUpAllNight, kDownAllNight,
};

// One item of the night. jdUt is the instant (UT Julian date); altitude and azimuth (degrees,
// altitude of the centre without refraction) are those of the object then; value holds the
// magnitude, the illuminated fraction (0 to 1) or, on visible-from, the hours of visibility;
// NaN where a field has nothing.
struct TonightRow {
  std::int16_t body = 0;  // BodyId
  TonightEvent event = TonightEvent::kRise;
  double jdUt = std::numeric_limits<double>::quiet_NaN();
  double altitude = std::numeric_limits<double>::quiet_NaN();
  double azimuth = std::numeric_limits<double>::quiet_NaN();
  double value = std::numeric_limits<double>::quiet_NaN();
};

// The night's rows and what the text says of the darkness.
struct TonightTable {
  std::vector<TonightRow> rows;
  double noonUt = 0.0;        // UT Julian date of the zone noon that begins the night
  double lowestSun = 0.0;     // the lowest altitude of the Sun's centre in the night, degrees
  double highestSun = 0.0;    // and the highest, from noon to noon (of the samples, every 2 h)
  bool complete = true;       // false when the night runs past the ephemeris span
};

// The altitude above which a planet counts as seen, while the Sun is below kDarkSun (degrees).
inline constexpr double kVisibleAltitude = 5.0;
inline constexpr double kDarkSun = -6.0;

// The night from zone noon of the day (UT Julian date noonUt) to the next zone noon, for place.
TonightTable ComputeTonight(ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                            ephemeris::PrecessionNutation& precessionNutation, const ephemeris::GeodeticPlace& place,
                            double noonUt);

}  // namespace deskeph::reports
