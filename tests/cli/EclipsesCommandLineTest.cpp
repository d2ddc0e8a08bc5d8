// The eclipses report as a process: refused input, the csv columns, the calendar's form, the
// text's width, the span's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessInDirectory.h"

namespace {

using deskeph::testing::Process;
using EclipsesProcess = deskeph::testing::ProcessInDirectory;

const std::string kProgram = "'" DESKEPH_BINARY "'";

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size()) {
    parts.push_back(text.substr(at, next - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

TEST_F(EclipsesProcess, BadInputIsRefusedWithNothingOnStandardOutput) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"eclipses --lat 91 --lon 0", "deskeph: --lat '91'"},
      {"eclipses --lat 50 --lon 10 --height -20000", "deskeph: --height '-20000'"},
      {"eclipses --days 0", "deskeph: --days '0'"},
      {"eclipses --days -3", "deskeph: --days '-3'"},
      {"eclipses --days many", "deskeph: --days 'many'"},
      {"eclipses --days 401", "deskeph: --days '401'"},
      {"eclipses --format records", "deskeph: --format 'records'"},
      {"eclipses --format svg --year 2024 --start 2024-03-20 --days 10", "deskeph: --format svg: the window"},
      {"eclipses SUN", "deskeph: the eclipses report takes no object"},
      {"sidereal --days 3", "deskeph: --days is not for the sidereal report (it is for events, eclipses, occultations, transits)"},
      {"eclipses --output e.txt", "deskeph: --output is not for the eclipses report"},
      {"eclipses --only phases", "deskeph: --only is not for the eclipses report (it is for events, occultations)"},
      {"sidereal --format ics", "deskeph: --format 'ics'"},
      {"eclipses --start 2024-13-01", "deskeph: --start '2024-13-01'"},
  };
  for (const auto& c : cases) {
    const Process run = Run(kProgram + " " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.errors.rfind(c.message, 0), 0u) << c.arguments << ": " << run.errors;
  }
}

TEST_F(EclipsesProcess, CsvColumnsGlobalAndLocal) {
  const std::string header =
      "julian_date_tdt,date_time_ut,eclipse,type,magnitude,umbral_magnitude,gamma,latitude,longitude,"
      "central_duration_s,p1,u1,u2,u3,u4,p4,saros";
  const std::string localHeader =
      ",local_visible,local_c1,local_c2,local_max,local_c3,local_c4,local_magnitude,local_obscuration,"
      "local_altitude_max,local_type";
  for (bool local : {false, true}) {
    const Process run = Run(kProgram + " eclipses --year 2024 --format csv" +
                            (local ? " --lat 32.78 --lon -96.8 --height 150" : ""));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> lines = Split(run.out, "\r\n");
    ASSERT_EQ(lines.front(), header + (local ? localHeader : ""));
    ASSERT_EQ(lines.back(), "");
    // 2024: two solar and two lunar eclipses.
    ASSERT_EQ(lines.size(), 6u);
    const std::size_t columns = Split(lines[0], ",").size();
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      const std::vector<std::string> fields = Split(lines[i], ",");
      ASSERT_EQ(fields.size(), columns) << lines[i];
      const bool solar = fields[2] == "solar";
      EXPECT_TRUE(solar || fields[2] == "lunar") << lines[i];
      EXPECT_EQ(fields[5].empty(), solar) << lines[i];   // umbral magnitude: lunar only
      EXPECT_TRUE(fields[12].empty() || !solar) << lines[i];  // u2 and u3 for a lunar eclipse only
      EXPECT_EQ(fields[10].size(), 20u) << lines[i];     // p1 as YYYY-MM-DDTHH:MM:SSZ
      EXPECT_EQ(fields[10].back(), 'Z') << lines[i];
      // The Saros series, as swetest gives them: 2024 Mar 25 113, Apr 8 139, Sep 18 118, Oct 2 144.
      EXPECT_EQ(fields[16], std::vector<std::string>({"113", "139", "118", "144"})[i - 1]) << lines[i];
      if (local) {
        EXPECT_TRUE(fields[17] == "yes" || fields[17] == "no") << lines[i];
        // The altitude at the maximum; none where the penumbra passes by (October 2 at Dallas).
        EXPECT_EQ(fields[25].empty(), solar && fields[20].empty()) << lines[i];
        if (fields[17] == "yes") {
          EXPECT_FALSE(fields[25].empty()) << lines[i];
        }
        if (!solar) {
          EXPECT_EQ(fields[18] + fields[20] + fields[23], "") << lines[i];
        }
      }
    }
    // The total eclipse of April 8 at Dallas: all four contacts.
    if (local) {
      const std::vector<std::string> april = Split(lines[2], ",");
      ASSERT_EQ(april[3], "total");
      for (int i : {18, 19, 20, 21, 22}) EXPECT_FALSE(april[i].empty()) << i;
    }
  }
}

