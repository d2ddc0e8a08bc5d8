#include "reports/RiseSetComputation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/SiderealTime.h"
#include "ephemeris/StoredEphemeris.h"
#include "reports/ReportRows.h"
#include "reports/RiseSetTexts.h"
#include "shell/RecordLayout.h"
#include "shell/ReportSink.h"
#include "views/MenuRecords.h"

namespace deskeph::reports {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

TEST(RefractionTest, ValuesAcrossTheSky) {
  struct Case {
    double h, refraction, tolerance;
  };
  const Case cases[] = {
      {0.0, 29.0 / 60.0, 0.001},  // 29 arcminutes at the horizon
      {45.0, 0.0166, 0.0001},
      {87.0, 0.0, 0.0},
      {90.0, 0.0, 0.0},
      {-5.0, -0.048, 0.001},  // below about -4.5 degrees the formula turns slightly negative
  };
  for (const Case& c : cases) EXPECT_NEAR(Refraction(c.h), c.refraction, c.tolerance) << c.h;
  // Below 87 degrees refraction grows as the altitude falls.
  EXPECT_GT(Refraction(86.9), 0.0);
  EXPECT_GT(Refraction(10.0), Refraction(20.0));
}

TEST(DayMarkerTest, DaysAroundTheTabulatedOne) {
  struct Case {
    double hours;
    char marker;
  };
  const Case cases[] = {{-30.0, '<'}, {-24.0, 'p'}, {-3.0, 'p'}, {0.0, ' '}, {23.9, ' '},
                        {24.0, 'f'},  {47.9, 'f'},  {48.0, '>'}, {71.9, '>'}};
  for (const Case& c : cases) EXPECT_EQ(DayMarker(c.hours), c.marker) << c.hours;
}

// The unrefracted altitude whose refracted value is target (refraction grows slower than the
// altitude below the horizon, so the sum rises monotonically there).
double AltitudeRefractedTo(double target) {
  double low = -6.0, high = 0.0;
  for (int i = 0; i < 60; ++i) {
    const double mid = (low + high) / 2.0;
    (mid + Refraction(mid) < target ? low : high) = mid;
  }
  return (low + high) / 2.0;
}

TEST(TransitAltitudeTest, SideAndPrintedAltitude) {
  struct Case {
    double declination, latitude;
    char side;
    const char* text;
  };
  const double latitude = 40.0;
  const Case cases[] = {
      {40.0, latitude, 's', "90. "},   // through the zenith: still south
      {80.0, latitude, 'n', "50. "},   // above the pole
      {0.0, latitude, 's', "50. "},
      {-45.0, latitude, 's', " 5. "},  // 5 degrees plus 0.16 of refraction
      {-23.44, 80.0, 's', "--  "},     // the Sun at midwinter, 80 N
      {AltitudeRefractedTo(-1.6) + latitude - 90.0, latitude, 's', "-2. "},
      {AltitudeRefractedTo(-2.5) + latitude - 90.0, latitude, 's', "--  "},
      {-80.0, -40.0, 's', "50. "},     // southern hemisphere: between the pole and the zenith
      {0.0, -40.0, 'n', "50. "},       // southern hemisphere: the equator passes north
  };
  for (const Case& c : cases) {
    TransitSide side = TransitSide::kNone;
    double degrees = 0.0;
    TransitAltitude(c.declination, c.latitude, side, degrees);
    EXPECT_EQ(SideLetter(side), c.side) << c.declination;
    EXPECT_EQ(TransitAltitudeText(side, degrees), c.text) << c.declination;
  }
}

// A computed day with the texts the table prints for it.
struct Day : DayEvents, DayTexts {};

// The shared state a report works with: the stored ephemeris at reduced accuracy and the
// built-in star list, whose slots a test may overwrite.
struct Fixture {
  ephemeris::SilentMessageSink messages;
  ephemeris::Ephemeris ephemeris{messages};
  ephemeris::PrecessionNutation rotations;
  catalog::CatalogMemory catalog = catalog::MakeBuiltInCatalogMemory();
  catalog::CatalogStarSource stars{catalog};
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};
  RiseSetComputation computation{ephemeris, places};


