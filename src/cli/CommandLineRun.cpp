/*
 * Turns the program's arguments into text and an exit status. RunCommandLine parses them and loads
 * another year's tables if asked; it then leaves to the interactive program, gives help or the
 * version, or calls RunReport. RunReport builds the report's values in layers, the defaults file
 * first and the options over it, and runs the row of the report table on them. The row's status
 * then decides between a refusal, a table cut short at the edge of the span and a full table.
 * Messages gather in errors, and a table reaches out only once refusals and write errors have been
 * ruled out.
 */
#include "cli/CommandLineRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "catalog/CatalogStarSource.h"
#include "catalog/ChangeCatalog.h"
#include "cli/CommandLineMessages.h"
#include "cli/InitialValueChecks.h"
#include "cli/ReportTable.h"
#include "cli/TablesOfTheYear.h"
#include "platform/DataDirectory.h"
#include "reports/ReportObjects.h"
#include "shell/DateConversion.h"
#include "shell/InitialValues.h"
#include "views/CsvTable.h"

namespace deskeph::cli {

namespace {

using reports::Refusal;
using reports::ReportStatus;

// stat follows symbolic links, so a link to a regular file passes, while a directory or a pipe is
// turned down with a fixed reason. reason is set only on false.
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

// The catalog of --catalog, loaded as F9 loads it; false with the message when it cannot be.
bool LoadCatalog(const std::string& given, catalog::CatalogFiles& files, std::string& errors) {
  // Statuses other than the two named below are reported with the record number that files kept
  // from the load, so the message must be built before files is used for another load.
  const std::int16_t status = files.LoadCatalog(given);
  if (status == catalog::kCatalogDone) return true;
  std::string message;
  switch (status) {
    case catalog::kCatalogOpenFailed: message = "Error opening catalog file: " + files.fileName(); break;
    case catalog::kCatalogBadHeader: message = "Error in header record in catalog file: " + files.fileName(); break;
    default:
      message = "Error at record " + std::to_string(files.failedRecord()) + " in catalog file " + files.fileName();
      break;
  }
  Say(errors, "--catalog '" + given + "': " + message);
  return false;
}

// A refusal in the command line's words.
std::string RefusalMessage(Refusal refusal, const CommandLineOptions& options, const RunResult& result,
                           const ephemeris::YearEphemeris& year) {
  // Most refusals have fixed words. The three that return result.problem depend on the report's
  // run having filled it in, and kOutsideSpan likewise needs result.window. A refusal without a
  // case falls to the general sentence after the switch.
  switch (refusal) {
    case Refusal::kNameNotFound: return "'" + options.object + "': Name not found.";
    case Refusal::kImpossibleCoordinate: return "Impossible coordinate request!";
    case Refusal::kSolarSystemOnly: return "Choice is for solar system objects only.";
    case Refusal::kMustBePlanet: return "Object must be a planet.";
    case Refusal::kPhysicalOfEarth: return "Cannot compute Physical Ephemeris of Earth.";
    case Refusal::kAllNeedsCatalog1: return "'ALL' option requires Catalog 1.";
    case Refusal::kUncomputableRecord: return std::string(catalog::kUncomputableRecordMessage);
    case Refusal::kTwilightSunOnly: return "--twilight: the twilight table is given for the SUN only";
    case Refusal::kObserverOnEarth: return "'" + options.object + "': the observer stands on the Earth";
    case Refusal::kNoLines: return "the number of lines must be at least 1";
    case Refusal::kNoSolarEclipse:
    case Refusal::kDataFileUnreadable:
    case Refusal::kTooManyLines: return result.problem;
    case Refusal::kOutsideSpan:
      return "--start: outside the " + std::string(result.window.what) + ", " +
             WindowText(result.window.first, result.window.last, result.window.scale) + "; the tables span " +
             SpanText(year.span);
  }
  return "the report gave no table";
}

// Takes away an output file this run created and left empty.
void RemoveIfCreatedEmpty(const std::string& path) {
  // The size test keeps a file that already received records. Whether this run created the file
  // cannot be seen here, so the caller must know it.
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) unlink(path.c_str());
}

}  // namespace