// Madrid sees the total eclipse of 2026 Aug 12 from just outside the path: a partial phase
// covering 0.9998 of the Sun's disc, printed 0.999, not 1.000; the heading names the Saros series
// (126, as swetest gives it), and so does the calendar.
TEST_F(EclipsesProcess, APartialPhaseNeverPrintsOneAndTheSarosIsNamed) {
  const Process run = Run(kProgram + " eclipses --year 2026 --lat 40.42 --lon -3.70 --zone 0");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.out.find("2026 Aug 12 17:46  Solar eclipse, total, Saros 126\n"), std::string::npos) << run.out;
  const std::size_t august = run.out.find("2026 Aug 12 17:46");
  const std::size_t line = run.out.find("  Magnitude at maximum", august);
  ASSERT_NE(line, std::string::npos);
  EXPECT_EQ(run.out.substr(line, run.out.find('\n', line) - line),
            "  Magnitude at maximum  0.999  obscuration 0.999");
  const Process csv = Run(kProgram + " eclipses --year 2026 --lat 40.42 --lon -3.70 --zone 0 --format csv");
  EXPECT_NE(csv.out.find(",0.9998"), std::string::npos) << csv.out;  // the csv keeps the number
  const Process ics = Run(kProgram + " eclipses --year 2026 --format ics");
  std::string unfolded = ics.out;
  for (std::size_t fold; (fold = unfolded.find("\r\n ")) != std::string::npos;) unfolded.erase(fold, 3);
  EXPECT_NE(unfolded.find("gamma 0.8977\\, Saros 126\\,"), std::string::npos) << unfolded;
}