  // Slot 1 becomes a fixed star at ra (hours) and dec (degrees), J2000.0, without motion.
  void PutStar(double ra, double dec) {
    catalog::CatalogStar& star = catalog.Slot(1);
    star = catalog::CatalogStar{};
    star.ra = ra;
    star.dec = dec;
  }

  // Days 3 to lines + 2, as the report prints them.
  std::vector<Day> Run(std::int16_t code, double latitude, double longitude, std::int16_t zone, double firstDate,
                       int lines) {
    computation.StartRiseSet(code, latitude, longitude, zone, firstDate);
    std::vector<Day> days;
    for (int day = 1; day <= lines + 2; ++day) {
      DayEvents events;
      EXPECT_EQ(computation.ComputeNextDay(events), 0) << "day " << day;
      if (day >= 3) days.push_back(Day{events, TextsOf(events)});
    }
    return days;
  }

  // Geocentric apparent altitude, azimuth and local hour angle (degrees, no refraction) of the
  // object at the TDT date t for the observer, from the place and the sidereal time alone.
  void AltitudeAzimuth(std::int16_t code, double t, double latitude, double longitude, double& altitude,
                       double& azimuth, double* localHourAngle = nullptr) {
    double ra = 0, dec = 0, distance = 0, hp = 0, sd = 0, magnitude = 0;
    ASSERT_EQ(places.ComputePlace(t, ephemeris::kApparent, code, ra, dec, distance, hp, sd, magnitude,
                                  RiseSetComputation::kAccuracy),
              0);
    double gst = 0;
    ephemeris::SiderealTime(RiseSetComputation::kAccuracy, t, 0.0, 1, gst);
    const double hourAngle = (gst - ra) * 15.0 * kDegrees + longitude * kDegrees;
    if (localHourAngle != nullptr) *localHourAngle = std::remainder(hourAngle / kDegrees, 360.0);
    const double phi = latitude * kDegrees, delta = dec * kDegrees;
    altitude = std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle)) /
               kDegrees;
    azimuth = std::atan2(-std::cos(delta) * std::sin(hourAngle),
                         std::sin(delta) * std::cos(phi) - std::cos(delta) * std::cos(hourAngle) * std::sin(phi)) /
              kDegrees;
    if (azimuth < 0) azimuth += 360.0;
  }
};

constexpr double kJan1 = 2448257.5;   // 1991 Jan 1, 0h
constexpr double kJun19 = 2448426.5;  // 1991 Jun 19
constexpr double kDec18 = 2448608.5;  // 1991 Dec 18

// "hh mm " with the hours in I2 form (a blank before one digit).
bool IsTime(const std::string& text) {
  return text.size() == 6 && (text[0] == ' ' || std::isdigit(static_cast<unsigned char>(text[0]))) &&
         std::isdigit(static_cast<unsigned char>(text[1])) && text[2] == ' ' &&
         std::isdigit(static_cast<unsigned char>(text[3])) && std::isdigit(static_cast<unsigned char>(text[4])) &&
         text[5] == ' ';
}

// Hours of an "hh mm " text, moved by a day for the markers "p" and "f".
double Hours(const std::string& text, char marker) {
  double hours = std::stod(text.substr(0, 2)) + std::stod(text.substr(3, 2)) / 60.0;
  if (marker == 'p') hours -= 24.0;
  if (marker == 'f') hours += 24.0;
  return hours;
}

// 0h zone time of the tabulated day.
double ZeroHour(const DayEvents& day, int zone) { return std::trunc(day.ephemerisTransit - 0.5) - zone / 24.0 + 0.5; }

double Azimuth(const std::string& text) { return std::stod(text.substr(0, 3)); }

