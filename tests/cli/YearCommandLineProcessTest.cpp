// --year on the real program as a process: a report and --version of another year, the
// interactive program's title, and the refusals before anything is drawn when the year is out
// of range or its file missing or damaged.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProcessInDirectory.h"

namespace {

using deskeph::testing::Process;
using deskeph::testing::ReadAll;

class YearCommandLine : public deskeph::testing::ProcessInDirectory {
 protected:
  YearCommandLine() { std::ofstream(directory_ / "quit") << "\x1b[21~"; }

  // A data directory whose 2027 file is the given bytes.
  std::string DataDirectoryWith2027(const std::string& bytes) const {
    std::filesystem::create_directories(directory_ / "data/ephemeris");
    std::ofstream(directory_ / "data/ephemeris/2027.eph", std::ios::binary) << bytes;
    return (directory_ / "data").string();
  }
};

const std::string kProgram = "'" DESKEPH_BINARY "'";
const std::string kYearFile = std::string(DESKEPH_SOURCE_DIR) + "/data/ephemeris/2027.eph";

TEST_F(YearCommandLine, ReportVersionAndMenuOfAnotherYear) {
  const Process table = Run(kProgram + " --year 2027 apparent MARS --lines 2");
  EXPECT_EQ(table.status, 0) << table.errors;
  EXPECT_EQ(table.errors, "");
  EXPECT_NE(table.out.find("\n2461406.50000  2027 Jan  1  0 00 00 "), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("\n2461407.50000  2027 Jan  2  0 00 00 "), std::string::npos);

  const Process version = Run(kProgram + " --version --year 2027");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("Ephemeris span: 2026-12-15 to 2028-01-19 (JD 2461389.5 to 2461789.5, TDB)"),
            std::string::npos)
      << version.out;
  EXPECT_NE(version.out.find("Tables of the year 2027, TDT - UT 68.80 s"), std::string::npos);
  EXPECT_NE(version.out.find("ephemeris/2027.eph"), std::string::npos);

  const Process menu = Run(kProgram + " --year 2027 < quit");
  EXPECT_EQ(menu.status, 0);
  EXPECT_NE(menu.out.find("Desk Ephemeris for the year 2027"), std::string::npos) << menu.out;
  const Process builtIn = Run(kProgram + " --year 1991 < quit");
  EXPECT_EQ(builtIn.out, Run(kProgram + " < quit").out);

  // The table stops at the year's last allowed date, as 1991's does at its own.
  const Process edge = Run(kProgram + " --year 2027 physical MARS --start 2461788.5 --lines 3");
  EXPECT_EQ(edge.status, 3);
  EXPECT_NE(edge.out.find("2461788.50000"), std::string::npos) << edge.out;
  EXPECT_EQ(edge.errors, "deskeph: Julian Date after last allowed date.\n");
}

// The last year DE200 holds: every report from the built-in start date, which is the Julian
// date of January 1 (590101 is 1959, before the span), and the edges of the span.
TEST_F(YearCommandLine, EveryReportOfTheLastYear) {
  struct Case {
    std::string arguments;
    std::string expected;  // a part of standard output
  };
  const std::string firstRow = "\n2473094.50000  2059 Jan  1  0 00 00 ";
  const Case cases[] = {
      {"apparent MARS", firstRow},
      {"astrometric MOON", firstRow},
      {"heliocentric JUPITER", firstRow},
      {"barycentric EARTH", firstRow},
      {"physical SATURN", firstRow},
      {"physical MARS --rotation", "\n2473094.50000 Jan  1  0 00 00 "},
      {"sidereal", firstRow},
      {"riseset SUN --twilight", "\n2059 Jan  1  2473095.0"},
      {"navigation ALL", "Celestial Navigation Data for 2059 Jan  1 at  0 00 00 UT (GMT)"},
      {"daily", "Geocentric Configurations for 2059 Jan  1 AT  0 00 00 TDT"},
      {"apparent SUN --start 2059-06-21T12:00", "\n2473266.00000  2059 Jun 21 12 00 00 "},
  };
  for (const Case& c : cases) {
    const Process run = Run(kProgram + " --year 2059 " + c.arguments + " --lines 2");
    EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.errors;
    EXPECT_EQ(run.errors, "") << c.arguments;
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << "\n" << run.out;
  }

  const Process version = Run(kProgram + " --version --year 2059");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("Ephemeris span: 2058-12-15 to 2060-01-19 (JD 2473077.5 to 2473477.5, TDB)"),
            std::string::npos)
      << version.out;
  EXPECT_NE(version.out.find("Tables of the year 2059, TDT - UT 77.48 s\nWith --year: 1960 to 2059\n"),
            std::string::npos);

  struct Edge {
    std::string arguments;
    std::vector<std::string> rows;  // the rows the table keeps; none when empty
    std::string message;
  };
  const Edge edges[] = {
      {"physical MARS --start 2473476.5 --lines 3",
       {"\n2473476.50000  2060 Jan 18  0 00 00 ", "\n2473477.50000  2060 Jan 19  0 00 00 "},
       "deskeph: Julian Date after last allowed date.\n"},
      {"heliocentric MARS --start 2473076.5 --lines 3", {}, "deskeph: Julian Date before first allowed date.\n"},
      {"apparent MARS --start 590101 --lines 2", {}, "deskeph: Julian Date before first allowed date.\n"},
  };
  for (const Edge& e : edges) {
    const Process run = Run(kProgram + " --year 2059 " + e.arguments);
    EXPECT_EQ(run.status, 3) << e.arguments;
    EXPECT_EQ(run.errors, e.message) << e.arguments;
    std::size_t rows = 0;
    for (std::size_t at = run.out.find("\n24"); at != std::string::npos; at = run.out.find("\n24", at + 1)) ++rows;
    EXPECT_EQ(rows, e.rows.size()) << e.arguments << "\n" << run.out;
    for (const std::string& row : e.rows) EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
  }
}

