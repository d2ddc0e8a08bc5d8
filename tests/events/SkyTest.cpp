// The sky from a place: topocentric places, horizon coordinates and exact rise and set, against
// ERFA fixtures (tools/make_sky_fixtures.py) and against a minute-by-minute scan of the same
// altitudes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/TimeAndVectors.h"
#include "ephemeris/Topocentric.h"
#include "events/EventSearch.h"
#include "events/ExactRiseSet.h"
#include "events/ObserverSky.h"

namespace deskeph::events {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

struct Objects {
  ephemeris::SilentMessageSink messages;
  ephemeris::Ephemeris ephemeris{messages};
  ephemeris::PrecessionNutation rotations;
  catalog::CatalogMemory catalog = catalog::MakeBuiltInCatalogMemory();
  catalog::CatalogStarSource stars{catalog};
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};

  // The object code of the built-in star whose proper name is name (8 characters).
  std::int16_t Star(const std::string& name) {
    for (int slot = 1; slot <= catalog::kCatalogBlockSize; ++slot) {
      if (std::string(catalog::View(catalog.Slot(slot).name2)) == name) return static_cast<std::int16_t>(-slot);
    }
    return 99;
  }
};

std::vector<std::vector<std::string>> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> row;
    std::string field;
    while (fields >> field) row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

double AzimuthDifference(double a, double b) { return std::fabs(ephemeris::SignedDegrees(a - b)); }

TEST(HorizonTest, CardinalDirections) {
  struct Case {
    double hourAngle, dec, latitude, azimuth, altitude;
  };
  const Case cases[] = {
      {0.0, 10.0, 50.0, 180.0, 50.0},     // on the meridian south of the zenith
      {0.0, 60.0, 50.0, 0.0, 80.0},       // north of the zenith
      {12.0, 60.0, 50.0, 0.0, 20.0},      // lower culmination
      {6.0, 0.0, 50.0, 270.0, 0.0},       // setting due west
      {-6.0, 0.0, 50.0, 90.0, 0.0},       // rising due east
      {3.0, 0.0, 0.0, 270.0, 45.0},       // on the equator the equator runs overhead
      {5.0, 90.0, 90.0, 0.0, 90.0},       // the pole at the pole
      {0.0, -90.0, -30.0, 180.0, 30.0},   // the south pole from 30 S
  };
  for (const Case& c : cases) {
    double azimuth = 0.0, altitude = 0.0;
    ephemeris::HorizonFromEquator(c.hourAngle, c.dec, c.latitude, azimuth, altitude);
    EXPECT_NEAR(altitude, c.altitude, 1e-9) << c.hourAngle << " " << c.dec << " " << c.latitude;
    if (std::fabs(c.altitude) < 89.9) {
      EXPECT_NEAR(AzimuthDifference(azimuth, c.azimuth), 0.0, 1e-9) << c.hourAngle;
    }
  }
}

TEST(TopocentricTest, StarKeepsItsDirectionAndBodyMovesAwayFromTheObserver) {
  // A body straight overhead comes nearer by the observer's distance from the centre.
  const ephemeris::Vector3 observer{0.0, 0.0, 6378.0 / ephemeris::kilometresPerAu};
  double ra = 0.0, dec = 0.0, distance = 0.0;
  ephemeris::TopocentricFromGeocentric(3.0, 90.0, 0.0025, observer, ra, dec, distance);
  EXPECT_NEAR(distance, 0.0025 - 6378.0 / ephemeris::kilometresPerAu, 1e-15);
  EXPECT_NEAR(dec, 90.0, 1e-9);
  // On the horizon the Moon drops by about its horizontal parallax (57').
  const ephemeris::Vector3 east{0.0, 6378.137 / ephemeris::kilometresPerAu, 0.0};
  ephemeris::TopocentricFromGeocentric(0.0, 0.0, 384400.0 / ephemeris::kilometresPerAu, east, ra, dec, distance);
  EXPECT_NEAR((24.0 - ra) * 15.0 * 60.0, std::asin(6378.137 / 384400.0) / kDegrees * 60.0, 0.05);
  ephemeris::TopocentricFromGeocentric(7.0, -20.0, 0.0, east, ra, dec, distance);
  EXPECT_EQ(ra, 7.0);
  EXPECT_EQ(dec, -20.0);
  EXPECT_EQ(distance, 0.0);
}

