/*
 * Plays whole sessions from a string of keys and checks the reports of positions and of sidereal
 * times, on the screen and, in one test, in the output file. A test that needs other starting
 * values writes DE.DFT before it calls Run, then takes the screen as lines and cuts out one report
 * with Table. The expected sizes and column numbers are counted on that cut, with the title at
 * index 0. Lines are compared whole, so leading and trailing blanks count. In the keys, the blank
 * line after a name or a report answers the pause; without it the keys that follow would be taken
 * by the wrong prompt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ScriptedSession.h"
#include "platform/CodePage437.h"

namespace deskeph::testing {
namespace {

// A defaults file that sets the initial values of a run.
std::string Defaults(double start, double interval, int lines, double longitude = -90.0) {
  // Members not named here keep the initial values of the structure. The tests give the start in
  // two forms: 2448257.5 as a Julian date and 910101.0 as year, month and day both begin the table
  // at 1991 Jan 1. East longitude is positive, so -90 is W 90.
  return DefaultsFileText({.start = start, .longitude = longitude, .interval = interval, .lines = lines});
}

// The lines of the screen from the first one equal to `from`, up to the pause.
std::vector<std::string> Table(const std::vector<std::string>& lines, const std::string& from) {
  // If the title is not on the screen, begin is lines.end(), the second search covers nothing and
  // the result is empty. The size checks in the tests then fail before a row is indexed.
  auto begin = std::find(lines.begin(), lines.end(), from);
  // The search starts at begin, so pauses of earlier reports are passed over. The pause line
  // itself is left out, but a blank line before it is kept and counts in the size.
  auto end = std::find(begin, lines.end(), "Pause - Please enter a blank line (to continue) or a DOS command.");
  return std::vector<std::string>(begin, end);
}

// Must stay equal to the text that Table searches for.
const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";

// No defaults file is written, so the start, the interval of one day and the five lines are the
// program's own values.
TEST(PositionsReportSession, ApparentPlacesOfMarsWithTheBuiltInValues) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(3) + F(1) + "MARS\n\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  const auto table = Table(lines, "                          Apparent Places of MARS    ");
  // Title, two headings and five rows make 8. This has to be an ASSERT because the lines below
  // index the table.
  ASSERT_EQ(table.size(), 8u) << run.screen();
  EXPECT_EQ(table[1], "           Date              Time        RA              Dec         Dist");
  EXPECT_EQ(table[2], " Julian Date   Year Mon Da  h  m  s    h  m  s         °  '  \"        AU");
  // A Julian day begins at noon, so a date that ends in .5 is midnight, shown as 0 00 00.
  const char* dates[] = {"2448257.50000  1991 Jan  1  0 00 00", "2448258.50000  1991 Jan  2  0 00 00",
                         "2448259.50000  1991 Jan  3  0 00 00", "2448260.50000  1991 Jan  4  0 00 00",
                         "2448261.50000  1991 Jan  5  0 00 00"};
  for (int i = 0; i < 5; ++i) {
    const std::string& row = table[static_cast<std::size_t>(3 + i)];
    EXPECT_EQ(row.substr(0, 35), dates[i]);
    ASSERT_EQ(row.size(), 77u) << row;
    // Right ascension "   3 39 40.890", declination " + 21 56 19.16", distance "    .6781506".
    EXPECT_EQ(row.substr(35, 5), "    3") << row;
    EXPECT_EQ(row.substr(46, 1), ".") << row;
    EXPECT_EQ(row.substr(50, 4), "  + ") << row;
    EXPECT_EQ(row.substr(65, 5), "    .") << row;
    // The field is printed without a zero before the point; stod skips the blanks and accepts
    // ".6781506" as it is.
    const double distance = std::stod(row.substr(65));
    EXPECT_GT(distance, 0.6);
    EXPECT_LT(distance, 0.8);
  }
  // The prompt and screen title are on the screen.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Enter object name: MARS"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "                 * * * Apparent Geocentric Coordinates * * *"),
            lines.end());
}

TEST(PositionsReportSession, CheckValuesOfTheFourKinds) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448440.5, 1.0, 1));
  // The keys also cover how names are matched: lower case is accepted, and "ma" is enough to find
  // Mars. Every report has one line, so each of the six requests gives one row to look for.
  EXPECT_EQ(run.Run(F(3) + F(1) + "MARS\n\n" + F(3) + F(2) + "mars\n\n" + F(3) + F(3) + "ma\n\n" + F(3) + F(4) +
                    "MARS\n\n" + F(3) + F(1) + "ALPHERAT\n\n" + F(3) + F(2) + "alpherat\n\n" + F(10)),
            0);
  const auto lines = run.ScreenLines();
  const std::string date = "2448440.50000  1991 Jul  3  0 00 00";
  const std::string rows[] = {
      date + "    9 40 27.301  + 15 12 09.55   2.2772691",
      date + "    9 40 55.052  + 15 09 48.38   2.2772691",
      date + "    166 23 13.8   +  1 38 58.7   1.6631857",  // 166 23 13.75, +1 38 58.70 to 0.1"
      date + "    -1.6147786      .3383042      .1987852",
      date + "    0 07 57.943  + 29 02 35.00",
      date + "    0 08 23.178  + 29 05 26.98",
  };
  for (const std::string& row : rows) {
    bool found = std::find(lines.begin(), lines.end(), row) != lines.end();
    // Only the second row has this tolerance. The replacement has the same six characters, so the
    // columns after it do not move and the whole line can still be compared.
    if (!found && row.find("55.052") != std::string::npos) {
      // DE200 puts this right ascension at 55.0515 s: either rounding of the fit is right.
      std::string other = row;
      other.replace(row.find("55.052"), 6, "55.051");
      found = std::find(lines.begin(), lines.end(), other) != lines.end();
    }
    EXPECT_TRUE(found) << row << "\n" << run.screen();
  }
  // As whole lines are compared, a heading that goes on with "Dist" does not match here. This one
  // comes from the star tables, whose rows end after the declination.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "           Date              Time        RA              Dec"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "           Date              Time        Long            Lat         Dist"),
            lines.end());
}

// The Sun, the Moon and the Earth where each is allowed, at the date of the published check values.
TEST(PositionsReportSession, SunMoonAndEarthWhereAllowed) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448440.5, 1.0, 1));
  EXPECT_EQ(run.Run(F(3) + F(1) + "SUN\n\n" + F(3) + F(1) + "MOON\n\n" + F(3) + F(4) + "SUN\n\n" + F(3) + F(3) +
                    "EARTH\n\n" + F(10)),
            0);
  const auto lines = run.ScreenLines();
  const std::string date = "2448440.50000  1991 Jul  3  0 00 00";
  for (const std::string& row : {
           date + "    6 46 05.471  + 23 01 06.93   1.0166704",
           date + "   22 59 39.531  -  1 39 04.18    .0026369",
           date + "      .0018229      .0014279      .0005409",  // the barycentric Sun of the tables
       }) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row << "\n" << run.screen();
  }
  const auto earth = Table(lines, "                     Heliocentric Coordinates of EARTH   ");
  ASSERT_EQ(earth.size(), 4u) << run.screen();
  EXPECT_EQ(earth[1], "           Date              Time        Long            Lat         Dist");
  const std::string& row = earth[3];
  ASSERT_EQ(row.size(), 77u) << row;
  EXPECT_EQ(row.substr(0, 35), date);
  // Opposite the Sun's longitude of about 100.6 degrees, on the ecliptic, near aphelion.
  EXPECT_EQ(row.substr(35, 10), "    280 35") << row;
  // Degrees, minutes and whole seconds of the latitude. The sign in column 53 and the tenths in
  // column 64 are left out, since a value this close to zero may fall on either side of it.
  EXPECT_EQ(row.substr(56, 7), "0 00 00") << row;
  EXPECT_NEAR(std::stod(row.substr(65)), 1.0167, 0.0001) << row;
}

TEST(PositionsReportSession, RefusalsAndLeaving) {
  ScriptedSession run;
  // After an impossible request the Position Menu returns, so the next key chooses a kind without
  // a new F(3). After the unknown name the program asks for a name again, and the single blank
  // line is the blank name that leaves. The last F(3) opens the menu once more for F(5) to leave
  // it.
  EXPECT_EQ(run.Run(F(3) + F(1) + "EARTH\n\n" + F(3) + "SUN\n\n" + F(4) + "VEGA\n\n" + F(1) + "xyzzy\n\n" + "\n" +
                    F(3) + F(5) + F(10)),
            0);
  const auto lines = run.ScreenLines();
  // The Earth has no apparent place as seen from itself, and the Sun has no heliocentric one.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Impossible coordinate request!  Try again."), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Choice is for solar system objects only."), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Name not found.  Try again."), 1);
  // Four refusals with their pauses; the blank name and F5 return without one.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kPause), 4);
  // The menu is shown on entry, after each of EARTH, SUN and VEGA, and once more for the last
  // F(3): 1 + 3 + 1 = 5.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "                           * * *  Position Menu * * *"), 5);
}

TEST(PositionsReportSession, TableEndsAtTheFirstDateAfterTheSpan) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448638.0, 1.0, 6));
  EXPECT_EQ(run.Run(F(3) + F(1) + "MARS\n\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  const auto table = Table(lines, "                          Apparent Places of MARS    ");
  // Six lines are asked for, but only 2448638, 2448639 and 2448640 are given. Title, two headings,
  // three rows, the message and a blank line make 8.
  ASSERT_EQ(table.size(), 8u) << run.screen();
  EXPECT_EQ(table[5].substr(0, 13), "2448640.00000");
  EXPECT_EQ(table[6], "Julian Date after last allowed date.");
  EXPECT_EQ(table[7], "");
}

TEST(PositionsReportSession, TableBeforeTheSpanHasNoRows) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448239.0, 1.0, 3));
  EXPECT_EQ(run.Run(F(3) + F(1) + "MARS\n\n" + F(10)), 0);
  const auto table = Table(run.ScreenLines(), "                          Apparent Places of MARS    ");
  // Three lines are asked for, yet the message comes once: the report stops at the first date
  // refused and does not step on towards the span.
  ASSERT_EQ(table.size(), 5u) << run.screen();
  EXPECT_EQ(table[3], "Julian Date before first allowed date.");
  EXPECT_EQ(table[4], "");
}

TEST(PositionsReportSession, TheFileHoldsTheReportRecordsOnly) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448440.5, 1.0, 2));
  // The output file is chosen first, so that both reports go to it.
  EXPECT_EQ(run.Run(F(2) + "out.txt\n\n" + F(3) + F(2) + "MARS\n\n" + F(3) + F(1) + "VEGA\n\n" + F(10)), 0);
  const std::string file = run.ReadFile("out.txt");
  const auto lines = run.ScreenLines();
  // Each record of the file is a screen line with its carriage-control column.
  const std::vector<std::string> records = FileRecords(file);
  // Each report has a title, two headings and two rows, so the second one starts at record 5. The
  // prompts and menus add no record.
  ASSERT_EQ(records.size(), 10u) << file;
  EXPECT_EQ(records[0], "                           Astrometric Places of MARS    ");  // T28 in the file
  EXPECT_EQ(records[5], "                           Apparent Places of VEGA    ");
  EXPECT_EQ(records[6], "            Date              Time        RA              Dec");
  // One control column, 35 for the date and time, 15 for the right ascension and 15 for the
  // declination make 66.
  EXPECT_EQ(records[8].size(), 66u);  // a star row ends after the declination
  // The titles, records 0 and 5, are compared with their exact text above and are passed over
  // here.
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (i == 5) continue;
    // The first character is dropped because the screen does not show the control column. The file
    // is in code page 437 and the screen lines are in UTF-8, so without the conversion a heading
    // with the degree sign would not match.
    EXPECT_NE(std::find(lines.begin(), lines.end(), platform::Cp437ToUtf8(records[i].substr(1))), lines.end())
        << records[i];
  }
  // The screen title of the astrometric table stands at T26, the file's at T28.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "                        Astrometric Places of MARS    "),
            lines.end());
}

TEST(SiderealTimeReportSession, BuiltInValuesAndIntervals) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(5) + "\n" + F(10)), 0);
  const auto table = Table(run.ScreenLines(), "                * * Sidereal Times for Longitude W  90 00.0 * *");
  // Title, blank line, three headings and five rows.
  ASSERT_EQ(table.size(), 10u) << run.screen();
  EXPECT_EQ(table[1], "");
  EXPECT_EQ(table[2], "                                       Greenwich Sidereal Times  Local Apparent");
  EXPECT_EQ(table[3], "           Date              Time       Apparent      Mean        Sidereal Time");
  EXPECT_EQ(table[4], " Julian Date   Year Mon Da  h  m  s   h  m  s       h  m  s        h  m  s");
  const std::string& first = table[5];
  EXPECT_EQ(first.substr(0, 36), "2448257.50000  1991 Jan  1  0 00 00 ");
  ASSERT_EQ(first.size(), 79u);
  // Local apparent = apparent - 6 h.
  const int apparentHours = std::stoi(first.substr(37, 2));
  const int localHours = std::stoi(first.substr(66, 2));
  // 90 degrees west is 6 hours behind. Adding 24 first keeps the remainder from going negative: 3
  // h gives (3 + 24 - 6) % 24 = 21 h.
  EXPECT_EQ((apparentHours + 24 - 6) % 24, localHours);
  // The shift is a whole number of hours, so minutes and seconds must agree to the last digit.
  EXPECT_EQ(first.substr(39, 11), first.substr(68, 11));
  // Seventeen empty records come before the title on the screen.
  const auto lines = run.ScreenLines();
  const auto title = std::find(lines.begin(), lines.end(), table[0]);
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(*(title - i), "");
}

TEST(SiderealTimeReportSession, EastAndNormalisedLongitudes) {
  struct Case {
    double longitude;
    const char* title;
    int hoursAhead;  // local apparent minus Greenwich apparent
  };
  // 15 degrees make one hour, so E 15 is 1 h ahead. 270 degrees east is the same meridian as 360 -
  // 270 = 90 degrees west, and the title must show it that way.
  for (const Case& c : {Case{15.0, "                * * Sidereal Times for Longitude E  15 00.0 * *", 1},
                        Case{270.0, "                * * Sidereal Times for Longitude W  90 00.0 * *", -6}}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(910101.0, 1.0, 1, c.longitude));
    EXPECT_EQ(run.Run(F(5) + "\n" + F(10)), 0);
    const auto table = Table(run.ScreenLines(), c.title);
    ASSERT_EQ(table.size(), 6u) << c.longitude << "\n" << run.screen();
    const std::string& row = table[5];
    ASSERT_EQ(row.size(), 79u) << row;
    EXPECT_EQ((std::stoi(row.substr(37, 2)) + 24 + c.hoursAhead) % 24, std::stoi(row.substr(66, 2))) << row;
    EXPECT_EQ(row.substr(39, 11), row.substr(68, 11)) << row;
  }
}

TEST(SiderealTimeReportSession, LineCountZeroAndSixHourIntervals) {
  ScriptedSession none;
  none.WriteFile("DE.DFT", Defaults(910101.0, 1.0, 0));
  EXPECT_EQ(none.Run(F(5) + "\n" + F(10)), 0);
  // With no lines asked for, the title, the blank line and the three headings are still written.
  EXPECT_EQ(Table(none.ScreenLines(), "                * * Sidereal Times for Longitude W  90 00.0 * *").size(), 5u);

  // Both pairs mean steps of six hours. With a Julian start the interval is in days, 0.25 x 24 = 6
  // h; with a calendar start the decimals are read as hours, so 0.06 is 6 h and not 0.06 of a day,
  // which would be 1 h 26 min 24 s.
  for (const auto& [start, interval] : {std::pair{2448257.5, 0.25}, std::pair{910101.0, 0.06}}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(start, interval, 3));
    EXPECT_EQ(run.Run(F(5) + "\n" + F(10)), 0);
    const auto table = Table(run.ScreenLines(), "                * * Sidereal Times for Longitude W  90 00.0 * *");
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[5].substr(0, 35), "2448257.50000  1991 Jan  1  0 00 00");
    EXPECT_EQ(table[6].substr(0, 35), "2448257.75000  1991 Jan  1  6 00 00");
    EXPECT_EQ(table[7].substr(0, 35), "2448258.00000  1991 Jan  1 12 00 00");
  }
}

}  // namespace
}  // namespace deskeph::testing
