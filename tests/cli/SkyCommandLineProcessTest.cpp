// The sky from a place on the command line, as a process: refusals, the height from the options
// and from DE.DFT, tonight against the exact rise-set and altaz tables of the same place.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessInDirectory.h"

namespace {

using deskeph::testing::Process;
using SkyProcess = deskeph::testing::ProcessInDirectory;

const std::string kProgram = "'" DESKEPH_BINARY "'";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // csv rows end in CR LF
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// A defaults file's lines: reals in columns 20 to 32, whole numbers in 24 to 26.
std::string Real(const char* label, const char* value) {
  char line[64];
  std::snprintf(line, sizeof line, "%-19s%13s\n", label, value);
  return line;
}
std::string Whole(const char* label, int value) {
  char line[64];
  std::snprintf(line, sizeof line, "%-23s%3d\n", label, value);
  return line;
}

// Characters of a UTF-8 line.
std::size_t Columns(const std::string& line) {
  std::size_t count = 0;
  for (unsigned char c : line) count += (c & 0xC0) != 0x80;
  return count;
}

// The csv row of tonight whose object and event are given; empty when there is none.
std::vector<std::string> TonightRow(const std::string& csv, const std::string& object, const std::string& event) {
  for (const std::string& line : Lines(csv)) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() >= 2 && f[0] == object && f[1] == event) return f;
  }
  return {};
}

TEST_F(SkyProcess, BadInputIsRefusedWithNothingOnStandardOutput) {
  const std::string six = Real("Start date", "910101.0") + Real("Latitude", "40.0") + Real("Longitude", "-90.0") +
                          Real("Interval", "1.0") + Whole("Lines", 5) + Whole("Zone", -6);
  std::ofstream(directory_ / "height.dft") << six << Real("Height", "three km");
  std::ofstream(directory_ / "high.dft") << six << Real("Height", "1.0e9");
  const char* commands[] = {
      " altaz MOON --height 1e9",
      " altaz MOON --height nan",
      " altaz MOON --height=",
      " sidereal --topocentric",
      " riseset MOON --topocentric",
      " navigation SUN --exact",
      " apparent MOON --exact",
      " tonight --lat 95",
      " tonight MOON",
      " altaz",
      " altaz NOSUCHNAME",
      " altaz EARTH",
      " riseset MOON --exact --twilight",
      " altaz MOON --defaults height.dft",
      " altaz MOON --defaults high.dft",
  };
  // The same file without its Height line is good.
  // The same file without its Height line is good, and so is one whose seventh line is a note.
  std::ofstream(directory_ / "six.dft") << six;
  std::ofstream(directory_ / "note.dft") << six << "Copied from the sample; no height here.\n";
  EXPECT_EQ(Run(kProgram + " altaz MOON --defaults six.dft").status, 0);
  EXPECT_EQ(Run(kProgram + " altaz MOON --defaults six.dft").out, Run(kProgram + " altaz MOON --defaults note.dft").out);
  for (const char* command : commands) {
    const Process p = Run(kProgram + command);
    EXPECT_EQ(p.status, 2) << command;
    EXPECT_EQ(p.out, "") << command;
    EXPECT_EQ(p.errors.rfind("deskeph: ", 0), 0u) << command << ": " << p.errors;
    EXPECT_EQ(p.errors.find('\n'), p.errors.size() - 1) << command << ": " << p.errors;
  }
}

