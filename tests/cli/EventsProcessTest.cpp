// The events report as a process: refused input, the window at the span's end, the text lines
// against their csv rows, and the iCalendar file read by a real iCalendar parser (Debian's
// python3-icalendar, which tests/install_test_packages.sh installs).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../events/EventTolerances.h"
#include "ProcessInDirectory.h"

namespace {

using deskeph::testing::Process;
using deskeph::testing::ReadAll;
using EventsProcess = deskeph::testing::ProcessInDirectory;

const std::string kProgram = "'" DESKEPH_BINARY "'";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the csv's CR LF
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = line.find(',', at);
    fields.push_back(line.substr(at, comma - at));
    if (comma == std::string::npos) return fields;
    at = comma + 1;
  }
}

TEST_F(EventsProcess, RefusedInputSaysWhyAndWritesNothing) {
  struct Case {
    const char* arguments;
    const char* message;  // the start of the message after "deskeph: "
    // A start outside the tables is followed by a second line: the tables that would have it.
    const char* advice = nullptr;
  };
  const Case cases[] = {
      {"events --days 0", "--days '0'"},
      {"events --days -3", "--days '-3'"},
      {"events --days x", "--days 'x'"},
      {"events --only moons", "--only 'moons'"},
      {"events --only ''", "--only ''"},
      {"events --only phases,", "--only 'phases,'"},
      {"events --only eclipse", "--only 'eclipse'"},
      {"events --format svg", "--format"},
      {"events --format records", "--format"},
      {"events --start 1990-11-01", "--start", "--year 1990 has 1990 Nov 1"},
      {"events --year 2027 --start 2028-02-01", "--start", "--year 2028 has 2028 Feb 1"},
      {"events MARS", "the events report takes no object"},
      {"events --output e.txt", "--output is not for the events report (it is for apparent, "},
      {"events --defaults /nonexistent", "--defaults '/nonexistent': No such file"},
      {"apparent MARS --days 3", "--days is not for the apparent report (it is for events, eclipses, occultations, transits)"},
      {"apparent MARS --only phases", "--only is not for the apparent report (it is for events, occultations)"},
      {"apparent MARS --format ics", "--format 'ics'"},
  };
  for (const Case& c : cases) {
    const Process run = Run(kProgram + " " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.errors.rfind(std::string("deskeph: ") + c.message, 0), 0u) << c.arguments << ": " << run.errors;
    const std::size_t end = run.errors.find('\n');
    if (c.advice == nullptr) {
      EXPECT_EQ(end, run.errors.size() - 1) << c.arguments << ": one line";
    } else {
      ASSERT_NE(end, std::string::npos) << c.arguments;
      const std::string second = run.errors.substr(end + 1);
      EXPECT_EQ(second.rfind("deskeph: loaded are the tables of ", 0), 0u) << c.arguments << ": " << second;
      EXPECT_NE(second.find(c.advice), std::string::npos) << c.arguments << ": " << second;
      EXPECT_EQ(second.find('\n'), second.size() - 1) << c.arguments << ": two lines";
    }
  }
}

