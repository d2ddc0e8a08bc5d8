// The command line run in-process: options read, one report run through the real report code,
// its records in the three formats, and every kind of error with its exit status.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../session/ScriptedSession.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineRun.h"
#include "platform/DataDirectory.h"
#include "views/CsvTable.h"

namespace deskeph::cli {
namespace {

using deskeph::testing::DefaultsFileText;
using deskeph::testing::F;
using deskeph::testing::InitialValuesFile;
using deskeph::testing::ScriptedSession;

// The status starts at -1, a value none of these tests expect. The statuses they do expect are 0
// for a finished run, 2 for a refused request and 3 for a table that met the edge of the loaded
// dates.
struct CliResult {
  int status = -1;
  std::string out;
  std::string errors;
};

// Runs the command line in this process. The text format follows the locale's character set, and
// the menu screens these tests compare it with are UTF-8: the locale is set to match unless the
// test names one.
CliResult RunCli(std::vector<std::string> args, const char* locale = "C.UTF-8") {
  // The final 1 overwrites a value already set. The setting lasts in the process after the call,
  // but each call sets it again, so a test that ran under "C" does not change what the next RunCli
  // prints.
  setenv("LC_ALL", locale, 1);
  // The program name takes the place of argv[0]. The vector is a by-value copy, so callers can
  // reuse their own list, and the insert has to come before the pointers below are taken because
  // it moves the strings.
  args.insert(args.begin(), "deskeph");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // The closing null pointer follows the convention for argv and is not counted: the count passed
  // on is args.size(), the program name included.
  argv.push_back(nullptr);
  CliResult result;
  result.status = RunCommandLine(static_cast<int>(args.size()), argv.data(), result.out, result.errors);
  return result;
}

// A fresh working directory for one test, without a defaults file unless the test writes one.
class WorkingDirectory {
 public:
  WorkingDirectory() {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal. The path member then copies the text, which outlives this local
    // array.
    char pattern[] = "/tmp/deskeph-cli-XXXXXX";
    directory_ = mkdtemp(pattern);
    // The old directory has to be read before the change, since the destructor returns to it. The
    // current directory belongs to the whole process, so two of these objects must end in the
    // reverse order of their creation, as nested locals do.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  ~WorkingDirectory() {
    // Going back comes first, so that the process is not left standing in a directory that the
    // next line deletes.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  const std::filesystem::path& path() const { return directory_; }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a following RunCli opens it.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, not as an error. Tests that compare the
  // result therefore need an expected text known not to be empty.
  std::string Read(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

// Splits at each terminator and adds no empty line after the last one: "a\n\nb\n" gives "a", ""
// and "b", and an empty text gives no lines. A tail without a terminator is kept as a line. The
// terminator must not be empty, or the search would never advance.
std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t stop = text.find(end, start);
    if (stop == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, stop - start));
    start = stop + end.size();
  }
  return lines;
}

// Whether `part` appears in `lines` in order: the lines of a report between the menu's own.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& part) {
  // The position only moves forward and passes each matched line, so a line that occurs twice in
  // the part must also occur twice in the longer list.
  std::size_t at = 0;
  for (const std::string& line : part) {
    while (at < lines.size() && lines[at] != line) ++at;
    if (at == lines.size()) return false;
    ++at;
  }
  // An empty part counts as a failure, so a report that printed nothing cannot pass as found.
  return !part.empty();
}

TEST(CommandLineValues, DatesInTheirThreeForms) {
  struct Case {
    const char* text;
    double julianDate;
  };
  // A bare number can be a Julian Date or a yymmdd date, and both kinds are here: 2448241 stays as
  // it is, while 910101 becomes 2448257.5. In 910321.183000 the decimals are the clock time
  // 18:30:00, so the result is 2448336.5 + 18.5/24 = 2448337.2708333.
  const Case cases[] = {
      {"2448300.5", 2448300.5},
      {"2448241", 2448241.0},
      {"910101", 2448257.5},
      {"910101.12", 2448258.0},          // yymmdd.hh as the menu reads it
      {"910321.183000", 2448337.2708333333},
      {"1991-03-21", 2448336.5},
      {"1991-03-21T18:00", 2448337.25},
      {"1991-03-21T18:00:30", 2448337.25 + 30.0 / 86400.0},
      {"1991-03-21T18:00:30.5", 2448337.25 + 30.5 / 86400.0},
      {"1992-02-29", 2448681.5},
      {"2000-01-01T12:00", 2451545.0},
  };
  for (const Case& c : cases) {
    double jd = 0.0;
    ASSERT_TRUE(ParseDate(c.text, jd)) << c.text;
    // The tolerance of 1e-7 day is about 9 milliseconds. That is wide enough for rounding in a
    // double of this size and far below the half second that one of the cases must resolve.
    EXPECT_NEAR(jd, c.julianDate, 1e-7) << c.text;
  }
  // Several of these sit just beside a good form: 1991-02-29 against the leap day of 1992 above,
  // month 13 in 911301, day 0 in 910100, and hour 24 or second 60 one past the highest value.
  for (const char* bad : {"", "x", "12", "-2448300.5", "1991-02-29", "1991-13-01", "1991-3-21", "1991-03-21T24:00",
                          "1991-03-21T18", "1991-03-21T18:60", "1991-03-21T18:00:60", "911301", "910100",
                          "2448300.5x", "nan", "inf", "1991-03-21 18:00",
                          // A zone designator would say UT, but the date is taken in the report's scale.
                          "1991-03-21T18:00Z", "1991-03-21Z", "1991-03-21T18:00+01:00"}) {
    double jd = 0.0;
    EXPECT_FALSE(ParseDate(bad, jd)) << bad;
  }
}

TEST(CommandLineValues, StepsInDaysOrWithAUnit) {
  struct Case {
    const char* text;
    double days;
  };
  // Here 1.06 means 1.06 days. The decimals of a step option are plain fractions of a day, unlike
  // the interval 0.06 that a defaults file with a yymmdd start uses for six hours. The largest
  // value tried is 999; 1000 is in the refused list below.
  const Case cases[] = {{"1", 1.0}, {"0.25", 0.25}, {"6h", 0.25}, {"30m", 30.0 / 1440.0}, {"90s", 90.0 / 86400.0},
                        {"2d", 2.0}, {"0", 0.0}, {"1.06", 1.06}, {"999", 999.0}};
  for (const Case& c : cases) {
    // Starting from -1 shows that the parser really stored its result, because 0 is itself one of
    // the expected steps.
    double days = -1.0;
    ASSERT_TRUE(ParseStep(c.text, days)) << c.text;
    EXPECT_DOUBLE_EQ(days, c.days) << c.text;
  }
  for (const char* bad : {"", "h", "-1", "1x", "1000", "2w", "1 h", "6hh"}) {
    double days = 0.0;
    EXPECT_FALSE(ParseStep(bad, days)) << bad;
  }
}

TEST(CommandLineValues, CsvFieldsAndIsoTimes) {
  EXPECT_EQ(CsvField("MARS"), "MARS");
  // A comma makes the field need quotes around it, and a quote inside is doubled as well, as the
  // next case shows. MARS has neither and stays bare.
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvNumber(0.1), "0.1");
  // A value that does not exist becomes an empty field. The comparison of csv with text further
  // down relies on this to recognise a time that did not occur.
  EXPECT_EQ(CsvNumber(std::nan("")), "");
  EXPECT_EQ(IsoDateTime(2448337.25), "1991-03-21T18:00:00.000");
  EXPECT_EQ(IsoDateTime(2451544.5), "2000-01-01T00:00:00.000");
  // Within half a millisecond of midnight the time rounds into the next day.
  EXPECT_EQ(IsoDateTime(2448337.5 - 0.0004 / 86400.0), "1991-03-22T00:00:00.000");
  // Any date the command line takes has a form or none, never an overflow.
  WorkingDirectory work;
  // The first date is far beyond any calendar and gives an empty text; the second is a plain date
  // in the year 8977 and must still be written out.
  EXPECT_EQ(IsoDateTime(1e300), "");
  EXPECT_EQ(IsoDateTime(5e6), "8977-06-07T12:00:00.000");
  // A start in a year the date texts cannot print is refused.
  const CliResult absurd = RunCli({"sidereal", "--start", "1e300", "--lines", "1", "--format", "csv"});
  // The refusal has status 2, that of a bad argument, and not the 3 given when a valid date lies
  // outside the loaded tables.
  EXPECT_EQ(absurd.status, 2);
  EXPECT_EQ(absurd.out, "");
}