TEST(RiseSetComputationTest, SunAt40NorthInJanuary) {
  Fixture fixture;
  const auto days = fixture.Run(ephemeris::kSun, 40.0, -90.0, -6, kJan1, 20);
  ASSERT_EQ(days.size(), 20u);
  double previousTransit = 0;
  for (const Day& day : days) {
    SCOPED_TRACE(day.day);
    EXPECT_EQ(std::string(day.monthName), "Jan");
    ASSERT_TRUE(IsTime(day.riseText)) << day.riseText;
    ASSERT_TRUE(IsTime(day.transitText)) << day.transitText;
    ASSERT_TRUE(IsTime(day.setText)) << day.setText;
    EXPECT_EQ(day.riseMarker, ' ');
    EXPECT_EQ(day.transitMarker, ' ');
    EXPECT_EQ(day.setMarker, ' ');
    EXPECT_EQ(day.sideLetter, 's');
    EXPECT_EQ(day.riseAzimuth.back(), '.');
    const double riseAzimuth = Azimuth(day.riseAzimuth), setAzimuth = Azimuth(day.setAzimuth);
    EXPECT_GT(riseAzimuth, 90.0);
    EXPECT_LT(riseAzimuth, 180.0);
    EXPECT_GT(setAzimuth, 180.0);
    EXPECT_LT(setAzimuth, 270.0);
    EXPECT_NEAR(riseAzimuth + setAzimuth, 360.0, 1.0);  // mirror images about the meridian
    // 90 - 40 + declination, the declination running from -23 to -20 degrees in January.
    const int altitude = std::stoi(day.transitAltitude);
    EXPECT_GE(altitude, 26);
    EXPECT_LE(altitude, 31);
    // Longitude 90 W is the zone's meridian: the transit falls at 12h plus the equation of time,
    // which is between 3 and 12 minutes in January (the Sun transits late).
    const double rise = Hours(day.riseText, day.riseMarker), transit = Hours(day.transitText, day.transitMarker),
                 set = Hours(day.setText, day.setMarker);
    EXPECT_GT(transit, 12.0);
    EXPECT_LT(transit, 12.0 + 17.0 / 60.0);
    EXPECT_NEAR((rise + set) / 2.0, transit, 2.0 / 60.0);
    EXPECT_NEAR(set - rise, 9.5, 0.35);  // 9 h 20 m on Jan 1 to 9 h 50 m on Jan 20
    // Twilights in all six columns, each deeper one further from the transit.
    double morning = rise, evening = set;
    for (int i = 0; i < 3; ++i) {
      const std::string& m = day.twilight[static_cast<std::size_t>(i)];
      const std::string& e = day.twilight[static_cast<std::size_t>(3 + i)];
      ASSERT_TRUE(IsTime(m)) << m;
      ASSERT_TRUE(IsTime(e)) << e;
      EXPECT_LT(Hours(m, ' '), morning);
      EXPECT_GT(Hours(e, ' '), evening);
      EXPECT_NEAR((Hours(m, ' ') + Hours(e, ' ')) / 2.0, transit, 2.0 / 60.0);
      morning = Hours(m, ' ');
      evening = Hours(e, ' ');
    }
    // The Greenwich transits of the Sun follow each other by a day and some seconds.
    if (previousTransit != 0) {
      EXPECT_NEAR(day.ephemerisTransit - previousTransit, 1.0, 0.0005);
    }
    previousTransit = day.ephemerisTransit;
  }
  EXPECT_FALSE(fixture.computation.state().upAtDayEnd);
}

// At each printed time the object really stands at the altitude of its event, and at the printed
// azimuth: a check of the whole chain against the place and the sidereal time alone. The times
// are printed to the minute, in which the Sun's altitude changes by up to 0.2 degrees at 40 N.
struct EventCase {
  const char* what;
  std::int16_t code;
  double latitude, longitude;
  int zone;
  double firstDate;
  double altitudeTolerance;
};