TEST_F(SkyProcess, HeightFromTheOptionAndFromTheSeventhLineOfTheDefaults) {
  const std::string six = Real("Start date", "910321.0") + Real("Latitude", "20.0") + Real("Longitude", "-70.0") +
                          Real("Interval", "1.0") + Whole("Lines", 3) + Whole("Zone", -4);
  std::ofstream(directory_ / "six.dft") << six;
  std::ofstream(directory_ / "seven.dft") << six << Real("Height", "3000.0");
  const Process ground = Run(kProgram + " apparent MOON --topocentric --defaults six.dft --format csv");
  const Process option = Run(kProgram + " apparent MOON --topocentric --defaults six.dft --height 3000 --format csv");
  const Process file = Run(kProgram + " apparent MOON --topocentric --defaults seven.dft --format csv");
  ASSERT_EQ(ground.status, 0) << ground.errors;
  ASSERT_EQ(file.status, 0) << file.errors;
  EXPECT_EQ(option.out, file.out);
  EXPECT_NE(ground.out, file.out);
  EXPECT_EQ(Lines(file.out).size(), 4u);
  // The height changes nothing the geocentric tables print.
  EXPECT_EQ(Run(kProgram + " apparent MOON --defaults six.dft").out, Run(kProgram + " apparent MOON --defaults seven.dft").out);
  // 3000 m up brings the Moon nearer by up to 3 km: far less than a thousandth of its distance.
  const double near = std::stod(Fields(Lines(file.out)[1])[4]);
  const double low = std::stod(Fields(Lines(ground.out)[1])[4]);
  EXPECT_GT(std::fabs(near - low), 0.0);
  EXPECT_LT(std::fabs(near - low) * 149597870.0, 3.01);
}

TEST_F(SkyProcess, TopocentricTableKeepsTheApparentLayout) {
  const Process geo = Run(kProgram + " apparent MOON --start 1991-03-21 --lines 2 --lat 52.5 --lon 13.4");
  const Process topo = Run(kProgram + " apparent MOON --start 1991-03-21 --lines 2 --lat 52.5 --lon 13.4 --topocentric");
  ASSERT_EQ(topo.status, 0) << topo.errors;
  const auto g = Lines(geo.out);
  const auto t = Lines(topo.out);
  ASSERT_EQ(t.size(), g.size() + 1);
  EXPECT_NE(t[0].find("Topocentric Places of MOON"), std::string::npos);
  EXPECT_NE(t[1].find("Latitude N  52 30.0"), std::string::npos);
  // Same columns: the date and time as they were, the place moved by the Moon's parallax.
  for (std::size_t i = 1; i < g.size(); ++i) {
    EXPECT_EQ(t[i + 1].size(), g[i].size()) << t[i + 1];
    EXPECT_EQ(t[i + 1].substr(0, 36), g[i].substr(0, 36));
  }
  EXPECT_NE(t[4].substr(36), g[3].substr(36));
}

struct Night {
  const char* place;  // --lat, --lon, --zone
  const char* date;
  bool darkness;
};

