// The daylight chart as a reader gets it: a well-formed SVG document that rsvg-convert renders,
// with the colours that must hold at chosen dates and hours. Needs rsvg-convert (librsvg2-bin),
// xmllint (libxml2-utils) and python3, which .ci/run installs; without them the tests fail.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "views/DaylightChart.h"

namespace deskeph::cli {
namespace {

using G = ChartGeometry;

// Days of 1991 from Jan 1 (index 0): Jun 21 is the 172nd day, Dec 21 the 355th.
constexpr int kJune21 = 171;
constexpr int kDecember21 = 354;
constexpr int kDays = 365;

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
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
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

  struct Chart {
    int status = -1;
    std::string svg, errors;
  };

  // The program run as a user runs it, in the test's own directory (no defaults file there).
  Chart RunProgram(const std::string& arguments) {
    Chart chart;
    const std::string out = (directory_ / "out.svg").string(), err = (directory_ / "errors.txt").string();
    Shell("cd '" + directory_.string() + "' && '" DESKEPH_BINARY "' " + arguments + " > out.svg 2> errors.txt",
          chart.status);
    chart.status = WIFEXITED(chart.status) ? WEXITSTATUS(chart.status) : -1;
    chart.svg = Read(out);
    chart.errors = Read(err);
    return chart;
  }

  // A year's chart from Jan 1 at the place, as the program writes it.
  std::string YearChart(double latitude, double longitude, int zone) {
    const Chart chart = RunProgram("riseset SUN --twilight --format svg --start 1991-01-01 --lines 365 --lat " +
                                   std::to_string(latitude) + " --lon " + std::to_string(longitude) + " --zone " +
                                   std::to_string(zone));
    EXPECT_EQ(chart.status, 0) << chart.errors;
    return chart.svg;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    EXPECT_EQ(picture.rgb.size(),
              static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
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
  const std::string svgs[2] = {YearChart(60.0, 15.0, 1), YearChart(-70.0, 0.0, 0)};
  for (int p = 0; p < 2; ++p) {
    const std::string path = Write("place.svg", svgs[p]);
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
  EXPECT_NE(svgs[0], svgs[1]);
}

TEST_F(DaylightChartRenderTest, MidsummerAt60North) {
  const Picture picture = Render(YearChart(60.0, 15.0, 1), 1.0);
  ASSERT_EQ(picture.width, static_cast<int>(G::kWidth));
  ASSERT_EQ(picture.height, static_cast<int>(G::kHeight));
  // Just after 0h the Sun is between -6 and -12 degrees (its lowest is about -6.6); the samples
  // keep a few pixels clear of the hour lines and the transit curve.
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kJune21, kDays, 0.1)), BandName(SkyBand::kNautical));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kJune21, kDays, 23.9)), BandName(SkyBand::kNautical));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kJune21, kDays, 11.67)), BandName(SkyBand::kDay));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kJune21, kDays, 12.33)), BandName(SkyBand::kDay));
  // Midwinter at the same place: night at midnight.
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kDecember21, kDays, 0.1)), BandName(SkyBand::kNight));
}

TEST_F(DaylightChartRenderTest, MidwinterAt70NorthHasNoDay) {
  const Picture picture = Render(YearChart(70.0, 15.0, 1), 1.0);
  for (double hours : {11.67, 12.33}) {
    const std::optional<SkyBand> band = BandOf(PixelAt(picture, 1.0, kDecember21, kDays, hours));
    ASSERT_TRUE(band.has_value()) << hours;
    EXPECT_NE(*band, SkyBand::kDay) << hours;
  }
  // Not a pixel of the day's column has the day's colour.
  const int x = static_cast<int>(std::floor(G::DayX(kDecember21 + 0.5, kDays)));
  for (int y = static_cast<int>(G::kPlotTop) + 1; y < static_cast<int>(G::kPlotTop + G::kPlotHeight); ++y) {
    ASSERT_NE(BandOf(picture.At(x, y)), SkyBand::kDay) << y;
  }
}

TEST_F(DaylightChartRenderTest, TwilightsAtTheEquatorAreShort) {
  constexpr double zoom = 2.0;
  const Picture picture = Render(YearChart(0.0, 0.0, 0), zoom);
  const double pixelsPerHour = G::kPlotHeight / 24.0 * zoom;
  const int top = static_cast<int>(G::kPlotTop * zoom) + 2;
  const int bottom = static_cast<int>((G::kPlotTop + G::kPlotHeight) * zoom) - 2;
  // On the Greenwich meridian in UT the Sun transits within 17 minutes of noon.
  const double noonY = G::HourY(12.0) * zoom;
  for (int i = 0; i < kDays; ++i) {
    SCOPED_TRACE("day " + std::to_string(i + 1));
    const int x = static_cast<int>(std::floor(G::DayX(i + 0.5, kDays) * zoom));
    for (SkyBand band : {SkyBand::kCivil, SkyBand::kNautical, SkyBand::kAstronomical}) {
      // The rows of the band's colour in the morning (below noon) and in the evening.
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

TEST_F(DaylightChartRenderTest, EventsPastMidnightAt60NorthInZonePlus12) {
  // Eleven hours east of its meridian the zone puts the local transit near 23h: at midsummer the
  // Sun sets about 8h 25m the next morning (an "f" time) and sinks to -6.6 degrees near 11h.
  const Picture picture = Render(YearChart(60.0, 15.0, 12), 1.0);
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kJune21, kDays, 4.5)), BandName(SkyBand::kDay));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kJune21, kDays, 10.5)), BandName(SkyBand::kNautical));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kJune21, kDays, 22.5)), BandName(SkyBand::kDay));
  // At midwinter the day of the transit near 23h runs from about 20h to 2h the next morning; the
  // night from about 5h to 17h.
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kDecember21, kDays, 1.3)), BandName(SkyBand::kDay));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kDecember21, kDays, 10.5)), BandName(SkyBand::kNight));
  EXPECT_EQ(NameOf(PixelAt(picture, 1.0, kDecember21, kDays, 23.5)), BandName(SkyBand::kDay));
}

TEST_F(DaylightChartRenderTest, CommandLine) {
  // The chart is the twilight table's picture: the Sun's, with --twilight.
  struct Refused {
    const char* arguments;
    const char* message;
  };
  const Refused refused[] = {
      {"riseset SUN --format svg", "deskeph: --format 'svg': not a format of this report"},
      {"riseset MOON --twilight --format svg", "deskeph: --twilight: the twilight table is given for the SUN only"},
  };
  for (const Refused& r : refused) {
    const Chart chart = RunProgram(std::string(r.arguments) + " --start 1991-01-01 --lines 3");
    EXPECT_EQ(chart.status, 2) << r.arguments;
    EXPECT_EQ(chart.svg, "") << r.arguments;
    EXPECT_EQ(chart.errors.rfind(r.message, 0), 0u) << r.arguments << "\n" << chart.errors;
  }
  // A table that runs past the ephemeris ends early: the days it has are drawn, status 3.
  const Chart early = RunProgram("riseset SUN --twilight --format svg --start 1991-12-01 --lines 60 --lat 40");
  EXPECT_EQ(early.status, 3) << early.errors;
  EXPECT_NE(early.errors.find("after last allowed date"), std::string::npos) << early.errors;
  const std::string path = Write("early.svg", early.svg);
  int status = 0;
  const std::string errors = Shell("xmllint --noout '" + path + "' 2>&1", status);
  EXPECT_EQ(status, 0) << errors;
  EXPECT_NE(early.svg.find("Daylight and twilight 1991\u20131992"), std::string::npos);
}

}  // namespace
}  // namespace deskeph::cli