// The days of a year's span outside its year, from the first day to January 1 and from January 1
// to the last day: accepted, status 0, nothing on standard error, and every event of the DE200
// reference there (tests/fixtures/events_edges_YEAR.txt, tools/events_reference.py --edges)
// found once, at its instant within the tolerance of its kind, and none beside them.
TEST_F(EventsProcess, TheSpansEdgeDaysGiveTheReferenceEvents) {
  for (int year : {1991, 1960, 2000, 2027, 2059}) {
    std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/events_edges_" + std::to_string(year) + ".txt");
    ASSERT_TRUE(in) << year;
    struct Window {
      double start = 0.0, end = 0.0, deltaT = 0.0;  // TDT, and TDT - UT in seconds
      std::map<std::pair<std::string, std::string>, std::vector<double>> events;
    };
    std::vector<Window> windows;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string name, object;
      words >> name;
      if (name == "window") {
        Window window;
        words >> object >> window.start >> window.end >> window.deltaT;
        windows.push_back(window);
        continue;
      }
      double jd = 0.0;
      words >> object >> jd;
      ASSERT_FALSE(windows.empty());
      windows.back().events[{name, object}].push_back(jd);
    }
    ASSERT_EQ(windows.size(), 2u) << year;
    for (const Window& window : windows) {
      const double startUt = window.start - window.deltaT / 86400.0;
      char arguments[160];
      std::snprintf(arguments, sizeof arguments, " events --year %d --start %.1f --days %.0f --format csv", year,
                    startUt, std::round(window.end - window.start));
      const Process run = Run(kProgram + arguments);
      EXPECT_EQ(run.status, 0) << arguments << "\n" << run.errors;
      EXPECT_EQ(run.errors, "") << arguments;
      std::map<std::pair<std::string, std::string>, std::vector<double>> found;
      const std::vector<std::string> lines = Lines(run.out);
      ASSERT_FALSE(lines.empty()) << arguments;
      for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Fields(lines[i]);
        ASSERT_GE(fields.size(), 4u) << lines[i];
        // The reference has no eclipses, occultations or transits (their windows are checked
        // against swetest's and the transits' own reference).
        if (fields[2].find("eclipse") != std::string::npos || fields[2] == "occultation" || fields[2] == "transit") {
          continue;
        }
        found[{fields[2], fields[3]}].push_back(std::stod(fields[0]));
      }
      EXPECT_EQ(found.size(), window.events.size()) << arguments << "\n" << run.out;
      for (const auto& [key, jds] : window.events) {
        const std::vector<double>& ours = found[key];
        ASSERT_EQ(ours.size(), jds.size()) << arguments << " " << key.first << " " << key.second << "\n" << run.out;
        for (std::size_t i = 0; i < jds.size(); ++i) {
          EXPECT_LE(std::fabs(ours[i] - jds[i]) * 86400.0, deskeph::events::ToleranceSeconds(key.first, key.second))
              << arguments << " " << key.first << " " << key.second << " " << jds[i];
        }
      }
    }
  }
  // Past the span a start is refused, with the span in the dates --version gives.
  for (const char* start : {"1990-12-14T23:59", "1992-01-19"}) {
    const Process outside = Run(kProgram + " events --days 3 --start " + start);
    EXPECT_EQ(outside.status, 2) << start;
    EXPECT_EQ(outside.out, "") << start;
    EXPECT_EQ(outside.errors.rfind("deskeph: --start: outside the span of the tables, 1990-12-15T00:00 to "
                                   "1992-01-19T00:00 UT; the tables span 1990-12-15 to 1992-01-19 (JD 2448240.5 to "
                                   "2448640.5, TDB)\n",
                                   0),
              0u)
        << start << ": " << outside.errors;
  }
}

// A window past the end of the span gives the events up to it, then the span message, status 3.
TEST_F(EventsProcess, AWindowPastTheSpanEndsWithTheSpanMessage) {
  const Process past = Run(kProgram + " events --year 2027 --start 2028-01-05 --days 30 --format csv");
  EXPECT_EQ(past.status, 3) << past.errors;
  EXPECT_EQ(past.errors, "deskeph: Julian Date after last allowed date.\n");
  const std::vector<std::string> lines = Lines(past.out);
  ASSERT_GT(lines.size(), 2u) << past.out;
  EXPECT_EQ(lines[0], "julian_date_tdt,date_time_ut,event,object,value");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string when = Fields(lines[i])[1];
    EXPECT_TRUE(when >= "2028-01-05" && when < "2028-01-19") << lines[i];
  }
  const Process inside = Run(kProgram + " events --year 2027 --start 2027-12-20 --days 12 --format csv");
  EXPECT_EQ(inside.status, 0) << inside.errors;
  EXPECT_EQ(inside.errors, "");
}