// The csv numbers are taken from the report's own places, which are computed with the year's
// TDT - UT: every object row of the navigation table has them.
TEST_F(YearCommandLine, NavigationCsvOfAnotherYearHasItsNumbers) {
  const Process csv = Run(kProgram + " --year 2027 navigation MARS --start 2027-06-01T20:00 --lat 50 --lon -5 --format csv");
  ASSERT_EQ(csv.status, 0) << csv.errors;
  for (const char* object : {"\r\n2461558.3333333335,2027-06-01T20:00:00.000Z,MARS,",
                             "\r\n2461558.3333333335,2027-06-01T20:00:00.000Z,SUN,"}) {
    const std::size_t row = csv.out.find(object);
    ASSERT_NE(row, std::string::npos) << object << "\n" << csv.out;
    const std::size_t fields = row + std::string(object).size();
    // GHA, Dec, Hc and Zn: four numbers, not empty fields.
    EXPECT_NE(csv.out.substr(fields, 1), ",") << csv.out;
    const std::string rest = csv.out.substr(fields, csv.out.find("\r\n", fields) - fields);
    EXPECT_EQ(rest.find(",,,"), std::string::npos) << rest;
  }
}

TEST_F(YearCommandLine, RefusedBeforeAnythingIsDrawn) {
  const std::string good = ReadAll(kYearFile);
  ASSERT_EQ(good.size(), 26788u);
  std::string flipped = good;
  flipped[5000] = static_cast<char>(flipped[5000] ^ 0x01);
  struct Case {
    std::string arguments;
    std::string bytes;    // of the 2027 file in the data directory; empty: no such file
    std::string message;  // standard error, "DATA" standing for the data directory
  };
  const Case cases[] = {
      {"--year 1959", good, "deskeph: --year '1959': the years are 1960 to 2059\n"},
      {"--year 2060 sidereal", good, "deskeph: --year '2060': the years are 1960 to 2059\n"},
      {"--year 20x7", good, "deskeph: --year '20x7': the years are 1960 to 2059\n"},
      {"--year 2027", good.substr(0, 1000), "deskeph: DATA/ephemeris/2027.eph is truncated: 1000 bytes of 26788\n"},
      {"--year 2027 daily", flipped,
       "deskeph: DATA/ephemeris/2027.eph is damaged: its checksum does not match its content\n"},
      {"--year 2027", "", "deskeph: cannot read the tables of 2027, DATA/ephemeris/2027.eph: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const std::string data = DataDirectoryWith2027(c.bytes);
    if (c.bytes.empty()) std::filesystem::remove(directory_ / "data/ephemeris/2027.eph");
    const Process run = Run("DESKEPH_DATA_DIR='" + data + "' " + kProgram + " " + c.arguments + " < quit");
    std::string expected = c.message;
    if (const auto at = expected.find("DATA"); at != std::string::npos) expected.replace(at, 4, data);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;  // not even the menu
    EXPECT_EQ(run.errors, expected);
  }
}

}  // namespace
