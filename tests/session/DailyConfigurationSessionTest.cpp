#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ScriptedSession.h"
#include "platform/CodePage437.h"
#include "reports/DailyConfigurationReport.h"
#include "shell/AngleFormatting.h"

namespace deskeph::testing {
namespace {

const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";
const std::string kHeader = "          Geocentric Configurations for 1991 Jan  1 AT  0 00 00 TDT";
const std::string kHeading[3] = {
    "                                           Position wrt Sun   (Moon Phase)",
    "Object       RA         Dec       Dist      HA Diff   Elong     Mag  Dia   %Il",
    "            h  m  s     \u00b0   '      AU          h  m       \u00b0            \"",
};
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

std::string Defaults(double start) { return DefaultsFileText({.start = start}); }

// The screen lines from the first one that starts with "Geocentric Configurations" up to the pause.
std::vector<std::string> Table(const std::vector<std::string>& lines) {
  auto begin = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("          Geocentric Configurations for ", 0) == 0;
  });
  auto end = std::find(begin, lines.end(), kPause);
  return std::vector<std::string>(begin, end);
}

const std::map<std::string, std::int16_t> kBodyOfName = {
    {"SUN     ", ephemeris::kSun},     {"MOON    ", ephemeris::kMoon},    {"MERCURY ", ephemeris::kMercury},
    {"VENUS   ", ephemeris::kVenus},   {"MARS    ", ephemeris::kMars},    {"JUPITER ", ephemeris::kJupiter},
    {"SATURN  ", ephemeris::kSaturn},  {"URANUS  ", ephemeris::kUranus},  {"NEPTUNE ", ephemeris::kNeptune},
};

const std::map<std::int16_t, double> kEquatorialRadius = {  // km
    {ephemeris::kMercury, 2439.0}, {ephemeris::kVenus, 6051.0},   {ephemeris::kMars, 3393.4},
    {ephemeris::kJupiter, 71398.0}, {ephemeris::kSaturn, 60000.0}, {ephemeris::kUranus, 25400.0},
    {ephemeris::kNeptune, 24300.0},
};

// The visual magnitude of a planet at 1 AU from the Sun and the Earth at phase angle i (degrees),
// without Saturn's rings.
double MagnitudeAtUnitDistance(std::int16_t body, double i) {
  const double x = i / 100.0;
  switch (body) {
    case ephemeris::kMercury: return -0.42 + ((2.0 * x - 2.73) * x + 3.8) * x;
    case ephemeris::kVenus: return -4.4 + ((-0.65 * x + 2.39) * x + 0.09) * x;
    case ephemeris::kMars: return -1.52 + 0.016 * i;
    case ephemeris::kJupiter: return -9.4 + 0.005 * i;
    case ephemeris::kSaturn: return -8.88 + 0.043 * i;
    case ephemeris::kUranus: return -7.19 + 0.002 * i;
    default: return -6.87;  // Neptune
  }
}

struct Place {
  double ra = 0, dec = 0, distance = 0;  // hours, degrees, AU
};

