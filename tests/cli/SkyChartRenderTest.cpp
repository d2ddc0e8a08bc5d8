// The sky chart as a reader gets it: a well-formed SVG of fixed geometry in millimetres, rendered
// with rsvg-convert; the bodies and stars where altaz puts them, nothing below the horizon, the
// Moon lit on the side of the Sun, and the default instant the tonight report's nautical dusk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "PictureRender.h"
#include "views/PlanetColours.h"
#include "views/SkyChart.h"

namespace deskeph::cli {
namespace {

using G = SkyChartGeometry;
using deskeph::testing::CsvFields;
using deskeph::testing::HexOf;
using deskeph::testing::Lines;
using deskeph::testing::Picture;

constexpr double kPixelsPerMm = 5.0;  // at 127 dpi
constexpr double kDpi = 127.0;

const std::string kBerlinish = "--lat 50 --lon 10 --zone 1";
const std::string kInstant = "--start 1991-01-01T16:48";

class SkyChartRenderTest : public deskeph::testing::PictureTest {
 protected:
  // The altaz row of an object at the instant: azimuth and apparent altitude, degrees.
  bool AltAz(const std::string& object, const std::string& place, const std::string& instant, double& azimuth,
             double& altitude) {
    const deskeph::testing::Process p =
        Run("'" DESKEPH_BINARY "' altaz " + object + " " + instant + " " + place + " --lines 1 --format csv");
    EXPECT_EQ(p.status, 0) << p.errors;
    const std::vector<std::string> lines = Lines(p.out);
    if (lines.size() < 2) return false;
    const std::vector<std::string> fields = CsvFields(lines[1]);
    if (fields.size() < 5) return false;
    azimuth = std::stod(fields[2]);
    altitude = std::stod(fields[4]);
    return true;
  }

