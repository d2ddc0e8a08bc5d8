// The place provider: the places it keeps are the place computation's, at full accuracy, with the
// ecliptic of the true obliquity; none outside its dates, and no span message for those.
#include "events/PlaceProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/Geometry.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/Topocentric.h"

namespace deskeph::events {
namespace {

// Answers that every slot is empty. The tests below ask only for the Sun, the Moon and planets, so
// no star data is needed to build a place computation.
class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

// Keeps a copy of each message in order, so that a test can assert that none was sent.
class RecordingSink final : public ephemeris::MessageSink {
 public:
  void ScreenMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// Members are constructed in declaration order: ephemeris takes sink, and places takes ephemeris,
// rotations and stars, so those must stay declared before it.
struct Objects {
  RecordingSink sink;
  ephemeris::Ephemeris ephemeris{sink};
  ephemeris::PrecessionNutation rotations;
  NoStars stars;
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};
};

TEST(PlaceProviderTest, KeptPlacesAreThePlaceComputationsAtFullAccuracy) {
  Objects objects;
  // A second computation of its own, so that the provider's calls leave it untouched.
  Objects fresh;
  PlaceProvider provider(objects.places, objects.ephemeris, FirstPlaceDate(objects.ephemeris),
                         LastPlaceDate(objects.ephemeris));
  for (std::int16_t body : {ephemeris::kSun, ephemeris::kMoon, ephemeris::kMars, ephemeris::kPluto}) {
    for (double jd : {2448300.25, 2448440.5, 2448600.75}) {
      double ra = 0, dec = 0, distance = 0, parallax = 0, semidiameter = 0, magnitude = 0;
      // A return of 0 means the place was computed. The assertion stops the test otherwise, since
      // the zeros set above would then be compared as if they were a place.
      ASSERT_EQ(fresh.places.ComputePlace(jd, ephemeris::kApparent, body, ra, dec, distance, parallax, semidiameter,
                                          magnitude, ephemeris::Accuracy::kFull),
                0);
      double longitude = 0, latitude = 0;
      // The expected ecliptic place is derived here from the fresh right ascension and declination
      // with the true obliquity of the same instant.
      ephemeris::EclipticOfDirection(ra, dec, TrueObliquity(jd), longitude, latitude);
      // Twice: the second time from what is kept.
      for (int pass = 0; pass < 2; ++pass) {
        const EclipticPlace& kept = provider.Ecliptic(body, jd);
        // Equality is exact, without tolerance, because both sides should run the same computation
        // on the same date. A place computed at lower accuracy, or interpolated, would show in the
        // last digits.
        EXPECT_EQ(kept.ra, ra) << body << " " << jd;
        EXPECT_EQ(kept.dec, dec) << body << " " << jd;
        EXPECT_EQ(kept.distance, distance) << body << " " << jd;
        EXPECT_EQ(kept.longitude, longitude) << body << " " << jd;
        EXPECT_EQ(kept.latitude, latitude) << body << " " << jd;
        double keptRa = 0, keptDec = 0, keptDistance = 0;
        ASSERT_TRUE(provider.Equatorial(body, jd, keptRa, keptDec, keptDistance));
        EXPECT_EQ(keptRa, ra);
        EXPECT_EQ(keptDistance, distance);
      }
    }
  }
}

TEST(PlaceProviderTest, NothingOutsideItsDatesAndNoMessage) {
  Objects objects;
  const double first = FirstPlaceDate(objects.ephemeris);
  const double last = LastPlaceDate(objects.ephemeris);
  PlaceProvider provider(objects.places, objects.ephemeris, first, last);
  // A tenth of a day beyond either end, a date past the ephemeris span itself, and NaN. NaN
  // compares false with everything, so a range check of the form jd < first || jd > last would let
  // it through.
  for (double jd : {first - 0.1, last + 0.1, objects.ephemeris.Year().span.lastDate + 5.0, std::nan("")}) {
    // Ecliptic returns a place and no status, so NaN fields are its sign of no place; Equatorial
    // and Seen return false instead.
    const EclipticPlace& place = provider.Ecliptic(ephemeris::kMoon, jd);
    EXPECT_TRUE(std::isnan(place.longitude)) << jd;
    EXPECT_TRUE(std::isnan(place.ra)) << jd;
    double ra = 0, dec = 0, distance = 0;
    EXPECT_FALSE(provider.Equatorial(ephemeris::kSun, jd, ra, dec, distance)) << jd;
    SkyState state;
    EXPECT_FALSE(provider.Seen(ephemeris::kSun, {40.0, -90.0, 0.0}, jd, state)) << jd;
  }
  // One sink serves all the calls above, so a single message from any date or method fails here.
  EXPECT_TRUE(objects.sink.messages.empty());
  // Within its dates the ends themselves have places.
  EXPECT_FALSE(std::isnan(provider.Ecliptic(ephemeris::kPluto, first).longitude));
  EXPECT_FALSE(std::isnan(provider.Ecliptic(ephemeris::kPluto, last).longitude));
}

TEST(PlaceProviderTest, SeenIsTheTopocentricPlaceWithItsHorizonCoordinates) {
  Objects objects;
  Objects fresh;
  const PlaceProvider provider(objects.places, objects.ephemeris);
  const ephemeris::GeodeticPlace observer{59.91, 10.75, 20.0};
  const double jd = 2448440.5;
  ephemeris::TopocentricPlace topo;
  ASSERT_EQ(ephemeris::ComputeTopocentricPlace(fresh.places, fresh.ephemeris, ephemeris::kMoon, observer, jd, topo,
                                               ephemeris::Accuracy::kFull),
            0);
  SkyState state;
  ASSERT_TRUE(provider.Seen(ephemeris::kMoon, observer, jd, state));
  EXPECT_EQ(state.ra, topo.ra);
  EXPECT_EQ(state.dec, topo.dec);
  // The topocentric semidiameter is divided by 3600, arcseconds to degrees, so 900 becomes 0.25,
  // the unit of the altitude it is added to.
  EXPECT_EQ(state.semidiameter, topo.semidiameter / 3600.0);
  // The hour angle comes from the topocentric right ascension. For the Moon, parallax makes the
  // geocentric one differ noticeably, so using it would fail the exact comparison.
  const double hourAngle = ephemeris::HourAngle(topo.localSiderealTime, topo.ra);
  EXPECT_EQ(state.hourAngle, hourAngle);
  double azimuth = 0, altitude = 0;
  ephemeris::HorizonFromEquator(hourAngle, topo.dec, observer.latitude, azimuth, altitude);
  EXPECT_EQ(state.azimuth, azimuth);
  EXPECT_EQ(state.altitude, altitude);
}

}  // namespace
}  // namespace deskeph::events
