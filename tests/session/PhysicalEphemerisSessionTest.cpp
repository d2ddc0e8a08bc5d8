// Menu key F4 in whole sessions: the object and table questions with their refusals, the three
// table layouts, the end of the table at the span's end, and the copy in the output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedSession.h"
#include "platform/CodePage437.h"
#include "reports/PhysicalEphemeris.h"
#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"

namespace deskeph::testing {
namespace {

// Compared as a whole line: Table stops at it and Count tallies it, so one changed character would
// let tables run on to the end of the screen.
const std::string kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";

// A defaults file that sets the start date, the interval and the number of lines.
std::string Defaults(double start, double interval, int lines) {
  // The tests pass the start either as a Julian Date (2448440.5) or as a packed date with the
  // hours in its decimals (910315.06), and the interval follows the same form. Fields not named
  // here keep the initial values of the struct.
  return DefaultsFileText({.start = start, .interval = interval, .lines = lines});
}

// A heading record from its texts at record columns, as the screen shows it (without the
// carriage-control column, in UTF-8).
std::string Heading(std::initializer_list<std::pair<int, std::string>> texts) {
  // Builds the record in code page 437, where each character is one byte, so that record columns
  // and string positions stay in step. Texts must come in rising column order and must not
  // overlap, because a later one overwrites what stands in its place.
  std::string record;
  for (const auto& [column, text] : texts) {
    // Columns count from 1, so a text at column 17 starts at index 16 and the record is first
    // filled with blanks to 16 characters. Without the fill, replace would throw for a position
    // past the end.
    if (record.size() < static_cast<std::size_t>(column - 1)) record.resize(static_cast<std::size_t>(column - 1), ' ');
    record.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  // The conversion comes last because the degree sign takes two bytes in UTF-8 and would shift the
  // columns after it. An empty record would make substr(1) throw, so an empty heading is written
  // as a plain "" instead of a call.
  return platform::Cp437ToUtf8(record.substr(1));
}

const std::string kArcsecond = "\"";
// One code page 437 byte. These two constants must stand above the heading tables: objects at
// namespace scope are initialised in the order of their definition, and the tables read both.
const std::string kDegreeSign = "\xf8";

const std::vector<std::string> kPlanetHeadings = {
    Heading({{13, "Date"}, {31, "Time"}, {39, "Light"}, {46, "Vis Sq" + kArcsecond}, {55, "Diam Phase Angle"},
             {72, "Dfect"}}),
    Heading({{3, "Julian Date"}, {17, "Year Mon Da"}, {30, "h  m  s"}, {40, "Min"}, {46, "Mag Mag"}, {56, kArcsecond},
             {69, kDegreeSign}, {74, kArcsecond}}),
};
const std::vector<std::string> kMoonHeadings = {
    Heading({{13, "Date"}, {32, "Time"}, {42, "Diam"}, {50, "Phase"}, {57, "Angle"}, {64, "Defect"}}),
    Heading({{3, "Julian Date"}, {17, "Year Mon Da"}, {31, "h  m  s"}, {45, kArcsecond}, {60, kDegreeSign},
             {68, kArcsecond}}),
};
// The empty first entry is the blank record between the title and the headings. It counts in
// size(), so the row offsets worked out from that size skip it too.
const std::vector<std::string> kRotationHeadings = {
    "",
    Heading({{35, "Sub-Earth"}, {52, "Sub-Solar"}, {71, "North Pole"}}),
    Heading({{13, "Date"}, {25, "Time"}, {33, "Long."}, {41, "Lat."}, {47, "Long."}, {55, "Lat."}, {61, "Dist."},
             {68, "PA"}, {72, "Dist."}, {79, "PA"}}),
    Heading({{3, "Julian Date"}, {16, "Mon"}, {20, "Da"}, {24, "h  m  s"}, {35, kDegreeSign}, {42, kDegreeSign},
             {49, kDegreeSign}, {56, kDegreeSign}, {63, kArcsecond}, {69, kDegreeSign}, {74, kArcsecond},
             {80, kDegreeSign}}),
};

// The screen lines from the table title of the object up to the pause.
std::vector<std::string> Table(const std::vector<std::string>& lines, const std::string& name) {
  // Returns the title, the headings and the rows, without the pause. A title that is not found
  // gives an empty vector, which the size assertions then report. Only the first table of a name
  // is found.
  std::string title = "                       Physical Ephemeris of " + name;
  // The 45 characters before the name plus 8 for the name make 53. The blanks matter because
  // std::find compares whole lines: "MOON" needs four of them.
  title.resize(53, ' ');  // the display name has 8 characters
  auto begin = std::find(lines.begin(), lines.end(), title);
  auto end = std::find(begin, lines.end(), kPause);
  return std::vector<std::string>(begin, end);
}

std::vector<std::string> Rows(const std::vector<std::string>& table, std::size_t headings) {
  // Skips the title and the given number of heading records. The size test keeps the start of the
  // range from passing its end when the table is short, and a table without rows gives an empty
  // vector.
  return table.size() > headings + 1 ? std::vector<std::string>(table.begin() + 1 + static_cast<long>(headings), table.end())
                                     : std::vector<std::string>();
}

// The ephemeris of count lines from jd on, computed in one fresh state as a report does (at
// reduced accuracy the rotations are reused between nearby dates).
std::vector<reports::PhysicalEphemeris> Computed(double jd, double step, int count, std::int16_t body) {
  ephemeris::SilentMessageSink messages;
  ephemeris::Ephemeris ephemeris(messages);
  ephemeris::PrecessionNutation rotations;
  std::vector<reports::PhysicalEphemeris> lines;
  for (int i = 0; i < count; ++i) {
    // Each date is computed from the first one, not by adding the step again and again, so
    // rounding errors do not build up along the table.
    lines.push_back(
        reports::ComputePhysicalEphemeris(ephemeris, rotations, jd + i * step, body, ephemeris::Accuracy::kReduced));
  }
  return lines;
}

// The rows expected, formatted field by field from the computed ephemeris.

std::string DateFields(double jd, bool withYear) {
  // 2448440.5 with the year gives "2448440.50000  1991 Jul  3", 26 characters: 13 for the Julian
  // Date, 6 for the year, a blank and the month, 3 for the day. Without the year it is 20.
  const shell::CalendarDate date = shell::JulianToCalendar(jd);
  std::string text = shell::EditReal(jd, 13, 5, false);
  if (withYear) text += shell::EditInteger(date.year, 6, 1, false);
  return text + " " + std::string(date.monthName) + shell::EditInteger(date.day, 3, 1, false);
}

// The widths add up to the 75 columns that the layout test expects: 26 for the date, 9 for the
// time and 40 for the seven values.
std::string PlanetRow(double jd, const reports::PhysicalEphemeris& p) {
  const shell::CalendarDate date = shell::JulianToCalendar(jd);
  return DateFields(jd, true) + shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9) +
         shell::EditReal(p.lightTime, 7, 2, false) + shell::EditReal(p.magnitude, 5, 1, false) +
         shell::EditReal(p.surfaceBrightness, 4, 1, false) + shell::EditReal(p.equatorialDiameter, 6, 2, false) +
         shell::EditReal(p.illuminatedFraction, 6, 3, false) + shell::EditReal(p.phaseAngle, 6, 1, false) +
         shell::EditReal(p.defect, 6, 2, false);
}

// The extra blank before the time moves it one column to the right of its place in the planet
// table. The sum is 26 + 1 + 9 + 33 = 69 columns.
std::string MoonRow(double jd, const reports::PhysicalEphemeris& p) {
  const shell::CalendarDate date = shell::JulianToCalendar(jd);
  return DateFields(jd, true) + " " + shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9) +
         shell::EditReal(p.equatorialDiameter, 10, 2, false) + shell::EditReal(p.illuminatedFraction, 7, 3, false) +
         shell::EditReal(p.phaseAngle, 7, 1, false) + shell::EditReal(p.defect, 9, 2, false);
}

// Leaves out the year to make room for nine values: 20 + 9 + 5 x 7 + 4 + 7 + 4 = 79 columns. The
// pole distance therefore starts at index 68 and its position angle at index 75, offsets that
// later tests use directly.
std::string RotationRow(double jd, const reports::PhysicalEphemeris& p) {
  const shell::CalendarDate date = shell::JulianToCalendar(jd);
  std::string row = DateFields(jd, false) + shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 9);
  for (double value : {p.subEarthLongitude, p.subEarthLatitude, p.subSolarLongitude, p.subSolarLatitude,
                       p.subSolarDistance}) {
    row += shell::EditReal(value, 7, 2, false);
  }
  // lround takes halves away from zero and the result is not brought back below 360, so 359.5
  // prints as 360 and not as 0.
  return row + shell::EditInteger(std::lround(p.subSolarPositionAngle), 4, 1, false) +
         shell::EditReal(p.northPoleDistance, 7, 2, false) +
         shell::EditInteger(std::lround(p.northPolePositionAngle), 4, 1, false);
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(PhysicalEphemerisSession, RefusalsAskAgainAndABlankNameLeaves) {
  ScriptedSession run;
  // Each name is followed by a blank line that answers the pause after its refusal. The single
  // "\n" before F10 is the blank name that leaves the dialogue.
  EXPECT_EQ(run.Run(F(4) + "SUN\n\n" + "VEGA\n\n" + "EARTH\n\n" + "xyzzy\n\n" + "\n" + F(10)), 0);
  const auto lines = run.ScreenLines();
  struct Refusal {
    const char* prompt;
    const char* message;
  };
  const Refusal refusals[] = {
      {"Enter object name: SUN", "Object must be a planet."},
      {"Enter object name: VEGA", "Object must be a planet."},
      {"Enter object name: EARTH", "Cannot compute Physical Ephemeris of Earth."},
      {"Enter object name: xyzzy", "Name not found.  Try again."},
  };
  // The search goes on from the last match, so the four refusals must appear in the order in which
  // the names were typed.
  auto at = lines.begin();
  for (const Refusal& refusal : refusals) {
    at = std::find(at, lines.end(), refusal.prompt);
    ASSERT_NE(at, lines.end()) << refusal.prompt << "\n" << run.screen();
    // The reply's line ends, three empty records, the message, the pause.
    ASSERT_LT(at + 6, lines.end());
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 7),
              (std::vector<std::string>{"", "", "", "", refusal.message, kPause}))
        << refusal.prompt;
  }
  EXPECT_NE(std::find(at, lines.end(), "Enter object name: "), lines.end());
  // One title for the whole dialogue; four pauses: the blank name leaves without one.
  EXPECT_EQ(Count(lines, "                        * * * Physical Ephemeris * * *"), 1u);
  EXPECT_EQ(Count(lines, kPause), 4u);
  // A refused object must not get as far as the question for the table.
  EXPECT_EQ(run.screen().find("Choose"), std::string::npos);
}

