#include "cli/CommandLineRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "cli/AnsweringConsole.h"
#include "cli/CsvTable.h"
#include "cli/DaylightChart.h"
#include "cli/EclipseReport.h"
#include "cli/OccultationReport.h"
#include "cli/EventsReport.h"
#include "cli/MoonReport.h"
#include "cli/PlanetsYearReport.h"
#include "cli/SkyChartReport.h"
#include "cli/SkyReports.h"
#include "ephemeris/DayNumber.h"
#include "platform/CodePage437.h"
#include "platform/DataDirectory.h"
#include "reports/DailyConfigurationReport.h"
#include "reports/NavigationReport.h"
#include "reports/PhysicalEphemerisReport.h"
#include "reports/PositionsReport.h"
#include "reports/RiseSetReport.h"
#include "reports/Session.h"
#include "reports/SiderealTimeReport.h"
#include "shell/InitialValues.h"

namespace deskeph::cli {

namespace {

// Takes the report records for the output in the chosen format; the first record is announced
// first, before the output file has anything of it.
class RecordCollector final : public shell::ReportRecordObserver {
 public:
  using FirstRecord = std::function<void(std::span<const shell::LayoutValue>)>;
  // expectedBytes: room for the table made at once, so that it is not copied as it grows.
  RecordCollector(OutputFormat format, FirstRecord first, std::size_t expectedBytes)
      : format_(format), first_(std::move(first)) {
    if (format == OutputFormat::kText || format == OutputFormat::kRecords) bytes_.reserve(expectedBytes);
  }

  void ReportRecord(const shell::RecordLayout& screen, const shell::RecordLayout& file,
                    std::span<const shell::LayoutValue> values, const shell::LayoutOutput& screenRecords) override {
    if (count_++ == 0 && first_) first_(values);
    switch (format_) {
      case OutputFormat::kText:
        // As the screen shows it: carriage control dropped, code page 437 as the screen translates it.
        for (const std::string& record : screenRecords.Records()) {
          // The blank records before the table's first line only clear the screen.
          if (bytes_.empty() && record.find_first_not_of(' ') == std::string::npos) continue;
          if (!record.empty()) platform::AppendCp437ForScreen(bytes_, std::string_view(record).substr(1), charset_);
          bytes_ += '\n';
        }
        break;
      case OutputFormat::kRecords: {
        // As the output file receives it.
        const shell::LayoutOutput* records = &screenRecords;
        if (&screen != &file) {
          file.WriteInto(values, output_);
          records = &output_;
        }
        for (const std::string& record : records->Records()) {
          bytes_ += record;
          bytes_ += "\r\n";
        }
        break;
      }
      case OutputFormat::kCsv:  // a view of the report's rows
      case OutputFormat::kSvg:
      case OutputFormat::kIcs: break;
    }
  }

  bool TakesScreenRecords() const override { return format_ == OutputFormat::kText || format_ == OutputFormat::kRecords; }

  int count() const { return count_; }
  std::string& bytes() { return bytes_; }

 private:
  // Text follows the locale's character set, as the screen does.
  const platform::ScreenCharset charset_ = platform::ScreenCharsetOfLocale();
  OutputFormat format_;
  FirstRecord first_;
  int count_ = 0;
  shell::LayoutOutput output_;
  std::string bytes_;
};

// Messages by which a report refuses its object or the date; the table is then not given.
constexpr std::string_view kRefusals[] = {
    "Name not found",
    "Impossible coordinate request!",
    "Choice is for solar system objects only.",
    "Object must be a planet.",
    "Cannot compute Physical Ephemeris of Earth.",
    "'ALL' option requires Catalog 1.",
};

// The ephemeris' messages at the edge of its span.
constexpr std::string_view kSpanMessages[] = {"before first allowed date", "after last allowed date"};

// A refusal of the menu without its invitation to try again, which a command line cannot follow.
std::string WithoutTryAgain(std::string_view record) {
  std::string result = Trimmed(record);
  bool stripped = true;
  while (stripped) {
    stripped = false;
    for (std::string_view suffix : {"Try again.", "Try again"}) {
      if (result.size() > suffix.size() && result.ends_with(suffix)) {
        result = Trimmed(std::string_view(result).substr(0, result.size() - suffix.size()));
        stripped = true;
      }
    }
  }
  return result;
}

void Say(std::string& errors, std::string_view message) {
  errors += "deskeph: ";
  errors += message;
  errors += '\n';
}

bool IsReadableFile(const std::string& path, std::string& reason) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    return false;
  }
  return true;
}