TEST_F(SkyProcess, TonightAgreesWithExactRiseSetAndAltaz) {
  const Night nights[] = {
      {"--lat 60 --lon 15 --zone 1", "1991-06-20", false},
      {"--lat 40 --lon -90 --zone -6", "1991-12-10", true},
      {"--lat -35 --lon 149 --zone 10", "1991-03-15", true},
  };
  for (const Night& n : nights) {
    const std::string where = std::string(" ") + n.place + " --start " + n.date;
    const Process text = Run(kProgram + " tonight" + where);
    ASSERT_EQ(text.status, 0) << text.errors;
    const auto lines = Lines(text.out);
    EXPECT_LE(lines.size(), 25u);
    for (const std::string& line : lines) EXPECT_LE(Columns(line), 80u) << line;
    EXPECT_EQ(text.out.find("No darkness tonight") != std::string::npos, !n.darkness) << n.place;

    const Process csv = Run(kProgram + " tonight --format csv" + where);
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(Lines(csv.out)[0], "object,event,date_time,altitude_deg,azimuth_deg,value");
    EXPECT_EQ(TonightRow(csv.out, "sun", "astronomical-dusk").empty(), !n.darkness);
    EXPECT_EQ(TonightRow(csv.out, "sun", "nautical-dawn").empty(), !n.darkness);

    // The sunset is the exact table's set of that day, the sunrise the next day's rise.
    const Process sun = Run(kProgram + " riseset SUN --exact --twilight --format csv --lines 2" + where);
    ASSERT_EQ(sun.status, 0) << sun.errors;
    const auto days = Lines(sun.out);
    ASSERT_EQ(days.size(), 3u);
    const auto first = Fields(days[1]);
    const auto second = Fields(days[2]);
    EXPECT_EQ(TonightRow(csv.out, "sun", "sunset")[2], first[5]) << n.place;
    EXPECT_EQ(TonightRow(csv.out, "sun", "sunrise")[2], second[1]) << n.place;
    EXPECT_EQ(TonightRow(csv.out, "sun", "civil-dusk")[2], first[15]) << n.place;
    EXPECT_EQ(TonightRow(csv.out, "sun", "civil-dawn")[2], second[14]) << n.place;

    // The Moon's and Venus' rise and set are among the exact table's events of the two days.
    for (const char* object : {"moon", "venus"}) {
      std::string name = object;
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const Process exact = Run(kProgram + " riseset " + name + " --exact --format csv --lines 2" + where);
      ASSERT_EQ(exact.status, 0) << exact.errors;
      for (const char* event : {"rise", "set"}) {
        const auto row = TonightRow(csv.out, object, event);
        if (row.empty()) continue;
        EXPECT_NE(exact.out.find("," + row[2] + ","), std::string::npos) << object << " " << event << " " << row[2];
      }
    }

    // A planet's place at nautical dusk is the altaz table's at that instant.
    const auto dusk = TonightRow(csv.out, "jupiter", "at-nautical-dusk");
    if (!n.darkness) {
      EXPECT_TRUE(dusk.empty());
      continue;
    }
    ASSERT_EQ(dusk.size(), 6u) << days[1];  // the value field is empty
    // The date_time in zone time with its offset, back to UT for altaz's --start.
    const std::string iso = dusk[2];
    const int offset = std::stoi(iso.substr(19, 3));
    char start[64];
    std::snprintf(start, sizeof start, "%sT%02d:%s", iso.substr(0, 10).c_str(),
                  (std::stoi(iso.substr(11, 2)) - offset + 24) % 24, iso.substr(14, 5).c_str());
    const bool dayBefore = std::stoi(iso.substr(11, 2)) - offset < 0;
    const bool dayAfter = std::stoi(iso.substr(11, 2)) - offset >= 24;
    if (dayBefore || dayAfter) continue;  // kept simple: the instant must fall on the same UT day
    const Process altaz =
        Run(kProgram + " altaz JUPITER --format csv --lines 1 --start " + start + " " + n.place);
    ASSERT_EQ(altaz.status, 0) << altaz.errors;
    const auto row = Fields(Lines(altaz.out)[1]);
    EXPECT_NEAR(std::stod(row[3]), std::stod(dusk[3]), 0.01) << start;  // within the second of the time
    EXPECT_NEAR(std::stod(row[2]), std::stod(dusk[4]), 0.01) << start;
  }
}