// Topocentric places and their azimuth and altitude against the same geocentric places reduced
// by ERFA's observer vector and sidereal time.
TEST(TopocentricTest, AgreesWithErfaReductionOfTheSamePlaces) {
  const auto rows = ReadFixture("topocentric_places.txt");
  ASSERT_GT(rows.size(), 300u);
  Objects objects;
  double worstMoonArc = 0.0, worstArc = 0.0, worstDistance = 0.0, worstAzAlt = 0.0;
  for (const auto& r : rows) {
    const auto code = static_cast<std::int16_t>(std::stoi(r[0]));
    const double jd = std::stod(r[1]);
    const ephemeris::GeodeticPlace place{std::stod(r[2]), std::stod(r[3]), std::stod(r[4])};
    ephemeris::TopocentricPlace topo;
    ASSERT_EQ(ephemeris::ComputeTopocentricPlace(objects.places, objects.ephemeris, code, place, jd, topo,
                                                       ephemeris::Accuracy::kFull), 0);
    const double dec = std::stod(r[6]);
    const double dra = ephemeris::SignedDegrees((topo.ra - std::stod(r[5])) * 15.0) * std::cos(dec * kDegrees) * 3600;
    const double ddec = (topo.dec - dec) * 3600.0;
    const double arc = std::hypot(dra, ddec);
    (code == ephemeris::kMoon ? worstMoonArc : worstArc) = std::fmax(code == ephemeris::kMoon ? worstMoonArc : worstArc, arc);
    EXPECT_LT(arc, 0.05) << r[0] << " " << r[1] << " at " << r[2];
    const double relative = std::fabs(topo.distance / std::stod(r[7]) - 1.0);
    worstDistance = std::fmax(worstDistance, relative);
    EXPECT_LT(relative, 1e-9);

    ObserverSky sky(objects.places, objects.ephemeris, place, code);
    SkyState state;
    ASSERT_TRUE(sky.At(jd, state));
    const double altitude = std::stod(r[9]);
    const double dAlt = std::fabs(state.altitude - altitude);
    const double dAz = AzimuthDifference(state.azimuth, std::stod(r[8])) * std::cos(altitude * kDegrees);
    worstAzAlt = std::fmax(worstAzAlt, std::fmax(dAlt, dAz));
    EXPECT_LT(dAlt, 0.002) << r[1];
    EXPECT_LT(dAz, 0.002) << r[1];
  }
  std::printf("worst: Moon %.4f\", Sun and Venus %.4f\", distance %.1e, azimuth and altitude %.2e deg\n", worstMoonArc,
              worstArc, worstDistance, worstAzAlt);
}

// Catalog stars against ERFA's full chain from the catalog data (atco13, with its own
// precession-nutation model and diurnal aberration).
TEST(TopocentricTest, StarsAgreeWithErfaAtco13) {
  const auto rows = ReadFixture("star_altaz.txt");
  ASSERT_GT(rows.size(), 150u);
  Objects objects;
  double worst = 0.0;
  for (const auto& r : rows) {
    const std::int16_t code = objects.Star(r[0] + std::string(8 - r[0].size(), ' '));
    ASSERT_LT(code, 0) << r[0];
    const ephemeris::GeodeticPlace place{std::stod(r[2]), std::stod(r[3]), std::stod(r[4])};
    ObserverSky sky(objects.places, objects.ephemeris, place, code);
    SkyState state;
    ASSERT_TRUE(sky.At(std::stod(r[1]), state));
    const double altitude = std::stod(r[6]);
    const double dAlt = std::fabs(state.altitude - altitude);
    const double dAz = AzimuthDifference(state.azimuth, std::stod(r[5])) * std::cos(altitude * kDegrees);
    worst = std::fmax(worst, std::fmax(dAlt, dAz));
    EXPECT_LT(dAlt, 0.01) << r[0] << " " << r[1];
    EXPECT_LT(dAz, 0.01) << r[0] << " " << r[1];
  }
  std::printf("worst against atco13: %.2e deg\n", worst);
}

// A pair of zeros between two samples, around a turn that the samples alone never show below 0.
TEST(HiddenPairTest, FindsAPairHiddenBetweenSamples) {
  // A parabola peaking at t = 1.3 a little above zero; samples every 1 put no sample above it.
  const TimeFunction f = [](double t) { return 0.01 - (t - 1.3) * (t - 1.3); };
  const SearchWindow window{0.0, 4.0, 1.0, 1e-9};
  std::vector<double> times;
  for (int i = 0; i <= 4; ++i) times.push_back(i);
  ZeroRule rule;
  rule.nearZero = 1.0;
  rule.derivativeStep = 1e-3;
  const std::vector<Crossing> zeros = ZerosOf(f, Sample(f, times), window, rule);
  ASSERT_EQ(zeros.size(), 2u);
  EXPECT_NEAR(zeros[0].jd, 1.2, 1e-7);
  EXPECT_TRUE(zeros[0].rising);
  EXPECT_NEAR(zeros[1].jd, 1.4, 1e-7);
  EXPECT_FALSE(zeros[1].rising);
  // Peaking below zero: no crossing at all; and a turn far from zero is not searched.
  const TimeFunction g = [](double t) { return -0.01 - (t - 1.3) * (t - 1.3); };
  EXPECT_TRUE(ZerosOf(g, Sample(g, times), window, rule).empty());
}