// Loads the catalog of --catalog as F9 does; false with the message when it cannot be read.
bool LoadCatalog(const CommandLineOptions& options, AnsweringConsole& console, reports::Session& session,
                 std::string& errors) {
  const std::int16_t status = session.catalogFiles.ChangeCatalog();
  if (status != catalog::kCatalogDone) {
    std::string message = Trimmed(console.FindScreenRecord("Error"));
    if (message.empty()) message = "the catalog could not be read";
    Say(errors, "--catalog '" + *options.catalog + "': " + message);
    return false;
  }
  console.ClearScreenRecords();
  return true;
}

void RunMenuFunction(ReportKind kind, reports::ReportContext& context) {
  switch (kind) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
    case ReportKind::kHeliocentric:
    case ReportKind::kBarycentric: reports::PositionsReport(context); break;
    case ReportKind::kPhysical: reports::PhysicalEphemerisReport(context); break;
    case ReportKind::kSidereal: reports::SiderealTimeReport(context); break;
    case ReportKind::kRiseSet: reports::RiseSetReport(context); break;
    case ReportKind::kNavigation: reports::NavigationReport(context); break;
    case ReportKind::kDaily: reports::DailyConfigurationReport(context); break;
    case ReportKind::kEvents: break;  // no menu function: RunEventsReport
    case ReportKind::kAltAz:
    case ReportKind::kTonight: break;  // run by RunSkyReport
    case ReportKind::kEclipses:
    case ReportKind::kOccultations:
    case ReportKind::kTransits: break;  // computed as rows, not by a menu function
    case ReportKind::kMoon: break;      // run by RunMoonReport
    case ReportKind::kSkyChart: break;  // run by RunSkyChart
    case ReportKind::kPlanets: break;   // run by RunPlanetsYear
  }
}

std::int16_t PositionKey(ReportKind kind) {
  switch (kind) {
    case ReportKind::kApparent: return platform::kScanF1;
    case ReportKind::kAstrometric: return platform::kScanF1 + 1;
    case ReportKind::kHeliocentric: return platform::kScanF1 + 2;
    case ReportKind::kBarycentric: return platform::kScanF1 + 3;
    default: return 0;
  }
}

}  // namespace