TEST_F(SkyProcess, ExactRiseSetMarksAndWidth) {
  // 70 N in June: the Sun up all day; in December below all day; the Moon crosses days.
  const Process summer = Run(kProgram + " riseset SUN --exact --lat 70 --lon 20 --zone 1 --start 1991-06-20 --lines 2");
  ASSERT_EQ(summer.status, 0) << summer.errors;
  EXPECT_NE(summer.out.find(" 1991 Jun 20     ** ** ( ***)"), std::string::npos) << summer.out;
  const Process winter = Run(kProgram + " riseset SUN --exact --lat 70 --lon 20 --zone 1 --start 1991-12-20 --lines 2");
  EXPECT_NE(winter.out.find(" 1991 Dec 20     -- -- ( ---)"), std::string::npos) << winter.out;
  const Process moon = Run(kProgram + " riseset MOON --exact --twilight --lat 75 --lon 20 --zone 1 --lines 60");
  EXPECT_EQ(moon.status, 2);  // twilight is the Sun's
  const Process year = Run(kProgram + " riseset MOON --exact --lat 75 --lon 20 --zone 1 --lines 365");
  ASSERT_EQ(year.status, 0) << year.errors;
  for (const std::string& line : Lines(year.out)) EXPECT_LE(Columns(line), 80u) << line;
  // The daylight chart from the exact crossings: one SVG document, as the table's chart is.
  const Process chart =
      Run(kProgram + " riseset SUN --exact --twilight --format svg --lat 75 --lon 15 --zone 1 --lines 365");
  ASSERT_EQ(chart.status, 0) << chart.errors;
  EXPECT_EQ(chart.out.rfind("<?xml", 0), 0u);
  EXPECT_NE(chart.out.find("</svg>"), std::string::npos);
  if (std::system("command -v xmllint > /dev/null 2>&1") == 0) {
    std::ofstream(directory_ / "chart.svg") << chart.out;
    EXPECT_EQ(Run("xmllint --noout chart.svg").status, 0);
  }
  // At the span's edge the rows stop with status 3.
  const Process edge = Run(kProgram + " riseset SUN --exact --start 1992-01-10 --lines 30");
  EXPECT_EQ(edge.status, 3);
  EXPECT_NE(edge.out.find("1992 Jan 10"), std::string::npos);
}

}  // namespace

namespace {

// The values of a defaults file meet the checks of the same values given as options: a clear
// message naming the file, exit status 2 and nothing on standard output; the option that
// replaces the bad value makes the run good again.
TEST_F(SkyProcess, DefaultsFileValuesAreCheckedAsTheOptionsAre) {
  struct Case {
    std::string latitude, interval, height;
    int lines, zone;
    const char* message;  // after "deskeph: DE.DFT: "
    const char* replacement;
  };
  const Case cases[] = {
      {"100.0", "1.0", "", 5, -6, "latitude 100: not a latitude in degrees from -90 to 90", " --lat 40"},
      {"40.0", "1.0", "", 0, -6, "number of lines 0: not a number of lines from 1 to 32767", " --lines 2"},
      {"40.0", "1.0", "", -99, -6, "number of lines -99: not a number of lines", " --lines 2"},
      {"40.0", "1.0", "", 5, 99, "time zone 99: not a whole number of hours from -23 to 23", " --zone 1"},
      {"40.0", "1.0", "200000.", 5, -6, "Height line: '200000.' is not a height in metres", " --height 10"},
      {"40.0", "1.0", "three km", 5, -6, "Height line: 'three km' is not a number", " --height 10"},
  };
  const char* reports[] = {" riseset SUN", " tonight", " altaz SUN", " navigation SUN", " sidereal", " riseset SUN --exact"};
  for (const Case& c : cases) {
    std::ofstream(directory_ / "DE.DFT") << Real("Start date", "910321.0") << Real("Latitude", c.latitude.c_str())
                                         << Real("Longitude", "-90.0") << Real("Interval", c.interval.c_str())
                                         << Whole("Lines", c.lines) << Whole("Zone", c.zone)
                                         << (c.height.empty() ? std::string() : Real("Height", c.height.c_str()));
    for (const char* report : reports) {
      const Process p = Run(kProgram + report);
      EXPECT_EQ(p.status, 2) << c.message << report;
      EXPECT_EQ(p.out, "") << c.message << report;
      EXPECT_EQ(p.errors.rfind(std::string("deskeph: DE.DFT: ") + c.message, 0), 0u) << report << ": " << p.errors;
      EXPECT_EQ(p.errors.find('\n'), p.errors.size() - 1) << report << ": " << p.errors;
      const Process replaced = Run(kProgram + report + c.replacement);
      EXPECT_EQ(replaced.status, 0) << c.message << report << c.replacement << ": " << replaced.errors;
    }
  }
  // A height written without its decimal point is that many metres.
  std::ofstream(directory_ / "DE.DFT") << Real("Start date", "910321.0") << Real("Latitude", "40.0")
                                       << Real("Longitude", "-90.0") << Real("Interval", "1.0") << Whole("Lines", 2)
                                       << Whole("Zone", -6) << Real("Height", "1500");
  EXPECT_NE(Run(kProgram + " tonight").out.find("Height   1500 m"), std::string::npos) << Run(kProgram + " tonight").out;
}

}  // namespace

