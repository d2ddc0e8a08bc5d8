// The occultations and transits reports as processes: refused input, the csv columns with and
// without a place, --only and --mag, the text's width, the calendar's form and the span's edge.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ProcessInDirectory.h"

namespace {

using deskeph::testing::Process;
using OccultationsProcess = deskeph::testing::ProcessInDirectory;

const std::string kProgram = "'" DESKEPH_BINARY "'";

// The parts of text between separators, empty ones kept: "a,,b" gives "a", "" and "b". Text that
// ends in the separator gives an empty last part, which the callers use to see that the final line
// end is there. The separator must not be empty, because the search moves on by its length.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size()) {
    parts.push_back(text.substr(at, next - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

TEST_F(OccultationsProcess, BadInputIsRefusedWithNothingOnStandardOutput) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"occultations --mag x", "deskeph: --mag 'x'"},
      {"occultations --mag 99", "deskeph: --mag '99'"},
      {"occultations --only bogus", "deskeph: --only 'bogus'"},
      {"occultations --only phases", "deskeph: --only: the occultations report takes the groups planets and stars"},
      {"occultations --lat 91 --lon 0", "deskeph: --lat '91'"},
      {"occultations --format svg", "deskeph: --format 'svg': not a format of the occultations report (text, csv, ics)"},
      {"occultations --output x.txt", "deskeph: --output is not for the occultations report"},
      {"occultations MOON", "deskeph: the occultations report takes no object"},
      {"occultations --days 0", "deskeph: --days '0'"},
      {"transits --mag 3", "deskeph: --mag is not for the transits report (it is for occultations, skychart)"},
      {"transits --only stars", "deskeph: --only is not for the transits report"},
      {"transits --lat 91 --lon 0", "deskeph: --lat '91'"},
      {"transits --format records", "deskeph: --format 'records': not a format of the transits report (text, csv, ics)"},
      {"transits VENUS", "deskeph: the transits report takes no object"},
      {"apparent SUN --mag 2", "deskeph: --mag is not for the apparent report"},
      {"events --only stars --mag 2", "deskeph: --mag is not for the events report"},
      {"occultations --only planets,moon", "deskeph: --only: the occultations report takes the groups planets and stars"},
  };
  // Each message is compared as a prefix, "deskeph: " included, so some cases give only its
  // beginning. In the last case one group that does not belong to the report refuses the whole
  // list, although planets alone would be taken.
  for (const auto& c : cases) {
    const Process run = Run(kProgram + " " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.errors.rfind(c.message, 0), 0u) << c.arguments << ": " << run.errors;
  }
}

