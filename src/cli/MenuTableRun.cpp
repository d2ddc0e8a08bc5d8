// The eight menu reports run from the command line: the request of the options, the report's
// rows, and the views of its records (text, records, the output file) and of its rows (csv, svg).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "catalog/ObjectLookup.h"
#include "cli/ReportRun.h"
#include "ephemeris/DayNumber.h"
#include "platform/CodePage437.h"
#include "reports/DailyConfigurationReport.h"
#include "reports/NavigationReport.h"
#include "reports/PhysicalEphemerisReport.h"
#include "reports/PositionsReport.h"
#include "reports/RiseSetReport.h"
#include "reports/SiderealTimeReport.h"
#include "views/CsvTable.h"
#include "views/DaylightChart.h"
#include "views/MenuRecords.h"

namespace deskeph::cli {

namespace {

using reports::Refusal;
using reports::ReportStatus;

// Takes the report records for the output in the chosen format.
class RecordCollector final : public shell::ReportRecordObserver {
 public:
  // expectedBytes: room for the table made at once, so that it is not copied as it grows.
  RecordCollector(OutputFormat format, std::size_t expectedBytes) : format_(format) {
    if (format == OutputFormat::kText || format == OutputFormat::kRecords) bytes_.reserve(expectedBytes);
  }

  void ReportRecord(const shell::RecordLayout& screen, const shell::RecordLayout& file,
                    std::span<const shell::LayoutValue> values, const shell::LayoutOutput& screenRecords) override {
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

  std::string& bytes() { return bytes_; }

 private:
  // Text follows the locale's character set, as the screen does.
  const platform::ScreenCharset charset_ = platform::ScreenCharsetOfLocale();
  OutputFormat format_;
  shell::LayoutOutput output_;
  std::string bytes_;
};

int PositionKind(ReportKind kind) {
  switch (kind) {
    case ReportKind::kAstrometric: return 2;
    case ReportKind::kHeliocentric: return 3;
    case ReportKind::kBarycentric: return 4;
    default: return 1;
  }
}

// The object of the options, looked up as the menu looks up a typed name.
struct Found {
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
  catalog::Name8 typed{};
};

Found Lookup(reports::ReportContext& context, const std::string& object) {
  Found found;
  found.typed = catalog::MakeName8(object);
  catalog::LookupObject(context.catalog, context.pager, found.typed, found.code, found.displayName);
  return found;
}

// The refusal of the report's object, if any, before anything is written.
std::optional<Refusal> RefusalOf(const RunRequest& request, const Found& found) {
  reports::ReportContext& context = request.objects.context;
  const ReportKind kind = *request.options.report;
  switch (kind) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
    case ReportKind::kHeliocentric:
    case ReportKind::kBarycentric: return reports::PositionsRefusal(PositionKind(kind), found.code);
    case ReportKind::kPhysical: return reports::PhysicalRefusal(found.code);
    case ReportKind::kRiseSet: {
      const std::optional<Refusal> refusal = reports::RiseSetRefusal(context.catalog, found.code);
      if (!refusal && request.options.twilight && found.code != ephemeris::kSun) return Refusal::kTwilightSunOnly;
      return refusal;
    }
    case ReportKind::kNavigation: {
      const bool all = reports::AsksForAll(found.typed);
      return reports::NavigationRefusal(context.catalog, all, found.code);
    }
    default: return std::nullopt;
  }
}

// Runs rows told to the record view (when there is one) and to the view of the format.
template <typename Run>
ReportStatus TellViews(reports::ReportContext& context, reports::RowObserver* records, reports::RowObserver* rows,
                       Run run) {
  reports::RowFanOut both(records, rows);
  context.rows = &both;
  const ReportStatus status = run();
  context.rows = nullptr;
  return status;
}

// The report's table: its rows told to the view of the format and, where the text, the records
// or the output file are wanted, to its record view.
ReportStatus RunTable(const RunRequest& request, const Found& found, reports::RowObserver* rows, bool records) {
  reports::ReportContext& context = request.objects.context;
  const ReportKind kind = *request.options.report;
  switch (kind) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
    case ReportKind::kHeliocentric:
    case ReportKind::kBarycentric: {
      const reports::PositionsRequest positions{PositionKind(kind), found.code, found.displayName};
      views::PositionsRecords view(context.sink, positions.kind, std::string(catalog::View(found.displayName)));
      return TellViews(context, records ? &view : nullptr, rows,
                       [&] { return reports::PositionsRows(context, positions); });
    }
    case ReportKind::kPhysical: {
      const reports::PhysicalRequest physical{found.code, found.displayName, !request.options.rotation};
      views::PhysicalEphemerisRecords view(context.sink, std::string(catalog::View(found.displayName)));
      return TellViews(context, records ? &view : nullptr, rows,
                       [&] { return reports::PhysicalRows(context, physical); });
    }
    case ReportKind::kSidereal: {
      views::SiderealRecords view(context.sink, context.initialValues.longitude);
      return TellViews(context, records ? &view : nullptr, rows, [&] { return reports::SiderealRows(context); });
    }
    case ReportKind::kRiseSet: {
      const shell::InitialValues& values = context.initialValues;
      views::RiseSetRecords view(context.sink, std::string(catalog::View(found.displayName)), values.latitude,
                                 values.longitude, values.timeZone);
      bool completed = false;
      const ReportStatus status = TellViews(context, records ? &view : nullptr, rows, [&] {
        return reports::RiseSetRows(context, {found.code, found.displayName}, completed);
      });
      if (records && request.options.twilight && completed) view.TwilightTable();
      return status;
    }
    case ReportKind::kNavigation: {
      const reports::NavigationRequest navigation{found.typed, reports::AsksForAll(found.typed)};
      views::NavigationRecords view(context.sink, context.initialValues.latitude, context.initialValues.longitude);
      return TellViews(context, records ? &view : nullptr, rows,
                       [&] { return reports::NavigationRows(context, navigation); });
    }
    case ReportKind::kDaily: {
      views::DailyRecords view(context.sink);
      return TellViews(context, records ? &view : nullptr, rows, [&] { return reports::DailyRows(context); });
    }
    default: return ReportStatus::Done();
  }
}

}  // namespace