TEST(RiseSetComputationTest, EventsStandAtTheirAltitudes) {
  const EventCase cases[] = {
      {"Sun", ephemeris::kSun, 40.0, -90.0, -6, kJan1, 0.25},
      {"Sun, east", ephemeris::kSun, -33.9, 151.2, 10, kJun19, 0.25},
      {"Mercury, exact places", ephemeris::kMercury, 40.0, -90.0, -6, kJun19, 0.25},
      {"Venus, exact places", ephemeris::kVenus, 52.0, 0.0, 0, kJan1 + 100.0, 0.25},
      {"Moon at 40 N, declination carried linearly", ephemeris::kMoon, 40.0, -90.0, -6, kJan1, 0.4},
      {"Sirius", -18, 40.0, -90.0, -6, kJan1, 0.25},
      // Above 48 degrees the Moon's places are computed at each event; carried linearly from the
      // transit they would miss by up to 0.3 degrees.
      {"Moon at 60 N, exact places", ephemeris::kMoon, 60.0, -90.0, -6, kJan1, 0.2},
      {"Moon at 60 N, exact places, later", ephemeris::kMoon, 60.0, -90.0, -6, kJan1 + 20.0, 0.2},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fixture;
    const auto days = fixture.Run(c.code, c.latitude, c.longitude, static_cast<std::int16_t>(c.zone), c.firstDate, 8);
    for (const Day& day : days) {
      SCOPED_TRACE(day.day);
      const double j0 = ZeroHour(day, c.zone);
      // The object's event altitude: horizontal parallax less semidiameter less 34' of refraction.
      double ra = 0, dec = 0, distance = 0, hp = 0, sd = 0, magnitude = 0;
      fixture.places.ComputePlace(day.ephemerisTransit, ephemeris::kApparent, c.code, ra, dec, distance, hp, sd,
                                  magnitude, RiseSetComputation::kAccuracy);
      const double horizon = (hp - sd - 2040.0) / 3600.0;
      struct Event {
        const std::string& text;
        char marker;
        const std::string* azimuth;
        double altitude;
      };
      std::vector<Event> events = {{day.riseText, day.riseMarker, &day.riseAzimuth, horizon},
                                   {day.setText, day.setMarker, &day.setAzimuth, horizon}};
      if (c.code == ephemeris::kSun) {
        for (int i = 0; i < 6; ++i) {
          events.push_back({day.twilight[static_cast<std::size_t>(i)], ' ', nullptr, -6.0 * (1 + i % 3)});
        }
      }
      for (const Event& event : events) {
        if (event.text.find('-') != std::string::npos) continue;  // a day without this event
        ASSERT_TRUE(IsTime(event.text)) << event.text;
        double altitude = 0, azimuth = 0;
        fixture.AltitudeAzimuth(c.code, j0 + Hours(event.text, event.marker) / 24.0, c.latitude, c.longitude,
                                altitude, azimuth);
        EXPECT_NEAR(altitude, event.altitude, c.altitudeTolerance) << event.text;
        if (event.azimuth != nullptr) {
          EXPECT_NEAR(azimuth, Azimuth(*event.azimuth), 0.75) << *event.azimuth;
        }
      }
      // At the local transit the object stands on the meridian (one minute of time is 0.25 degrees
      // of hour angle), on the side printed.
      double altitude = 0, azimuth = 0, hourAngle = 0;
      fixture.AltitudeAzimuth(c.code, j0 + Hours(day.transitText, day.transitMarker) / 24.0, c.latitude, c.longitude,
                              altitude, azimuth, &hourAngle);
      EXPECT_NEAR(hourAngle, 0.0, 0.2);
      EXPECT_NEAR(std::fabs(std::remainder(azimuth, 360.0)), day.sideLetter == 's' ? 180.0 : 0.0, 90.0);
    }
  }
}

TEST(RiseSetComputationTest, SunAt80NorthNearTheDecemberSolstice) {
  Fixture fixture;
  const auto days = fixture.Run(ephemeris::kSun, 80.0, -90.0, -6, kDec18, 8);
  for (const Day& day : days) {
    SCOPED_TRACE(day.day);
    EXPECT_EQ(day.riseText, "-- -- ");
    EXPECT_EQ(day.riseAzimuth, "--- ");
    EXPECT_EQ(day.setText, "-- -- ");
    EXPECT_EQ(day.setAzimuth, "--- ");
    EXPECT_EQ(day.riseMarker, ' ');
    EXPECT_EQ(day.setMarker, ' ');
    EXPECT_EQ(day.transitAltitude, "--  ");  // about -13 degrees at noon
    EXPECT_EQ(day.sideLetter, 's');
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(day.twilight[static_cast<std::size_t>(i)], "## ## ") << i;
    // Astronomical twilight: the Sun rises above -18 degrees, the evening mirroring the morning.
    ASSERT_TRUE(IsTime(day.twilight[2]));
    ASSERT_TRUE(IsTime(day.twilight[5]));
    const double transit = Hours(day.transitText, day.transitMarker);
    EXPECT_NEAR((Hours(day.twilight[2], ' ') + Hours(day.twilight[5], ' ')) / 2.0, transit, 1.0 / 60.0);
    EXPECT_GT(Hours(day.twilight[5], ' ') - Hours(day.twilight[2], ' '), 4.0);
  }
  EXPECT_FALSE(fixture.computation.state().upAtDayEnd);
}