TEST_F(OccultationsProcess, OccultationCsvColumnsGlobalAndLocal) {
  const std::string header = "julian_date_tdt,date_time_ut,body,type,least_distance,latitude,longitude,begin_ut,end_ut";
  const std::string localHeader =
      ",local_type,local_visible,local_disappearance,local_reappearance,local_moon_altitude,local_sun_altitude,"
      "local_position_angle_d,local_position_angle_r,local_limb_d,local_limb_r";
  // The first pass has no place and expects the nine global columns; the second adds --lat and
  // --lon and expects ten more behind them, 19 in all. The global fields thus keep their indexes
  // in both passes.
  for (bool local : {false, true}) {
    const Process run =
        Run(kProgram + " occultations --year 2024 --format csv" + (local ? " --lat -33.45 --lon -70.67" : ""));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> lines = Split(run.out, "\r\n");
    ASSERT_EQ(lines.front(), header + (local ? localHeader : ""));
    // The output ends in CR LF, so the last part is empty; the loop below stops before it.
    ASSERT_EQ(lines.back(), "");
    ASSERT_GT(lines.size(), 50u);
    const std::size_t columns = Split(lines[0], ",").size();
    std::set<std::string> types, visible;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      const std::vector<std::string> f = Split(lines[i], ",");
      // Empty fields are kept by Split, so a row with nothing to say about the place must still
      // have all its commas.
      ASSERT_EQ(f.size(), columns) << lines[i];
      EXPECT_TRUE(f[3] == "total" || f[3] == "partial") << lines[i];
      // A time such as 2024-01-01T00:00:00Z has 20 characters. With this fixed width, comparing
      // the strings compares the instants, which the next two checks depend on.
      EXPECT_EQ(f[7].size(), 20u) << lines[i];
      EXPECT_LT(f[7], f[1]) << lines[i];  // begins before the greatest, ends after
      EXPECT_GT(f[8], f[1]) << lines[i];
      if (!local) continue;
      types.insert(f[9]);
      visible.insert(f[10]);
      // Contacts and position angles exactly where something is hidden at the place.
      const bool hidden = f[9] == "total" || f[9] == "partial";
      // The disappearance and its position angle are both given or both empty, whatever the local
      // type.
      EXPECT_EQ(!f[11].empty(), !f[15].empty()) << lines[i];
      if (hidden) {
        EXPECT_FALSE(f[11].empty() || f[12].empty()) << lines[i];
      }
      // Visibility "no" stands exactly where the local type is "none". An event that does happen
      // at the place but cannot be seen has another word, such as below-horizon or daylight.
      EXPECT_EQ(f[10] == "no", f[9] == "none") << lines[i];
      if (!f[17].empty()) {
        EXPECT_TRUE(f[17] == "bright" || f[17] == "dark") << lines[i];
      }
    }
    if (local) {
      // The checks on single rows would also pass if every row were of one kind. The year and
      // place must therefore supply both total and none, and the three other words for visibility.
      EXPECT_TRUE(types.count("total") && types.count("none")) << run.out;
      EXPECT_TRUE(visible.count("yes") && visible.count("below-horizon") && visible.count("daylight")) << run.out;
    }
  }
}

TEST_F(OccultationsProcess, OnlyAndMagnitudeChooseTheBodies) {
  // Runs the report with the options and gives the distinct names in its body column; a star
  // occulted many times in the year counts once. The status is checked with EXPECT because gtest's
  // ASSERT macros cannot be used in a lambda that returns a value.
  const auto bodies = [this](const std::string& options) {
    const Process run = Run(kProgram + " occultations --year 2024 --format csv " + options);
    EXPECT_EQ(run.status, 0) << options << ": " << run.errors;
    std::set<std::string> names;
    const std::vector<std::string> lines = Split(run.out, "\r\n");
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) names.insert(Split(lines[i], ",")[2]);
    return names;
  };
  // The whole set is compared, so a star let through by --only planets fails the test as surely as
  // a missing planet does.
  const std::set<std::string> planets = {"MERCURY", "VENUS", "MARS", "SATURN", "NEPTUNE"};
  EXPECT_EQ(bodies("--only planets"), planets);
  // A smaller magnitude is a brighter star, so --mag keeps the bodies up to the limit and 1.5
  // leaves just these two.
  const std::set<std::string> bright = bodies("--only stars --mag 1.5");
  EXPECT_EQ(bright, (std::set<std::string>{"ANTARES", "SPICA"}));
  const std::set<std::string> all = bodies("");
  EXPECT_TRUE(all.count("ALCYONE") && all.count("SATURN") && all.count("ANTARES"));
  // Alcyone is of magnitude 2.87, Phi Sgr of 3.14.
  EXPECT_TRUE(bodies("--mag 3").count("ALCYONE"));
  // The name has two blanks, as in the csv. At 3.14 the star falls between the two limits, absent
  // at 3 and present at 3.2, which shows that the limit is not rounded to a whole magnitude.
  EXPECT_FALSE(bodies("--mag 3").count("PHI  SGR"));
  EXPECT_TRUE(bodies("--mag 3.2").count("PHI  SGR"));
}