// Every text line is its csv row: the same order, the zone time of the row's instant to the
// minute, the object's name and the value as the words round it.
TEST_F(EventsProcess, TextLinesAreTheirCsvRows) {
  for (int zone : {0, -5, 9}) {
    const std::string options = " events --year 2027 --zone " + std::to_string(zone);
    const Process text = Run("LC_ALL=C.UTF-8 " + kProgram + options);
    const Process csv = Run(kProgram + options + " --format csv");
    ASSERT_EQ(text.status, 0) << text.errors;
    ASSERT_EQ(csv.status, 0) << csv.errors;
    const std::vector<std::string> textLines = Lines(text.out);
    const std::vector<std::string> rows = Lines(csv.out);
    ASSERT_GT(rows.size(), 200u);
    EXPECT_EQ(textLines[0], "Phenomena of 2027, geocentric, apparent");
    EXPECT_EQ(textLines[3], "Date        Time Zone UT" + std::string(zone == 0 ? " +0" : zone > 0 ? " +9" : " -5"));
    ASSERT_EQ(textLines.size() - 4, rows.size() - 1);
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::string& line = textLines[i + 3];
      EXPECT_LE(line.size(), 80u + 1u) << line;  // the degree sign is two bytes, one column
      const std::vector<std::string> row = Fields(rows[i]);
      ASSERT_EQ(row.size(), 5u) << rows[i];
      // The zone time from the TDT instant, TDT - UT of the 2027 tables being 68.80 s.
      const double zoneTime = std::stod(row[0]) - 68.80 / 86400.0 + zone / 24.0 + 0.5;
      const double day = std::floor(zoneTime);
      long minutes = std::lround((zoneTime - day) * 1440.0);
      long dayNumber = static_cast<long>(day);
      if (minutes == 1440) {
        minutes = 0;
        ++dayNumber;
      }
      // The calendar of the day number (Fliegel and Van Flandern).
      long l = dayNumber + 68569;
      const long n = 4 * l / 146097;
      l -= (146097 * n + 3) / 4;
      const long y = 4000 * (l + 1) / 1461001;
      l = l - 1461 * y / 4 + 31;
      const long m = 80 * l / 2447;
      const long d = l - 2447 * m / 80;
      l = m / 11;
      const long month = m + 2 - 12 * l;
      const long year = 100 * (n - 49) + y + l;
      char expected[64];
      std::snprintf(expected, sizeof expected, "%04ld %s %02ld %02ld:%02ld  ", year, kMonths[month - 1], d,
                    minutes / 60, minutes % 60);
      EXPECT_EQ(line.rfind(expected, 0), 0u) << line << " | " << rows[i];
      // The object named in the words (MARS: Mars; VENUS/JUPITER: both), the value as rounded.
      // The equinoxes, solstices and quarters name no body.
      if (row[3] != "SUN" && row[2].find("quarter") == std::string::npos) {
        std::string names = row[3];
        for (std::size_t k = 1; k < names.size(); ++k) {
          if (names[k - 1] != '/') names[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(names[k])));
        }
        const std::size_t slash = names.find('/');
        EXPECT_NE(line.find(names.substr(0, slash)), std::string::npos) << line;
        if (slash != std::string::npos) {
          EXPECT_NE(line.find(names.substr(slash + 1)), std::string::npos) << line;
        }
      }
      if (row[4].empty()) continue;
      const double value = std::stod(row[4]);
      char rounded[64];
      if (row[2] == "perihelion" || row[2] == "aphelion" || row[2] == "opposition") {
        std::snprintf(rounded, sizeof rounded, "%.6f AU", value);
      } else if (row[2] == "perigee" || row[2] == "apogee") {
        std::snprintf(rounded, sizeof rounded, "%.0f km", value);
      } else if (row[2].rfind("greatest-elongation", 0) == 0) {
        std::snprintf(rounded, sizeof rounded, "%.1f\u00B0", value);
      } else if (row[2] == "solar-eclipse" || row[2] == "lunar-eclipse") {
        std::snprintf(rounded, sizeof rounded, "magnitude %.3f", value);
      } else if (row[2] == "moon-ascending-node" || row[2] == "moon-descending-node") {
        std::snprintf(rounded, sizeof rounded, "longitude %.1f\u00B0", value);
      } else if (row[2] == "moon-north-declination" || row[2] == "moon-south-declination") {
        std::snprintf(rounded, sizeof rounded, "declination %+.1f\u00B0", value);
      } else if (row[2] == "greatest-brilliancy") {
        std::snprintf(rounded, sizeof rounded, "magnitude %.1f", value);
      } else if (row[2] == "occultation") {
        std::snprintf(rounded, sizeof rounded, "least distance %.3f", value);
      } else if (row[2] == "transit") {
        std::snprintf(rounded, sizeof rounded, "least separation %.1f\"", value);
      } else {
        std::snprintf(rounded, sizeof rounded, "%.1f\u00B0 %s", std::fabs(value), value >= 0.0 ? "N" : "S");
      }
      EXPECT_NE(line.find(rounded), std::string::npos) << line << " | " << rows[i];
    }
  }
}

