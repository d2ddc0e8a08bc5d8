#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "ScriptedSession.h"
#include "platform/CodePage437.h"

namespace deskeph::testing {
namespace {

const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";
const std::string kQuestion1 = " Would you like to see the times of twilight?";
const std::string kQuestion2 = " If so, press F1.  If not, press F2...";

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A defaults file with the given values.
std::string Defaults(double start, int lines, double latitude, double longitude, int zone) {
  return DefaultsFileText(
      {.start = start, .latitude = latitude, .longitude = longitude, .lines = lines, .zone = zone});
}

// The screen lines from the first one that begins with `from` up to (not including) the pause.
std::vector<std::string> Table(const std::vector<std::string>& lines, const std::string& from) {
  auto begin = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(from, 0) == 0; });
  auto end = std::find(begin, lines.end(), kPause);
  return std::vector<std::string>(begin, end);
}

long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// The heading of the table for 40 N, 90 W and the built-in zone.
std::vector<std::string> Heading(const std::string& name, const std::string& zoneLine,
                                 const std::string& longitude = "W  90 00.0") {
  return {Blanks(25) + "Topocentric Ephemeris of " + name,
          "",
          Blanks(15) + "for Greenwich Meridian" + Blanks(6) + "for location:  Longitude " + longitude,
          Blanks(58) + "Latitude  N  40 00.0",
          Blanks(58) + zoneLine,
          Blanks(18) + "Ephemeris Transit     ",
          "   Date         TDT JD       TDT Time     Rise (Azm)  Trans (Alt)   Set  (Azm)",
          Blanks(30) + "h  m  s      h  m    \u00b0    h  m    \u00b0    h  m    \u00b0"};
}

const std::vector<std::string> kTwilightHeading = {
    "",
    "",
    Blanks(31) + "Times of Twilight",
    Blanks(38) + "for",
    "Longitude:W  90 00.0         Latitude:N  40 00.0        Time Zone: UT -6",
    "",
    Blanks(22) + "Civil              Nautical          Astronomical",
    "   Date         Morning   Evening   Morning   Evening   Morning   Evening",
    "                  h  m      h  m      h  m      h  m      h  m      h  m",
};

// A row of the Sun at 40 N, 90 W in early January: the ephemeris transit at about 12h TDT on
// the day, rise about 7h 22m near azimuth 120, the local transit just after noon at altitude 27
// south, set before 5 p.m. near azimuth 240.
const std::regex kJanuarySunRow(
    R"(1991 Jan  (\d)  24482(\d\d)\.\d{6}  12 0\d \d\d\.\d    7 2\d \(1[12]\d\)  12 0\d \(s2\d\)  16 [45]\d \(2[34]\d\))");
// A twilight row: civil, nautical and astronomical, morning and evening.
const std::regex kJanuaryTwilightRow(
    R"(1991 Jan  (\d)       6 5\d     17 [12]\d      6 1\d     17 5\d      5 4\d     18 2\d )");

