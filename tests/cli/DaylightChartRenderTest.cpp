// The daylight chart as a reader gets it: a well-formed SVG document that rsvg-convert renders,
// with the colours that must hold at chosen dates and hours. Needs rsvg-convert (librsvg2-bin),
// xmllint (libxml2-utils) and python3, which .ci/run installs; without them the tests fail.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "cli/DaylightChart.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::cli {
namespace {

using G = ChartGeometry;

constexpr double kJan1 = 2448257.5;  // 1991 Jan 1, 0h

// The days of a year's chart, from the same day loop the table runs.
ChartDays YearOfDays(double latitude, double longitude, std::int16_t zone) {
  ephemeris::SilentMessageSink messages;
  ephemeris::Ephemeris ephemeris{messages};
  ephemeris.accuracyLevel = 2;
  ephemeris::PrecessionNutation rotations{ephemeris};
  catalog::CatalogMemory catalog = catalog::MakeBuiltInCatalogMemory();
  catalog::CatalogStarSource stars{catalog};
  ephemeris::PlaceComputation places{ephemeris, rotations, stars};
  reports::RiseSetComputation computation{ephemeris, places};
  computation.StartRiseSet(ephemeris::kSun, latitude, longitude, zone, kJan1);
  ChartDays days;
  EXPECT_EQ(ComputeChartDays(computation, 365, days), 0);
  EXPECT_EQ(days.rows.size(), 365u);
  return days;
}

// The index of a date among the chart's days, or -1.
int IndexOf(const ChartDays& days, std::string_view month, int day) {
  for (std::size_t i = 0; i < days.rows.size(); ++i) {
    if (days.rows[i].monthName == month && days.rows[i].day == day) return static_cast<int>(i);
  }
  return -1;
}

struct Rgb {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

Rgb FromHex(std::string_view hex) {
  const unsigned long value = std::stoul(std::string(hex.substr(1)), nullptr, 16);
  return Rgb{static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
             static_cast<unsigned char>(value)};
}

// The band whose fill a pixel has exactly, if any (edges and lines mix colours).
std::optional<SkyBand> BandOf(Rgb pixel) {
  for (SkyBand band :
       {SkyBand::kDay, SkyBand::kCivil, SkyBand::kNautical, SkyBand::kAstronomical, SkyBand::kNight}) {
    if (FromHex(BandColour(band)) == pixel) return band;
  }
  return std::nullopt;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Runs a shell command, giving its standard output; status gets its exit status.
std::string Shell(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  status = pclose(pipe);
  return output;
}

// The output of a query, without the line end some versions of xmllint add.
std::string Answer(const std::string& command) {
  int status = 0;
  std::string output = Shell(command, status);
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  return status == 0 ? output : "(" + command + " failed)";
}

bool HaveTool(const char* name) {
  int status = 0;
  Shell(std::string("command -v ") + name + " >/dev/null 2>&1", status);
  return status == 0;
}

class DaylightChartRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"rsvg-convert", "xmllint", "python3"}) {
      ASSERT_TRUE(HaveTool(tool)) << tool
                                  << " is missing: the chart tests need librsvg2-bin, libxml2-utils and python3 "
                                     "(.ci/run installs them)";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "deskeph-chart-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (directory_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The SVG rendered at zoom (user units to pixels) and read back as RGB pixels.
  Picture Render(const std::string& svg, double zoom) {
    const std::string svgPath = Write("chart.svg", svg);
    const std::string pngPath = (directory_ / "chart.png").string();
    const std::string ppmPath = (directory_ / "chart.ppm").string();
    int status = 0;
    const std::string zoomText = std::to_string(zoom);
    Shell("rsvg-convert -f png -z " + zoomText + " -o '" + pngPath + "' '" + svgPath + "' 2>&1", status);
    EXPECT_EQ(status, 0) << "rsvg-convert failed";
    const std::string converter = std::string(DESKEPH_SOURCE_DIR) + "/tests/cli/png_to_ppm.py";
    const std::string message = Shell("python3 '" + converter + "' '" + pngPath + "' '" + ppmPath + "' 2>&1", status);
    EXPECT_EQ(status, 0) << message;
    std::ifstream in(ppmPath, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    EXPECT_EQ(magic, "P6");
    picture.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    return picture;
  }

  std::filesystem::path directory_;
};

// The pixel at the middle of a day's column and a zone hour.
Rgb PixelAt(const Picture& picture, double zoom, int dayIndex, int dayCount, double hours) {
  const int x = static_cast<int>(std::floor(G::DayX(dayIndex + 0.5, dayCount) * zoom));
  const int y = static_cast<int>(std::floor(G::HourY(hours) * zoom));
  return picture.At(x, y);
}

std::string NameOf(Rgb pixel) {
  const std::optional<SkyBand> band = BandOf(pixel);
  if (band) return std::string(BandName(*band));
  char text[32];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", pixel.r, pixel.g, pixel.b);
  return text;
}

TEST_F(DaylightChartRenderTest, IsOneWellFormedSvgDocumentOfFixedGeometry) {
  std::string roots[2];
  const double places[2][3] = {{60.0, 15.0, 1.0}, {-70.0, 0.0, 0.0}};
  for (int p = 0; p < 2; ++p) {
    const ChartDays days = YearOfDays(places[p][0], places[p][1], static_cast<std::int16_t>(places[p][2]));
    const std::string path =
        Write("place.svg", DaylightChartSvg(days, {places[p][0], places[p][1], static_cast<std::int16_t>(places[p][2])}));
    int status = 0;
    const std::string errors = Shell("xmllint --noout '" + path + "' 2>&1", status);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(Answer("xmllint --xpath 'count(/*)' '" + path + "'"), "1");
    EXPECT_EQ(Answer("xmllint --xpath 'local-name(/*)' '" + path + "'"), "svg");
    EXPECT_EQ(Answer("xmllint --xpath 'string(/*/@viewBox)' '" + path + "'"), "0 0 1200 720");
    // Only the data and the texts differ between places: the root, and so the size and the
    // viewBox, are the same.
    roots[p] = Answer("xmllint --xpath '/*/@*' '" + path + "'");
  }
  EXPECT_FALSE(roots[0].empty());
  EXPECT_EQ(roots[0], roots[1]);
}

TEST_F(DaylightChartRenderTest, MidsummerAt60North) {
  const ChartDays days = YearOfDays(60.0, 15.0, 1);
  const Picture picture = Render(DaylightChartSvg(days, {60.0, 15.0, 1}), 1.0);
  ASSERT_EQ(picture.width, static_cast<int>(G::kWidth));
  ASSERT_EQ(picture.height, static_cast<int>(G::kHeight));
  const int june21 = IndexOf(days, "Jun", 21);
  ASSERT_GE(june21, 0);
  const int n = static_cast<int>(days.rows.size());
  // Just after 0h the Sun is between -6 and -12 degrees (its lowest is about -6.6); the hour
  // lines and the transit curve are kept clear of by a few pixels.
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, june21, n, 0.1)), BandName(SkyBand::kNautical));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, june21, n, 23.9)), BandName(SkyBand::kNautical));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, june21, n, 11.67)), BandName(SkyBand::kDay));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, june21, n, 12.33)), BandName(SkyBand::kDay));
  // Midwinter at the same place: night at midnight.
  const int december21 = IndexOf(days, "Dec", 21);
  ASSERT_GE(december21, 0);
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, december21, n, 0.1)), BandName(SkyBand::kNight));
}