// Checks the order of choice: the environment's value, then the directory relative to the program,
// then the built-in one. The bin directory is created too, because a path through "bin/.." only
// resolves when bin exists.
TEST(CommandLineValues, DataDirectoryChoice) {
  WorkingDirectory work;
  std::filesystem::create_directories(work.path() / "installed/bin");
  std::filesystem::create_directories(work.path() / "installed/share/deskeph");
  std::filesystem::create_directories(work.path() / "tree/build");
  const std::string installed = (work.path() / "installed/bin/deskeph").string();
  const std::string tree = (work.path() / "tree/build/deskeph").string();
  const std::string relative = "../share/deskeph";
  // The test does not create /env/data, yet it is expected back unchanged: a value set in the
  // environment wins over the installed directory, which does exist here.
  EXPECT_EQ(platform::ChooseDataDirectory("/env/data", installed, relative, "/built"), "/env/data");
  // An empty environment value counts as not set. The result keeps its ".." as joined, so the
  // expected text is written in the same form.
  EXPECT_EQ(platform::ChooseDataDirectory("", installed, relative, "/built"),
            (work.path() / "installed/bin/../share/deskeph").string());
  // The build tree has no share/deskeph beside it, so the relative candidate fails and the
  // built-in path is taken. An empty program path in the next line ends the same way.
  EXPECT_EQ(platform::ChooseDataDirectory(nullptr, tree, relative, "/built"), "/built");
  EXPECT_EQ(platform::ChooseDataDirectory(nullptr, "", relative, "/built"), "/built");
}

// One report through the menu with F2's output file, and the same report from the command line.
struct ReportCase {
  const char* label;
  InitialValuesFile values;        // the menu's defaults file
  std::vector<std::string> args;   // the command line, the same values as options
  std::string keys;                // the menu keys and replies of the report, its pauses included
};