TEST(RiseSetReportSession, SunWithTheBuiltInValues) {
  ScriptedSession run;
  // F3 and an x at the twilight question are ignored; F1 gives the table.
  EXPECT_EQ(run.Run(F(6) + "sun\n" + F(3) + "x" + F(1) + "\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_EQ(Count(lines, Blanks(21) + "* * * Rise, Set, & Transit Times * * *"), 1);
  EXPECT_EQ(Count(lines, "Enter object name: sun"), 1);
  const auto table = Table(lines, Blanks(25) + "Topocentric Ephemeris of SUN");
  const auto heading = Heading("SUN     ", "Time Zone   UT -6");
  ASSERT_EQ(table.size(), heading.size() + 5 + 2 + kTwilightHeading.size() + 5) << run.screen();
  for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(table[i], heading[i]) << i;
  for (int day = 1; day <= 5; ++day) {
    const std::string& row = table[heading.size() + static_cast<std::size_t>(day) - 1];
    std::smatch match;
    ASSERT_TRUE(std::regex_match(row, match, kJanuarySunRow)) << row;
    EXPECT_EQ(std::stoi(match[1]), day);
    EXPECT_EQ(std::stoi(match[2]), 57 + day);  // 2448257.5 is Jan 1, 0h
  }
  std::size_t next = heading.size() + 5;
  EXPECT_EQ(table[next++], kQuestion1);
  EXPECT_EQ(table[next++], kQuestion2);
  for (const std::string& line : kTwilightHeading) EXPECT_EQ(table[next++], line);
  for (int day = 1; day <= 5; ++day) {
    const std::string& row = table[next++];
    std::smatch match;
    ASSERT_TRUE(std::regex_match(row, match, kJanuaryTwilightRow)) << row;
    EXPECT_EQ(std::stoi(match[1]), day);
  }
  EXPECT_EQ(Count(lines, kPause), 1);
  EXPECT_EQ(Count(lines, "                           * * *  Position Menu * * *"), 0);
}

TEST(RiseSetReportSession, F2AtTheTwilightQuestionReturnsWithoutAPause) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(6) + "sun\n" + F(2) + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_EQ(Count(lines, kQuestion1), 1);
  EXPECT_EQ(Count(lines, kPause), 0);
  EXPECT_EQ(Count(lines, Blanks(31) + "Times of Twilight"), 0);
  // The menu is drawn again after the question.
  const auto question = std::find(lines.begin(), lines.end(), kQuestion2);
  EXPECT_NE(std::find_if(question, lines.end(),
                         [](const std::string& l) { return l.find("Rise & Set Times") != std::string::npos; }),
            lines.end());
}

TEST(RiseSetReportSession, ZoneZeroIsLeftOutOfTheHeadingOnly) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(910101.0, 2, 40.0, -90.0, 0));
  EXPECT_EQ(run.Run(F(6) + "sun\n" + F(1) + "\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  const auto table = Table(lines, Blanks(25) + "Topocentric Ephemeris of SUN");
  const auto heading = Heading("SUN     ", "Time Zone   UT");
  ASSERT_GE(table.size(), heading.size());
  for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(table[i], heading[i]) << i;
  EXPECT_EQ(Count(lines, "Longitude:W  90 00.0         Latitude:N  40 00.0        Time Zone: UT  0"), 1);
  // In UT the Sun transits 90 W at about 18h.
  EXPECT_EQ(table[heading.size()].substr(54, 4), " 18 ") << table[heading.size()];
}

TEST(RiseSetReportSession, EastLongitudeAddsTheTransitOfTheDayBefore) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(910101.0, 3, 40.0, 100.0, 7));
  EXPECT_EQ(run.Run(F(6) + "sun\n" + F(2) + F(10)), 0);
  const auto table = Table(run.ScreenLines(), Blanks(25) + "Topocentric Ephemeris of SUN");
  const auto heading = Heading("SUN     ", "Time Zone   UT +7", "E 100 00.0");
  ASSERT_GE(table.size(), heading.size() + 4) << run.screen();
  for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(table[i], heading[i]) << i;
  // The extra row ends after the TDT time.
  EXPECT_TRUE(std::regex_match(table[heading.size()], std::regex(R"(1991 Jan  1  2448258\.00\d{4}  12 0\d \d\d\.\d)")))
      << table[heading.size()];
  for (int day = 2; day <= 4; ++day) {
    const std::string& row = table[heading.size() + static_cast<std::size_t>(day) - 1];
    EXPECT_EQ(row.substr(0, 20), "1991 Jan  " + std::to_string(day) + "  24482" + std::to_string(57 + day)) << row;
    EXPECT_EQ(row.size(), 79u) << row;
  }
  EXPECT_EQ(table[heading.size() + 4], kQuestion1);
}

TEST(RiseSetReportSession, UnknownNameIsAskedAgainAndBlankLeaves) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(6) + "xyz\n" + "\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  EXPECT_EQ(Count(lines, "Name not found.  Try again."), 1);
  EXPECT_EQ(Count(lines, "Enter object name: xyz"), 1);
  EXPECT_EQ(Count(lines, "Enter object name: "), 1);
  EXPECT_EQ(Count(lines, Blanks(21) + "* * * Rise, Set, & Transit Times * * *"), 1);
  EXPECT_EQ(Count(lines, kPause), 0);
}

