// The eclipse on the map as a reader gets it: a well-formed SVG of fixed geometry in millimetres,
// rendered with rsvg-convert; the central line of 2024 Apr 8 where an independent computation
// of the shadow axis (tools/eclipse_axis_reference.py, DE200 and ERFA) puts it, the point of
// greatest eclipse where the eclipses report gives it, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PictureRender.h"
#include "views/EclipseMap.h"

namespace deskeph::cli {
namespace {

using G = EclipseMapGeometry;
using deskeph::testing::CsvFields;
using deskeph::testing::HexOf;
using deskeph::testing::Lines;
using deskeph::testing::Picture;
using deskeph::testing::Rgb;

constexpr double kPixelsPerMm = 5.0;  // at 127 dpi
const std::string kApril2024 = "eclipses --year 2024 --start 2024-04-08 --days 1 --format svg --zone 0";

double Degrees(double radians) { return radians * 180.0 / ephemeris::kPi; }
double Radians(double degrees) { return degrees * ephemeris::kPi / 180.0; }

double ArcDegrees(double lat1, double lon1, double lat2, double lon2) {
  const double c = std::sin(Radians(lat1)) * std::sin(Radians(lat2)) +
                   std::cos(Radians(lat1)) * std::cos(Radians(lat2)) * std::cos(Radians(lon2 - lon1));
  return Degrees(std::acos(std::min(1.0, std::max(-1.0, c))));
}

class EclipseMapRenderTest : public deskeph::testing::PictureTest {};

TEST_F(EclipseMapRenderTest, IsOneWellFormedSvgDocumentOfFixedGeometryInMillimetres) {
  std::string roots[3];
  const std::string runs[3] = {kApril2024 + " --lat 32.78 --lon -96.8 --zone -5",
                               "eclipses --year 2026 --start 2026-08-12 --days 1 --format svg --lat 40.42 --lon -3.7",
                               "eclipses --year 2024 --start 2024-10-02 --days 1 --format svg"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(runs[i]);
    const deskeph::testing::Process p = Program(runs[i]);
    ASSERT_EQ(p.status, 0) << p.errors;
    EXPECT_EQ(p.errors, "");
    std::string message;
    EXPECT_TRUE(WellFormed(message)) << message;
    EXPECT_EQ(Query("local-name(/*)"), "svg");
    EXPECT_EQ(Query("string(/*/@viewBox)"), "0 0 384 236");
    EXPECT_EQ(Query("string(/*/@width)"), "384mm");
    roots[i] = Query("/*/@*");
    EXPECT_GT(std::stoi(Query("count(//*[local-name()='polyline'])")), 1000);  // the coastlines
    // The observer only where a place is given.
    EXPECT_EQ(Query("count(//*[@id='observer'])"), i < 2 ? "1" : "0");
  }
  EXPECT_EQ(roots[0], roots[1]);
  EXPECT_EQ(roots[0], roots[2]);
}

TEST_F(EclipseMapRenderTest, TheCentralLineOf2024April8LiesOnTheShadowAxis) {
  // The reference: where the axis meets the ellipsoid, minute by minute of UT.
  std::map<long, std::pair<double, double>> axis;  // minute of the day: latitude, longitude
  std::ifstream in(DESKEPH_FIXTURE_DIR "/eclipse_axis_2024.txt");
  ASSERT_TRUE(in) << "tests/fixtures/eclipse_axis_2024.txt";
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double ut = 0.0, latitude = 0.0, longitude = 0.0;
    fields >> ut >> latitude >> longitude;
    const long minute = std::lround((ut - 2460408.5) * 1440.0);
    axis[minute] = {latitude, longitude};
  }
  ASSERT_GT(axis.size(), 150u);