TEST(RiseSetComputationTest, SunAt60NorthNearTheJuneSolstice) {
  Fixture fixture;
  const auto days = fixture.Run(ephemeris::kSun, 60.0, -90.0, -6, kJun19, 6);
  for (const Day& day : days) {
    SCOPED_TRACE(day.day);
    EXPECT_TRUE(IsTime(day.riseText)) << day.riseText;
    EXPECT_TRUE(IsTime(day.setText)) << day.setText;
    // Sunrise far north of east, sunset far north of west.
    EXPECT_LT(Azimuth(day.riseAzimuth), 45.0);
    EXPECT_GT(Azimuth(day.setAzimuth), 315.0);
    EXPECT_NEAR(Hours(day.setText, day.setMarker) - Hours(day.riseText, day.riseMarker), 18.8, 0.3);
    EXPECT_TRUE(IsTime(day.twilight[0])) << day.twilight[0];
    EXPECT_TRUE(IsTime(day.twilight[3])) << day.twilight[3];
    // The Sun sinks no lower than about -6.6 degrees: nautical and astronomical twilight all night.
    for (int i : {1, 2, 4, 5}) EXPECT_EQ(day.twilight[static_cast<std::size_t>(i)], "// // ") << i;
    EXPECT_EQ(day.sideLetter, 's');
    EXPECT_EQ(day.transitAltitude, "53. ");  // 90 - 60 + 23.4
  }
}

TEST(RiseSetComputationTest, CircumpolarStar) {
  Fixture fixture;
  // At 6h of right ascension precession leaves the declination as it is.
  fixture.PutStar(6.0, 80.0);
  const auto days = fixture.Run(-1, 40.0, -90.0, -6, kJan1, 6);
  for (const Day& day : days) {
    SCOPED_TRACE(day.day);
    EXPECT_EQ(day.riseText, "** ** ");
    EXPECT_EQ(day.riseAzimuth, "*** ");
    EXPECT_EQ(day.setText, "** ** ");
    EXPECT_EQ(day.setAzimuth, "*** ");
    EXPECT_EQ(day.riseMarker, ' ');
    EXPECT_EQ(day.setMarker, ' ');
    EXPECT_EQ(day.sideLetter, 'n');
    EXPECT_EQ(day.transitAltitude, "50. ");
    EXPECT_TRUE(IsTime(day.transitText));
    for (const std::string& text : day.twilight) EXPECT_EQ(text, "      ");  // the Sun only
  }
  // A star transits 3 m 56 s earlier each day.
  ASSERT_GE(days.size(), 2u);
  EXPECT_NEAR(days[1].ephemerisTransit - days[0].ephemerisTransit, 1.0 / siderealRate, 0.0002);
  EXPECT_TRUE(fixture.computation.state().upAtDayEnd);
  EXPECT_FALSE(fixture.computation.exactPlaces());
}

TEST(RiseSetComputationTest, MoonTurningCircumpolarTakesYesterdaysSetAsItsRise) {
  // At 66 N in April 1991 the Moon, its declination rising fast, sets at 1h 50m on Apr 17 and
  // then stays up: the day of Apr 17 shows that set as its rise, and no set.
  Fixture fixture;
  const auto days = fixture.Run(ephemeris::kMoon, 66.0, -90.0, -6, 2448360.5, 5);  // from Apr 14
  EXPECT_TRUE(fixture.computation.exactPlaces());
  bool seen = false;
  for (std::size_t i = 1; i < days.size(); ++i) {
    if (days[i].day != 17) continue;
    seen = true;
    const Day& before = days[i - 1];
    const Day& day = days[i];
    ASSERT_TRUE(IsTime(before.setText)) << before.setText;
    EXPECT_EQ(before.setMarker, 'f');  // after midnight, on the following day
    EXPECT_EQ(day.riseText, before.setText);
    EXPECT_EQ(day.riseMarker, ' ');
    EXPECT_EQ(day.riseAzimuth, before.setAzimuth);
    EXPECT_EQ(day.setText, "** ** ");
    EXPECT_EQ(day.setAzimuth, "*** ");
    ASSERT_LT(i + 1, days.size());
    EXPECT_EQ(days[i + 1].riseText, "** ** ");  // up since the day before
  }
  EXPECT_TRUE(seen);
}