RunResult MenuTableRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  reports::ReportObjects& objects = request.objects;
  const Found found = options.object.empty() ? Found{} : Lookup(objects.context, options.object);
  if (const std::optional<Refusal> refusal = RefusalOf(request, found)) return {ReportStatus::Refused(*refusal), {}, {}, {}};

  // The views of the report's rows.
  CsvTable csv(options.twilight);
  ChartRows chart;
  reports::RowObserver* rows = options.format == OutputFormat::kCsv   ? static_cast<reports::RowObserver*>(&csv)
                               : options.format == OutputFormat::kSvg ? &chart
                                                                      : nullptr;
  const bool records =
      options.format == OutputFormat::kText || options.format == OutputFormat::kRecords || objects.sink.fileOpen;
  const shell::InitialValues& values = objects.initialValues;
  RecordCollector collector(options.format,
                            (static_cast<std::size_t>(std::clamp<int>(values.lineCount, 0, 10000)) + 8) * 84);
  objects.sink.recordObserver = &collector;
  objects.sink.reportRecordsToScreen = false;
  RunResult result;
  result.status = RunTable(request, found, rows, records);
  objects.sink.recordObserver = nullptr;
  objects.context.rows = nullptr;

  switch (options.format) {
    case OutputFormat::kCsv: result.out = csv.Text(); break;
    case OutputFormat::kSvg:
      result.out =
          DaylightChartSvg(chart.Days(values.lineCount), ChartPlace{values.latitude, values.longitude, values.timeZone});
      break;
    default: result.out = std::move(collector.bytes()); break;
  }
  return result;
}

RunResult ApparentRun(const RunRequest& request) {
  return request.options.topocentric ? SkyRun(request) : MenuTableRun(request);
}

RunResult RiseSetRun(const RunRequest& request) {
  // The chart, asked for without a start and a length, draws the year of the tables.
  const CommandLineOptions& options = request.options;
  if (options.format == OutputFormat::kSvg && !options.startDate && !options.lineCount) {
    shell::InitialValues& values = request.objects.initialValues;
    const int y = request.year.year;
    values.startDate = ephemeris::NewYear(y);
    values.lineCount =
        static_cast<std::int16_t>(ephemeris::DaysOfYear(y));
  }
  return options.exact ? SkyRun(request) : MenuTableRun(request);
}

}  // namespace deskeph::cli
