// Initial values far outside what the program is made for: the reports still show what they
// compute, and every field that cannot hold its value shows asterisks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptedSession.h"

namespace deskeph::testing {
namespace {

const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";

// A longitude of several turns is the longitude it comes to: headings and tables of F5, F6 and
// F7 are those of that longitude, character for character.
TEST(AbsurdInitialValuesSession, ALongitudeOfManyTurnsGivesTheTablesOfItsReducedValue) {
  const std::string input = F(6) + "SUN\n" + F(2) + F(7) + "SUN\n\n" + F(5) + "\n" + F(10);
  std::string reference;
  for (double longitude : {-80.0, 1000.0, 100000.0, -1160.0}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", DefaultsFileText({.longitude = longitude}));
    EXPECT_EQ(run.Run(input), 0);
    const auto lines = run.ScreenLines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "                * * Sidereal Times for Longitude W  80 00.0 * *") !=
                lines.end())
        << longitude;
    if (reference.empty()) {
      reference = run.screen();
      // The run really holds the three tables.
      EXPECT_EQ(std::count(lines.begin(), lines.end(), kPause), 2);
      EXPECT_NE(reference.find("Topocentric Ephemeris of SUN"), std::string::npos);
      EXPECT_NE(reference.find("Celestial Navigation Data for 1991 Jan  1"), std::string::npos);
    } else {
      EXPECT_EQ(run.screen(), reference) << longitude;
    }
  }
}

// A start date or an interval of 1e9 days reaches years of seven digits: they print as
// asterisks, as the Julian date beside them does, never as a year wrapped into 16 bits.
TEST(AbsurdInitialValuesSession, AYearTooLongForItsFieldPrintsAsAsterisks) {
  struct Case {
    const char* start;
    const char* interval;
    std::vector<bool> starred;  // per row of the sidereal time table
  };
  const Case cases[] = {
      {"1000000000.0", "1.0", {true, true, true}},
      {"910101.0", "1000000000.0", {false, true, true}},
  };
  for (const Case& c : cases) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", std::string("Start date         ") + c.start + "\nLatitude           40.0\n" +
                                "Longitude          -90.0\nInterval           " + c.interval +
                                "\nNumber of lines          3\nTime zone               -6\n");
    EXPECT_EQ(run.Run(F(5) + "\n" + F(10)), 0);
    const auto lines = run.ScreenLines();
    const auto units = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind(" Julian Date   Year Mon Da", 0) == 0;
    });
    ASSERT_NE(units, lines.end()) << run.screen();
    const std::vector<std::string> rows(units + 1, std::find(units, lines.end(), kPause));
    ASSERT_EQ(rows.size(), c.starred.size()) << run.screen();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Julian date (13 columns) and year (6).
      const std::string dateFields = rows[i].substr(0, 19);
      if (c.starred[i]) {
        EXPECT_EQ(dateFields, std::string(19, '*')) << rows[i];
      } else {
        EXPECT_EQ(dateFields, "2448257.50000  1991") << rows[i];
      }
    }
  }
}

}  // namespace
}  // namespace deskeph::testing