// The degree sign follows the locale, as the other text output does.
TEST_F(EventsProcess, TheDegreeSignFollowsTheLocale) {
  const Process utf8 = Run("LC_ALL=C.UTF-8 " + kProgram + " events --only moon --days 40");
  const Process ascii = Run("LC_ALL=C " + kProgram + " events --only moon --days 40");
  EXPECT_NE(utf8.out.find("\u00B0 S of"), std::string::npos) << utf8.out;
  EXPECT_NE(utf8.out.find("\u00B0 N of"), std::string::npos) << utf8.out;
  for (char c : ascii.out) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << ascii.out;
  EXPECT_NE(ascii.out.find("d S of"), std::string::npos) << ascii.out;
  EXPECT_NE(ascii.out.find("d N of"), std::string::npos) << ascii.out;
}

// The calendar file as a real iCalendar parser reads it: one event per csv row, its start the
// row's UT instant, its UID the same in two runs of different windows, the bytes the same in two
// runs of one command; CR LF lines of at most 75 octets.
TEST_F(EventsProcess, TheCalendarIsReadByAnICalendarParser) {
  const std::string command = kProgram + " events --only phases,seasons,planets --year 2027 --format ics";
  const Process ics = Run(command + " > sky-2027.ics");
  ASSERT_EQ(ics.status, 0) << ics.errors;
  const std::string bytes = ReadAll(directory_ / "sky-2027.ics");
  EXPECT_EQ(Run(command).out, bytes);
  ASSERT_GT(bytes.size(), 100u);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, 75u) << bytes.substr(at, end - at);
    EXPECT_EQ(bytes.substr(at, end - at).find('\n'), std::string::npos);
    at = end + 2;
  }
  const Process csv = Run(kProgram + " events --only phases,seasons,planets --year 2027 --format csv > rows.csv");
  ASSERT_EQ(csv.status, 0);
  const Process march = Run(kProgram + " events --only phases,seasons,planets --year 2027 --start 2027-03-01 --days 60 "
                                       "--format ics > march.ics");
  ASSERT_EQ(march.status, 0);
  std::ofstream(directory_ / "check.py") << R"(import csv, datetime, sys
from icalendar import Calendar
calendar = Calendar.from_ical(open("sky-2027.ics", "rb").read())
assert calendar["VERSION"] == "2.0", calendar["VERSION"]
assert "deskeph" in str(calendar["PRODID"])
events = [e for e in calendar.walk("VEVENT")]
rows = list(csv.DictReader(open("rows.csv")))
assert len(events) == len(rows), (len(events), len(rows))
uids = set()
for event, row in zip(events, rows):
    start = event.decoded("DTSTART")
    assert start.tzinfo is not None and start.utcoffset() == datetime.timedelta(0), start
    assert start.strftime("%Y-%m-%dT%H:%M:%SZ") == row["date_time_ut"], (start, row)
    assert event.decoded("DTSTAMP") == start
    summary = str(event["SUMMARY"])
    assert summary and "\\" not in summary, summary
    uid = str(event["UID"])
    assert uid not in uids, uid
    uids.add(uid)
    assert row["event"] in uid, (uid, row)
march = Calendar.from_ical(open("march.ics", "rb").read()).walk("VEVENT")
assert len(march) > 5
for event in march:
    assert str(event["UID"]) in uids, event["UID"]
print(len(events), "events")
)";
  const Process check = Run("/usr/bin/python3 check.py");
  EXPECT_EQ(check.status, 0) << check.errors << check.out;
  EXPECT_NE(check.out.find(" events"), std::string::npos) << check.errors;
}

}  // namespace