int RunReport(const CommandLineOptions& options, std::string& out, std::string& errors,
              const ephemeris::YearEphemeris& year) {
  if (!options.report) {
    Say(errors, "no report named (see deskeph --help)");
    return kExitUsage;
  }
  const ReportKind kind = *options.report;
  if (kind == ReportKind::kEvents) return RunEventsReport(options, out, errors, year);
  if (kind == ReportKind::kEclipses) return RunEclipseReport(options, out, errors, year);
  if (kind == ReportKind::kOccultations) return RunOccultationReport(options, out, errors, year);
  if (kind == ReportKind::kTransits) return RunTransitReport(options, out, errors, year);
  Answers answers;
  answers.objectName = options.object;
  answers.positionKey = PositionKey(kind);
  answers.tableChoice = options.rotation ? "R" : "I";
  answers.twilight = options.twilight;
  answers.catalog = options.catalog.value_or("");
  answers.outputFile = options.output.value_or("");
  AnsweringConsole console(answers);
  reports::Session session(console, year);
  shell::InitialValues& values = session.initialValues;

  // The defaults file, read as the menu reads it at start-up.
  const std::string defaultsPath = options.defaults.value_or("DE.DFT");
  std::string reason;
  if (options.defaults && !IsReadableFile(defaultsPath, reason)) {
    Say(errors, "--defaults '" + defaultsPath + "': " + reason);
    return kExitUsage;
  }
  shell::LoadDefaults(values, session.sink, defaultsPath);
  if (!console.FindScreenRecord("Error reading file").empty()) {
    if (options.defaults) {
      Say(errors, "--defaults '" + defaultsPath + "': not a defaults file (six values in their columns)");
      return kExitUsage;
    }
    Say(errors, "warning: DE.DFT could not be read; the built-in default values are used");
  }
  console.ClearScreenRecords();

  // The start and the step as the report would convert them, then the options over them; the
  // report then receives a Julian date and days, which its conversion keeps as they are.
  shell::DateConverter converter;
  double start = converter.ConvertEnteredDate(values.startDate);
  double interval = converter.ConvertEnteredDate(values.interval);
  // A start of at most 999 would be taken as days: only a defaults file can hold one.
  if (start <= 999999.0 && !options.startDate) {
    Say(errors, "the start date of the defaults file is not a date; give --start");
    return kExitUsage;
  }
  if (options.startDate) start = *options.startDate;
  // The chart, asked for without a start and a length, draws the year of the tables.
  const bool wholeYearChart =
      options.format == OutputFormat::kSvg && kind == ReportKind::kRiseSet && !options.startDate && !options.lineCount;
  if (wholeYearChart) {
    const int y = year.year;
    start = static_cast<double>(ephemeris::JulianDayNumber(y, 1, 1)) - 0.5;
    values.lineCount = static_cast<std::int16_t>(ephemeris::JulianDayNumber(y + 1, 1, 1) - ephemeris::JulianDayNumber(y, 1, 1));
  }
  if (options.intervalDays) interval = *options.intervalDays;
  values.startDate = start;
  values.interval = interval;
  if (options.lineCount) values.lineCount = static_cast<std::int16_t>(*options.lineCount);
  if (options.latitude) values.latitude = *options.latitude;
  if (options.longitude) values.longitude = *options.longitude;
  if (options.timeZone) values.timeZone = static_cast<std::int16_t>(*options.timeZone);

  if (options.catalog && !LoadCatalog(options, console, session, errors)) return kExitUsage;
  if (kind == ReportKind::kSkyChart) return RunSkyChart(options, session, values, out, errors);
  if (kind == ReportKind::kPlanets) return RunPlanetsYear(options, session, values, out, errors);
  // The sky from a place: reports of their own rows, not run through the menu.
  if (IsSkyReport(options)) return RunSkyReport(options, session, values, out, errors);
  if (kind == ReportKind::kMoon) return RunMoonReport(options, session, values, out, errors);

  // The views of the report's rows.
  CsvTable csv(options.twilight);
  ChartRows chart;
  if (options.format == OutputFormat::kCsv) session.context.rows = &csv;
  if (options.format == OutputFormat::kSvg) session.context.rows = &chart;

  // The output file, opened as F2 opens it; created now, it is taken away again if the run is
  // refused before anything was written to it.
  bool createdOutput = false;
  if (options.output) {
    session.sink.FileOutput();
    const std::string opened = console.FindScreenRecord("Output file");
    if (!session.sink.fileOpen) {
      Say(errors, "--output: " + Trimmed(opened));
      return kExitUsage;
    }
    createdOutput = opened.find("created.") != std::string::npos;
    console.ClearScreenRecords();
  }
  auto refuse = [&](std::string_view message) {
    session.sink.CloseFile();
    struct stat info {};
    if (createdOutput && stat(options.output->c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
      unlink(options.output->c_str());
    }
    Say(errors, message);
    return kExitUsage;
  };

  std::string refusal;
  RecordCollector collector(options.format, [&](std::span<const shell::LayoutValue> first) {
    // The rise-set heading starts with the object's name: twilight is the Sun's alone.
    if (options.twilight && !first.empty()) {
      const auto* name = std::get_if<std::string_view>(&first[0]);
      if (name == nullptr || Trimmed(*name) != "SUN") {
        refusal = "--twilight: the twilight table is given for the SUN only";
        // Closed before the heading reaches it.
        session.sink.CloseFile();
        return;
      }
    }
  }, (static_cast<std::size_t>(std::clamp<int>(values.lineCount, 0, 10000)) + 8) * 84);
  session.sink.recordObserver = &collector;
  session.sink.reportRecordsToScreen = false;
  try {
    RunMenuFunction(kind, session.context);
  } catch (const UnansweredQuestion& question) {
    session.sink.recordObserver = nullptr;
    return refuse("the report asked a question the options do not answer: " + Trimmed(question.question));
  }
  session.sink.recordObserver = nullptr;

  if (!refusal.empty()) return refuse(refusal);
  for (std::string_view text : kRefusals) {
    const std::string record = console.FindScreenRecord(text);
    if (record.empty()) continue;
    std::string message = WithoutTryAgain(record);
    if (text == kRefusals[0]) message = "'" + options.object + "': " + message;
    return refuse(message);
  }
  const std::string writeFailure = console.FindScreenRecord("could not be written");
  if (!writeFailure.empty()) return refuse("--output: " + Trimmed(writeFailure));
  session.sink.CloseFile();
  if (collector.count() == 0) return refuse("the report gave no table");

  out = options.format == OutputFormat::kCsv ? csv.Text() : std::move(collector.bytes());
  if (options.format == OutputFormat::kSvg) {
    out = DaylightChartSvg(chart.Days(values.lineCount), ChartPlace{values.latitude, values.longitude, values.timeZone});
  }
  for (std::string_view text : kSpanMessages) {
    const std::string record = console.FindScreenRecord(text);
    if (!record.empty()) {
      Say(errors, Trimmed(record));
      return kExitEndedEarly;
    }
  }
  return kExitDone;
}

int RunCommandLine(int argc, char** argv, std::string& out, std::string& errors, std::string* defaultsPath,
                   std::unique_ptr<const ephemeris::LoadedYearEphemeris>* loadedYear) {
  CommandLineOptions options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    Say(errors, error);
    return kExitUsage;
  }
  // The year's tables, read and checked whole before anything is drawn or computed.
  std::unique_ptr<const ephemeris::LoadedYearEphemeris> loaded;
  const ephemeris::YearEphemeris* year = &ephemeris::kBuiltInEphemeris;
  if (!options.help && options.year && *options.year != ephemeris::kBuiltInEphemeris.year) {
    ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(*options.year, platform::DataDirectory());
    if (!result.loaded) {
      Say(errors, result.error);
      return kExitUsage;
    }
    loaded = std::move(result.loaded);
    year = &loaded->Value();
  }
  if (IsInteractive(options)) {
    // A defaults file named on the command line must be there; ./DE.DFT may be missing.
    std::string reason;
    if (options.defaults && !IsReadableFile(*options.defaults, reason)) {
      Say(errors, "--defaults '" + *options.defaults + "': " + reason);
      return kExitUsage;
    }
    if (defaultsPath != nullptr) *defaultsPath = options.defaults.value_or("DE.DFT");
    if (loadedYear != nullptr) *loadedYear = std::move(loaded);
    return kRunInteractive;
  }
  if (options.help) {
    out = UsageText();
    return kExitDone;
  }
  if (options.version) {
    out = loaded ? VersionText(*year, ephemeris::YearFilePath(platform::DataDirectory(), year->year)) : VersionText();
    return kExitDone;
  }
  return RunReport(options, out, errors, *year);
}

}  // namespace deskeph::cli
