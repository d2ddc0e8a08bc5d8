// The date and clock texts of the tables: the time is rounded to its printed digits before it is
// split from the date, so that a row whose Julian date is 0 h shows 0 h of its own day, never
// "24 00 00" of the day before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ProcessInDirectory.h"
#include "ephemeris/DayNumber.h"
#include "shell/DateConversion.h"

namespace {

using deskeph::testing::Process;

const std::string kProgram = "'" DESKEPH_BINARY "'";

int MonthOf(const std::string& name) {
  static const std::string kNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
  return static_cast<int>(kNames.find(name) / 3) + 1;
}

// Every row "JD  yyyy Mon dd hh mm ss": the clock below 24 h, and date and clock naming the row's
// Julian date (printed to 1e-5 day). Result the number of rows seen.
int CheckRows(const std::string& text, const std::string& what) {
  static const std::regex kRow(R"(^ ?(\d{7}\.\d{5})  +(\d{4}) (\w{3}) +(\d+) +(\d+) (\d\d) (\d\d))");
  std::istringstream lines(text);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, kRow)) continue;
    ++rows;
    const double jd = std::stod(m[1]);
    const int hour = std::stoi(m[5]);
    EXPECT_LT(hour, 24) << what << ": " << line;
    const double shown = static_cast<double>(deskeph::ephemeris::JulianDayNumber(std::stoi(m[2]), MonthOf(m[3]),
                                                                                 std::stoi(m[4]))) -
                         0.5 + (hour * 3600.0 + std::stoi(m[6]) * 60.0 + std::stoi(m[7])) / 86400.0;
    EXPECT_NEAR(shown, jd, 1.0e-5) << what << ": " << line;
  }
  return rows;
}

class DateTexts : public deskeph::testing::ProcessInDirectory {};

TEST_F(DateTexts, ATimeThatRoundsTo24HoursIsShownAsTheNextDay) {
  struct Case {
    const char* arguments;
    int rows;
  };
  const Case cases[] = {
      {" sidereal --interval 1h --lines 200", 200},
      {" apparent MARS --start 2448300.5 --interval 0.3 --lines 11", 11},
      {" apparent MARS --start 2448300.5 --interval 90s --lines 2000", 2000},
      {" apparent MARS --start 2448300.5 --interval 13m --lines 3000", 3000},
      {" physical MARS --start 2448300.5 --interval 0.3 --lines 11", 11},
      // altaz shows zone time: in zone 0 its rows are the Julian date's UT.
      {" altaz MOON --start 2448303.4999999 --lines 1 --zone 0", 1},
      {" apparent MOON --topocentric --start 2448303.4999999 --lines 1", 1},
  };
  for (const Case& c : cases) {
    const Process p = Run(kProgram + c.arguments);
    EXPECT_EQ(p.status, 0) << c.arguments << ": " << p.errors;
    EXPECT_EQ(CheckRows(p.out, c.arguments), c.rows) << c.arguments;
  }
  // The tables without a year column and the headings that name their instant, the same way.
  const struct {
    const char* arguments;
    const char* shown;
  } others[] = {
      {" physical MARS --rotation --start 2448303.4999999 --lines 1", "2448303.50000 Feb 16  0 00 00 "},
      {" daily --start 2448303.49999999", "for 1991 Feb 16 AT  0 00 00 TDT"},
      {" navigation SUN --start 2448303.4999999", "for 1991 Feb 16 at  0 00 00 UT"},
  };
  for (const auto& o : others) {
    const Process p = Run(kProgram + o.arguments);
    EXPECT_NE(p.out.find(o.shown), std::string::npos) << o.arguments << ": " << p.out;
    EXPECT_EQ(p.out.find(" 24 00 00"), std::string::npos) << o.arguments << ": " << p.out;
  }

  // The menu: F1 with an interval of 0.01 day (after a Julian date), then F3 F1 MARS.
  std::ofstream(directory_ / "keys") << "\x1bOP\x1bOP2448300.5\n\x1bOS0.01\n\x1b[15~101\n\x1b[18~"
                                     << "\x1bOR\x1bOPMARS\n" << std::string(10, '\n') << "\x1b[21~";
  const Process menu = Run("LC_ALL=C " + kProgram + " < keys");
  EXPECT_EQ(menu.status, 0);
  EXPECT_EQ(CheckRows(menu.out, "menu"), 101) << menu.out;
}