TEST_F(EclipsesProcess, CalendarIsFoldedCrLfAndTheSameEveryTime) {
  const std::string command = kProgram + " eclipses --year 2024 --format ics --lat 32.78 --lon -96.8";
  const Process run = Run(command);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.out, Run(command).out);
  EXPECT_EQ(run.out.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:", 0), 0u);
  EXPECT_TRUE(run.out.ends_with("END:VCALENDAR\r\n"));
  std::size_t events = 0, uids = 0;
  for (const std::string& line : Split(run.out.substr(0, run.out.size() - 2), "\r\n")) {
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    if (line == "BEGIN:VEVENT") ++events;
    if (line.rfind("UID:", 0) == 0) ++uids;
    if (line.rfind("DTSTART:", 0) == 0) {
      EXPECT_EQ(line.size(), 8u + 16u) << line;  // the UTC form
    }
  }
  EXPECT_EQ(events, 4u);
  EXPECT_EQ(uids, 4u);
  EXPECT_NE(run.out.find("SUMMARY:Total solar eclipse\\, magnitude 1.05"), std::string::npos) << run.out;
  // A folded line continues with a blank.
  EXPECT_NE(run.out.find("\r\n "), std::string::npos);

  // An iCalendar parser reads it back: each event from the eclipse's P1 to its P4 (UT, as in
  // the csv rows), or at the place from a solar eclipse's first to last contact there, the type
  // in the summary.
  ASSERT_EQ(Run(command + " > e.ics").status, 0);
  ASSERT_EQ(Run(kProgram + " eclipses --year 2024 --format csv --lat 32.78 --lon -96.8 > e.csv").status, 0);
  std::ofstream(directory_ / "check.py") << R"(import csv, datetime
from icalendar import Calendar
calendar = Calendar.from_ical(open("e.ics", "rb").read())
assert calendar["VERSION"] == "2.0"
events = list(calendar.walk("VEVENT"))
rows = list(csv.DictReader(open("e.csv", newline="")))
assert len(events) == len(rows) == 4, (len(events), len(rows))
def utc(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
for event, row in zip(events, rows):
    first, last = row["p1"], row["p4"]
    if row["eclipse"] == "solar" and row["local_c1"]:
        first, last = row["local_c1"], row["local_c4"]
    assert event["DTSTART"].dt == utc(first), (event["DTSTART"].dt, first)
    assert event["DTEND"].dt == utc(last), (event["DTEND"].dt, last)
    summary = str(event["SUMMARY"])
    assert summary.lower().startswith(row["type"] + " " + row["eclipse"] + " eclipse"), summary
    assert str(event["UID"]).endswith("@deskeph")
print("ok")
)";
  const Process parsed = Run("/usr/bin/python3 check.py");
  EXPECT_EQ(parsed.status, 0) << parsed.out << parsed.errors;
  EXPECT_EQ(parsed.out, "ok\n");
}