TEST(PhysicalEphemerisSession, OnlyIChoosesTheIlluminationTable) {
  struct Case {
    const char* reply;
    bool illumination;
  };
  // The first character alone decides: "Illumination" counts as I, while " I" starts with a blank
  // and gives the rotation table, as do an unknown letter and an empty reply.
  const Case cases[] = {{"I", true}, {"i", true}, {"Illumination", true}, {"R", false}, {"r", false},
                        {"x", false}, {"", false}, {" I", false}};
  for (const Case& c : cases) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(2448440.5, 1.0, 1));
    EXPECT_EQ(run.Run(F(4) + "jupiter\n" + c.reply + "\n\n" + F(10)), 0);
    const auto lines = run.ScreenLines();
    EXPECT_EQ(Count(lines, std::string("Choose: Illumination or Rotation: ") + c.reply), 1u) << c.reply;
    const auto table = Table(lines, "JUPITER");
    const auto& headings = c.illumination ? kPlanetHeadings : kRotationHeadings;
    // The title, the headings and the single row that the defaults file asks for.
    ASSERT_EQ(table.size(), 1 + headings.size() + 1) << c.reply << "\n" << run.screen();
    EXPECT_EQ(std::vector<std::string>(table.begin() + 1, table.end() - 1), headings) << c.reply;
  }
}