// A start whose year the date texts cannot print, and a yymmdd date that names no day or a time
// of 24 h or more, are refused as the ISO form's are: exit status 2, nothing on standard output.
TEST_F(DateTexts, AbsurdStartDatesAreRefused) {
  struct Case {
    const char* arguments;
    int status;
  };
  const Case cases[] = {
      {" sidereal --start 1e7", 2},
      {" sidereal --start 1e9", 2},
      {" sidereal --start 2147483647", 2},
      {" sidereal --start 1e308", 2},
      {" sidereal --start 1000000", 2},
      {" altaz SUN --start 1e9", 2},
      {" riseset SUN --start 1e7", 2},
      {" apparent MARS --start 910230", 2},
      {" apparent MARS --start 910229", 2},
      {" apparent MARS --start 910431", 2},
      {" apparent MARS --start 910101.24", 2},
      {" apparent MARS --start 910101.1260", 2},
      {" apparent MARS --start 910101.120060", 2},
      {" sidereal --start 5373484.5", 2},
      // Days and times that are there.
      {" sidereal --start 920229", 0},
      {" sidereal --start 040229", 0},
      {" apparent MARS --start 910101.235959", 0},
      {" apparent MARS --start 911231", 0},
      {" sidereal --start 5373484", 0},
      {" sidereal --start 1721425.5", 0},
  };
  for (const Case& c : cases) {
    const Process p = Run(kProgram + c.arguments);
    EXPECT_EQ(p.status, c.status) << c.arguments << ": " << p.errors;
    if (c.status == 2) {
      EXPECT_EQ(p.out, "") << c.arguments;
      EXPECT_EQ(p.errors.rfind("deskeph: --start ", 0), 0u) << c.arguments << ": " << p.errors;
    } else {
      EXPECT_EQ(p.out.find("**"), std::string::npos) << c.arguments << ": " << p.out;
    }
  }
  // The same start dates from a defaults file.
  for (const char* start : {"10000000.0", "910230.0", "910101.24"}) {
    char line[40];
    std::snprintf(line, sizeof line, "%-19s%13s\n", "Start date", start);
    std::ofstream(directory_ / "DE.DFT") << line << "Latitude                40.0\nLongitude              -90.0\n"
                                         << "Interval                 1.0\nLines                    5\n"
                                         << "Zone                    -6\n";
    const Process p = Run(kProgram + " sidereal");
    EXPECT_EQ(p.status, 2) << start << ": " << p.out;
    EXPECT_EQ(p.errors.rfind("deskeph: DE.DFT: start date", 0), 0u) << start << ": " << p.errors;
    EXPECT_EQ(Run(kProgram + " sidereal --start 910101").status, 0) << start;
  }
}

// The one rounding of date and clock, at the edges of a day and of a year.
TEST(RoundedDateAndClock, CarriesIntoTheDateAtEveryResolution) {
  struct Case {
    double jd;
    long long unit;
    const char* expected;  // yyyy-mm-dd hh:mm:ss.mmm
  };
  const Case cases[] = {
      {2448303.5 - 0.4 / 86400.0, 1000, "1991-02-16 00:00:00.000"},
      {2448303.5 - 0.6 / 86400.0, 1000, "1991-02-15 23:59:59.000"},
      {2448622.5 - 29.0 / 86400.0, 60000, "1992-01-01 00:00:00.000"},
      {2448622.5 - 31.0 / 86400.0, 60000, "1991-12-31 23:59:00.000"},
      {2448622.5 - 0.0004 / 86400.0, 1, "1992-01-01 00:00:00.000"},
      {2448300.75, 1000, "1991-02-13 06:00:00.000"},
  };
  for (const Case& c : cases) {
    const deskeph::shell::DateAndClock t = deskeph::shell::RoundedDateAndClock(c.jd, c.unit);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld.%03lld", static_cast<long long>(t.year),
                  static_cast<long long>(t.month), static_cast<long long>(t.day), static_cast<long long>(t.hour),
                  static_cast<long long>(t.minute), static_cast<long long>(t.second),
                  static_cast<long long>(t.millisecond));
    EXPECT_EQ(std::string(text), c.expected) << c.jd;
  }
  const deskeph::shell::CalendarDate d = deskeph::shell::JulianToClockDate(2448303.5 - 0.4 / 86400.0, 0);
  EXPECT_EQ(d.day, 16);
  EXPECT_EQ(d.monthName, "Feb");
  EXPECT_EQ(d.hours, 0.0);
}

}  // namespace