namespace {

// Every line of tonight within 80 columns, a planet seen in two stretches among them.
TEST_F(SkyProcess, TonightStaysWithin80Columns) {
  const char* nights[] = {
      " --lat 78.2 --lon 15.6 --zone 1 --start 1991-11-20",
      " --lat 78.2 --lon 15.6 --zone 1 --start 1991-06-20",
      " --lat -78 --lon 166 --zone 12 --start 1991-06-21",
      " --lat 89.9 --lon 0 --zone 0 --start 1991-03-20",
      " --lat 69.65 --lon 18.96 --zone 1 --start 2027-12-10 --year 2027",
      " --lat 0 --lon -179.9 --zone -12 --start 1991-09-01",
      " --lat 40 --lon -90 --zone -6 --start 1991-12-10",
  };
  for (const char* night : nights) {
    const Process p = Run("LC_ALL=C.UTF-8 " + kProgram + " tonight" + night);
    ASSERT_EQ(p.status, 0) << night << ": " << p.errors;
    for (const std::string& line : Lines(p.out)) EXPECT_LE(Columns(line), 80u) << night << ": " << line;
  }
  // The two stretches of Jupiter at 78.2 N, the second under the first.
  const Process svalbard = Run(kProgram + " tonight" + std::string(nights[0]) + " --format csv");
  int stretches = 0;
  for (const std::string& line : Lines(svalbard.out)) stretches += line.rfind("jupiter,visible-from,", 0) == 0;
  EXPECT_EQ(stretches, 2) << svalbard.out;
}

// A Moon or planet that neither rises nor sets is said to be up all night or never to rise, in
// words and as csv rows; the Moon's rise and set read in the order they happen.
TEST_F(SkyProcess, TonightSaysWhichBodiesStayUpAndWhichNeverRise) {
  const std::string tromso = " tonight --year 2027 --lat 69.65 --lon 18.96 --zone 1 --start 2027-12-10";
  const Process text = Run(kProgram + tromso);
  ASSERT_EQ(text.status, 0) << text.errors;
  const Process csv = Run(kProgram + tromso + " --format csv");
  struct Case {
    const char* object;
    const char* words;  // the start of its line
    const char* event;
  };
  const Case cases[] = {
      {"moon", " Moon     up all night ", "up-all-night"},
      {"uranus", " Uranus   up all night ", "up-all-night"},
      {"mercury", " Mercury  never rises ", "down-all-night"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(text.out.find(std::string("\n") + c.words), std::string::npos) << c.object << "\n" << text.out;
    const std::vector<std::string> row = TonightRow(csv.out, c.object, c.event);
    ASSERT_EQ(row.size(), 6u) << c.object << "\n" << csv.out;
    EXPECT_EQ(row[2], "2027-12-11T00:00:00+01:00") << c.object;  // at midnight
    EXPECT_TRUE(TonightRow(csv.out, c.object, "rise").empty()) << c.object;
    EXPECT_TRUE(TonightRow(csv.out, c.object, "set").empty()) << c.object;
  }
  // A body that rises or sets has neither row.
  EXPECT_TRUE(TonightRow(csv.out, "jupiter", "up-all-night").empty());
  EXPECT_TRUE(TonightRow(csv.out, "jupiter", "down-all-night").empty());

  // Through a month at 40 N the Moon's line names its rise and set in the order of their times.
  int setsFirst = 0;
  for (int day = 1; day <= 30; ++day) {
    const std::string where = " tonight --lat 40 --lon -90 --zone -6 --start 1991-09-" + std::string(day < 10 ? "0" : "") +
                              std::to_string(day);
    const std::vector<std::string> rise = TonightRow(Run(kProgram + where + " --format csv").out, "moon", "rise");
    const std::vector<std::string> set = TonightRow(Run(kProgram + where + " --format csv").out, "moon", "set");
    const std::string out = Run(kProgram + where).out;
    const std::size_t line = out.find("\n Moon     ");
    ASSERT_NE(line, std::string::npos) << where;
    const std::string moon = out.substr(line + 1, out.find('\n', line + 1) - line - 1);
    if (rise.empty() || set.empty()) continue;
    const bool setBeforeRise = set[2] < rise[2];
    setsFirst += setBeforeRise;
    EXPECT_EQ(moon.find("sets") < moon.find("rises"), setBeforeRise) << where << ": " << moon;
  }
  EXPECT_GT(setsFirst, 5);
}

}  // namespace

namespace {

// A day with two crossings of a twilight altitude keeps both in the csv, the second in its _2
// column, as the rises and sets do; each is a true crossing of the Sun's centre (altaz a minute
// before and after).
TEST_F(SkyProcess, ExactTwilightCsvKeepsSecondCrossings) {
  const std::string place = " --lat 40 --lon -75 --zone 0";
  const Process csv = Run(kProgram + " riseset SUN --twilight --exact --format csv --start 1991-08-25 --lines 14" + place);
  ASSERT_EQ(csv.status, 0) << csv.errors;
  const std::vector<std::string> lines = Lines(csv.out);
  const std::vector<std::string> header = Fields(lines.at(0));
  const char* levels[] = {"civil", "nautical", "astronomical"};
  const double altitudes[] = {-6.0, -12.0, -18.0};
  int seconds = 0;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> f = Fields(lines[l]);
    ASSERT_EQ(f.size(), header.size()) << lines[l];
    for (int i = 0; i < 3; ++i) {
      for (const char* which : {"_dawn", "_dusk"}) {
        const std::string first = std::string(levels[i]) + which;
        const auto column = [&](const std::string& name) {
          return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
        };
        ASSERT_LT(column(first + "_2"), header.size()) << first;
        const std::string second = f[column(first + "_2")];
        if (second.empty()) continue;
        ++seconds;
        EXPECT_LT(f[column(first)], second) << lines[l];
        // The Sun's centre crosses the level within the minute around the csv's time.
        const std::string at = second.substr(0, 19);
        const Process sky = Run(kProgram + " altaz SUN --format csv --interval 2m --lines 2" + place + " --start " +
                                at.substr(0, 17) + "00");
        const std::string altitudeThen = Fields(Lines(sky.out).at(1))[3];
        const std::string altitudeAfter = Fields(Lines(sky.out).at(2))[3];
        const double a = std::stod(altitudeThen) - altitudes[i];
        const double b = std::stod(altitudeAfter) - altitudes[i];
        EXPECT_LT(a * b, 0.0) << second << ": " << sky.out;
      }
    }
  }
  // 1991 Sep 1 has civil dusks at 00:01:30 and at 23:59:53.
  EXPECT_GE(seconds, 1);
  const std::vector<std::string> september1 = Fields(lines.at(8));
  EXPECT_EQ(september1[0], "1991-09-01");
  EXPECT_EQ(september1[15], "1991-09-01T00:01:30+00:00");
  EXPECT_EQ(september1[21], "1991-09-01T23:59:53+00:00");
}

}  // namespace