TEST(PhysicalEphemerisSession, TheThreeTableLayouts) {
  struct Case {
    const char* object;
    const char* name;
    std::int16_t body;
    const char* reply;
    const std::vector<std::string>* headings;
    std::string (*row)(double, const reports::PhysicalEphemeris&);
    std::size_t width;
  };
  const Case cases[] = {
      {"JUPITER", "JUPITER", ephemeris::kJupiter, "I", &kPlanetHeadings, PlanetRow, 75},
      {"venus", "VENUS", ephemeris::kVenus, "i", &kPlanetHeadings, PlanetRow, 75},
      {"MOON", "MOON", ephemeris::kMoon, "I", &kMoonHeadings, MoonRow, 69},
      {"MOON", "MOON", ephemeris::kMoon, "R", &kRotationHeadings, RotationRow, 79},
      {"SATURN", "SATURN", ephemeris::kSaturn, "R", &kRotationHeadings, RotationRow, 79},
  };
  for (const Case& c : cases) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(910315.06, 0.12, 3));  // 1991 March 15, 6h; every 12 hours
    EXPECT_EQ(run.Run(F(4) + c.object + "\n" + c.reply + "\n\n" + F(10)), 0);
    const auto table = Table(run.ScreenLines(), c.name);
    ASSERT_EQ(table.size(), 1 + c.headings->size() + 3) << c.object << "\n" << run.screen();
    EXPECT_EQ(std::vector<std::string>(table.begin() + 1, table.begin() + 1 + static_cast<long>(c.headings->size())),
              *c.headings);
    const auto rows = Rows(table, c.headings->size());
    // The same instants as in the defaults file, now as Julian Dates: 910315.06 is 2448330.75, and
    // the packed interval 0.12, twelve hours, is 0.5 day.
    const auto computed = Computed(2448330.75, 0.5, 3, c.body);
    for (std::size_t i = 0; i < 3; ++i) {
      const double jd = 2448330.75 + 0.5 * static_cast<double>(i);
      const std::string& row = rows[i];
      EXPECT_EQ(row, c.row(jd, computed[i])) << c.object << " " << c.reply;
      EXPECT_EQ(row.size(), c.width) << row;
    }
    // The second row is 12 hours after 6h, so it still falls on March 15, at 18h. These literal
    // checks do not depend on the formatting functions that built the expected row.
    EXPECT_EQ(rows[1].substr(0, 13), "2448331.25000");
    EXPECT_NE(rows[1].find(" Mar 15 "), std::string::npos) << rows[1];
    EXPECT_NE(rows[1].find(" 18 00 00 "), std::string::npos) << rows[1];
  }
}

