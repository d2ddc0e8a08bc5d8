// Every report of the report table with every option of its vocabulary: each initial value is
// taken by every report; each report's own option is either used (it changes what is written)
// or refused with status 2, nothing on standard output and a message naming the option and the
// report. And the man page names every report, option and CSV column the table gives.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../session/ScriptedSession.h"
#include "cli/CommandLineRun.h"
#include "cli/ReportTable.h"

namespace deskeph::cli {
namespace {

struct CliResult {
  int status = -1;
  std::string out;
  std::string errors;
};

CliResult RunCli(std::vector<std::string> args) {
  setenv("LC_ALL", "C.UTF-8", 1);
  args.insert(args.begin(), "deskeph");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  CliResult result;
  result.status = RunCommandLine(static_cast<int>(args.size()), argv.data(), result.out, result.errors);
  return result;
}

class ReportTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/deskeph-table-XXXXXX";
    directory_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    deskeph::testing::InitialValuesFile values;
    values.start = 910315.0;
    values.zone = 1;
    std::ofstream("place.dft") << deskeph::testing::DefaultsFileText(values);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

// The arguments of a report as short a run as it has: its object, and for the phenomena a
// window of a few weeks.
std::vector<std::string> BaseArguments(const ReportRow& report) {
  std::vector<std::string> args = {std::string(report.name)};
  if (report.takesObject) args.push_back(report.kind == ReportKind::kRiseSet ? "SUN" : "MARS");
  if (Has(report.own, Option::kDays)) {
    args.insert(args.end(), {"--days", "40"});
  } else {
    args.insert(args.end(), {"--lines", "2"});
  }
  return args;
}

// A value of each option the vocabulary has.
std::vector<std::string> OptionArguments(Option option) {
  switch (option) {
    case Option::kStart: return {"--start", "1991-03-01"};
    case Option::kInterval: return {"--interval", "2"};
    case Option::kLines: return {"--lines", "3"};
    case Option::kLatitude: return {"--lat", "59.91"};
    case Option::kLongitude: return {"--lon", "10.75"};
    case Option::kZone: return {"--zone", "1"};
    case Option::kHeight: return {"--height", "20"};
    case Option::kCatalog: return {"--catalog", "1"};
    case Option::kDefaults: return {"--defaults", "place.dft"};
    case Option::kYear: return {"--year", "1991"};
    case Option::kOutput: return {"--output", "out.txt"};
    case Option::kRotation: return {"--rotation"};
    case Option::kTwilight: return {"--twilight"};
    case Option::kExact: return {"--exact"};
    case Option::kTopocentric: return {"--topocentric"};
    case Option::kDays: return {"--days", "20"};
    case Option::kOnly: return {"--only", "planets"};  // a group of events and of occultations
    case Option::kMagnitude: return {"--mag", "2"};
    case Option::kFormat:
    case Option::kHelp:
    case Option::kVersion: break;
  }
  return {};
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(ReportTableTest, EveryInitialValueIsTakenByEveryReport) {
  for (const ReportRow& report : ReportTable()) {
    for (const OptionRow& option : OptionTable()) {
      if (option.kind != OptionKind::kInitialValue) continue;
      const std::vector<std::string> args = With(BaseArguments(report), OptionArguments(option.option));
      SCOPED_TRACE(std::string(report.name) + " --" + std::string(option.name));
      const CliResult run = RunCli(args);
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_NE(run.out, "");
    }
  }
  // All of them at once, as an alias of the place would give them.
  for (const ReportRow& report : ReportTable()) {
    SCOPED_TRACE(report.name);
    const CliResult run = RunCli(With(BaseArguments(report), {"--lat", "59.91", "--lon", "10.75", "--zone", "1",
                                                              "--height", "20"}));
    EXPECT_EQ(run.status, 0) << run.errors;
  }
}

TEST_F(ReportTableTest, EveryOwnOptionIsUsedOrRefused) {
  for (const ReportRow& report : ReportTable()) {
    const std::vector<std::string> base = BaseArguments(report);
    const CliResult plain = RunCli(base);
    ASSERT_EQ(plain.status, 0) << report.name << ": " << plain.errors;
    for (const OptionRow& option : OptionTable()) {
      if (option.kind != OptionKind::kOwn || option.option == Option::kFormat) continue;
      SCOPED_TRACE(std::string(report.name) + " --" + std::string(option.name));
      std::filesystem::remove("out.txt");
      const CliResult run = RunCli(With(base, OptionArguments(option.option)));
      if (Has(report.own, option.option)) {
        EXPECT_EQ(run.status, 0) << run.errors;
        if (option.option == Option::kOutput) {
          EXPECT_GT(std::filesystem::exists("out.txt") ? std::filesystem::file_size("out.txt") : 0u, 0u);
        } else {
          EXPECT_NE(run.out, plain.out);
        }
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.errors.find("--" + std::string(option.name)), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("the " + std::string(report.name) + " report"), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists("out.txt"));
      }
    }
    // Each format: used (another output than the text) or refused.
    for (std::size_t i = 0; i < FormatNameList().size(); ++i) {
      const OutputFormat format = static_cast<OutputFormat>(i);
      if (format == OutputFormat::kText) continue;
      const std::string name(FormatNameList()[i]);
      SCOPED_TRACE(std::string(report.name) + " --format " + name);
      // The daylight chart is of the twilight table.
      const bool chart = format == OutputFormat::kSvg && report.kind == ReportKind::kRiseSet;
      const std::vector<std::string> args = chart ? With(base, {"--twilight"}) : base;
      // The report's text (nothing, refused, for a report that is a picture alone).
      const CliResult text = RunCli(With(args, {"--format", "text"}));
      const CliResult run = RunCli(With(args, {"--format", name}));
      if (Has(report.formats, format)) {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.out, "");
        EXPECT_NE(run.out, text.out);
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.errors.find("--format '" + name + "'"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("the " + std::string(report.name) + " report"), std::string::npos) << run.errors;
      }
    }
  }
}

// A list option given twice adds up; a value option given twice takes the last.
TEST_F(ReportTableTest, ListOptionsAddUpValueOptionsTakeTheLast) {
  const CliResult both = RunCli({"events", "--only", "phases", "--only", "seasons", "--format", "csv"});
  const CliResult joined = RunCli({"events", "--only", "phases,seasons", "--format", "csv"});
  ASSERT_EQ(both.status, 0) << both.errors;
  EXPECT_EQ(both.out, joined.out);
  EXPECT_NE(both.out.find(",full-moon,"), std::string::npos);
  EXPECT_NE(both.out.find(",march-equinox,"), std::string::npos);
  const CliResult twice = RunCli({"sidereal", "--lines", "7", "--lines", "2"});
  const CliResult last = RunCli({"sidereal", "--lines", "2"});
  ASSERT_EQ(twice.status, 0) << twice.errors;
  EXPECT_EQ(twice.out, last.out);
}

// A defaults file that cannot be read is an error for every report.
TEST_F(ReportTableTest, AnUnreadableDefaultsFileIsRefusedByEveryReport) {
  for (const ReportRow& report : ReportTable()) {
    SCOPED_TRACE(report.name);
    const CliResult run = RunCli(With(BaseArguments(report), {"--defaults", "/nonexistent"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errors.rfind("deskeph: --defaults '/nonexistent': ", 0), 0u) << run.errors;
  }
}

// Every report that prints zone times takes the defaults file's zone when --zone is not given.
TEST_F(ReportTableTest, TheDefaultsFileGivesTheZoneOfEveryReport) {
  for (const ReportRow& report : ReportTable()) {
    if (!report.zoneTimes) continue;
    SCOPED_TRACE(report.name);
    const CliResult fromFile = RunCli(With(BaseArguments(report), {"--defaults", "place.dft", "--start", "1991-03-15"}));
    const CliResult given = RunCli(With(BaseArguments(report), {"--defaults", "place.dft", "--start", "1991-03-15",
                                                                "--zone", "1"}));
    ASSERT_EQ(fromFile.status, 0) << fromFile.errors;
    EXPECT_EQ(fromFile.out, given.out);
  }
}

// The man page's text with its escapes of the minus sign and its font changes taken out.
std::string ManPageText() {
  std::ifstream in(std::string(DESKEPH_SOURCE_DIR) + "/man/deskeph.1");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\-") == 0) {
      plain += '-';
      ++i;
    } else if (text.compare(i, 2, "\\f") == 0 && i + 2 < text.size()) {
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// The text names the word: found with no letter, digit or underscore on either side.
bool NamesWord(const std::string& text, const std::string& word) {
  const auto partOfWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || !partOfWord(text[at - 1]);
    const bool endsWord = at + word.size() == text.size() || !partOfWord(text[at + word.size()]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

std::vector<std::string> CsvHeader(const std::string& out) {
  std::vector<std::string> names;
  std::stringstream header(out.substr(0, out.find_first_of("\r\n")));
  for (std::string name; std::getline(header, name, ',');) names.push_back(name);
  return names;
}

TEST_F(ReportTableTest, TheManPageNamesEveryReportOptionAndCsvColumn) {
  const std::string man = ManPageText();
  ASSERT_FALSE(man.empty());
  for (const ReportRow& report : ReportTable()) {
    EXPECT_TRUE(NamesWord(man, std::string(report.name))) << report.name;
  }
  for (const OptionRow& option : OptionTable()) {
    EXPECT_NE(man.find("--" + std::string(option.name)), std::string::npos) << option.name;
  }
  // The columns of every csv table: each report, and its own options that change the table.
  std::set<std::string> columns;
  for (const ReportRow& report : ReportTable()) {
    if (!Has(report.formats, OutputFormat::kCsv)) continue;
    std::vector<std::vector<std::string>> variants = {{}};
    for (const Option option : {Option::kRotation, Option::kTwilight, Option::kExact, Option::kTopocentric}) {
      if (Has(report.own, option)) variants.push_back(OptionArguments(option));
    }
    if (report.kind == ReportKind::kRiseSet) variants.push_back({"--exact", "--twilight"});
    if (report.kind == ReportKind::kEclipses || report.kind == ReportKind::kOccultations ||
        report.kind == ReportKind::kTransits) {
      variants.push_back({"--lat", "30", "--lon", "-100"});
    }
    for (const std::vector<std::string>& variant : variants) {
      const CliResult run = RunCli(With(With(BaseArguments(report), {"--format", "csv"}), variant));
      ASSERT_EQ(run.status, 0) << run.errors;
      for (const std::string& column : CsvHeader(run.out)) columns.insert(column);
    }
  }
  // The Moon's illumination table and a star's places have columns of their own.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"physical", "MOON"}, std::vector<std::string>{"apparent", "SIRIUS"}}) {
    const CliResult run = RunCli(With(args, {"--lines", "1", "--format", "csv"}));
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& column : CsvHeader(run.out)) columns.insert(column);
  }
  EXPECT_GT(columns.size(), 60u);
  for (const std::string& column : columns) EXPECT_TRUE(NamesWord(man, column)) << column;
}

}  // namespace
}  // namespace deskeph::cli