// Builds each case twice over, as a defaults file with menu keys and as options. The two sides
// must describe the same table, so a changed value has to be changed in both.
std::vector<ReportCase> ReportCases() {
  // The interval of 0.25 stands beside a Julian Date start and means a quarter of a day, matching
  // "6h" in the options. With a start in the form 910321.06 the same step is written 0.06, as a
  // later test does.
  const InitialValuesFile london{.start = 2448336.5, .latitude = 51.5, .longitude = -0.25, .interval = 0.25,
                                 .lines = 4, .zone = 1};
  const std::vector<std::string> londonArgs = {"--start", "1991-03-21", "--interval", "6h", "--lines", "4",
                                               "--lat",   "51.5",       "--lon",      "-0.25", "--zone", "1"};
  // Puts the shared options between the report with its object and any closing flag, so that these
  // runs also have options after the object. The head is taken by value and extended in place.
  auto with = [&](std::vector<std::string> head, std::vector<std::string> tail = {}) {
    head.insert(head.end(), londonArgs.begin(), londonArgs.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  InitialValuesFile daily = london;
  // The options of this case name no interval, so the command line's own default must give the
  // same table as the 1.0 written here.
  InitialValuesFile tokyo{.start = 2448300.5, .latitude = 35.7, .longitude = 139.7, .interval = 1.0, .lines = 3,
                          .zone = 9};
  // The function key picks the report, and for F(3) a second key picks the kind of coordinates.
  // After SUN in the F(6) report, F(1) is paired with --twilight and F(2) with its absence. Both
  // sides must keep to this pairing.
  return {
      {"apparent", london, with({"apparent", "MARS"}), F(3) + F(1) + "MARS\n\n"},
      {"astrometric star", london, with({"astrometric", "SIRIUS"}), F(3) + F(2) + "SIRIUS\n\n"},
      {"heliocentric", london, with({"heliocentric", "JUPITER"}), F(3) + F(3) + "JUPITER\n\n"},
      {"barycentric", london, with({"barycentric", "EARTH"}), F(3) + F(4) + "EARTH\n\n"},
      {"physical illumination", london, with({"physical", "VENUS"}), F(4) + "VENUS\nI\n\n"},
      {"physical moon", london, with({"physical", "MOON"}), F(4) + "MOON\nI\n\n"},
      {"physical rotation", london, with({"physical", "MARS"}, {"--rotation"}), F(4) + "MARS\nR\n\n"},
      {"sidereal", london, with({"sidereal"}), F(5) + "\n"},
      {"riseset moon", london, with({"riseset", "MOON"}), F(6) + "MOON\n\n"},
      {"riseset sun twilight", london, with({"riseset", "SUN"}, {"--twilight"}), F(6) + "SUN\n" + F(1) + "\n"},
      {"riseset east", tokyo,
       {"riseset", "SUN", "--start", "2448300.5", "--lines", "3", "--lat", "35.7", "--lon", "139.7", "--zone", "9"},
       F(6) + "SUN\n" + F(2)},
      {"navigation", london, with({"navigation", "VENUS"}), F(7) + "VENUS\n\n"},
      {"navigation all", london, with({"navigation", "ALL"}), F(7) + "ALL\n\n"},
      {"daily", daily, with({"daily"}), F(8) + "\n"},
  };
}

TEST(CommandLineReports, RecordsAndTextAreWhatTheMenuWrites) {
  for (const ReportCase& c : ReportCases()) {
    SCOPED_TRACE(c.label);
    std::string fileBytes;
    std::vector<std::string> screen;
    {
      // The menu session lives in its own block and ends before the working directory below is
      // made. The file and the screen are copied out first, since they are needed after it is
      // gone.
      ScriptedSession menu;
      menu.WriteFile("DE.DFT", DefaultsFileText(c.values));
      // The output file is named before the report's keys are played, so that the report's records
      // go into menu.out.
      ASSERT_EQ(menu.Run(F(2) + "menu.out\n\n" + c.keys + F(10)), 0);
      fileBytes = menu.ReadFile("menu.out");
      screen = menu.ScreenLines();
    }
    // Checked first because two empty outputs would compare equal and the case would prove
    // nothing.
    ASSERT_FALSE(fileBytes.empty());
    WorkingDirectory work;
    // The options for records go into a copy. The case's own arguments stay without a format, and
    // the text run further down uses them to get the default one.
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format", "records"});
    const CliResult records = RunCli(args);
    EXPECT_EQ(records.status, 0) << records.errors;
    EXPECT_EQ(records.errors, "");
    EXPECT_EQ(records.out, fileBytes);

    // The output file of the command line is the menu's file as well.
    args.insert(args.end(), {"--output", "cli.out"});
    const CliResult alsoFile = RunCli(args);
    EXPECT_EQ(alsoFile.status, 0) << alsoFile.errors;
    EXPECT_EQ(work.Read("cli.out"), fileBytes);

    // With no --format the output is text. It is compared with the screen and not with the file,
    // because the file holds records.
    const CliResult text = RunCli(c.args);
    EXPECT_EQ(text.status, 0) << text.errors;
    ASSERT_FALSE(text.out.empty());
    ASSERT_EQ(text.out.back(), '\n');
    // Text lines end in a bare newline, while the records are split at carriage return and newline
    // below.
    EXPECT_EQ(text.out.find('\r'), std::string::npos);
    const std::vector<std::string> textLines = Lines(text.out, "\n");
    // The screen may hold other lines in between, so this shows only that nothing in the text is
    // foreign to the menu. Lines missing from the text are caught by the count at the end.
    EXPECT_TRUE(InOrder(screen, textLines)) << text.out;
    EXPECT_NE(textLines.front().find_first_not_of(' '), std::string::npos);
    // As many lines as the file has records, less the blank ones before the first line.
    std::vector<std::string> fileRecords = Lines(fileBytes, "\r\n");
    // The text must not begin with a blank line, as checked above, so the blank records at the top
    // are dropped before counting. Blank records further down still count.
    while (!fileRecords.empty() && fileRecords.front().find_first_not_of(' ') == std::string::npos) {
      fileRecords.erase(fileRecords.begin());
    }
    EXPECT_EQ(textLines.size(), fileRecords.size());
  }
}

TEST(CommandLineReports, DefaultsFileAndOptionsGiveTheSameTable) {
  WorkingDirectory work;
  // The decimals are hours here: 910321.06 is 21 March at 06:00 and 0.06 is a step of six hours,
  // the same as the options of the second run. Latitude and zone are given only in the file, so
  // the sidereal table must not depend on them.
  work.Write("london.dft", DefaultsFileText({.start = 910321.06, .latitude = 51.5, .longitude = -0.25,
                                              .interval = 0.06, .lines = 4, .zone = 1}));
  const CliResult fromFile = RunCli({"sidereal", "--defaults", "london.dft", "--format", "records"});
  const CliResult fromOptions = RunCli({"sidereal", "--start", "1991-03-21T06:00", "--interval", "6h", "--lines", "4",
                                        "--lon", "-0.25", "--format", "records"});
  EXPECT_EQ(fromFile.status, 0) << fromFile.errors;
  EXPECT_EQ(fromFile.out, fromOptions.out);
  // ./DE.DFT is read when no --defaults is given; an option overrides one of its values.
  work.Write("DE.DFT", DefaultsFileText({.start = 910321.06, .longitude = -0.25, .interval = 0.06, .lines = 2}));
  // The file asks for 2 lines and the option for 4. Equality with the earlier run shows that the
  // option wins while start, step and longitude still come from the file.
  const CliResult fromCwd = RunCli({"sidereal", "--lines", "4", "--format", "records"});
  EXPECT_EQ(fromCwd.out, fromOptions.out);
  // A broken DE.DFT is passed over with a warning, as the menu does.
  work.Write("DE.DFT", "not a defaults file\n");
  // Status 0 goes with a message on the error stream here, so that stream alone does not mean
  // failure. The same kind of file named through --defaults is refused with status 2, as the error
  // cases show.
  const CliResult broken = RunCli({"sidereal", "--lines", "1"});
  EXPECT_EQ(broken.status, 0);
  EXPECT_NE(broken.errors.find("deskeph: warning: DE.DFT"), std::string::npos);
  EXPECT_NE(broken.out.find("1991 Jan  1"), std::string::npos);
}

TEST(CommandLineReports, TextFollowsTheLocaleAndRecordsStayCodePage437) {
  WorkingDirectory work;
  const std::vector<std::string> args = {"apparent", "MARS", "--lines", "1"};
  const CliResult utf8 = RunCli(args, "C.UTF-8");
  const CliResult ascii = RunCli(args, "C");
  ASSERT_EQ(utf8.status, 0) << utf8.errors;
  ASSERT_EQ(ascii.status, 0) << ascii.errors;
  // The two bytes c2 b0 are the degree sign in UTF-8. Under the "C" locale the letter d takes its
  // place in the same column heading.
  EXPECT_NE(utf8.out.find("\xc2\xb0  '  \""), std::string::npos) << utf8.out;
  EXPECT_NE(ascii.out.find("d  '  \""), std::string::npos) << ascii.out;
  // The cast matters where char is signed: a byte such as 0xf8 would be negative there and would
  // pass as less than 0x80.
  for (const char c : ascii.out) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << ascii.out;
  std::vector<std::string> records = args;
  records.insert(records.end(), {"--format", "records"});
  EXPECT_EQ(RunCli(records, "C").out, RunCli(records, "C.UTF-8").out);
  // The byte f8 is the degree sign of code page 437. Finding it under the "C" locale shows that
  // the records were not turned into ASCII along with the text.
  EXPECT_NE(RunCli(records, "C").out.find('\xf8'), std::string::npos);
}

// A defaults file may hold a longitude of many turns: the table and the chart both take its
// value reduced into -180..180, the same as the heading shows.
TEST(CommandLineReports, LongitudeOfManyTurnsIsReducedForTableAndChart) {
  WorkingDirectory work;
  // Both files come to the same longitude: 900 + 15 = 915 less three turns of 360 is -165, and 180
  // + 15 - 360 in the second file is -165 already.
  work.Write("turns.dft", DefaultsFileText({.start = 910601.0, .latitude = 60, .longitude = 900 + 15, .interval = 1,
                                             .lines = 20, .zone = 1}));
  work.Write("plain.dft", DefaultsFileText({.start = 910601.0, .latitude = 60, .longitude = 180 + 15 - 360,
                                             .interval = 1, .lines = 20, .zone = 1}));
  for (const char* format : {"records", "svg"}) {
    const CliResult turns = RunCli({"riseset", "SUN", "--twilight", "--defaults", "turns.dft", "--format", format});
    const CliResult plain = RunCli({"riseset", "SUN", "--twilight", "--defaults", "plain.dft", "--format", format});
    ASSERT_EQ(turns.status, 0) << turns.errors;
    EXPECT_EQ(turns.out, plain.out) << format;
  }
}

// Without a start and a length the chart is of the whole year of the tables, a leap year's 366
// days included, whatever the defaults file tabulates.
TEST(CommandLineReports, ChartWithoutStartOrLinesIsTheYear) {
  WorkingDirectory work;
  // These five days from June are there to be ignored by the first runs below. If they leaked in,
  // the chart would differ from the one with the year's start and length spelled out.
  work.Write("DE.DFT", DefaultsFileText({.start = 910601.0, .latitude = 60, .longitude = 15, .interval = 1,
                                          .lines = 5, .zone = 1}));
  struct Case {
    const char* year;
    const char* start;
    const char* lines;
  };
  for (const Case& c : {Case{"1991", "1991-01-01", "365"}, Case{"2024", "2024-01-01", "366"}}) {
    const CliResult year = RunCli({"--year", c.year, "riseset", "SUN", "--twilight", "--format", "svg"});
    const CliResult explicitYear = RunCli({"--year", c.year, "riseset", "SUN", "--twilight", "--format", "svg",
                                           "--start", c.start, "--lines", c.lines});
    ASSERT_EQ(year.status, 0) << year.errors;
    EXPECT_EQ(year.out, explicitYear.out) << c.year;
    // The equality above would also hold if both runs drew the same wrong year, so the title in
    // the chart is checked by itself.
    EXPECT_NE(year.out.find(std::string(">Daylight and twilight ") + c.year + "<"), std::string::npos) << c.year;
  }
  // Either option keeps the table's own choice of the other.
  const CliResult fiveDays = RunCli({"riseset", "SUN", "--twilight", "--format", "svg", "--start", "1991-06-01"});
  const CliResult explicitFive =
      RunCli({"riseset", "SUN", "--twilight", "--format", "svg", "--start", "1991-06-01", "--lines", "5"});
  EXPECT_EQ(fiveDays.out, explicitFive.out);
}

TEST(CommandLineReports, OptionsBeforeOrAfterTheReport) {
  WorkingDirectory work;
  const CliResult after = RunCli({"apparent", "MARS", "--lines=2", "--start", "2448300.5"});
  const CliResult before = RunCli({"--lines", "2", "--start=2448300.5", "apparent", "MARS"});
  const CliResult between = RunCli({"apparent", "--lines", "2", "MARS", "--start", "2448300.5"});
  // An unambiguous abbreviation is taken, as getopt_long does.
  const CliResult abbreviated = RunCli({"apparent", "MARS", "--lin", "2", "--sta=2448300.5"});
  EXPECT_EQ(abbreviated.out, after.out);
  EXPECT_EQ(after.status, 0) << after.errors;
  EXPECT_EQ(after.out, before.out);
  EXPECT_EQ(after.out, between.out);
  // "--" ends the options: a negative-looking object name is taken as a name (and not found).
  const CliResult dashed = RunCli({"apparent", "--", "-MARS"});
  // Without the "--" the leading dash would make -MARS an option. The message about the name shows
  // that it got as far as the object lookup.
  EXPECT_EQ(dashed.status, 2);
  EXPECT_NE(dashed.errors.find("Name not found"), std::string::npos) << dashed.errors;
}

TEST(CommandLineReports, CatalogOptionAsF9) {
  WorkingDirectory work;
  // The number 4 selects a catalog of the program's own. The runs below name copies of MESSIER.CAT
  // and must print the same table.
  const CliResult messier = RunCli({"apparent", "M31", "--catalog", "4", "--lines", "1"});
  EXPECT_EQ(messier.status, 0) << messier.errors;
  EXPECT_NE(messier.out.find("Apparent Places of M31"), std::string::npos) << messier.out;
  // A file named by the user is opened as given.
  std::filesystem::copy_file(std::filesystem::path(DESKEPH_DATA_DIR) / "MESSIER.CAT", work.path() / "mine.cat");
  const CliResult byFile = RunCli({"apparent", "M31", "--catalog", "mine.cat", "--lines", "1"});
  EXPECT_EQ(byFile.status, 0) << byFile.errors;
  EXPECT_EQ(byFile.out, messier.out);
  // The whole name, as F9 takes it: longer than the 16 characters of a catalog name field.
  std::filesystem::copy_file(work.path() / "mine.cat", work.path() / "messier objects of my own.cat");
  const CliResult longName =
      RunCli({"apparent", "M31", "--catalog", "messier objects of my own.cat", "--lines", "1"});
  EXPECT_EQ(longName.status, 0) << longName.errors;
  EXPECT_EQ(longName.out, messier.out);
}

// A printed number, angle or time of a text column: signs (+, -, and n/s when they are signs),
// day markers and brackets stripped, the parts read as sexagesimal. halfUnit is half of the last
// printed digit. False when the field holds no number (a special mark such as "-- --").
bool ReadPrinted(std::string_view field, bool lettersAreSigns, double& value, double& halfUnit) {
  std::string text;
  double sign = 1.0;
  for (char c : field) {
    // The sign is kept aside and applied to the finished sum. Taken from the first part it would
    // be lost in "-0 15", and it would leave the minutes with the wrong sign in "-12 34".
    if (c == '-' || (lettersAreSigns && c == 's')) {
      sign = -1.0;
    } else if (c == '+' || c == 'p' || c == 'f' || c == '<' || c == '>' || c == '(' || c == ')' || c == 'n' ||
               c == 's') {
      text += ' ';
    } else {
      text += c;
    }
  }
  std::istringstream in(text);
  std::string part;
  value = 0.0;
  double scale = 1.0;
  int parts = 0;
  while (in >> part) {
    // This is one way to find no number: a part with letters or other marks. Dashes alone go the
    // other way, since they are dropped above, no part remains and the count at the end is zero.
    if (part.find_first_not_of("0123456789.") != std::string::npos) return false;
    value += std::stod(part.front() == '.' ? "0" + part : part) * scale;
    const std::size_t point = part.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(part.size() - point - 1);
    // Each part overwrites the value of the one before, so the last part decides. For "12 34" that
    // is half of a sixtieth, 0.00833.
    halfUnit = 0.5 * std::pow(10.0, -decimals) * scale;
    scale /= 60.0;
    ++parts;
  }
  value *= sign;
  return parts > 0;
}

// Ties one csv column to a slice of the text line. The brace lists below fill the members by
// position, so a new member belongs at the end or the lists change meaning.
struct CsvColumn {
  int csv;               // the csv column
  std::size_t start;     // the text column's characters
  std::size_t length;
  // A time just before midnight can be printed as 0 while the csv still has 23.9999, and a plain
  // difference would call them a day apart.
  double modulo = 0.0;   // compared modulo this (hours of the day), 0 not
  double scale = 1.0;    // the csv value times this is what is printed
  bool magnitude = false;  // the text prints the size only
  bool lettersAreSigns = false;
};

struct CsvCase {
  const char* label;
  std::vector<std::string> args;
  // Counted from zero, so 3 means that three lines of heading stand above the first row.
  std::size_t firstLine;  // the first tabulated line of the text
  std::vector<CsvColumn> columns;
};

// A quote switches quoting on or off and is itself dropped, so a doubled quote inside a field
// vanishes. That is enough for the numbers and the status read here, but it does not give back
// quoted text exactly.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no comma after it and is added here. A line ending in a comma thus gets an
  // empty last field, as it should, and keeps the field count equal to the header's.
  fields.push_back(field);
  return fields;
}

TEST(CommandLineReports, CsvAgreesWithTheTextToItsRounding) {
  const std::vector<std::string> london = {"--start", "1991-03-21", "--interval", "6h", "--lines", "4", "--lat",
                                           "51.5",    "--lon",      "-0.25",      "--zone", "1"};
  auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), london.begin(), london.end());
    return head;
  };
  // The columns with 24.0 are clock times and wrap at midnight; the others are compared directly.
  const std::vector<CsvColumn> riseSet = {{0, 13, 14},      {3, 41, 6, 24.0}, {4, 47, 6}, {5, 54, 6, 24.0},
                                          {6, 60, 6},       {8, 67, 7, 24.0}, {9, 74, 6}};
  // The twilight table's rows, one for each row of the rise-set table, pair with the csv rows.
  const std::vector<CsvColumn> twilight = {{10, 14, 9, 24.0}, {11, 24, 9, 24.0}, {12, 34, 9, 24.0},
                                           {13, 44, 9, 24.0}, {14, 54, 9, 24.0}, {15, 64, 9, 24.0}};
  const std::vector<CsvCase> cases = {
      {"apparent", with({"apparent", "MARS"}), 3, {{0, 0, 13}, {2, 36, 14}, {3, 51, 14}, {4, 65, 12}}},
      {"astrometric star", with({"astrometric", "SIRIUS"}), 3, {{0, 0, 13}, {2, 36, 14}, {3, 51, 14}}},
      {"heliocentric", with({"heliocentric", "JUPITER"}), 3, {{0, 0, 13}, {2, 36, 14}, {3, 51, 14}, {4, 65, 12}}},
      {"barycentric", with({"barycentric", "EARTH"}), 3, {{0, 0, 13}, {2, 35, 14}, {3, 49, 14}, {4, 63, 14}}},
      {"physical planet", with({"physical", "VENUS"}), 3,
       {{0, 0, 13}, {2, 35, 7}, {3, 42, 5}, {4, 47, 4}, {5, 51, 6}, {6, 57, 6}, {7, 63, 6}, {8, 69, 6}}},
      {"physical moon", with({"physical", "MOON"}), 3, {{2, 37, 9}, {3, 46, 7}, {4, 53, 7}, {5, 60, 9}}},
      {"physical rotation", with({"physical", "MARS", "--rotation"}), 5,
       {{2, 29, 7}, {3, 36, 7}, {4, 43, 7}, {5, 50, 7}, {6, 57, 7}, {7, 64, 4}, {8, 68, 7}, {9, 75, 4}}},
      {"sidereal", with({"sidereal"}), 5, {{0, 0, 13}, {2, 36, 14}, {3, 50, 14}, {4, 64, 15}}},
      {"riseset", with({"riseset", "MOON"}), 8, riseSet},
      {"riseset east", {"riseset", "SUN", "--lines", "3", "--lat", "35.7", "--lon", "139.7", "--zone", "9"}, 8,
       riseSet},
      {"riseset polar night", {"riseset", "SUN", "--lines", "3", "--lat", "80", "--start", "1991-12-20"}, 8, riseSet},
      {"twilight", with({"riseset", "SUN", "--twilight"}), 21, twilight},
      {"twilight all night", {"riseset", "SUN", "--twilight", "--lines", "2", "--lat", "60", "--start", "1991-06-21"},
       19, twilight},
      {"navigation", with({"navigation", "ALL"}), 8,
       {{3, 10, 10}, {4, 21, 10, 0, 1, false, true}, {5, 32, 10}, {6, 43, 7}, {7, 50, 8}, {8, 58, 7}, {9, 65, 7},
        {10, 72, 7}}},
      {"daily", with({"daily"}), 4,
       {{3, 10, 10}, {4, 21, 10}, {5, 31, 10}, {6, 44, 8}, {7, 55, 5, 0, 1, true}, {9, 60, 8}, {10, 68, 5},
        {11, 73, 6, 0, 100}}},
  };
  WorkingDirectory work;
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.label);
    const CliResult text = RunCli(c.args);
    std::vector<std::string> csvArgs = c.args;
    csvArgs.insert(csvArgs.end(), {"--format", "csv"});
    const CliResult csv = RunCli(csvArgs);
    ASSERT_EQ(text.status, 0) << text.errors;
    ASSERT_EQ(csv.status, 0) << csv.errors;
    const std::vector<std::string> lines = Lines(text.out, "\n");
    // The csv rows end in carriage return and newline, the text lines in a newline alone.
    // Splitting the csv at the newline only would leave a stray character on the last field.
    std::vector<std::string> rows = Lines(csv.out, "\r\n");
    ASSERT_GE(rows.size(), 2u);
    const std::vector<std::string> header = CsvFields(rows[0]);
    // The date columns name their time scale: UT for the sidereal and navigation tables.
    const bool ut = c.label == std::string("sidereal") || std::string(c.label).rfind("navigation", 0) == 0;
    EXPECT_EQ(header[0], ut ? "julian_date_ut" : "julian_date_tdt");
    EXPECT_EQ(header[1], ut ? "date_time_ut" : "date_time_tdt");
    // With the header gone, csv row r stands opposite text line firstLine + r. The header's fields
    // were copied out before.
    rows.erase(rows.begin());
    int compared = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::vector<std::string> fields = CsvFields(rows[r]);
      EXPECT_EQ(fields.size(), header.size()) << rows[r];
      ASSERT_LT(c.firstLine + r, lines.size());
      const std::string& line = lines[c.firstLine + r];
      for (const CsvColumn& column : c.columns) {
        if (column.start >= line.size()) continue;  // a short row: the Aries line, a transit alone
        const std::string printed = line.substr(column.start, column.length);
        double value = 0.0, halfUnit = 0.0;
        const bool number = ReadPrinted(printed, column.lettersAreSigns, value, halfUnit);
        const std::string& field = fields[static_cast<std::size_t>(column.csv)];
        // A text printed over the field (the Moon's phase in the daily table) hides its number.
        if (!number && printed.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) continue;
        // Text and csv must agree that there is no value. If only one of them has a number, one of
        // the two checks below fails.
        if (!number || field.empty()) {
          // No time: an empty field and a status, a special mark or dashes in the text.
          EXPECT_FALSE(number) << "'" << printed << "' / '" << field << "' in " << line;
          EXPECT_TRUE(field.empty()) << "'" << printed << "' / '" << field << "' in " << line;
          if (header.back() == "status") {
            EXPECT_FALSE(fields.back().empty()) << rows[r];
          }
          continue;
        }
        double csvValue = std::stod(field) * column.scale;
        if (column.magnitude) csvValue = std::fabs(csvValue);
        double difference = csvValue - value;
        // The remainder is the signed distance to the nearest multiple: 23.9999 against 0 gives
        // -0.0001 and not 23.9999.
        if (column.modulo > 0.0) difference = std::remainder(difference, column.modulo);
        // The text may differ from the csv by half of its last printed digit. For "12 34" against
        // 12.57 the difference is 0.00333 and the limit 0.00833. The small factor and the 1e-9
        // leave room for floating-point error when a value lies exactly halfway.
        EXPECT_LE(std::fabs(difference), halfUnit * 1.0000001 + 1e-9)
            << header[static_cast<std::size_t>(column.csv)] << ": '" << printed << "' vs " << field << " in " << line;
        ++compared;
      }
    }
    // Rows can be short and fields can be empty, so a case with wrong column positions might skip
    // all its comparisons. At least one number must really have been compared.
    EXPECT_GT(compared, 0);
  }
}

