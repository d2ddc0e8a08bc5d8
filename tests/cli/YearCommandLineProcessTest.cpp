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
  EXPECT_NE(version.out.find("Ephemeris span: 2026 Dec 15 to 2028 Jan 19 (JD 2461389.5 to 2461789.5, TDB)"),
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

// The csv numbers are taken from the report's own places, which are computed with the year's
// TDT - UT: every object row of the navigation table has them.
TEST_F(YearCommandLine, NavigationCsvOfAnotherYearHasItsNumbers) {
  const Process csv = Run(kProgram + " --year 2027 navigation MARS --start 2027-06-01T20:00 --lat 50 --lon -5 --format csv");
  ASSERT_EQ(csv.status, 0) << csv.errors;
  for (const char* object : {"\r\n2461558.3333333335,2027-06-01T20:00:00.000,MARS,",
                             "\r\n2461558.3333333335,2027-06-01T20:00:00.000,SUN,"}) {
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
      {"--year 1959", good, "deskeph: --year '1959': the years are 1960 to 2049\n"},
      {"--year 2050 sidereal", good, "deskeph: --year '2050': the years are 1960 to 2049\n"},
      {"--year 20x7", good, "deskeph: --year '20x7': the years are 1960 to 2049\n"},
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