TEST(RiseSetComputationTest, StarOnTheEquatorIsUpForHalfASiderealDayAndRefraction) {
  Fixture fixture;
  fixture.PutStar(6.0, 0.0);
  const auto days = fixture.Run(-1, 40.0, -90.0, -6, kJan1, 4);
  // cos H = sin(-34') / cos 40: H = 90.74 degrees, so 12.099 sidereal or 12.066 solar hours up.
  const double hoursUp = 2.0 * std::acos(std::sin(-34.0 / 60.0 * kDegrees) / std::cos(40.0 * kDegrees)) / kDegrees /
                         15.0 / siderealRate;
  for (const Day& day : days) {
    SCOPED_TRACE(day.day);
    double up = Hours(day.setText, day.setMarker) - Hours(day.riseText, day.riseMarker);
    if (up < 0) up += 24.0;
    EXPECT_NEAR(up, hoursUp, 1.5 / 60.0);
    // Refraction lifts it above the horizon north of east and west: cos A = sin 40 sin 34' / cos 40,
    // A = 89.52 degrees, printed 90 and 270.
    EXPECT_EQ(day.riseAzimuth, " 90.");
    EXPECT_EQ(day.setAzimuth, "270.");
    EXPECT_EQ(day.transitAltitude, "50. ");
  }
}

// The "hh mm " text that the number of an event time rounds to: hours brought into one day,
// then rounded to the nearest minute.
std::string TimeTextOf(double hours) {
  double seconds = std::fmod(hours * 3600.0, 86400.0);
  if (seconds < 0.0) seconds += 86400.0;
  const long minutes = std::lround(seconds / 60.0);
  char text[32];
  std::snprintf(text, sizeof text, "%2ld %02ld ", minutes / 60, minutes % 60);
  return text;
}

// The "ddd." text of an azimuth number.
std::string AzimuthTextOf(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%3.0f.", std::round(degrees));
  return text;
}

// A time's number must round to its text, lie on the day its marker names, and be NaN exactly
// where the text is a special one.
void ExpectTimeMatches(const std::string& what, const std::string& text, char marker, double hours) {
  SCOPED_TRACE(what);
  if (!IsTime(text)) {
    EXPECT_TRUE(std::isnan(hours)) << text << " " << hours;
    return;
  }
  ASSERT_FALSE(std::isnan(hours)) << text;
  EXPECT_EQ(TimeTextOf(hours), text) << hours;
  EXPECT_EQ(DayMarker(hours), marker) << hours;
}

void ExpectAngleMatches(const std::string& what, const std::string& text, double degrees) {
  SCOPED_TRACE(what);
  if (text.find_first_of("-*") != std::string::npos) {
    EXPECT_TRUE(std::isnan(degrees)) << text << " " << degrees;
    return;
  }
  ASSERT_FALSE(std::isnan(degrees)) << text;
  EXPECT_EQ(AzimuthTextOf(degrees), text) << degrees;
}