std::string WindowText(double first, double last, std::string_view scale) {
  // To the minute, inward: every minute named lies inside the window.
  const double firstMinute = std::ceil((first - 0.5) * 1440.0 - 1e-6) / 1440.0 + 0.5;
  // The 1e-6 of a minute absorbs rounding: doubles near 2448000 are about 7e-7 minute apart, so a
  // bound meant to be on a whole minute could otherwise lose that minute. A last moment of
  // 23:59:30 gives 23:59, and a first one of 00:00:30 gives 00:01.
  const double lastMinute = std::floor((last - 0.5) * 1440.0 + 1e-6) / 1440.0 + 0.5;
  const auto iso = [](double jd) {
    // Half a minute is added because the minutes are cut off, not rounded, below. For 23:59 the
    // sum is 1439.5 minutes, cut to 1439; without it a value a hair under 1439 would print as
    // 23:58.
    const shell::CalendarDate date = shell::JulianToCalendar(jd + 1.0 / 2880.0);
    const int minutes = static_cast<int>(date.hours * 60.0 + 1e-6);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", date.year, date.month, date.day, minutes / 60 % 24,
                  minutes % 60);
    return std::string(text);
  };
  return iso(firstMinute) + " to " + iso(lastMinute) + " " + std::string(scale);
}

