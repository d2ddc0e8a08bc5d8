// The planets' year as a reader gets it: a well-formed SVG of fixed geometry, rendered with
// rsvg-convert; a planet at opposition transiting near local midnight inside the night band, no
// planet drawn in the polar summer's daylight, and the text and csv of the same rows.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "PictureRender.h"
#include "views/DaylightChart.h"
#include "views/PlanetColours.h"
#include "views/PlanetsYearChart.h"

namespace deskeph::cli {
namespace {

using G = PlanetsYearGeometry;
using deskeph::testing::CsvFields;
using deskeph::testing::FromHex;
using deskeph::testing::HexOf;
using deskeph::testing::Lines;
using deskeph::testing::Picture;
using deskeph::testing::Rgb;

const std::string kFiftyNorth = "--lat 50 --lon 0 --zone 0";
const std::string kSvalbard = "--lat 78.2 --lon 15.6 --zone 1";

class PlanetsYearRenderTest : public deskeph::testing::PictureTest {};

TEST_F(PlanetsYearRenderTest, IsOneWellFormedSvgDocumentOfFixedGeometry) {
  std::string roots[3];
  const std::string runs[3] = {kFiftyNorth, kSvalbard, "--lat -33.9 --lon 18.4 --zone 2 --year 2026"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(runs[i]);
    const deskeph::testing::Process p = Program("planets --format svg " + runs[i]);
    ASSERT_EQ(p.status, 0) << p.errors;
    std::string message;
    EXPECT_TRUE(WellFormed(message)) << message;
    EXPECT_EQ(Query("local-name(/*)"), "svg");
    EXPECT_EQ(Query("string(/*/@viewBox)"), "0 0 1200 900");
    roots[i] = Query("/*/@*");
    const Picture picture = Render(96.0);
    EXPECT_EQ(picture.width, 1200);
    EXPECT_EQ(picture.height, 900);
  }
  EXPECT_EQ(roots[0], roots[1]);
  EXPECT_EQ(roots[0], roots[2]);
  EXPECT_NE(Query("string(/*/*[local-name()='title'])").find("2026"), std::string::npos);
}

// "1991 Jul 27 00:07 UT" into hours from the midnight nearest it (negative before it).
double HoursFromMidnight(const std::string& clock) {
  const int h = std::stoi(clock.substr(0, 2)), m = std::stoi(clock.substr(3, 2));
  const double hours = h + m / 60.0;
  return hours > 12.0 ? hours - 24.0 : hours;
}

TEST_F(PlanetsYearRenderTest, APlanetAtOppositionTransitsNearMidnightInTheNight) {
  const deskeph::testing::Process p = Program("planets --format svg " + kFiftyNorth);
  ASSERT_EQ(p.status, 0) << p.errors;
  const Picture picture = Render(96.0);
  // The oppositions of 1991 as the events report has them, each labelled with its date.
  const deskeph::testing::Process events = Run("'" DESKEPH_BINARY "' events --only planets --format csv");
  ASSERT_EQ(events.status, 0) << events.errors;
  int oppositions = 0;
  for (const std::string& line : Lines(events.out)) {
    const std::vector<std::string> fields = CsvFields(line);
    if (fields.size() < 4 || line.find("opposition") == std::string::npos) continue;
    std::string planet;
    for (std::int16_t body : reports::kYearPlanets) {
      std::string upper(BodyName(body));
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (line.find(upper) != std::string::npos) planet = BodyName(body);
    }
    if (planet.empty()) continue;  // Uranus and Neptune are not drawn
    ++oppositions;
    SCOPED_TRACE(line);
    const std::regex label("<title>" + planet + " at opposition, [0-9.]+ AU, (1991 [A-Z][a-z]+ [0-9]+) ");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(p.out, found, label));
    // The transit of that night, or of the next morning: within 30 minutes of midnight (the
    // meridian of Greenwich in UT), and drawn at its time in the planet's colour.
    const std::regex transit("<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"[0-9.]+\" fill=\"[^\"]+\"><title>" + planet +
                             " transit 1991 ([A-Z][a-z]+ [0-9]+) ([0-9]{2}:[0-9]{2}) UT</title>");
    bool near = false;
    for (auto it = std::sregex_iterator(p.out.begin(), p.out.end(), transit); it != std::sregex_iterator(); ++it) {
      const double hours = HoursFromMidnight((*it)[4]);
      if (std::fabs(hours) > 0.5) continue;
      const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
      // Within a few days of the opposition: x within 4 nights of its mark's line across the plot.
      const std::string colour(BodyColour(planet == "Jupiter" ? ephemeris::kJupiter : ephemeris::kSaturn));
      // The label's tick, written just before it.
      const std::size_t labelAt = p.out.find("<title>" + planet + " at opposition");
      ASSERT_NE(labelAt, std::string::npos);
      const std::size_t x1 = p.out.rfind("<line x1=\"", labelAt);
      ASSERT_NE(x1, std::string::npos);
      const double markX = std::stod(p.out.substr(x1 + 10, 12));
      if (std::fabs(markX - x) > 4.0 * G::kPlotWidth / 365.0) continue;
      near = true;
      EXPECT_NEAR(y, G::HourY(12.0 + hours), G::HourY(0.5 / 60.0) - G::HourY(0.0));  // the title's minute
      // The disc's centre pixel (its edges mix with what is under them).
      const Rgb at = picture.At(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
      const Rgb want = FromHex(colour);
      EXPECT_LE(std::abs(at.r - want.r) + std::abs(at.g - want.g) + std::abs(at.b - want.b), 6) << HexOf(at);
      // The night band around the curve: the dark of the night just above and below it, beside the
      // opposition's dotted line and clear of the midnight line.
      for (double dy : {-6.0, 6.0}) {
        double row = y + dy;
        if (std::fabs(row - G::HourY(12.0)) < 2.0) row += dy / 2.0;
        // Night or astronomical twilight, or a faint grid line over them: blue, and darker than
        // nautical twilight.
        const Rgb band = picture.At(static_cast<int>(std::floor(x + 2.0)), static_cast<int>(std::floor(row)));
        const Rgb nautical = FromHex(BandColour(SkyBand::kNautical));
        EXPECT_TRUE(band.b > band.r && band.b > band.g && band.r + band.g + band.b < nautical.r + nautical.g + nautical.b)
            << HexOf(band) << " at " << x + 2.0 << "," << row;
      }
    }
    EXPECT_TRUE(near) << planet << " has no transit near midnight near its opposition";
  }
  EXPECT_EQ(oppositions, 2);  // Jupiter in January, Saturn in July
}

TEST_F(PlanetsYearRenderTest, NothingIsDrawnInThePolarDaylight) {
  const deskeph::testing::Process p = Program("planets --format svg " + kSvalbard);
  ASSERT_EQ(p.status, 0) << p.errors;
  const Picture picture = Render(96.0);
  // From late April to late August the Sun does not set at 78 degrees north: no planet's event.
  for (const char* month : {" 1991 May ", " 1991 Jun ", " 1991 Jul "}) {
    for (const char* kind : {" rise", " transit", " set"}) {
      const std::regex event("<title>[A-Z][a-z]+" + std::string(kind) + std::string(month));
      EXPECT_FALSE(std::regex_search(p.out, event)) << kind << month;
    }
  }
  // Midsummer's night is day; midwinter's noon is dark, and planets are drawn then.
  const int june21 = 171, december21 = 354;
  auto pixel = [&](int night, double hours) {
    return HexOf(picture.At(static_cast<int>(std::floor(G::DayX(night + 0.5, 365))),
                            static_cast<int>(std::floor(G::HourY(hours)))));
  };
  EXPECT_EQ(pixel(june21, 12.0 + 0.3), std::string(BandColour(SkyBand::kDay)));
  EXPECT_NE(pixel(december21, 0.2), std::string(BandColour(SkyBand::kDay)));
  EXPECT_TRUE(std::regex_search(p.out, std::regex("<title>[A-Z][a-z]+ transit 1991 Dec ")));
}

TEST_F(PlanetsYearRenderTest, TextAndCsvGiveTheSameRowsAsRisesetExact) {
  const deskeph::testing::Process csv = Program("planets --format csv " + kFiftyNorth);
  ASSERT_EQ(csv.status, 0) << csv.errors;
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 366u);
  const std::vector<std::string> header = CsvFields(lines[0]);
  ASSERT_EQ(header.size(), 24u);
  EXPECT_EQ(header[0], "date");
  EXPECT_EQ(header[15], "mars_rise");
  // Mars on July 1 as riseset MARS --exact gives it.
  const std::vector<std::string> july1 = CsvFields(lines[182]);
  EXPECT_EQ(july1[0], "1991-07-01");
  const deskeph::testing::Process mars =
      Run("'" DESKEPH_BINARY "' riseset MARS --exact --format csv --start 1991-07-01 --lines 1 " + kFiftyNorth);
  ASSERT_EQ(mars.status, 0) << mars.errors;
  const std::vector<std::string> marsLines = Lines(mars.out);
  ASSERT_GE(marsLines.size(), 2u);
  for (int k = 15; k <= 17; ++k) {
    ASSERT_FALSE(july1[static_cast<std::size_t>(k)].empty()) << header[static_cast<std::size_t>(k)];
    EXPECT_NE(marsLines[1].find(july1[static_cast<std::size_t>(k)].substr(0, 16)), std::string::npos)
        << header[static_cast<std::size_t>(k)] << " " << july1[static_cast<std::size_t>(k)] << "\n" << mars.out;
  }
  const deskeph::testing::Process text = Program("planets " + kFiftyNorth);
  ASSERT_EQ(text.status, 0) << text.errors;
  for (const std::string& line : Lines(text.out)) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_NE(text.out.find("1991 Jan  1"), std::string::npos);
}

TEST_F(PlanetsYearRenderTest, BadInputIsRefusedWithNothingOnStandardOutput) {
  for (const char* arguments : {"planets --format ics", "planets MARS", "planets --start 1989-01-01",
                                "planets --mag 3", "planets --output p.txt", "planets --lines 500",
                                "planets --days 3", "events --format svg", "tonight --format svg"}) {
    SCOPED_TRACE(arguments);
    const deskeph::testing::Process p = Program(arguments);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.errors.rfind("deskeph: ", 0), 0u) << p.errors;
  }
  // Past the span's end: the nights before it, and status 3.
  const deskeph::testing::Process early = Program("planets --format svg --start 1991-12-01 --lines 90");
  EXPECT_EQ(early.status, 3) << early.errors;
  std::string message;
  EXPECT_TRUE(WellFormed(message)) << message;
}

}  // namespace
}  // namespace deskeph::cli