namespace {

// The days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// "YYYY-MM-DDThh:mm:ss+hh:mm" (or a date alone, at 0h of zone hours ahead of UT) as an altaz --start in UT.
std::string UtStart(const std::string& iso, int zone) {
  const int y = std::stoi(iso.substr(0, 4));
  const int mo = std::stoi(iso.substr(5, 2));
  const int d = std::stoi(iso.substr(8, 2));
  long seconds = DaysFromCivil(y, mo, d) * 86400L;
  int offset = zone;
  if (iso.size() > 10) {
    seconds += std::stol(iso.substr(11, 2)) * 3600 + std::stol(iso.substr(14, 2)) * 60 + std::stol(iso.substr(17, 2));
    offset = std::stoi(iso.substr(19, 3));
  }
  seconds -= offset * 3600L;
  long days = seconds / 86400;
  long rest = seconds % 86400;
  if (rest < 0) rest += 86400, --days;
  // Back to a civil date.
  const long z = days + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp + (mp < 10 ? 3 : -9);
  const long year = yoe + era * 400 + (month <= 2);
  char text[128];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ldT%02ld:%02ld:%02ld", year, month, day, rest / 3600, rest / 60 % 60,
                rest % 60);
  return text;
}

// The first and the last zone day of the span: a day is given when the object can be seen all
// through it (the Sun's and a planet's light time reach back before the span's first instant),
// else refused with the window of the days that are given, which leaves the start out. The rises
// and sets given are checked against the altaz report of the same instants: the altitude (of the
// upper limb for the Sun and the Moon) is the horizon's -34' there, and the day has as many of
// them as the altitude at its two ends asks (an odd number when the two ends lie on either side).
TEST_F(SkyProcess, ExactRiseSetAtTheSpansEdgeDays) {
  struct Edge {
    const char* object;
    int zone;
    const char* start;
    bool given;
  };
  const Edge edges[] = {
      {"SUN", 0, "1990-12-15", false},  // the Sun's light time: its first 8 minutes cannot be seen
      {"SUN", 0, "1990-12-16", true},     {"SUN", -6, "1990-12-15", true},   {"SUN", 12, "1990-12-15", false},
      {"SUN", 12, "1990-12-16", true},    {"SUN", 0, "1992-01-17", true},    {"SUN", 0, "1992-01-18", false},
      {"SUN", -6, "1992-01-18", false},   {"SUN", 12, "1992-01-18", true},   {"SUN", -1, "1990-12-15", true},
      {"SUN", 1, "1992-01-18", true},     {"MOON", 0, "1990-12-15", true},   {"MOON", -6, "1990-12-15", true},
      {"MOON", 12, "1990-12-15", false},  {"MOON", 0, "1992-01-18", false},  {"MOON", -6, "1992-01-18", false},
      {"MOON", 12, "1992-01-18", true},   {"PLUTO", 0, "1990-12-15", false}, {"PLUTO", -6, "1990-12-15", true},
      {"PLUTO", 12, "1992-01-18", true},  {"PLUTO", 0, "1992-01-17", true},  {"PLUTO", -6, "1992-01-18", false},
      {"SIRIUS", 0, "1990-12-15", true},  {"SIRIUS", -6, "1990-12-15", true}, {"SIRIUS", 12, "1990-12-15", false},
      {"SIRIUS", 12, "1992-01-18", true}, {"SIRIUS", 0, "1992-01-18", false},
  };
  constexpr double kLevel = -34.0 / 60.0;
  // An altitude changes by at most 0.0042 degrees in the half second the printed time is rounded to.
  constexpr double kAltitudeTolerance = 0.01;
  for (const char* place : {"--lat 40 --lon -90", "--lat -33.9 --lon 151.2", "--lat 64 --lon 2"}) {
    for (const Edge& e : edges) {
      const std::string where =
          std::string(" ") + place + " --zone " + std::to_string(e.zone) + " --start " + e.start;
      const std::string what = std::string(e.object) + where;
      const Process day = Run(kProgram + " riseset " + e.object + " --exact --format csv --lines 1" + where);
      if (!e.given) {
        EXPECT_EQ(day.status, 2) << what;
        EXPECT_TRUE(day.out.empty()) << what;
        // The window named: whole days of zone time, ISO dates, the start outside it.
        const std::string lead = "deskeph: --start: outside the span of the tables for whole days, ";
        ASSERT_EQ(day.errors.rfind(lead, 0), 0u) << what << ": " << day.errors;
        const std::string first = day.errors.substr(lead.size(), 10);
        const std::string last = day.errors.substr(lead.size() + 20, 10);
        EXPECT_EQ(day.errors.substr(lead.size() + 10, 10), "T00:00 to ") << day.errors;
        EXPECT_EQ(day.errors.substr(lead.size() + 30, 16), "T23:59 zone time") << day.errors;
        EXPECT_TRUE(std::string(e.start) < first || std::string(e.start) > last) << what << ": " << day.errors;
        // The window's own edge days are given.
        for (const std::string& inside : {first, last}) {
          const Process edge = Run(kProgram + " riseset " + e.object + " --exact --format csv --lines 1 " + place +
                                   " --zone " + std::to_string(e.zone) + " --start " + inside);
          EXPECT_EQ(edge.status, 0) << what << " at " << inside << ": " << edge.errors;
        }
        continue;
      }
      ASSERT_EQ(day.status, 0) << what << ": " << day.errors;
      const auto rows = Lines(day.out);
      ASSERT_EQ(rows.size(), 2u) << what;
      const auto f = Fields(rows[1]);
      ASSERT_GE(f.size(), 13u) << rows[1];
      EXPECT_EQ(f[0], e.start) << what;
      const bool disc = std::string(e.object) == "SUN" || std::string(e.object) == "MOON";
      const auto levelAt = [&](const std::string& ut) {
        const Process altaz =
            Run(kProgram + " altaz " + e.object + " --format csv --lines 1 --zone 0 --start " + ut + " " + place);
        EXPECT_EQ(altaz.status, 0) << ut << ": " << altaz.errors;
        const auto a = Fields(Lines(altaz.out).at(1));
        return std::stod(a[3]) + (disc ? std::stod(a[5]) : 0.0) - kLevel;
      };
      int crossings = 0;
      for (int column : {1, 5, 7, 11}) {  // rise, set, rise_2, set_2
        if (f[column].empty()) continue;
        ++crossings;
        EXPECT_NEAR(levelAt(UtStart(f[column], e.zone)), 0.0, kAltitudeTolerance) << what << " at " << f[column];
      }
      // The day's two ends, midnight to midnight (the last second of the day for its end).
      const std::string dayStart = UtStart(e.start, e.zone);
      const bool upAtStart = levelAt(dayStart) > 0.0;
      const std::string endIso = std::string(e.start) + "T23:59:59" + (e.zone < 0 ? "-" : "+") +
                                 (std::abs(e.zone) < 10 ? "0" : "") + std::to_string(std::abs(e.zone)) + ":00";
      const bool upAtEnd = levelAt(UtStart(endIso, e.zone)) > 0.0;
      EXPECT_EQ(crossings % 2 == 1, upAtStart != upAtEnd) << what << ": " << rows[1];
      if (crossings == 0) {
        EXPECT_FALSE(f[13].empty()) << what << ": " << rows[1];  // the all-day mark
      }
    }
  }

  // The daylight chart draws the day before and the day after as well: its window is a day
  // narrower at either end, and it says so.
  const std::string chart = kProgram + " riseset SUN --exact --twilight --format svg --lines 1 --zone -6 --start ";
  const Process early = Run(chart + "1990-12-15");
  EXPECT_EQ(early.status, 2);
  EXPECT_TRUE(early.out.empty());
  EXPECT_NE(early.errors.find("for whole days with a day either side, 1990-12-16T00:00 to 1992-01-16T23:59 zone time"),
            std::string::npos)
      << early.errors;
  EXPECT_EQ(Run(chart + "1992-01-17").errors, early.errors);
  for (const char* start : {"1990-12-16", "1992-01-16"}) {
    const Process drawn = Run(chart + start);
    EXPECT_EQ(drawn.status, 0) << start << ": " << drawn.errors;
    EXPECT_NE(drawn.out.find("</svg>"), std::string::npos) << start;
  }
}

}  // namespace