// Every kind of error: a message on standard error, nothing on standard output, status 2.
TEST(CommandLineErrors, MessagesAndStatus) {
  WorkingDirectory work;
  work.Write("bad.dft", "Start date   x\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each message is only the beginning of what is printed, so a longer explanation may follow it.
  // An abbreviated option is reported by its full name, as "--rot=x" shows, but an unknown or
  // ambiguous one is repeated as typed, without its value.
  const Case cases[] = {
      {{"planet"}, "deskeph: unknown report 'planet'"},
      {{"--frobnicate", "sidereal"}, "deskeph: unknown option '--frobnicate'"},
      {{"-x", "sidereal"}, "deskeph: unknown option '-x'"},
      {{"--l", "3", "sidereal"}, "deskeph: ambiguous option '--l'"},
      {{"--l=3", "sidereal"}, "deskeph: ambiguous option '--l'"},
      {{"--version=3"}, "deskeph: option '--version' takes no value"},
      {{"--rot=x", "physical", "MARS"}, "deskeph: option '--rotation' takes no value"},
      {{"--help=x"}, "deskeph: option '--help' takes no value"},
      {{"--bogus=1", "sidereal"}, "deskeph: unknown option '--bogus'"},
      {{"sidereal", "--lines"}, "deskeph: option '--lines' needs a value"},
      {{"--lines", "5"}, "deskeph: no report named"},
      {{"apparent"}, "deskeph: the apparent report needs an object name"},
      {{"apparent", " "}, "deskeph: the apparent report needs an object name"},
      {{"sidereal", "MARS"}, "deskeph: the sidereal report takes no object"},
      {{"apparent", "MARS", "VENUS"}, "deskeph: too many arguments"},
      {{"sidereal", "--start", "yesterday"}, "deskeph: --start 'yesterday': not a date"},
      {{"sidereal", "--start", "1991-02-30"}, "deskeph: --start '1991-02-30': not a date"},
      {{"sidereal", "--interval", "1w"}, "deskeph: --interval '1w': not a step"},
      {{"sidereal", "--lines", "0"}, "deskeph: --lines '0'"},
      {{"sidereal", "--lines", "3.5"}, "deskeph: --lines '3.5'"},
      {{"sidereal", "--lat", "91"}, "deskeph: --lat '91'"},
      {{"sidereal", "--lon", "east"}, "deskeph: --lon 'east'"},
      {{"sidereal", "--zone", "5.5"}, "deskeph: --zone '5.5'"},
      {{"sidereal", "--format", "svg"}, "deskeph: --format 'svg': not a format"},
      {{"sidereal", "--year", "1959"}, "deskeph: --year '1959': the years are 1960 to 2059"},
      {{"sidereal", "--year", "2060"}, "deskeph: --year '2060': the years are 1960 to 2059"},
      {{"sidereal", "--defaults", "missing.dft"}, "deskeph: --defaults 'missing.dft': No such file"},
      {{"sidereal", "--defaults", "bad.dft"}, "deskeph: --defaults 'bad.dft': not a defaults file"},
      {{"sidereal", "--defaults", "/tmp"}, "deskeph: --defaults '/tmp': not a regular file"},
      {{"apparent", "MARS", "--catalog", "NOSUCH.CAT"}, "deskeph: --catalog 'NOSUCH.CAT': Error opening catalog file"},
      {{"apparent", "MARS", "--output", "no/such/dir/out.txt"}, "deskeph: --output: Output file no/such/dir/out.txt could not be opened"},
      {{"sidereal", "--rotation"}, "deskeph: --rotation is not for the sidereal report (it is for physical)"},
      {{"apparent", "MARS", "--twilight"}, "deskeph: --twilight is not for the apparent report (it is for riseset)"},
      {{"apparent", "PLANETX"}, "deskeph: 'PLANETX': Name not found."},
      {{"riseset", "PLANETX"}, "deskeph: 'PLANETX': Name not found."},
      {{"navigation", "PLANETX"}, "deskeph: 'PLANETX': Name not found."},
      {{"physical", "PLANETX"}, "deskeph: 'PLANETX': Name not found."},
      {{"apparent", "EARTH"}, "deskeph: Impossible coordinate request!"},
      {{"heliocentric", "SUN"}, "deskeph: Impossible coordinate request!"},
      {{"heliocentric", "SIRIUS"}, "deskeph: Choice is for solar system objects only."},
      {{"physical", "SUN"}, "deskeph: Object must be a planet."},
      {{"physical", "EARTH"}, "deskeph: Cannot compute Physical Ephemeris of Earth."},
      {{"navigation", "ALL", "--catalog", "4"}, "deskeph: 'ALL' option requires Catalog 1."},
      {{"riseset", "MOON", "--twilight"}, "deskeph: --twilight: the twilight table is given for the SUN only"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix. Nothing, not even a warning, may come before the message.
    EXPECT_EQ(result.errors.rfind(c.message, 0), 0u) << shown << "\n" << result.errors;
    EXPECT_EQ(result.errors.back(), '\n') << shown;
  }
  // A refused object leaves the output file untouched.
  EXPECT_EQ(RunCli({"riseset", "MOON", "--twilight", "--output", "refused.out"}).status, 2);
  // The file must not exist even as an empty one, though the run was given its name.
  EXPECT_FALSE(std::filesystem::exists(work.path() / "refused.out"));
}

TEST(CommandLineErrors, TableEndingAtTheSpanEdge) {
  WorkingDirectory work;
  for (const char* format : {"text", "records", "csv"}) {
    SCOPED_TRACE(format);
    // Ten daily rows would reach 2448644.5, but the loaded span ends at 2448640.5. Five rows are
    // printed, and the row of 2448640.5 itself is already missing.
    const CliResult result = RunCli({"apparent", "MARS", "--start", "2448635.5", "--lines", "10", "--format", format});
    EXPECT_EQ(result.status, 3);
    // The message stands alone on the error stream in all three formats, and the rows already made
    // stay on standard output. This differs from status 2, where the output is empty.
    EXPECT_EQ(result.errors, "deskeph: Julian Date after last allowed date.\n");
    // The rows up to the edge stay: 2448635.5 to 2448639.5.
    EXPECT_NE(result.out.find("2448635.5"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("2448639.5"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("2448640.5"), std::string::npos) << result.out;
  }
  const CliResult before = RunCli({"daily", "--start", "2448200.5"});
  EXPECT_EQ(before.status, 3);
  // 2448200.5 is 1990 Nov 5, 57 days before 1991 Jan 1 at 2448257.5. The second line states the
  // loaded span and names a --year whose tables hold the refused date.
  EXPECT_EQ(before.errors,
            "deskeph: Julian Date before first allowed date.\n"
            "deskeph: loaded are the tables of 1991 (1990 Dec 15 to 1992 Jan 19); --year 1990 has 1990 Nov 5\n");
}

TEST(CommandLineHelp, UsageAndVersion) {
  for (const char* flag : {"--help", "-h"}) {
    const CliResult help = RunCli({flag});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: deskeph", 0), 0u);
    for (const char* word : {"apparent", "astrometric", "heliocentric", "barycentric", "physical", "sidereal",
                             "riseset", "navigation", "daily", "--start", "--interval", "--lines", "--lat", "--lon",
                             "--zone", "--catalog", "--defaults", "--format", "--output", "--year", "--rotation",
                             "--twilight", "moon", "stars"}) {
      // A new report or option should be added to this list, or its absence from the help text
      // would go unnoticed here.
      EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
  }
  const CliResult version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  // DESKEPH_VERSION is joined to the neighbouring literals by the compiler, so it must be defined
  // as a quoted string. The newline after it pins the version as the end of the first line.
  EXPECT_EQ(version.out.rfind("deskeph " DESKEPH_VERSION "\n", 0), 0u) << version.out;
  // This is the same span that the test of the table's edge relies on. Other default tables would
  // change both.
  EXPECT_NE(version.out.find("2448240.5 to 2448640.5"), std::string::npos);
  EXPECT_NE(version.out.find("DE200"), std::string::npos);
  EXPECT_NE(version.out.find("\nWith --year: 1960 to 2059\n"), std::string::npos) << version.out;
  // Help wins over a report named beside it; no table is run.
  EXPECT_EQ(RunCli({"apparent", "MARS", "--help"}).out, RunCli({"-h"}).out);
}

}  // namespace
}  // namespace deskeph::cli