// Unit vector of an equatorial place.
std::array<double, 3> Direction(const Place& p) {
  const double a = p.ra * 15.0 * kDeg, d = p.dec * kDeg;
  return {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
}

// Ecliptic longitude (degrees) of an equatorial place, on the ecliptic of 1991.
double EclipticLongitude(const Place& p) {
  const auto v = Direction(p);
  const double eps = 23.4408 * kDeg;
  return std::atan2(v[1] * std::cos(eps) + v[2] * std::sin(eps), v[0]) / kDeg;
}

TEST(DailyConfigurationSession, BuiltInDateAgainstThePlacesOfThePositionsReport) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(8) + "\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  const auto table = Table(lines);
  ASSERT_EQ(table.size(), 13u) << run.screen();
  EXPECT_EQ(table[0], kHeader);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table[static_cast<std::size_t>(1 + i)], kHeading[i]);

  // The screen title with 14 empty records before it and 6 after it.
  const auto title = std::find(lines.begin(), lines.end(), std::string(24, ' ') + "* * * Daily Configuration * * *");
  ASSERT_NE(title, lines.end());
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(*(title - i), "") << i;
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(*(title + i), "") << i;
  EXPECT_EQ(*(title + 7), kHeader);
  // The pause follows the last row.
  const auto header = std::find(lines.begin(), lines.end(), kHeader);
  EXPECT_EQ(*(header + 13), kPause);

  // The same places as the Positions report's apparent places, at reduced accuracy.
  const double jd = 2448257.5;
  auto& places = run.session().places;
  auto placeOf = [&](std::int16_t body) {
    Place p;
    double parallax = 0, semidiameter = 0, magnitude = 0;
    EXPECT_EQ(places.ComputePlace(jd, ephemeris::kApparent, body, p.ra, p.dec, p.distance, parallax, semidiameter,
                                  magnitude, ephemeris::Accuracy::kReduced),
              0);
    return p;
  };
  const Place sun = placeOf(ephemeris::kSun);

  std::vector<std::string> names;
  double previousElongation = 1000.0;
  for (std::size_t i = 4; i < table.size(); ++i) {
    const std::string& row = table[i];
    ASSERT_GE(row.size(), 40u) << row;
    const std::string name = row.substr(0, 8);
    ASSERT_EQ(kBodyOfName.count(name), 1u) << row;
    names.push_back(name);
    const std::int16_t body = kBodyOfName.at(name);
    const Place p = placeOf(body);
    EXPECT_EQ(row.substr(8, 3), "   ");
    EXPECT_EQ(row.substr(11, 8), shell::FormatSexagesimal(p.ra, 3, 0, 2, 0, 8)) << row;
    EXPECT_EQ(row.substr(22, 8), shell::FormatDegMin(p.dec, 3, 8)) << row;
    EXPECT_NEAR(std::stod(row.substr(33, 7)), p.distance, 0.00005 + 1e-12) << row;

    // Elongation from the angle between the two directions; west of the Sun when the Sun's right
    // ascension is the greater (modulo 24 hours).
    const auto u = Direction(sun), v = Direction(p);
    const double angle = std::acos(std::clamp(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], -1.0, 1.0)) / kDeg;
    double raDifference = sun.ra - p.ra;  // hours
    if (raDifference > 12.0) raDifference -= 24.0;
    if (raDifference < -12.0) raDifference += 24.0;
    const double elongation = raDifference < 0 ? -angle : angle;
    EXPECT_LE(elongation, previousElongation + 1e-9) << "rows out of order at " << row;
    previousElongation = elongation;

    if (body == ephemeris::kSun) {
      EXPECT_EQ(row.size(), 40u) << "the Sun's row ends after its distance: " << row;
      continue;
    }
    ASSERT_EQ(row.size(), 78u) << row;
    EXPECT_EQ(row.substr(43, 8), shell::FormatSexagesimal(raDifference, 3, 2, 2, -1, 8)) << row;
    const int printed = std::stoi(row.substr(55, 4));
    EXPECT_LE(std::fabs(printed - angle), 0.5 + 1e-9) << row;
    const char direction = row[54];
    if (printed < 1 || printed > 179) {
      EXPECT_EQ(direction, ' ') << row;
    } else if (direction == 'N' || direction == 'S') {
      EXPECT_LT(angle, 10.0) << row;
      EXPECT_EQ(direction, p.dec > sun.dec ? 'N' : 'S') << row;
    } else {
      EXPECT_EQ(direction, elongation < 0 ? 'E' : 'W') << row;
    }
    EXPECT_EQ(row[53], ' ');

    // Illuminated fraction from the triangle Sun-Earth-body: the Sun's distance, the body's
    // distance and the elongation give the body's distance from the Sun and the phase angle.
    const double r = std::sqrt(sun.distance * sun.distance + p.distance * p.distance -
                               2.0 * sun.distance * p.distance * std::cos(angle * kDeg));
    const double cosPhase = (r * r + p.distance * p.distance - sun.distance * sun.distance) / (2.0 * r * p.distance);
    const double phaseAngle = std::acos(std::clamp(cosPhase, -1.0, 1.0)) / kDeg;
    EXPECT_LE(std::fabs(std::stoi(row.substr(75, 3)) - 50.0 * (1.0 + cosPhase)), 0.5 + 0.1) << row;

    if (body != ephemeris::kMoon) {
      // Apparent equatorial diameter of the body's equatorial radius at its distance.
      const double dia = 2.0 * std::asin(kEquatorialRadius.at(body) / (p.distance * 149597870.0)) / kDeg * 3600.0;
      EXPECT_LE(std::fabs(std::stoi(row.substr(70, 2)) - dia), 0.5 + 0.01) << row;
      // Visual magnitude 5 log10(r delta) + V0 + the phase term; Saturn's rings add between 0 and
      // -1.35 (the ring term (1.25 sin B - 2.6) sin B for the ring opening B).
      const double expected = 5.0 * std::log10(r * p.distance) + MagnitudeAtUnitDistance(body, phaseAngle);
      const double magnitude = std::stod(row.substr(62, 5));
      if (body == ephemeris::kSaturn) {
        EXPECT_LE(magnitude, expected + 0.05 + 0.01) << row;
        EXPECT_GE(magnitude, expected - 1.35 - 0.05 - 0.01) << row;
      } else {
        EXPECT_LE(std::fabs(magnitude - expected), 0.05 + 0.01) << row;
      }
    }

    if (body == ephemeris::kMoon) {
      // The phase text over the magnitude and diameter columns, decided here on the ecliptic
      // longitudes of the two places (away from the limits, where the report's approximation of
      // a Sun on the ecliptic could tip it).
      double difference = EclipticLongitude(sun) - EclipticLongitude(p);
      if (difference > 180.0) difference -= 360.0;
      if (difference < -180.0) difference += 360.0;
      for (const double limit : {3.0, 87.0, 90.0, 93.0, 177.0}) {
        ASSERT_GT(std::fabs(std::fabs(difference) - limit), 0.05) << difference;
      }
      EXPECT_EQ(row.substr(61, 11), reports::MoonPhaseText(difference)) << row;
      // 1991 January 1, 0h: some six hours after full moon, the Moon a little west of opposition.
      EXPECT_EQ(row.substr(61, 11), " (GIBBOUS) ") << row;
      EXPECT_EQ(direction, 'W') << row;
    }
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> all;
  for (const auto& [name, body] : kBodyOfName) all.push_back(name);
  EXPECT_EQ(sorted, all) << "each of the nine bodies once";
}