TEST(RiseSetComputationTest, NumbersRoundToTheTexts) {
  struct Case {
    const char* what;
    double latitude, longitude;
    std::int16_t zone;
  };
  const Case cases[] = {
      {"40 N", 40.0, -90.0, -6},
      {"60 N, polar twilights", 60.0, 15.0, 1},
      {"70 S, polar day and night", -70.0, 0.0, 0},
      {"80 N", 80.0, -90.0, -6},
      {"equator", 0.0, 100.0, 7},
      // Far off the zone meridian the events move onto the neighbouring days.
      {"60 N, zone -9: events on the previous day", 60.0, 15.0, -9},
      {"60 N, zone +12: events on the following day", 60.0, 15.0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fixture;
    const auto days = fixture.Run(ephemeris::kSun, c.latitude, c.longitude, c.zone, kJan1, 365);
    int timed = 0;
    for (const Day& day : days) {
      SCOPED_TRACE(std::string(day.monthName) + " " + std::to_string(day.day));
      ExpectTimeMatches("rise", day.riseText, day.riseMarker, day.riseHours);
      ExpectTimeMatches("transit", day.transitText, day.transitMarker, day.transitHours);
      ExpectTimeMatches("set", day.setText, day.setMarker, day.setHours);
      ExpectAngleMatches("rise azimuth", day.riseAzimuth, day.riseAzimuthDegrees);
      ExpectAngleMatches("set azimuth", day.setAzimuth, day.setAzimuthDegrees);
      if (day.transitAltitude == "--  ") {
        EXPECT_TRUE(std::isnan(day.transitAltitudeDegrees));
      } else {
        char text[32];
        // Rounded half away from zero, and a value rounding to 0 from below printed as "-0".
        std::snprintf(text, sizeof text, "%2.0f. ", std::round(day.transitAltitudeDegrees));
        EXPECT_EQ(text, day.transitAltitude) << day.transitAltitudeDegrees;
      }
      for (std::size_t i = 0; i < 6; ++i) {
        // Twilight times carry no marker of their own; the number still lies within a day of
        // the tabulated one.
        const std::string& text = day.twilight[i];
        const double hours = day.twilightHours[i];
        if (IsTime(text)) {
          ++timed;
          ExpectTimeMatches("twilight " + std::to_string(i), text, DayMarker(hours), hours);
          EXPECT_GT(hours, -24.0);
          EXPECT_LT(hours, 48.0);
        } else {
          EXPECT_TRUE(std::isnan(hours)) << i << " " << text;
        }
      }
    }
    EXPECT_GT(timed, 0);
  }
}

TEST(RiseSetComputationTest, StartSetsTheDerivedValues) {
  Fixture fixture;
  struct Case {
    std::int16_t code;
    double latitude, longitude;
    double fraction;
    bool exact;
  };
  const Case cases[] = {
      {ephemeris::kSun, 40.0, -90.0, 0.25, false},  {ephemeris::kSun, 40.0, 100.0, 1.0 - 100.0 / 360.0, false},
      {ephemeris::kSun, 40.0, 270.0, 0.25, false},  // one turn brought back: -90
      {ephemeris::kSun, 40.0, 0.0, 0.0, false},     {ephemeris::kMercury, 0.0, 0.0, 0.0, true},
      {ephemeris::kVenus, 48.0, 0.0, 0.0, false},   {ephemeris::kVenus, -48.5, 0.0, 0.0, true},
      {ephemeris::kMoon, 60.0, 0.0, 0.0, true},     {ephemeris::kMars, 60.0, 0.0, 0.0, false},
  };
  for (const Case& c : cases) {
    fixture.computation.StartRiseSet(c.code, c.latitude, c.longitude, -6, kJan1);
    EXPECT_NEAR(fixture.computation.longitudeFraction(), c.fraction, 1e-12) << c.longitude;
    EXPECT_EQ(fixture.computation.exactPlaces(), c.exact) << c.code << " " << c.latitude;
    EXPECT_EQ(fixture.computation.state().dayNumber, 0);
    EXPECT_DOUBLE_EQ(fixture.computation.state().previousTransit, kJan1 - 2.0 / siderealRate);
  }
}

TEST(RiseSetComputationTest, EastLongitudeTabulatesTheDaysOwnTransit) {
  Fixture fixture;
  // At 100 E the local transit comes before the Greenwich one of the same date.
  const auto days = fixture.Run(ephemeris::kSun, 40.0, 100.0, 7, kJan1, 3);
  ASSERT_EQ(days.size(), 3u);
  const double firstGreenwichNoon = kJan1 + 0.5;
  EXPECT_NEAR(days[0].ephemerisTransit, firstGreenwichNoon + 1.0, 0.01);
  EXPECT_EQ(days[0].day, 2);
  // 100 E lies 5 degrees west of the zone meridian 105 E: transit at 12h 20m plus the equation of
  // time (about 4 minutes on Jan 2).
  const double transit = Hours(days[0].transitText, days[0].transitMarker);
  EXPECT_NEAR(transit, 12.0 + 20.0 / 60.0 + 4.0 / 60.0, 2.0 / 60.0);
}

TEST(RiseSetComputationTest, StopsAtTheEndOfTheStoredEphemeris) {
  struct RecordingSink final : ephemeris::MessageSink {
    void ScreenMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
  } sink;
  ephemeris::Ephemeris ephemeris{sink};
  ephemeris::PrecessionNutation rotations;
  catalog::CatalogMemory catalog = catalog::MakeBuiltInCatalogMemory();
  catalog::CatalogStarSource stars{catalog};
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};
  RiseSetComputation computation{ephemeris, places};
  computation.StartRiseSet(ephemeris::kSun, 40.0, -90.0, -6, 2448635.5);  // 1992 Jan 14
  DayEvents events;
  int days = 0;
  std::int16_t status = 0;
  while ((status = computation.ComputeNextDay(events)) == 0) ++days;
  EXPECT_EQ(status, kRiseSetPlaceFailed);
  // The first search starts at Jan 13, 0h 04m and settles on the Sun's transit of Jan 12 at
  // 12h 09m, the nearer one; then Jan 13 to 18 follow, and the search for Jan 19 passes the
  // last date of the ephemeris, Jan 19 0h.
  EXPECT_EQ(days, 7);
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_EQ(sink.messages.back(), " Julian Date after last allowed date.");
  EXPECT_LE(events.ephemerisTransit, 2448640.5);
}