TEST_F(OccultationsProcess, TransitCsvColumnsAndTheTextWidth) {
  const Process run = Run(kProgram + " transits --year 2019 --format csv --lat 50.11 --lon 8.68");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> lines = Split(run.out, "\r\n");
  // The header, the one transit of 2019 and the empty part after the last CR LF.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "julian_date_tdt,date_time_ut,planet,least_separation_arcsec,c1,c2,c3,c4,"
            "local_c1,local_c2,local_max,local_c3,local_c4,local_sun_altitude_max");
  const std::vector<std::string> f = Split(lines[1], ",");
  ASSERT_EQ(f.size(), 14u);
  EXPECT_EQ(f[2], "MERCURY");
  // The first 16 characters end with the minutes, so the seconds of the first contact are left
  // open.
  EXPECT_EQ(f[4].substr(0, 16), "2019-11-11T12:35");
  for (const char* report : {"transits --year 2012 --lat 21.31 --lon -157.86 --zone -10",
                             "occultations --year 2024 --lat -33.87 --lon 151.21 --zone 10"}) {
    const Process text = Run(kProgram + " " + report);
    ASSERT_EQ(text.status, 0) << text.errors;
    // The size is in bytes, so a character of more than one byte would count for more than its one
    // column.
    for (const std::string& line : Split(text.out, "\n")) EXPECT_LE(line.size(), 80u) << line;
  }
  const Process none = Run(kProgram + " transits --year 2024");
  // A window without a transit says so in words on standard output.
  EXPECT_NE(none.out.find("No transit in this window."), std::string::npos) << none.out;
}

TEST_F(OccultationsProcess, CalendarsAreFoldedCrLfAndTheSameEveryTime) {
  for (const char* report : {"occultations --year 2024 --lat 35.68 --lon 139.69", "transits --year 2012"}) {
    const std::string command = kProgram + " " + report + " --format ics";
    const Process run = Run(command);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
    // A second run must give the same bytes, so nothing taken from the clock or otherwise changing
    // between runs may enter the file.
    EXPECT_EQ(Run(command).out, run.out);
    const std::vector<std::string> lines = Split(run.out, "\r\n");
    std::size_t events = 0;
    for (const std::string& line : lines) {
      // The lines were split at CR LF, so the 75 octets do not include the line end, and an LF
      // found within a line is one without its CR.
      EXPECT_LE(line.size(), 75u) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos);
      if (line == "BEGIN:VEVENT") ++events;
    }
    // Without this a calendar with no events in it would pass every check above.
    EXPECT_GT(events, 0u) << report;
  }
}

TEST_F(OccultationsProcess, PastTheSpanTheTableEndsWithTheSpanMessage) {
  for (const char* report : {"occultations", "transits"}) {
    // Without --year these runs use tables that end at 1992-01-19. Sixty days from 1991-12-20
    // reach 1992-02-18, so the search starts inside the span and runs out of it.
    const Process late = Run(kProgram + " " + report + " --start 1991-12-20 --days 60 --format csv");
    EXPECT_EQ(late.status, 3) << report;
    EXPECT_EQ(late.errors, "deskeph: Julian Date after last allowed date.\n") << report;
    // The span's first day cannot be searched whole: the table says it ended there.
    const Process early = Run(kProgram + " " + report + " --start 1990-12-15 --days 1 --format csv");
    EXPECT_EQ(early.status, 3) << report;
    EXPECT_EQ(early.errors, "deskeph: Julian Date before first allowed date.\n") << report;
    // Five days after the span's first day the same search completes, from 1990-12-20 to
    // 1991-01-19, with status 0.
    const Process inside = Run(kProgram + " " + report + " --start 1990-12-20 --days 30 --format csv");
    EXPECT_EQ(inside.status, 0) << report << ": " << inside.errors;
    // A start that is itself past the span is refused as bad input, with status 2 and no output,
    // unlike a window that only runs past it, which ends with status 3.
    const Process outside = Run(kProgram + " " + report + " --start 1992-02-01 --days 30");
    EXPECT_EQ(outside.status, 2) << report;
    EXPECT_EQ(outside.out, "") << report;
  }
}

}  // namespace