TEST(DailyConfigurationSession, TheFileHoldsTheHeadingAndTheRows) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(2) + "out.txt\n\n" + F(8) + "\n" + F(10)), 0);
  const auto table = Table(run.ScreenLines());
  ASSERT_EQ(table.size(), 13u) << run.screen();
  const auto records = FileRecords(run.ReadFile("out.txt"));
  ASSERT_EQ(records.size(), 13u) << run.ReadFile("out.txt");
  EXPECT_EQ(records[0], " " + kHeader);
  EXPECT_EQ(records[3], "             h  m  s     \xf8   '      AU          h  m       \xf8            \"");
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_FALSE(records[i].empty());
    EXPECT_EQ(records[i][0], ' ');
    EXPECT_EQ(platform::Cp437ToUtf8(records[i].substr(1)), table[i]) << i;
  }
}

TEST(DailyConfigurationSession, StartOutsideTheSpanGivesTheHeadingAndTheMessageOnly) {
  const struct {
    double start;
    const char* header;
    const char* message;
  } cases[] = {
      {901201.0, "          Geocentric Configurations for 1990 Dec  1 AT  0 00 00 TDT",
       "Julian Date before first allowed date."},
      {920120.12, "          Geocentric Configurations for 1992 Jan 20 AT 12 00 00 TDT",
       "Julian Date after last allowed date."},
  };
  for (const auto& c : cases) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(c.start));
    EXPECT_EQ(run.Run(F(2) + "out.txt\n\n" + F(8) + "\n" + F(10)), 0);
    const auto lines = run.ScreenLines();
    const auto table = Table(lines);
    ASSERT_EQ(table.size(), 6u) << run.screen();
    EXPECT_EQ(table[0], c.header);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table[static_cast<std::size_t>(1 + i)], kHeading[i]);
    EXPECT_EQ(table[4], c.message);
    EXPECT_EQ(table[5], "");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.message), 1);
    // The file gets the heading only: the message is the ephemeris' own, on the screen.
    const auto records = FileRecords(run.ReadFile("out.txt"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], std::string(" ") + c.header);
  }
}

}  // namespace
}  // namespace deskeph::testing