TEST(RiseSetComputationTest, CatalogDataThatIsNoNumberStopsTheSearch) {
  Fixture fixture;
  fixture.PutStar(std::numeric_limits<double>::quiet_NaN(), 10.0);
  fixture.computation.StartRiseSet(-1, 40.0, -90.0, -6, kJan1);
  DayEvents events;
  EXPECT_EQ(fixture.computation.ComputeNextDay(events), kRiseSetNoConvergence);
}

// The report records of a view, as the screen layout makes them.
struct RecordLines : shell::ReportRecordObserver {
  std::vector<std::string> lines;
  void ReportRecord(const shell::RecordLayout&, const shell::RecordLayout&, std::span<const shell::LayoutValue>,
                    const shell::LayoutOutput& screenRecords) override {
    for (const std::string& line : screenRecords.Records()) lines.push_back(line);
  }
};

// A Greenwich transit a hundredth of a second or so before 0h TDT prints, rounded to the tenth of
// a second, as 0h of the next day: the date of the row, its Julian date and its time all name
// that day (not "24 00 00.0" on the day before), and the rise and set are hours of that day.
TEST(RiseSetComputationTest, TransitJustBeforeMidnightPrintsOnTheDayItRoundsTo) {
  Fixture fixture;
  constexpr double kMidnight = 2448266.5;  // 1991 Jan 10, 0h TDT
  const double aim = kMidnight - 0.02 / 86400.0;
  // The star's right ascension moved until one of its transits falls at the aim: a transit comes
  // later by 1/24 day per hour of right ascension, at the sidereal rate.
  double ra = 7.3;
  std::vector<Day> days;
  const Day* near = nullptr;
  for (int step = 0; step < 20; ++step) {
    fixture.PutStar(ra, 0.0);
    days = fixture.Run(-1, 40.0, -90.0, -6, kJan1, 14);
    near = &days[0];
    for (const Day& day : days) {
      if (std::fabs(day.ephemerisTransit - aim) < std::fabs(near->ephemerisTransit - aim)) near = &day;
    }
    if (std::fabs(near->ephemerisTransit - aim) < 0.002 / 86400.0) break;
    ra -= (near->ephemerisTransit - aim) * 24.0 * siderealRate;
  }
  ASSERT_LT(std::fabs(near->ephemerisTransit - aim), 0.01 / 86400.0) << near->ephemerisTransit;
  ASSERT_LT(near->ephemerisTransit, kMidnight);

  EXPECT_EQ(near->day, 10);
  EXPECT_EQ(near->monthName, "Jan");
  // The local transit at 90 W falls about a minute before 0h zone time (UT - 6 h) of Jan 10.
  EXPECT_EQ(near->transitMarker, 'p');
  EXPECT_EQ(near->transitText, "23 59 ");

  shell::ReportSink sink(static_cast<platform::Console*>(nullptr));
  RecordLines records;
  sink.recordObserver = &records;
  views::RiseSetRecords view(sink, "STAR    ", 40.0, -90.0, -6);
  view.Table(TableStart{});
  for (std::size_t i = 0; i < days.size(); ++i) {
    RiseSetRow row;
    row.dayNumber = static_cast<int>(i) + 3;
    row.tabulated = true;
    row.events = days[i];
    view.Row(row);
  }
  std::vector<std::string> rows;
  for (const std::string& line : records.lines) {
    if (line.find("2448266.500000") != std::string::npos) rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, 40), " 1991 Jan 10  2448266.500000   0 00 00.0") << rows[0];
}

}  // namespace
}  // namespace deskeph::reports