int RunReport(const CommandLineOptions& options, std::string& out, std::string& errors,
              const ephemeris::YearEphemeris& year) {
  if (!options.report) {
    Say(errors, "no report named (see deskeph --help)");
    return kExitUsage;
  }
  const ReportRow& report = RowOf(*options.report);
  reports::ReportObjects objects(nullptr, year);
  // A reference into objects, so what is set here is what the report finds when it is handed
  // objects.
  shell::InitialValues& values = objects.initialValues;

  // The defaults file, read as the menu reads it at start-up.
  const std::string defaultsPath = options.defaults.value_or("DE.DFT");
  std::string reason;
  // Only a file named with --defaults has to exist; a missing DE.DFT goes on to LoadDefaults
  // without a message here.
  if (options.defaults && !IsReadableFile(defaultsPath, reason)) {
    Say(errors, "--defaults '" + defaultsPath + "': " + reason);
    return kExitUsage;
  }
  const shell::DefaultsRead read = shell::LoadDefaults(values, objects.sink, defaultsPath);
  if (read.file == shell::DefaultsFile::kUnreadable) {
    // An unreadable file is fatal when the user named it, and only a warning when it is the DE.DFT
    // looked for by default.
    if (options.defaults) {
      Say(errors, "--defaults '" + defaultsPath + "': not a defaults file (six values in their columns)");
      return kExitUsage;
    }
    Say(errors, "warning: DE.DFT could not be read; the built-in default values are used");
  }
  // Has to come before the conversion below, which reads values.startDate.
  KeepDefaultsStartInYear(options, year, defaultsPath, values, errors);

  // The start and the step as the menu's reports would convert them, then the options over
  // them; a report then receives a Julian date and days, which its conversion keeps as they are.
  shell::DateConverter converter;
  double start = converter.ConvertEnteredDate(values.startDate);
  const double interval = converter.ConvertEnteredDate(values.interval);
  // A start of at most 999 would be taken as days: only a defaults file can hold one.
  if (start <= 999999.0 && !options.startDate && !report.windowOfTheYear) {
    // Julian dates such as 2448240.5 lie far above the limit of 999999, whereas a converted 500
    // stops here. --start skips the test because it replaces the value next, and so do reports
    // whose row sets windowOfTheYear.
    Say(errors, "the start date of the defaults file is not a date; give --start");
    return kExitUsage;
  }
  if (options.startDate) start = *options.startDate;
  // start already holds --start if given, but interval is still the one from the defaults file;
  // options is passed along so that the check can tell what is overridden.
  if (const std::string problem = CheckDefaultsValues(options, values, start, interval, read, defaultsPath);
      !problem.empty()) {
    Say(errors, problem);
    return kExitUsage;
  }
  values.startDate = start;
  values.interval = options.intervalDays.value_or(interval);
  // The cast narrows to 16 bits, so a count must be within -32768 to 32767 to arrive unchanged;
  // the time zone below follows the same rule.
  if (options.lineCount) values.lineCount = static_cast<std::int16_t>(*options.lineCount);
  if (options.latitude) values.latitude = *options.latitude;
  if (options.longitude) values.longitude = *options.longitude;
  if (options.timeZone) values.timeZone = static_cast<std::int16_t>(*options.timeZone);
  if (options.height) values.height = *options.height;

  // Loaded before the output file is opened, so a bad catalog leaves no new file behind.
  if (options.catalog && !LoadCatalog(*options.catalog, objects.catalogFiles, errors)) return kExitUsage;

  // The output file, opened as F2 opens it; created now, it is taken away again if the run is
  // refused before anything was written to it.
  bool createdOutput = false;
  if (options.output) {
    int error = 0;
    const shell::ReportSink::FileOpening opened = objects.sink.OpenFile(*options.output, error);
    if (opened == shell::ReportSink::FileOpening::kFailed) {
      Say(errors, "--output: Output file " + *options.output + " could not be opened: " + std::strerror(error));
      return kExitUsage;
    }
    createdOutput = opened == shell::ReportSink::FileOpening::kCreated;
  }

  const RunRequest request{options, year, objects, values.timeZone};
  RunResult result = report.run(request);
  // Closed before the tests below, so that the file's size and writeError are looked at after the
  // last write.
  objects.sink.CloseFile();

  if (result.status.refused()) {
    // A file that existed before the run stays, even if it is empty.
    if (createdOutput) RemoveIfCreatedEmpty(*options.output);
    Say(errors, RefusalMessage(result.status.refusal, options, result, year));
    // A start outside the loaded tables: which tables would have it.
    if (result.status.refusal == Refusal::kOutsideSpan) errors += TablesAdvice(year, values.startDate);
    return kExitUsage;
  }
  // Tested before out is filled, so a failed write to the file also withholds the table from the
  // caller.
  if (objects.sink.writeError != 0) {
    Say(errors, "--output: Output file " + *options.output + " could not be written: " +
                    std::strerror(objects.sink.writeError));
    return kExitUsage;
  }
  out = std::move(result.out);
  // The lines computed up to the edge stay in out; the message and the separate exit status tell
  // that the table is incomplete. substr(1) drops the first character of SpanMessage and throws if
  // the message is empty.
  if (result.status.kind == ReportStatus::Kind::kEndedAtSpanEdge) {
    Say(errors, ephemeris::SpanMessage(result.status.side).substr(1));
    errors += TablesAdvice(year, values.startDate);
    return kExitEndedEarly;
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
  // Help skips the load, so it works even when the year's file is missing or damaged. The built-in
  // year needs no file and leaves loaded null, which the version text below relies on.
  if (!options.help && options.year && *options.year != ephemeris::kBuiltInEphemeris.year) {
    ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(*options.year, platform::DataDirectory());
    if (!result.loaded) {
      Say(errors, result.error);
      return kExitUsage;
    }
    // year points into the object loaded owns. Moving the pointer does not move the object, but
    // loaded must outlive each use of year here.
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
    // Both out-parameters may be null, for a caller that does not want them. After the next line
    // the caller owns the tables, and year is not used again on this path.
    if (defaultsPath != nullptr) *defaultsPath = options.defaults.value_or("DE.DFT");
    if (loadedYear != nullptr) *loadedYear = std::move(loaded);
    return kRunInteractive;
  }
  if (options.help) {
    out = UsageText();
    return kExitDone;
  }
  if (options.version) {
    // A null loaded means the built-in tables, for which VersionText's own default arguments
    // serve.
    out = loaded ? VersionText(*year, ephemeris::YearFilePath(platform::DataDirectory(), year->year)) : VersionText();
    return kExitDone;
  }
  return RunReport(options, out, errors, *year);
}

}  // namespace deskeph::cli