TEST(PhysicalEphemerisSession, PositionAnglesOfHalfADegreeBelow360PrintAs360) {
  // The north pole of Venus, near the ecliptic pole, stands just west of north at this date.
  const double jd = 2448387.5;
  const reports::PhysicalEphemeris p = Computed(jd, 1.0, 1, ephemeris::kVenus)[0];
  // Makes sure the chosen date really gives an angle that rounds up to 360; otherwise the check of
  // the printed row would prove nothing.
  ASSERT_GE(p.northPolePositionAngle, 359.5);
  ASSERT_LT(p.northPolePositionAngle, 360.0);
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(jd, 1.0, 1));
  EXPECT_EQ(run.Run(F(4) + "VENUS\nR\n\n" + F(10)), 0);
  const auto rows = Rows(Table(run.ScreenLines(), "VENUS"), kRotationHeadings.size());
  ASSERT_EQ(rows.size(), 1u) << run.screen();
  EXPECT_EQ(rows[0].substr(75), " 360") << rows[0];  // record columns 77 to 80
}

// Near the Moon's perigee its north pole lies more than 999.995 arcseconds from the centre of
// the disc: the distance loses a decimal and keeps its seven columns.
TEST(PhysicalEphemerisSession, AMoonPoleDistanceTooWideForTwoDecimalsKeepsItsColumns) {
  const double first = 2448420.5;  // 1991 Jun 13, 0h; then Jul 11, 0h
  const auto computed = Computed(first, 28.0, 2, ephemeris::kMoon);
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(first, 28.0, 2));
  EXPECT_EQ(run.Run(F(4) + "MOON\nR\n\n" + F(10)), 0);
  const auto rows = Rows(Table(run.ScreenLines(), "MOON"), kRotationHeadings.size());
  ASSERT_EQ(rows.size(), 2u) << run.screen();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const reports::PhysicalEphemeris& p = computed[i];
    // At two decimals -999.995 rounds to "-1000.00", whereas "-1000.0" fills the seven columns
    // exactly. Both dates must reach this limit for the test to mean anything.
    ASSERT_LE(p.northPoleDistance, -999.995);  // "-1000.00" would need eight columns
    std::string expected = RotationRow(first + 28.0 * static_cast<double>(i), p);
    // RotationRow always asks for two decimals, so only this field is replaced, at its fixed
    // offset, and the rest of the row is compared as usual.
    expected.replace(68, 7, shell::EditReal(p.northPoleDistance, 7, 1, false));  // record columns 70 to 76
    EXPECT_EQ(rows[i], expected);
    EXPECT_EQ(rows[i].find('*'), std::string::npos) << rows[i];
    EXPECT_EQ(rows[i].substr(68, 2), "-1") << rows[i];
  }
}

