// Sessions with the tables of other years: the year in the title and the built-in start date,
// every report over the year's dates, the span's edges, and the year's TDT - UT in navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "ScriptedSession.h"
#include "ephemeris/YearFile.h"

namespace deskeph::testing {
namespace {

const std::string kDataDirectory = std::string(DESKEPH_SOURCE_DIR) + "/data";
const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";

std::unique_ptr<const ephemeris::LoadedYearEphemeris> Load(int year) {
  ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(year, kDataDirectory);
  EXPECT_EQ(result.error, "");
  return std::move(result.loaded);
}

int CountMatching(const std::vector<std::string>& lines, const std::regex& pattern) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return std::regex_search(l, pattern); }));
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(YearSession, TitleAndBuiltInStartDate) {
  struct Case {
    int year;
    std::string startShown;  // the start date row of the initial values dialog
    std::string firstRow;    // the start of the first row of F3 F1 MARS
  };
  const Case cases[] = {
      {1960, "600101.00000", "2436934.50000  1960 Jan  1"},
      {2000, "2451544.50000", "2451544.50000  2000 Jan  1"},
      {2027, "270101.00000", "2461406.50000  2027 Jan  1"},
      {2049, "490101.00000", "2469442.50000  2049 Jan  1"},
      // 500101 is 1950: the later years start from the Julian date of January 1.
      {2050, "2469807.50000", "2469807.50000  2050 Jan  1"},
      {2059, "2473094.50000", "2473094.50000  2059 Jan  1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const auto loaded = Load(c.year);
    ASSERT_NE(loaded, nullptr);
    ScriptedSession run;
    EXPECT_EQ(run.Run(F(1) + F(7) + F(3) + F(1) + "MARS\n\n" + F(10), loaded->Value()), 0);
    const auto lines = run.ScreenLines();
    EXPECT_TRUE(Has(lines, "                      ║ Desk Ephemeris for the year " + std::to_string(c.year) + " ║"));
    EXPECT_EQ(run.session().initialValues.startDate, shell::BuiltInStartDate(c.year));
    EXPECT_NE(run.screen().find(c.startShown), std::string::npos);
    const auto row = std::find_if(lines.begin(), lines.end(),
                                  [&](const std::string& l) { return l.rfind(c.firstRow, 0) == 0; });
    EXPECT_NE(row, lines.end()) << run.screen();
    EXPECT_EQ(run.screen().find("allowed date"), std::string::npos);
  }
}

// Every report, with twilight and the navigation list, over five days of January of the year,
// from its built-in start date (yymmdd for 2027, the Julian date for 2059).
TEST(YearSession, EveryReportRunsOverTheYear) {
  struct Case {
    int year;
    std::string firstDay;  // Julian date of January 1, as the tables print it
  };
  const Case cases[] = {{2027, "2461406.50000"}, {2059, "2473094.50000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const std::string year = std::to_string(c.year);
    const auto loaded = Load(c.year);
    ASSERT_NE(loaded, nullptr);
    ScriptedSession run;
    const std::string input = F(3) + F(1) + "MARS\n\n" + F(3) + F(2) + "MOON\n\n" + F(3) + F(3) + "JUPITER\n\n" +
                              F(3) + F(4) + "EARTH\n\n" + F(4) + "SATURN\nI\n\n" + F(5) + "\n" + F(6) + "sun\n" +
                              F(1) + "\n" + F(7) + "ALL\n\n" + F(8) + "\n" + F(9) + "4\nn\n" + F(3) + F(1) +
                              "M31\n\n" + F(10);
    EXPECT_EQ(run.Run(input, loaded->Value()), 0);
    const auto lines = run.ScreenLines();
    EXPECT_EQ(run.screen().find("allowed date"), std::string::npos);
    // Five rows dated Jan 1 to 5 in each of F3 (five tables, M31 the last), F4, F5 and F6
    // (rise-set and twilight), and the headings of F7 and F8.
    EXPECT_EQ(CountMatching(lines, std::regex(year + R"( Jan  [1-5])")), 9 * 5 + 2) << run.screen();
    EXPECT_EQ(CountMatching(lines, std::regex("^" + c.firstDay.substr(0, 7) + R"(\.50000  )" + year +
                                              " Jan  1  0 00 00")),
              7);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kPause), 10);
    EXPECT_TRUE(Has(lines, "        Celestial Navigation Data for " + year + " Jan  1 at  0 00 00 UT (GMT)"));
    EXPECT_EQ(CountMatching(lines, std::regex(R"(^ARIES +\d+ \d\d\.\d$)")), 1);
    EXPECT_TRUE(Has(lines, "          Geocentric Configurations for " + year + " Jan  1 AT  0 00 00 TDT"));
  }
}

// Heliocentric places take their dates as TDB: a table from the last day of the span has that
// one line, one from the first day all five, one from the day before none.
TEST(YearSession, DatesOutsideTheYearsSpanEndTheTable) {
  struct Case {
    int year;
    std::string last, first, before;  // typed start dates
    std::string lastRow, firstRows, outside;
  };
  const Case cases[] = {
      // 2024's span is 2023 Dec 15 to 2025 Jan 18 (a leap year).
      {2024, "250118", "231215", "231214", R"(^2460693\.50000  2025 Jan 18)",
       R"(^24602(9[3-7])\.50000  2023 Dec 1[5-9])", R"(2025 Jan 19|2023 Dec 14)"},
      // 2059's, 2058 Dec 15 to 2060 Jan 19, typed as Julian dates (600119 would be 1960).
      {2059, "2473477.5", "2473077.5", "2473076.5", R"(^2473477\.50000  2060 Jan 19)",
       R"(^24730(7[7-9]|8[01])\.50000  2058 Dec 1[5-9])", R"(2060 Jan 20|2058 Dec 14)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const auto loaded = Load(c.year);
    ASSERT_NE(loaded, nullptr);
    ScriptedSession run;
    const std::string mars = F(7) + F(3) + F(3) + "MARS\n\n";
    EXPECT_EQ(run.Run(F(1) + F(1) + c.last + "\n" + mars + F(1) + F(1) + c.first + "\n" + mars + F(1) + F(1) +
                          c.before + "\n" + mars + F(10),
                      loaded->Value()),
              0);
    const auto lines = run.ScreenLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Julian Date after last allowed date."), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Julian Date before first allowed date."), 1);
    EXPECT_EQ(CountMatching(lines, std::regex(c.lastRow)), 1) << run.screen();
    EXPECT_EQ(CountMatching(lines, std::regex(c.firstRows)), 5);
    EXPECT_EQ(CountMatching(lines, std::regex(c.outside)), 0);
  }
}

// The navigation report converts its UT dates with the year's TDT - UT: the same tables with
// another value give other places.
TEST(YearSession, NavigationTakesTheYearsTdtMinusUt) {
  ephemeris::YearEphemeris later = ephemeris::kBuiltInEphemeris;
  later.deltaT += 60.0;
  ScriptedSession builtIn;
  ScriptedSession shifted;
  EXPECT_EQ(builtIn.Run(F(7) + "MOON\n\n" + F(10)), 0);
  EXPECT_EQ(shifted.Run(F(7) + "MOON\n\n" + F(10), later), 0);
  EXPECT_NE(builtIn.screen().find("Navigation"), std::string::npos);
  EXPECT_NE(builtIn.screen(), shifted.screen());
}

}  // namespace
}  // namespace deskeph::testing