  double Attribute(const std::string& id, const std::string& name) {
    const std::string text = Query("string(//*[@id='" + id + "']/@" + name + ")");
    return text.empty() || text == "(failed)" ? std::nan("") : std::stod(text);
  }
};

TEST_F(SkyChartRenderTest, IsOneWellFormedSvgDocumentOfFixedGeometryInMillimetres) {
  // As one looks up: the zenith in the centre, north up, east to the left, the horizon at the rim.
  EXPECT_DOUBLE_EQ(G::X(90.0, 123.0), G::kCentreX);
  EXPECT_DOUBLE_EQ(G::Y(90.0, 123.0), G::kCentreY);
  EXPECT_NEAR(G::Y(0.0, 0.0), G::kCentreY - G::kRadius, 1e-9);
  EXPECT_NEAR(G::X(0.0, 90.0), G::kCentreX - G::kRadius, 1e-9);
  EXPECT_NEAR(G::X(45.0, 270.0), G::kCentreX + G::kRadius / 2.0, 1e-9);
  std::string roots[3];
  const std::string places[3] = {kBerlinish, "--lat 78.2 --lon 15.6 --zone 1", "--lat -33.9 --lon 18.4 --zone 2"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(places[i]);
    const deskeph::testing::Process p = Program("skychart " + places[i]);
    ASSERT_EQ(p.status, 0) << p.errors;
    std::string message;
    EXPECT_TRUE(WellFormed(message)) << message;
    EXPECT_EQ(Query("local-name(/*)"), "svg");
    EXPECT_EQ(Query("string(/*/@viewBox)"), "0 0 200 250");
    EXPECT_EQ(Query("string(/*/@width)"), "200mm");
    EXPECT_EQ(Query("string(/*/@height)"), "250mm");
    EXPECT_EQ(Query("count(//*[local-name()='title'][.='horizon'])"), "1");
    roots[i] = Query("/*/@*");
    const Picture picture = Render(kDpi);
    EXPECT_EQ(picture.width, 1000);
    EXPECT_EQ(picture.height, 1250);
  }
  EXPECT_EQ(roots[0], roots[1]);
  EXPECT_EQ(roots[0], roots[2]);
}

TEST_F(SkyChartRenderTest, BodiesStandWhereAltazPutsThemAndNothingBelowTheHorizonIsDrawn) {
  struct Case {
    std::string place, instant;
  };
  const Case cases[] = {
      {kBerlinish, kInstant},
      {"--lat 78.2 --lon 15.6 --zone 1", "--start 1991-01-23T20:00"},
      {"--lat -33.9 --lon 18.4 --zone 2", "--start 1991-06-10T19:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place + " " + c.instant);
    const deskeph::testing::Process p = Program("skychart " + c.instant + " " + c.place);
    ASSERT_EQ(p.status, 0) << p.errors;
    const Picture picture = Render(kDpi);
    int drawn = 0;
    for (std::int16_t body : {ephemeris::kMercury, ephemeris::kVenus, ephemeris::kMars, ephemeris::kJupiter,
                              ephemeris::kSaturn, ephemeris::kUranus, ephemeris::kNeptune}) {
      const std::string name(BodyName(body));
      SCOPED_TRACE(name);
      double azimuth = 0.0, altitude = 0.0;
      ASSERT_TRUE(AltAz(name, c.place, c.instant, azimuth, altitude));
      const double cx = Attribute(name, "cx"), cy = Attribute(name, "cy");
      if (altitude < 0.0) {
        EXPECT_TRUE(std::isnan(cx)) << "drawn below the horizon";
        EXPECT_EQ(p.out.find("<title>" + name + ","), std::string::npos);
        continue;
      }
      ++drawn;
      const double x = G::X(altitude, azimuth), y = G::Y(altitude, azimuth);
      EXPECT_LT(std::hypot(cx - x, cy - y), 1.0) << cx << "," << cy << " against " << x << "," << y;
      // The disc's colour at the projected place (the disc is 1.7 mm across: its centre is clear
      // of its edge and of the label), and the title that says what it is.
      // The planets are drawn over the stars.
      EXPECT_EQ(HexOf(picture.At(static_cast<int>(std::floor(x * kPixelsPerMm)),
                                 static_cast<int>(std::floor(y * kPixelsPerMm)))),
                std::string(BodyColour(body)));
      char where[64];
      std::snprintf(where, sizeof where, "altitude %.1f\u00b0, azimuth %.1f\u00b0", altitude, azimuth);
      EXPECT_NE(p.out.find("<title>" + name + ", " + where + "</title>"), std::string::npos) << where;
    }
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(SkyChartRenderTest, StarsAboveTheHorizonAreDrawnAndThoseBelowAreNot) {
  const deskeph::testing::Process p = Program("skychart " + kInstant + " " + kBerlinish);
  ASSERT_EQ(p.status, 0) << p.errors;
  const Picture picture = Render(kDpi);
  struct Star {
    const char* name;
    bool up;
  };
  for (const Star& star : {Star{"VEGA", true}, Star{"CAPELLA", true}, Star{"SIRIUS", false}, Star{"CANOPUS", false}}) {
    SCOPED_TRACE(star.name);
    double azimuth = 0.0, altitude = 0.0;
    ASSERT_TRUE(AltAz(star.name, kBerlinish, kInstant, azimuth, altitude));
    EXPECT_EQ(altitude >= 0.0, star.up) << altitude;
    const std::size_t title = p.out.find("<title>" + std::string(star.name) + " (");
    if (!star.up) {
      EXPECT_EQ(title, std::string::npos);
      continue;
    }
    ASSERT_NE(title, std::string::npos);
    const double x = G::X(altitude, azimuth), y = G::Y(altitude, azimuth);
    EXPECT_EQ(HexOf(picture.At(static_cast<int>(std::floor(x * kPixelsPerMm)),
                               static_cast<int>(std::floor(y * kPixelsPerMm)))),
              "#000000");
    // Named, as they are brighter than 1.5.
    EXPECT_NE(p.out.find(">" + std::string(star.name) + "</text>"), std::string::npos);
  }
  // A star's disc grows with its brightness: the radii in the order of the magnitudes.
  const std::regex disc("<circle cx=\"[0-9.]+\" cy=\"[0-9.]+\" r=\"([0-9.]+)\"><title>[^<]*, magnitude (-?[0-9.]+), ");
  std::vector<std::pair<double, double>> sizes;  // magnitude, radius
  for (auto it = std::sregex_iterator(p.out.begin(), p.out.end(), disc); it != std::sregex_iterator(); ++it) {
    sizes.emplace_back(std::stod((*it)[2]), std::stod((*it)[1]));
  }
  ASSERT_GT(sizes.size(), 50u);
  std::sort(sizes.begin(), sizes.end());
  for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LE(sizes[i].second, sizes[i - 1].second) << sizes[i].first;
  EXPECT_GT(sizes.front().second, 1.5 * sizes.back().second);  // magnitude 0.1 against the list's faintest, 3.4
  // The faintest magnitude drawn follows --mag: fewer stars to 2 than to 5.
  auto stars = [](const std::string& svg) {
    std::size_t count = 0;
    for (std::size_t at = svg.find(", magnitude "); at != std::string::npos; at = svg.find(", magnitude ", at + 1)) ++count;
    return count;
  };
  const std::size_t toFive = stars(p.out);
  const deskeph::testing::Process bright = Program("skychart " + kInstant + " " + kBerlinish + " --mag 2");
  ASSERT_EQ(bright.status, 0) << bright.errors;
  EXPECT_GT(stars(bright.out), 5u);
  EXPECT_LT(stars(bright.out) * 3, toFive);
}

TEST_F(SkyChartRenderTest, TheMoonIsLitOnTheSideOfTheSun) {
  // Near the first quarter (1991 Jan 23), at 78 degrees north, the Moon up and the Sun below.
  const std::string place = "--lat 78.2 --lon 15.6 --zone 1";
  const std::string instant = "--start 1991-01-23T20:00";
  const deskeph::testing::Process p = Program("skychart " + instant + " " + place);
  ASSERT_EQ(p.status, 0) << p.errors;
  double moonAz = 0.0, moonAlt = 0.0, sunAz = 0.0, sunAlt = 0.0;
  ASSERT_TRUE(AltAz("MOON", place, instant, moonAz, moonAlt));
  ASSERT_TRUE(AltAz("SUN", place, instant, sunAz, sunAlt));
  ASSERT_GT(moonAlt, 5.0);
  const Picture picture = Render(kDpi);
  const double mx = G::X(moonAlt, moonAz), my = G::Y(moonAlt, moonAz);
  // Toward the Sun's place on the projection (beyond the horizon), a short way from the Moon's
  // centre: the Sun's great circle leaves the Moon in nearly that direction at 40 degrees.
  const double sx = G::X(sunAlt, sunAz) - mx, sy = G::Y(sunAlt, sunAz) - my;
  const double length = std::hypot(sx, sy);
  auto at = [&](double along) {
    return HexOf(picture.At(static_cast<int>(std::floor((mx + sx / length * along) * kPixelsPerMm)),
                            static_cast<int>(std::floor((my + sy / length * along) * kPixelsPerMm))));
  };
  EXPECT_EQ(at(2.4), std::string(BodyColour(ephemeris::kMoon)));
  EXPECT_EQ(at(-2.4), "#5a5a5a");
  EXPECT_NE(p.out.find("<title>Moon, "), std::string::npos);
}

TEST_F(SkyChartRenderTest, TheDefaultInstantIsTheEndOfNauticalTwilightOfTonight) {
  const deskeph::testing::Process night = Run("'" DESKEPH_BINARY "' tonight --start 1991-01-01 " + kBerlinish +
                                              " --format csv");
  ASSERT_EQ(night.status, 0) << night.errors;
  std::string dusk;
  for (const std::string& line : Lines(night.out)) {
    const std::vector<std::string> fields = CsvFields(line);
    if (fields.size() > 2 && fields[0] == "sun" && fields[1] == "nautical-dusk") dusk = fields[2];
  }
  ASSERT_EQ(dusk.size(), 25u) << dusk;  // 1991-01-01T17:47:54+01:00
  int hour = std::stoi(dusk.substr(11, 2)), minute = std::stoi(dusk.substr(14, 2));
  if (std::stoi(dusk.substr(17, 2)) >= 30) ++minute;
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", hour + minute / 60, minute % 60);
  const deskeph::testing::Process p = Program("skychart --start 1991-01-01 " + kBerlinish);
  // With --start the chart is of that instant (UT); without it the start is the night's date.
  ASSERT_EQ(p.status, 0);
  EXPECT_NE(p.out.find("1991 Jan 1 01:00 UT+1"), std::string::npos);
  const deskeph::testing::Process evening = Program("skychart " + kBerlinish);
  ASSERT_EQ(evening.status, 0) << evening.errors;
  EXPECT_NE(evening.out.find("The sky on 1991 Jan 1 " + std::string(clock) + " UT+1, the end of nautical twilight"),
            std::string::npos)
      << clock;
}

TEST_F(SkyChartRenderTest, BadInputIsRefusedWithNothingOnStandardOutput) {
  const char* refused[] = {
      "skychart --mag x",
      "skychart --mag",
      "skychart --start 2000-01-01T00:00",
      "skychart --start 1989-06-01",
      "skychart --format csv",
      "skychart --format ics",
      "skychart --output sky.txt",
      "skychart MARS",
      "tonight --mag 4",
      "sidereal --format svg",
      "altaz MARS --format svg",
  };
  for (const char* arguments : refused) {
    SCOPED_TRACE(arguments);
    const deskeph::testing::Process p = Program(arguments);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.errors.rfind("deskeph: ", 0), 0u) << p.errors;
  }
}

}  // namespace
}  // namespace deskeph::cli