TEST(PhysicalEphemerisSession, NoLinesGivesTheHeadingsOnly) {
  for (const char* reply : {"I", "R"}) {
    ScriptedSession run;
    run.WriteFile("DE.DFT", Defaults(910101.0, 1.0, 0));
    EXPECT_EQ(run.Run(F(4) + "MARS\n" + reply + "\n\n" + F(10)), 0);
    const auto lines = run.ScreenLines();
    const auto table = Table(lines, "MARS");
    const auto& headings = reply[0] == 'I' ? kPlanetHeadings : kRotationHeadings;
    ASSERT_EQ(table.size(), 1 + headings.size()) << run.screen();
    EXPECT_EQ(Count(lines, kPause), 1u);
  }
}

TEST(PhysicalEphemerisSession, TheTableEndsAtTheEndOfTheSpan) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448638.5, 1.0, 5));
  EXPECT_EQ(run.Run(F(4) + "MARS\nI\n\n" + F(10)), 0);
  const auto table = Table(run.ScreenLines(), "MARS");
  // Title, two headings, three rows and four message records. Five lines were asked for, but the
  // fourth date, 2448641.5, is past the end; one pair of messages shows that the fifth is not
  // tried.
  ASSERT_EQ(table.size(), 1 + kPlanetHeadings.size() + 3 + 4) << run.screen();
  EXPECT_EQ(table[3].substr(0, 13), "2448638.50000");
  EXPECT_EQ(table[5].substr(0, 13), "2448640.50000");  // the last allowed date
  // The ephemeris' message for the Earth and for Mars, each with its empty record.
  EXPECT_EQ(std::vector<std::string>(table.begin() + 6, table.end()),
            (std::vector<std::string>{"Julian Date after last allowed date.", "",
                                      "Julian Date after last allowed date.", ""}));
}

TEST(PhysicalEphemerisSession, TheOutputFileReceivesTheTitleHeadingsAndRows) {
  ScriptedSession run;
  run.WriteFile("DE.DFT", Defaults(2448440.5, 1.0, 2));
  // The output file is opened before the reports so that it receives both. EARTH is typed on
  // purpose: its refusal appears on the screen and must be missing from the file.
  EXPECT_EQ(run.Run(F(2) + "phys.txt\n\n" + F(4) + "EARTH\n\n" + "JUPITER\nI\n\n" + F(4) + "MOON\nR\n\n" + F(10)), 0);
  const std::string file = run.ReadFile("phys.txt");
  const std::vector<std::string> records = FileRecords(file);
  // Title, two headings and two rows; title, an empty record, three headings and two rows.
  ASSERT_EQ(records.size(), 12u) << file;
  EXPECT_EQ(records[0], "                        Physical Ephemeris of JUPITER ");
  EXPECT_EQ(records[5], "                        Physical Ephemeris of MOON    ");
  EXPECT_EQ(records[6], "");
  // The Moon table begins at record 5, so its title, empty record and three headings put the first
  // row at record 10.
  EXPECT_EQ(records[10].substr(0, 14), " 2448440.50000");
  // Every other record is a screen line with its carriage-control blank in front.
  const auto lines = run.ScreenLines();
  const auto jupiter = Table(lines, "JUPITER");
  const auto moon = Table(lines, "MOON");
  std::vector<std::string> expected(jupiter);
  expected.insert(expected.end(), moon.begin(), moon.end());
  ASSERT_EQ(expected.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // An empty record has no carriage-control blank, and taking substr(1) of it would throw.
    if (records[i].empty()) {
      EXPECT_EQ(expected[i], "");
    } else {
      EXPECT_EQ(records[i][0], ' ');
      EXPECT_EQ(platform::Cp437ToUtf8(records[i].substr(1)), expected[i]) << i;
    }
  }
  // Refusals, prompts and pauses belong to the dialogue and go to the screen alone.
  EXPECT_EQ(file.find("Cannot compute"), std::string::npos);
  EXPECT_EQ(file.find("Enter object"), std::string::npos);
  EXPECT_EQ(file.find("Pause"), std::string::npos);
}

}  // namespace
}  // namespace deskeph::testing
