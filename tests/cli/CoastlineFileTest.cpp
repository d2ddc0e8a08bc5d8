// The coastline file as the program reads it: the shipped file whole, and a damaged or foreign
// file refused with its line, never half read.
#include "shell/CoastlineFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace deskeph::cli {
namespace {

TEST(CoastlineFile, TheShippedFileIsReadWhole) {
  std::vector<CoastRun> runs;
  std::string error;
  ASSERT_TRUE(LoadCoastlines(CoastlinePath(DESKEPH_SOURCE_DIR "/data"), runs, error)) << error;
  std::size_t points = 0;
  bool south = false, east = false, west = false;
  // Coordinates are in hundredths of a degree, so the flags ask for a point south of 60 S and
  // points within 10 degrees of the 180th meridian on both sides; each flag, once set, stays set
  // across runs.
  for (const CoastRun& run : runs) {
    EXPECT_GE(run.size(), 2u);
    points += run.size();
    for (const CoastPoint& p : run) {
      south = south || p.latitude < -6000;  // Antarctica
      east = east || p.longitude > 17000;
      west = west || p.longitude < -17000;
    }
  }
  EXPECT_GT(runs.size(), 500u);
  EXPECT_GT(points, 5000u);
  EXPECT_TRUE(south && east && west);
}

TEST(CoastlineFile, DamagedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "are not a coastline file of this program"},
      {"# some other file\n100 200 300 400\n", "are not a coastline file of this program"},
      {"# deskeph coastlines 1: x\n100 200 300\n", "damaged (line 2)"},
      {"# deskeph coastlines 1: x\n100 200\n", "damaged (line 2)"},
      {"# deskeph coastlines 1: x\n100 200 300 400\n18001 0 0 0\n", "damaged (line 3)"},
      {"# deskeph coastlines 1: x\n0 9001 0 0\n", "damaged (line 2)"},
      {"# deskeph coastlines 1: x\n0 0  0 0\n", "damaged (line 2)"},
      {"# deskeph coastlines 1: x\n0 0 0 x\n", "damaged (line 2)"},
      {"# deskeph coastlines 1: x\n0 0 0 99999999999\n", "damaged (line 2)"},
      {"# deskeph coastlines 1: x\n0 0 0 0\r\n", "damaged (line 2)"},
  };
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "deskeph-coastlines-test.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load; opening truncates what the previous case wrote.
    std::ofstream(path, std::ios::binary) << c.text;
    // Starting with one run makes a good line appended before the damaged one visible as a second
    // run.
    std::vector<CoastRun> runs = {CoastRun{CoastPoint{1, 2}}};
    std::string error;
    EXPECT_FALSE(LoadCoastlines(path.string(), runs, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(runs.empty() || runs.size() == 1u);
  }
  std::vector<CoastRun> runs;
  std::string error;
  EXPECT_FALSE(LoadCoastlines((path.string() + ".missing"), runs, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
  // Notes and empty lines after the header are skipped, and the extreme values themselves are
  // accepted. Each pair is longitude, then latitude.
  std::ofstream(path, std::ios::binary) << "# deskeph coastlines 1: x\n# a note\n\n-18000 -9000 18000 9000\n";
  ASSERT_TRUE(LoadCoastlines(path.string(), runs, error)) << error;
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0][1].longitude, 18000);
  EXPECT_EQ(runs[0][0].latitude, -9000);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace deskeph::cli
