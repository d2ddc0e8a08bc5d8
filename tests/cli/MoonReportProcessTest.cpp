// The moon report as a process: refused input, the csv header and its rows against the text
// lines, the table ending at the span's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessInDirectory.h"

namespace {

using deskeph::testing::Process;
using MoonProcess = deskeph::testing::ProcessInDirectory;

// The single quotes are part of the string, so a binary path with blanks in it stays one word of
// the shell command.
const std::string kProgram = "'" DESKEPH_BINARY "'";

// Lines cut at LF with a CR before it dropped, so the csv's CR LF and the text's plain LF come out
// alike. A final line end gives no empty last line, which the exact line counts below rely on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The numeric fields of one csv row. Field 1, the date and time, is left out, so the ten columns
// give nine numbers: v[0] is the Julian date, v[1] the libration in longitude, v[8] the
// semidiameter. An empty field becomes NaN and keeps its place. The header row must not be passed
// in, since std::stod throws on words.
std::vector<double> Numbers(const std::string& row) {
  std::vector<double> numbers;
  std::size_t at = 0;
  for (int field = 0;; ++field) {
    const std::size_t comma = row.find(',', at);
    // For the last field comma is npos, and substr cuts the oversized length to what is left of
    // the row.
    const std::string text = row.substr(at, comma - at);
    if (field != 1) numbers.push_back(text.empty() ? std::nan("") : std::stod(text));
    if (comma == std::string::npos) return numbers;
    at = comma + 1;
  }
}

TEST_F(MoonProcess, RefusedInputSaysWhyAndWritesNothing) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"moon MOON", "the moon report takes no object"},
      {"moon --format svg", "--format 'svg'"},
      {"moon --format ics", "--format 'ics'"},
      {"moon --format records", "--format 'records'"},
      {"moon --only moon", "--only is not for the moon report"},
      {"moon --days 3", "--days is not for the moon report"},
      {"moon --rotation", "--rotation is not for the moon report (it is for physical)"},
      {"moon --exact", "--exact is not for the moon report (it is for riseset)"},
      {"moon --lines 0", "--lines '0'"},
      {"moon --output moon.txt", "--output is not for the moon report"},
      {"moon --start 2000-01-01", "--start: outside the span of the tables"},
      {"moon --year 2027 --start x", "--start 'x'"},
      {"moon --interval 1q", "--interval '1q'"},
  };
  for (const Case& c : cases) {
    const Process run = Run(kProgram + " " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    // rfind with position 0 can match only at the start, so each message may be given as a prefix
    // of the line.
    EXPECT_EQ(run.errors.rfind(std::string("deskeph: ") + c.message, 0), 0u) << c.arguments << ": " << run.errors;
  }
}

// The header as documented; each text line is its csv row rounded, within 80 columns.
TEST_F(MoonProcess, TextLinesAreTheirCsvRows) {
  // Half a day between rows puts them at 0h and 12h by turns; 40 of them run from March 1 0h to
  // March 20 12h.
  const std::string options = " moon --year 2027 --start 2027-03-01 --interval 0.5 --lines 40";
  const Process text = Run(kProgram + options);
  const Process csv = Run(kProgram + options + " --format csv");
  ASSERT_EQ(text.status, 0) << text.errors;
  ASSERT_EQ(csv.status, 0) << csv.errors;
  const std::vector<std::string> rows = Lines(csv.out);
  const std::vector<std::string> lines = Lines(text.out);
  ASSERT_EQ(rows.size(), 41u);
  EXPECT_EQ(rows[0],
            "julian_date_tdt,date_time,libration_longitude_deg,libration_latitude_deg,colongitude_deg,"
            "axis_position_angle_deg,illuminated_fraction,age_days,distance_km,semidiameter_arcmin");
  ASSERT_EQ(lines.size(), 4u + 40u);
  EXPECT_EQ(lines[4].rfind("2027 Mar 01 00:00", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].rfind("2027 Mar 01 12:00", 0), 0u) << lines[5];
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<double> v = Numbers(rows[i]);
    ASSERT_EQ(v.size(), 9u) << rows[i];
    char expected[128];
    // The eight widths add up to 58 columns, which with the 17 of the date and time make a line of
    // 75.
    std::snprintf(expected, sizeof expected, "%+7.2f%+7.2f%8.2f%7.2f%7.3f%6.1f%9.0f%7.2f", v[1], v[2], v[3], v[4], v[5],
                  v[6], v[7], v[8]);
    // Four heading lines stand before the table and one header before the csv rows, so row 1
    // belongs to lines[4].
    const std::string& line = lines[i + 3];
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.substr(17), expected) << line;
    // The Moon's distance from the Earth's centre stays within about 356400 to 406700 km, so a
    // wrong unit or a shifted column fails here.
    EXPECT_GT(v[7], 356000.0);
    EXPECT_LT(v[7], 407000.0);
  }
}

// A table running past the span gives its rows up to it, then the span message, status 3.
TEST_F(MoonProcess, ATablePastTheSpanEndsWithTheSpanMessage) {
  const Process run = Run(kProgram + " moon --year 2027 --start 2028-01-15 --lines 30 --format csv");
  EXPECT_EQ(run.status, 3) << run.errors;
  EXPECT_EQ(run.errors, "deskeph: Julian Date after last allowed date.\n");
  const std::vector<std::string> rows = Lines(run.out);
  // The header counts as a row here: at least two rows must come before the message, and fewer
  // than the 30 asked for.
  EXPECT_GT(rows.size(), 2u);
  EXPECT_LT(rows.size(), 31u);
}

}  // namespace
