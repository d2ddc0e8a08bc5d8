// The report table of the command line: one row per report, naming its object rule, the options
// of its own it takes, its formats, its time scale, whether it prints zone times, its help and
// its run. Option parsing, refusals, --help and the dispatch read it.
//
// A report more is: its ReportKind (cli/CommandLine.h); its row in kReports (cli/ReportTable.cpp);
// and its run, RunResult XRun(const RunRequest&) declared in cli/ReportRun.h, which computes its
// rows (a computation under src/events or src/reports), formats them with its views (src/views)
// and returns done, ended at the span edge or refused with a reports::Refusal. An option of its
// own is an Option and a row of kOptions, a field of CommandLineOptions and its case in TakeValue;
// a new refusal is a reports::Refusal and its words in RefusalMessage (cli/CommandLineRun.cpp).
// The tests of tests/cli/ReportTableTest.cpp then run it with every option and hold the man page
// to its name, its options and its CSV columns.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "cli/ReportRun.h"

namespace deskeph::cli {

// The vocabulary of options. The initial values (what F1, F9 and the defaults file set) are
// taken by every report, each using those it needs; a report's own options are taken only by
// the reports whose row names them.
enum class Option : std::uint8_t {
  kStart, kInterval, kLines, kLatitude, kLongitude, kZone, kHeight, kCatalog, kDefaults, kYear,
  kFormat, kOutput, kRotation, kTwilight, kExact, kTopocentric, kDays, kOnly, kMagnitude,
  kHelp, kVersion,
};

enum class OptionKind : std::uint8_t {
  kInitialValue,  // taken by every report
  kOwn,           // taken by the reports whose row names it
  kProgram,       // --help, --version
};

struct OptionRow {
  std::string_view name;       // without the dashes
  Option option;
  OptionKind kind;
  std::string_view valueName;  // empty: a flag
  std::string_view help;       // the lines of --help after the option, '\n' between them
};

std::span<const OptionRow> OptionTable();
const OptionRow& RowOf(Option option);

using OptionSet = std::uint32_t;
constexpr OptionSet Options() { return 0; }
template <typename... More>
constexpr OptionSet Options(Option first, More... more) {
  return (OptionSet{1} << static_cast<unsigned>(first)) | Options(more...);
}
constexpr bool Has(OptionSet set, Option option) { return (set >> static_cast<unsigned>(option)) & 1u; }

using FormatSet = std::uint8_t;
constexpr FormatSet Formats() { return 0; }
template <typename... More>
constexpr FormatSet Formats(OutputFormat first, More... more) {
  return static_cast<FormatSet>((1u << static_cast<unsigned>(first)) | Formats(more...));
}
constexpr bool Has(FormatSet set, OutputFormat format) { return (set >> static_cast<unsigned>(format)) & 1u; }

// The time scale of --start and of the report's instants.
enum class StartScale : std::uint8_t { kTdt, kUt, kZone };

struct ReportRow {
  std::string_view name;
  ReportKind kind;
  bool takesObject;
  OptionSet own;         // its own options (--format is every report's; its values are `formats`)
  FormatSet formats;
  StartScale scale;
  bool zoneTimes;        // prints zone times: the zone is --zone, else the defaults file's, else F1's
  bool windowOfTheYear;  // without --start the window is the year of the tables
  std::string_view help;  // the lines of --help after the name, '\n' between them
  ReportRun run;
  // Rules between options beyond the columns (svg only with --twilight); false with a message.
  bool (*check)(const CommandLineOptions& options, std::string& error) = nullptr;
};

std::span<const ReportRow> ReportTable();
const ReportRow* FindReport(std::string_view name);
const ReportRow& RowOf(ReportKind kind);

// The names of the formats, and a format's name.
std::span<const std::string_view> FormatNameList();
std::string_view FormatName(OutputFormat format);

}  // namespace deskeph::cli