// The exact rise, transit and set against a scan of the same function every two minutes: each
// sign change of the scan is one event of the table within a minute of it, and the table has no
// other. Sun, Moon, Venus and a star from 80 S to 80 N.
TEST(ExactRiseSetTest, EveryCrossingOfAMinuteScanAndNoOther) {
  struct Case {
    const char* object;
    double latitude;
    double firstDay;
    int days;
  };
  const Case cases[] = {
      {"MOON", 80.0, 2448257.5, 40},   {"MOON", 70.0, 2448300.5, 40}, {"MOON", 65.0, 2448400.5, 30},
      {"MOON", 52.5, 2448440.5, 20},   {"MOON", 0.0, 2448500.5, 15},  {"MOON", -60.0, 2448560.5, 30},
      {"MOON", -80.0, 2448330.5, 40},  {"SUN", 80.0, 2448325.5, 30},  {"SUN", 66.0, 2448420.5, 30},
      {"SUN", -70.0, 2448410.5, 20},   {"SUN", 0.0, 2448257.5, 10},   {"VENUS", 70.0, 2448257.5, 30},
      {"VENUS", -45.0, 2448440.5, 20}, {"CAPELLA", 44.0, 2448257.5, 40}, {"CAPELLA", -44.0, 2448300.5, 30},
  };
  Objects objects;
  for (const Case& c : cases) {
    const std::string name(c.object);
    std::int16_t code = objects.Star("CAPELLA ");
    if (name == "SUN") code = ephemeris::kSun;
    if (name == "MOON") code = ephemeris::kMoon;
    if (name == "VENUS") code = ephemeris::kVenus;
    const ephemeris::GeodeticPlace place{c.latitude, 20.0, 0.0};
    ObserverSky sky(objects.places, objects.ephemeris, place, code);
    ExactRiseSetRequest request;
    request.firstDayUt = c.firstDay;
    request.days = c.days;
    request.upperLimb = code == ephemeris::kSun || code == ephemeris::kMoon;
    const std::vector<ExactRiseSetDay> rows = ComputeExactRiseSet(sky, objects.ephemeris, request);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.days)) << name;
    std::vector<Crossing> found;
    for (const ExactRiseSetDay& day : rows) {
      for (const SkyEvent& e : day.rises) found.push_back({e.jd, true});
      for (const SkyEvent& e : day.sets) found.push_back({e.jd, false});
    }
    std::sort(found.begin(), found.end(), [](const Crossing& a, const Crossing& b) { return a.jd < b.jd; });

    // The scan, in TDT over the same days.
    const double start = c.firstDay + objects.ephemeris.Year().deltaT / ephemeris::secondsPerDay;
    const double step = 2.0 / 1440.0;
    std::vector<Crossing> scanned;
    double previous = 0.0;
    for (int i = 0; i <= c.days * 720; ++i) {
      const double t = start + i * step;
      SkyState s;
      ASSERT_TRUE(sky.At(t, s));
      const double value = s.altitude + (request.upperLimb ? s.semidiameter : 0.0) - kRiseSetAltitude;
      if (i > 0 && (previous < 0.0) != (value < 0.0)) scanned.push_back({t - step / 2.0, value >= 0.0});
      previous = value;
    }
    ASSERT_EQ(found.size(), scanned.size()) << name << " at " << c.latitude;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].rising, scanned[i].rising) << name << " at " << c.latitude << " event " << i;
      // Inside the scan's two-minute bracket, give or take the refinement's second.
      EXPECT_LT(std::fabs(found[i].jd - scanned[i].jd) * 1440.0, 1.0 + 2.0 / 60.0) << name << " at " << c.latitude;
    }
    // Days without a crossing carry the mark of where the object stayed.
    for (const ExactRiseSetDay& day : rows) {
      if (!day.rises.empty() || !day.sets.empty()) {
        EXPECT_EQ(day.mark, DayMark::kNone);
        continue;
      }
      SkyState noon;
      ASSERT_TRUE(sky.At(day.startUt + 0.5, noon));
      const bool up = noon.altitude + (request.upperLimb ? noon.semidiameter : 0.0) > kRiseSetAltitude;
      EXPECT_EQ(day.mark, up ? DayMark::kUpAllDay : DayMark::kDownAllDay) << name;
    }
    // Transits: hour angle 0, within a second.
    for (const ExactRiseSetDay& day : rows) {
      for (const SkyEvent& e : day.transits) {
        SkyState s;
        ASSERT_TRUE(sky.At(e.jd, s));
        EXPECT_LT(std::fabs(s.hourAngle) * 3600.0 / 1.0027, 1.5) << name;
      }
    }
  }
}

}  // namespace
}  // namespace deskeph::events