TEST(RiseSetReportSession, RecordNumberNamesTheStarByItsFirstName) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(6) + "7\n\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  const auto table = Table(lines, Blanks(25) + "Topocentric Ephemeris of ");
  const auto heading = Heading("THE1 ERI", "Time Zone   UT -6");
  ASSERT_EQ(table.size(), heading.size() + 5) << run.screen();
  for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(table[i], heading[i]) << i;
  // Acamar (declination -40) stands 10 degrees above the southern horizon at transit; a star's
  // transit comes about 4 minutes earlier every day.
  for (std::size_t i = heading.size(); i < table.size(); ++i) EXPECT_EQ(table[i].substr(61, 5), "(s10)") << table[i];
  EXPECT_EQ(Count(lines, kQuestion1), 0);
  EXPECT_EQ(Count(lines, kPause), 1);
}

TEST(RiseSetReportSession, TheFileReceivesTheSameRecords) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(2) + "out.txt\n\n" + F(6) + "sun\n" + F(1) + "\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  auto expected = Table(lines, Blanks(25) + "Topocentric Ephemeris of SUN");
  // The question is the screen's only.
  expected.erase(std::remove_if(expected.begin(), expected.end(),
                                [](const std::string& l) { return l == kQuestion1 || l == kQuestion2; }),
                 expected.end());
  const std::string file = run.ReadFile("out.txt");
  const std::vector<std::string> records = FileRecords(file);
  ASSERT_EQ(records.size(), expected.size()) << file;
  ASSERT_EQ(records.size(), 8u + 5u + 9u + 5u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Empty records (the / items) are empty lines; all others begin with the control blank.
    if (records[i].empty()) {
      EXPECT_EQ(expected[i], "") << i;
      continue;
    }
    EXPECT_EQ(records[i][0], ' ');
    EXPECT_EQ(platform::Cp437ToUtf8(records[i].substr(1)), expected[i]) << i;
  }
  EXPECT_NE(records[7].find('\xf8'), std::string::npos);  // the degree sign as code page 437
}

TEST(RiseSetReportSession, TableEndsWithTheStoredEphemeris) {
  // The last Greenwich transit of the Sun within the stored ephemeris (which ends 1992 Jan 19,
  // 0h) is that of Jan 18: from 1992 Jan 15 four rows are printed (Jan 14 to 17, the first
  // transit search settling on Jan 13 because the Sun transits after 12h 04m then), and a run
  // longer than the ephemeris (450 lines from 1991 Jan 1) ends the same way after 382 rows.
  for (const auto& [start, lines, rows] : {std::tuple{920115.0, 10, 4}, std::tuple{910101.0, 450, 382}}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(start, lines, 40.0, -90.0, -6));
    EXPECT_EQ(run.Run(F(6) + "sun\n\n" + F(10)), 0);
    const auto screen = run.ScreenLines();
    const auto table = Table(screen, Blanks(25) + "Topocentric Ephemeris of SUN");
    ASSERT_EQ(table.size(), 8u + static_cast<std::size_t>(rows) + 2u) << run.screen();
    EXPECT_EQ(table[table.size() - 3].substr(0, 8), "1992 Jan");
    EXPECT_EQ(table[table.size() - 2], "Julian Date after last allowed date.");
    EXPECT_EQ(table.back(), "");
    EXPECT_EQ(Count(screen, kQuestion1), 0);
    EXPECT_EQ(Count(screen, kPause), 1);
  }
}

TEST(RiseSetReportSession, NoLinesStillAsksForTwilight) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(910101.0, 0, 40.0, -90.0, -6));
  EXPECT_EQ(run.Run(F(6) + "sun\n" + F(1) + "\n" + F(10)), 0);
  const auto table = Table(run.ScreenLines(), Blanks(25) + "Topocentric Ephemeris of SUN");
  ASSERT_EQ(table.size(), 8u + 2u + kTwilightHeading.size() + 1u) << run.screen();
  EXPECT_EQ(table[8], kQuestion1);
  EXPECT_EQ(table[10 + kTwilightHeading.size() - 1], kTwilightHeading.back());
  EXPECT_EQ(table.back(), "");  // the day statement without days writes one empty record
}

}  // namespace
}  // namespace deskeph::testing