TEST_F(EclipsesProcess, TextFitsEightyColumnsAndGivesTheLocalContacts) {
  const Process run = Run(kProgram + " eclipses --year 2024 --lat 32.78 --lon -96.8 --zone -5");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  for (const std::string& line : Split(run.out, "\n")) EXPECT_LE(line.size(), 80u) << line;
  // Totality at Dallas, 18:40:44 to 18:44:34 UT, in zone time.
  EXPECT_NE(run.out.find("C2 second contact     2024 Apr  8 13:40:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("C3 third contact      2024 Apr  8 13:44:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Time Zone UT -5"), std::string::npos);
  // Sydney sees the partial lunar eclipse of 2024 September 18 with the Moon below the horizon:
  // the longest lines.
  const Process below = Run(kProgram + " eclipses --year 2024 --lat -33.87 --lon 151.21 --height 58 --zone 10");
  ASSERT_EQ(below.status, 0) << below.errors;
  EXPECT_NE(below.out.find("below horizon"), std::string::npos);
  for (const std::string& line : Split(below.out, "\n")) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(EclipsesProcess, PastTheSpanTheTableEndsWithTheSpanMessage) {
  const Process late = Run(kProgram + " eclipses --start 1991-12-01 --days 60 --format csv");
  EXPECT_EQ(late.status, 3);
  EXPECT_EQ(late.errors, "deskeph: Julian Date after last allowed date.\n");
  EXPECT_NE(late.out.find(",1992-01-04T"), std::string::npos) << late.out;
  // A window must start inside the span.
  // The refusal is followed by the tables that would have the date.
  const struct {
    const char* start;
    const char* advice;
  } outsides[] = {
      {"1990-11-01", "deskeph: loaded are the tables of 1991 (1990 Dec 15 to 1992 Jan 19); --year 1990 has 1990 Nov 1\n"},
      {"1992-01-20", "deskeph: loaded are the tables of 1991 (1990 Dec 15 to 1992 Jan 19); --year 1992 has 1992 Jan 20\n"},
  };
  for (const auto& c : outsides) {
    const Process outside = Run(kProgram + " eclipses --days 30 --start " + c.start);
    EXPECT_EQ(outside.status, 2) << c.start;
    EXPECT_EQ(outside.out, "") << c.start;
    EXPECT_EQ(outside.errors,
              "deskeph: --start: outside the span of the tables, 1990-12-15T00:00 to 1992-01-19T00:00 UT; the tables "
              "span 1990-12-15 to 1992-01-19 (JD 2448240.5 to 2448640.5, TDB)\n" +
                  std::string(c.advice));
  }
  // A start no date text can print is refused as no date at all.
  const Process absurd = Run(kProgram + " eclipses --days 30 --start 1e300");
  EXPECT_EQ(absurd.status, 2);
  EXPECT_EQ(absurd.out, "");
  EXPECT_EQ(absurd.errors, "deskeph: --start 1e+300: not a date of the years 1 to 9999 (Julian dates 1721425.5 to 5373484.5)\n");
  // One that starts at the span's first day gives its eclipses.
  const Process first = Run(kProgram + " eclipses --start 1990-12-15 --days 40 --format csv");
  EXPECT_EQ(first.status, 0) << first.errors;
  EXPECT_NE(first.out.find(",1991-01-15T"), std::string::npos) << first.out;
  // The year of the tables lies inside their span.
  const Process year = Run(kProgram + " eclipses");
  EXPECT_EQ(year.status, 0);
  EXPECT_EQ(year.errors, "");
}

// Windows reaching a span's first or last day: accepted, status 0, nothing on standard error,
// and the eclipses swetest has there (tests/fixtures/eclipses_swetest.txt) at its greatest
// eclipse and first and last contacts; none where it has none.
TEST_F(EclipsesProcess, TheSpansEdgeDaysGiveTheirEclipses) {
  std::map<std::string, std::vector<double>> reference;  // "solar 1992 annular": greatest, P1, P4 (UT)
  std::ifstream fixture(std::string(DESKEPH_FIXTURE_DIR) + "/eclipses_swetest.txt");
  for (std::string line; std::getline(fixture, line);) {
    const std::vector<std::string> words = Split(line, " ");
    if (words.size() < 9 || (words[0] != "solar" && words[0] != "lunar")) continue;
    const std::size_t p1 = words[0] == "solar" ? 5 : 6;
    const std::size_t p4 = words[0] == "solar" ? 8 : 11;
    reference[words[0] + " " + words[1] + " " + words[2]] = {std::stod(words[3]), std::stod(words[p1]),
                                                             std::stod(words[p4])};
  }
  const struct {
    const char* arguments;
    const char* eclipse;  // of the fixture; none when empty
  } cases[] = {
      // The tables of 1991: 1990 Dec 15 to 1992 Jan 19.
      {"eclipses --start 1990-12-15 --days 17", ""},
      {"eclipses --start 1992-01-01 --days 18", "solar 1992 annular"},
      {"eclipses --start 1991-12-25 --days 25", "solar 1992 annular"},
      // The tables of 2010: 2009 Dec 15 to 2011 Jan 19.
      {"eclipses --year 2010 --start 2009-12-15 --days 17", "lunar 2009 partial"},
  };
  for (const auto& c : cases) {
    const Process run = Run(kProgram + " " + c.arguments + " --format csv");
    EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.errors;
    EXPECT_EQ(run.errors, "") << c.arguments;
    std::vector<std::string> rows = Split(run.out, "\n");
    ASSERT_GE(rows.size(), 2u) << run.out;
    rows.erase(rows.begin());  // the header
    rows.pop_back();           // the empty end
    if (std::string(c.eclipse).empty()) {
      EXPECT_TRUE(rows.empty()) << c.arguments << "\n" << run.out;
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << c.arguments << "\n" << run.out;
    const std::vector<std::string> fields = Split(rows[0], ",");
    ASSERT_EQ(fields.size(), 17u) << rows[0];  // the global columns, the saros series last
    ASSERT_EQ(reference.count(c.eclipse), 1u) << c.eclipse;
    const std::vector<double>& expected = reference[c.eclipse];
    EXPECT_EQ(fields[2] + " " + fields[3], std::string(c.eclipse).substr(0, 5) + " " + Split(c.eclipse, " ")[2]);
    // The csv's instants in UT to the second, as swetest's.
    const auto ut = [](const std::string& iso) {
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
      std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &se);
      const int a = (14 - mo) / 12, yy = y + 4800 - a, mm = mo + 12 * a - 3;
      const long day = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
      return static_cast<double>(day) - 0.5 + (h * 3600 + mi * 60 + se) / 86400.0;
    };
    EXPECT_NEAR(ut(fields[1]), expected[0], 30.0 / 86400.0) << rows[0];
    EXPECT_NEAR(ut(fields[10]), expected[1], 30.0 / 86400.0) << rows[0];
    EXPECT_NEAR(ut(fields[15]), expected[2], 30.0 / 86400.0) << rows[0];
  }
}

// The events report lists each eclipse at its greatest, with its type in the words and its
// magnitude (a partial lunar eclipse's umbral one) as the value, against swetest's figures.
TEST_F(EclipsesProcess, TheEventsReportListsTheEclipses) {
  // swetest's magnitudes of the 2024 eclipses: solar, and lunar penumbral and umbral.
  std::map<std::string, std::vector<double>> reference;
  std::ifstream fixture(std::string(DESKEPH_FIXTURE_DIR) + "/eclipses_swetest.txt");
  for (std::string line; std::getline(fixture, line);) {
    std::istringstream words(line);
    std::string kind, year, type;
    double jd = 0.0, first = 0.0, second = 0.0;
    words >> kind >> year >> type >> jd >> first >> second;
    if (year == "2024" && (kind == "solar" || kind == "lunar")) reference[kind + "-" + type] = {first, second};
  }
  ASSERT_EQ(reference.size(), 4u);
  const Process csv = Run(kProgram + " events --year 2024 --only eclipses --format csv");
  ASSERT_EQ(csv.status, 0) << csv.errors;
  const std::vector<std::string> rows = Split(csv.out, "\n");
  ASSERT_EQ(rows.size(), 6u) << csv.out;  // the header, four eclipses, the empty end
  const struct {
    const char* event;
    const char* object;
    const char* type;
    double value;
  } expected[] = {{"lunar-eclipse", "MOON", "penumbral", reference["lunar-penumbral"][0]},
                  {"solar-eclipse", "SUN", "total", reference["solar-total"][0]},
                  {"lunar-eclipse", "MOON", "partial", reference["lunar-partial"][1]},
                  {"solar-eclipse", "SUN", "annular", reference["solar-annular"][0]}};
  const Process text = Run("LC_ALL=C " + kProgram + " events --year 2024 --only eclipses");
  const Process all = Run(kProgram + " events --year 2024 --format csv");
  const Process ics = Run(kProgram + " events --year 2024 --only eclipses --format ics");
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::string> fields = Split(rows[i + 1], ",");
    ASSERT_EQ(fields.size(), 5u) << rows[i + 1];
    EXPECT_EQ(fields[2], expected[i].event) << rows[i + 1];
    EXPECT_EQ(fields[3], expected[i].object) << rows[i + 1];
    EXPECT_NEAR(std::stod(fields[4]), expected[i].value, 0.01) << rows[i + 1];
    std::string words = expected[i].type;
    words[0] = static_cast<char>(words[0] - 'a' + 'A');
    words += std::string(" eclipse of the ") + (fields[3] == "SUN" ? "Sun" : "Moon");
    EXPECT_NE(text.out.find(words), std::string::npos) << words << "\n" << text.out;
    EXPECT_NE(ics.out.find("SUMMARY:" + words), std::string::npos) << words;
    // Without --only the eclipses are there among the other events.
    EXPECT_NE(all.out.find(rows[i + 1]), std::string::npos) << rows[i + 1];
  }
}

}  // namespace

namespace {

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// The kind of a solar eclipse where the observer is: named in the text, in the csv's last local
// column and in the calendar summary; the calendar event runs from the local first to last
// contact and its UID names the place.
TEST_F(EclipsesProcess, TheKindSeenAtThePlaceIsNamed) {
  struct Case {
    const char* where;  // --year, --start, --lat, --lon
    const char* kind;
    const char* text;   // the "At the place" line
  };
  const Case cases[] = {
      {"--year 2026 --start 2026-08-12 --days 1 --lat 59.91 --lon 10.75", "partial",
       "  At the place: partial eclipse, seen\n"},
      {"--year 2024 --start 2024-04-08 --days 1 --lat 32.78 --lon -96.8", "total",
       "  At the place: total eclipse, seen\n"},
      {"--year 2023 --start 2023-10-14 --days 1 --lat 35.08 --lon -106.65", "annular",
       "  At the place: annular eclipse, seen\n"},
      {"--year 2026 --start 2026-02-17 --days 1 --lat 59.91 --lon 10.75", "none",
       "  At the place: no eclipse (the penumbra passes by)\n"},
  };
  for (const Case& c : cases) {
    const Process text = Run(kProgram + " eclipses " + c.where);
    ASSERT_EQ(text.status, 0) << c.where << ": " << text.errors;
    EXPECT_NE(text.out.find(c.text), std::string::npos) << c.where << "\n" << text.out;

    const Process csv = Run(kProgram + " eclipses --format csv " + c.where);
    ASSERT_EQ(csv.status, 0) << c.where;
    const std::string header = csv.out.substr(0, csv.out.find("\r\n"));
    EXPECT_TRUE(header.ends_with(",local_altitude_max,local_type")) << header;
    const std::string row = csv.out.substr(header.size() + 2, csv.out.find("\r\n", header.size() + 2) - header.size() - 2);
    const std::vector<std::string> fields = SplitCsv(row);
    ASSERT_EQ(fields.size(), SplitCsv(header).size()) << row;
    EXPECT_EQ(fields.back(), c.kind) << c.where;

    const Process ics = Run(kProgram + " eclipses --format ics " + c.where);
    ASSERT_EQ(ics.status, 0) << c.where;
    std::string unfolded;  // the content lines without their folding
    for (std::size_t i = 0; i < ics.out.size(); ++i) {
      if (ics.out.compare(i, 3, "\r\n ") == 0) {
        i += 2;
        continue;
      }
      unfolded += ics.out[i];
    }
    const std::string kind = std::string(c.kind) == "none" ? "; none at the place" : std::string("; ") + c.kind + " at the place";
    EXPECT_NE(unfolded.find(kind), std::string::npos) << c.where << "\n" << unfolded;
    // From C1 to C4 where there are contacts, in the csv's UT.
    const std::string c1 = fields[18];
    const std::string c4 = fields[22];
    if (!c1.empty()) {
      auto compact = [](std::string t) {
        std::string out;
        for (char ch : t) if (ch != '-' && ch != ':') out += ch;
        return out;
      };
      EXPECT_NE(unfolded.find("DTSTART:" + compact(c1) + "\r\n"), std::string::npos) << c1 << "\n" << unfolded;
      EXPECT_NE(unfolded.find("DTEND:" + compact(c4) + "\r\n"), std::string::npos) << c4 << "\n" << unfolded;
    }
  }
  // The same eclipse seen from two places is two calendar events, not one replacing the other.
  auto uid = [&](const std::string& where) {
    const std::string out = Run(kProgram + " eclipses --format ics --year 2026 --start 2026-08-12 --days 1 " + where).out;
    const std::size_t at = out.find("UID:");
    return out.substr(at, out.find("\r\n", at) - at);
  };
  EXPECT_NE(uid("--lat 59.91 --lon 10.75"), uid("--lat 40.42 --lon -3.70"));
  EXPECT_NE(uid("--lat 59.91 --lon 10.75"), uid(""));
  EXPECT_EQ(uid("--lat 59.91 --lon 10.75"), uid("--lat 59.91 --lon 10.75"));
}

}  // namespace