  const deskeph::testing::Process p = Program(kApril2024);
  ASSERT_EQ(p.status, 0) << p.errors;
  const Picture picture = Render(127.0);
  const double greatestX = std::stod(Query("string(//*[@id='greatest']/*[local-name()='circle']/@cx)"));
  const double greatestY = std::stod(Query("string(//*[@id='greatest']/*[local-name()='circle']/@cy)"));
  const std::regex point("<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"[0-9.]+\" fill=\"[^\"]+\"><title>central line, "
                         "2024 Apr 8 ([0-9]{2}):([0-9]{2}):00 UT, ");
  int compared = 0;
  double worst = 0.0;
  for (auto it = std::sregex_iterator(p.out.begin(), p.out.end(), point); it != std::sregex_iterator(); ++it) {
    const long minute = std::stol((*it)[3]) * 60 + std::stol((*it)[4]);
    const auto reference = axis.find(minute);
    ASSERT_NE(reference, axis.end()) << "no reference for minute " << minute;
    // Where the point is drawn, in degrees.
    const double cx = std::stod((*it)[1]), cy = std::stod((*it)[2]);
    const double longitude = cx - G::kLeft - 180.0, latitude = 90.0 - (cy - G::kTop);
    const double off = ArcDegrees(latitude, longitude, reference->second.first, reference->second.second);
    EXPECT_LT(off, 0.2) << "minute " << minute << ": drawn at " << latitude << ", " << longitude;
    worst = std::max(worst, off);
    ++compared;
    // The line is drawn there: a dark pixel at the point (the central line over the limits),
    // but where the mark of greatest eclipse covers it.
    if (std::hypot(cx - greatestX, cy - greatestY) < 2.6) continue;
    const Rgb pixel = picture.At(static_cast<int>(std::floor(cx * kPixelsPerMm)),
                                 static_cast<int>(std::floor(cy * kPixelsPerMm)));
    EXPECT_LT(pixel.r + pixel.g + pixel.b, 200) << HexOf(pixel) << " at minute " << minute;
  }
  // From the umbra's first touch (16:39) to its last (19:55), nearly every minute.
  EXPECT_GT(compared, 180);
  RecordProperty("worst_degrees", std::to_string(worst));
}

TEST_F(EclipseMapRenderTest, GreatestEclipseIsDrawnWhereTheReportPutsIt) {
  const deskeph::testing::Process csv =
      Run("'" DESKEPH_BINARY "' eclipses --year 2024 --start 2024-04-08 --days 1 --format csv");
  ASSERT_EQ(csv.status, 0) << csv.errors;
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_GE(rows.size(), 2u);
  const std::vector<std::string> header = CsvFields(rows[0]), row = CsvFields(rows[1]);
  ASSERT_EQ(header[7], "latitude");
  ASSERT_EQ(header[8], "longitude");
  const double latitude = std::stod(row[7]), longitude = std::stod(row[8]);

  const deskeph::testing::Process p = Program(kApril2024);
  ASSERT_EQ(p.status, 0) << p.errors;
  const double cx = std::stod(Query("string(//*[@id='greatest']/*[local-name()='circle']/@cx)"));
  const double cy = std::stod(Query("string(//*[@id='greatest']/*[local-name()='circle']/@cy)"));
  EXPECT_NEAR(cx, G::X(longitude), 0.006);
  EXPECT_NEAR(cy, G::Y(latitude), 0.006);
  EXPECT_NE(p.out.find("<title>greatest eclipse, 2024 Apr 8 18:17:20 UT, 25.29\u00b0 N, 104.15\u00b0 W</title>"),
            std::string::npos);
  // The mark is drawn there: the diamond's yellow beside the centre.
  const Picture picture = Render(127.0);
  EXPECT_EQ(HexOf(picture.At(static_cast<int>(std::floor((cx + 1.2) * kPixelsPerMm)),
                             static_cast<int>(std::floor(cy * kPixelsPerMm)))),
            "#f0e442");
  // The limits of totality lie either side of the central line, a path some 200 km wide at
  // greatest eclipse; the partial eclipse's limits far beyond them.
  for (const char* curve : {"northern limit of totality", "southern limit of totality",
                            "northern limit of the partial eclipse", "southern limit of the partial eclipse"}) {
    EXPECT_NE(p.out.find(std::string("<title>") + curve + ", 2024 Apr 8 18:17:00 UT, "), std::string::npos) << curve;
  }
  auto at1817 = [&](const std::string& curve, double& lat, double& lon) {
    const std::regex r("<title>" + curve + ", 2024 Apr 8 18:17:00 UT, ([0-9.]+)\u00b0 ([NS]), ([0-9.]+)\u00b0 ([EW])");
    std::smatch m;
    if (!std::regex_search(p.out, m, r)) return false;
    lat = std::stod(m[1]) * (m[2] == "S" ? -1.0 : 1.0);
    lon = std::stod(m[3]) * (m[4] == "W" ? -1.0 : 1.0);
    return true;
  };
  double nLat = 0.0, nLon = 0.0, sLat = 0.0, sLon = 0.0;
  ASSERT_TRUE(at1817("northern limit of totality", nLat, nLon));
  ASSERT_TRUE(at1817("southern limit of totality", sLat, sLon));
  EXPECT_GT(nLat, sLat);
  const double width = ArcDegrees(nLat, nLon, sLat, sLon) * 111.2;
  EXPECT_GT(width, 170.0);
  EXPECT_LT(width, 230.0);
}

TEST_F(EclipseMapRenderTest, BadInputIsRefusedWithNothingOnStandardOutput) {
  const char* refused[] = {
      "eclipses --format svg --year 2024 --start 2024-03-20 --days 10",  // a lunar eclipse only
      "eclipses --format svg --start 1980-01-01",
      "eclipses --format svg --mag 3",
      "eclipses --format records",
      "daily --format svg",
  };
  for (const char* arguments : refused) {
    SCOPED_TRACE(arguments);
    const deskeph::testing::Process p = Program(arguments);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.errors.rfind("deskeph: ", 0), 0u) << p.errors;
  }
  // Without its coastlines, or with a damaged file, the map is refused too.
  std::filesystem::create_directories(directory_ / "data" / "coastlines");
  const std::string map = "DESKEPH_DATA_DIR=data '" DESKEPH_BINARY "' eclipses --format svg --start 1991-07-11 --days 1";
  deskeph::testing::Process p = Run(map);
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.out, "");
  EXPECT_NE(p.errors.find("deskeph: the coastlines data/coastlines/coastlines.txt cannot be read"), std::string::npos)
      << p.errors;
  std::ofstream(directory_ / "data" / "coastlines" / "coastlines.txt") << "# deskeph coastlines 1: x\n100 200 300\n";
  p = Run(map);
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.out, "");
  EXPECT_NE(p.errors.find("are damaged (line 2)"), std::string::npos) << p.errors;
  // With them, the total eclipse of 1991 Jul 11 of the built-in tables.
  std::filesystem::copy_file(CoastlinePath(DESKEPH_SOURCE_DIR "/data"), directory_ / "data" / "coastlines" / "coastlines.txt",
                             std::filesystem::copy_options::overwrite_existing);
  p = Run(map);
  EXPECT_EQ(p.status, 0) << p.errors;
  EXPECT_NE(p.out.find("Total solar eclipse of 1991 Jul 11"), std::string::npos);
}

}  // namespace
}  // namespace deskeph::cli
