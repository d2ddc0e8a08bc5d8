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
      {"heliocentric MARS --start 2473076.5 --lines 3", {},
       "deskeph: Julian Date before first allowed date.\n"
       "deskeph: loaded are the tables of 2059 (2058 Dec 15 to 2060 Jan 19); --year 2058 has 2058 Dec 14\n"},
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

namespace {

// The shipped sample as ./DE.DFT, as the README suggests: its 1991 start date gives way to the
// chosen year's own, said once on standard error (the menu says it on the screen); a date that
// needs other tables names them.
class YearWithDefaultsFile : public deskeph::testing::ProcessInDirectory {
 protected:
  YearWithDefaultsFile() {
    std::filesystem::copy_file(std::string(DESKEPH_SOURCE_DIR) + "/data/DE.DFT", directory_ / "DE.DFT");
  }
};

TEST_F(YearWithDefaultsFile, StartDateOutsideTheChosenYearGivesWayToTheYearsOwn) {
  struct Case {
    const char* arguments;
    const char* firstRow;  // a part of the first row, on the year's January 1
  };
  const Case cases[] = {
      {" --year 2027 apparent MARS --lines 2", "\n2461406.50000  2027 Jan  1  0 00 00 "},
      {" --year 2027 sidereal --lines 2", "\n2461406.50000  2027 Jan  1  0 00 00 "},
      {" --year 2027 tonight", "Tonight, 2027 Jan 1 to Jan 2"},
      {" --year 2050 daily", "2050 Jan  1"},
      {" --year 2027 sidereal --lines 2 --format csv", "\n2461406.5,2027-01-01T00:00:00.000Z,"},
  };
  for (const Case& c : cases) {
    const Process p = Run(kProgram + c.arguments);
    EXPECT_EQ(p.status, 0) << c.arguments << ": " << p.errors;
    EXPECT_NE(p.out.find(c.firstRow), std::string::npos) << c.arguments << ": " << p.out;
    const std::string year = std::string(c.arguments).substr(8, 4);
    EXPECT_EQ(p.errors, "deskeph: warning: DE.DFT: the start date 1991 Jan 1 is outside the tables of " + year +
                            " (" + std::to_string(std::stoi(year) - 1) + " Dec 15 to " +
                            std::to_string(std::stoi(year) + 1) + " Jan " +
                            (std::stoi(year) % 4 == 0 ? "18" : "19") + "); " + year + " Jan 1 is used\n")
        << c.arguments;
  }
  // A --start inside the year is taken without a word; without --year the 1991 tables are used.
  EXPECT_EQ(Run(kProgram + " --year 2027 sidereal --start 2027-03-01").errors, "");
  EXPECT_EQ(Run(kProgram + " sidereal").errors, "");

  // The menu says it with the other defaults-file messages, and its reports are of the year.
  std::ofstream(directory_ / "keys") << "\x1b[15~\n\x1b[21~";
  const Process menu = Run(kProgram + " --year 2050 < keys");
  EXPECT_EQ(menu.status, 0);
  EXPECT_NE(menu.out.find("Start date in DE.DFT is outside the tables of 2050."), std::string::npos) << menu.out;
  EXPECT_NE(menu.out.find("2469807.50000  2050 Jan  1  0 00 00"), std::string::npos) << menu.out;
  EXPECT_EQ(menu.out.find("allowed date"), std::string::npos) << menu.out;
}

TEST_F(YearWithDefaultsFile, ASpanMessageNamesTheLoadedTablesAndTheYearThatHasTheDate) {
  struct Case {
    const char* arguments;
    const char* advice;
  };
  const Case cases[] = {
      {" riseset SUN --start 2027-01-05",
       "deskeph: loaded are the tables of 1991 (1990 Dec 15 to 1992 Jan 19); --year 2027 has 2027 Jan 5\n"},
      {" apparent MARS --start 1980-06-01",
       "deskeph: loaded are the tables of 1991 (1990 Dec 15 to 1992 Jan 19); --year 1980 has 1980 Jun 1\n"},
      {" --year 2027 apparent MARS --start 1991-03-01",
       "deskeph: loaded are the tables of 2027 (2026 Dec 15 to 2028 Jan 19); --year 1991 has 1991 Mar 1\n"},
      {" daily --start 2448200.5",
       "deskeph: loaded are the tables of 1991 (1990 Dec 15 to 1992 Jan 19); --year 1990 has 1990 Nov 5\n"},
  };
  for (const Case& c : cases) {
    const Process p = Run(kProgram + c.arguments);
    EXPECT_EQ(p.status, 3) << c.arguments;
    EXPECT_NE(p.errors.find("allowed date.\n"), std::string::npos) << c.arguments << ": " << p.errors;
    EXPECT_TRUE(p.errors.ends_with(c.advice)) << c.arguments << ": " << p.errors;
  }
  // A table that runs out inside, or a date no year's tables have, keeps the message alone.
  for (const char* arguments : {" apparent MARS --start 1992-01-17 --lines 5", " apparent MARS --start 1900-01-01"}) {
    const Process p = Run(kProgram + arguments);
    EXPECT_EQ(p.status, 3) << arguments;
    EXPECT_EQ(p.errors.find('\n'), p.errors.size() - 1) << arguments << ": " << p.errors;
  }
}

}  // namespace