TEST_F(DaylightChartRenderTest, MidwinterAt70NorthHasNoDay) {
  const ChartDays days = YearOfDays(70.0, 15.0, 1);
  const Picture picture = Render(DaylightChartSvg(days, {70.0, 15.0, 1}), 1.0);
  const int december21 = IndexOf(days, "Dec", 21);
  ASSERT_GE(december21, 0);
  const int n = static_cast<int>(days.rows.size());
  for (double hours : {11.67, 12.33}) {
    const std::optional<SkyBand> band = BandOf(PixelAt(picture, 1.0, december21, n, hours));
    ASSERT_TRUE(band.has_value()) << hours;
    EXPECT_NE(*band, SkyBand::kDay) << hours;
  }
  // Not a pixel of the day's column has the day's colour.
  const int x = static_cast<int>(std::floor(G::DayX(december21 + 0.5, n)));
  for (int y = static_cast<int>(G::kPlotTop) + 1; y < static_cast<int>(G::kPlotTop + G::kPlotHeight); ++y) {
    ASSERT_NE(BandOf(picture.At(x, y)), SkyBand::kDay) << y;
  }
}

TEST_F(DaylightChartRenderTest, TwilightsAtTheEquatorAreShort) {
  const ChartDays days = YearOfDays(0.0, 0.0, 0);
  constexpr double zoom = 2.0;
  const Picture picture = Render(DaylightChartSvg(days, {0.0, 0.0, 0}), zoom);
  const int n = static_cast<int>(days.rows.size());
  const double pixelsPerHour = G::kPlotHeight / 24.0 * zoom;
  const int top = static_cast<int>(G::kPlotTop * zoom) + 2;
  const int bottom = static_cast<int>((G::kPlotTop + G::kPlotHeight) * zoom) - 2;
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(std::string(days.rows[static_cast<std::size_t>(i)].monthName) + " " +
                 std::to_string(days.rows[static_cast<std::size_t>(i)].day));
    const int x = static_cast<int>(std::floor(G::DayX(i + 0.5, n) * zoom));
    const double noonY = G::HourY(days.rows[static_cast<std::size_t>(i)].transitHours) * zoom;
    for (SkyBand band : {SkyBand::kCivil, SkyBand::kNautical, SkyBand::kAstronomical}) {
      // The rows of the band's colour in the morning (below the transit) and the evening.
      int first[2] = {bottom, bottom}, last[2] = {-1, -1};
      for (int y = top; y <= bottom; ++y) {
        if (BandOf(picture.At(x, y)) != band) continue;
        const int half = y > noonY ? 0 : 1;
        first[half] = std::min(first[half], y);
        last[half] = std::max(last[half], y);
      }
      for (int half = 0; half < 2; ++half) {
        ASSERT_GE(last[half], first[half]) << BandName(band) << (half == 0 ? " morning" : " evening") << " missing";
        const double minutes = (last[half] - first[half] + 1) / pixelsPerHour * 60.0;
        EXPECT_LT(minutes, 30.0) << BandName(band) << (half == 0 ? " morning" : " evening");
      }
    }
  }
}

}  // namespace
}  // namespace deskeph::cli
