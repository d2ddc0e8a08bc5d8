// The csv format: RFC 4180, a header row naming each column and its unit, one row per tabulated
// line, numbers at full precision. Rows follow the report's own records, so a table that ends
// early ends here too. The report prints many quantities only as rounded text. A place is the
// report's own, kept by its place computation; the other quantities are taken from the same
// computations, for the same objects and dates in the same order, run on a second set of the
// program's objects, so that nothing of the report's own run is disturbed.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "catalog/ObjectLookup.h"
#include "cli/CommandLine.h"
#include "reports/Session.h"
#include "shell/RecordLayout.h"

namespace deskeph::cli {

class CsvTable {
 public:
  // report: the report's own objects, whose last place computation gives a row's numbers where
  // the row was computed just before it was written; own: a session prepared as the report's
  // (initial values, catalog), for this table alone, for every other number.
  // rotation and twilight: the physical report's rotation table, the rise-set twilight columns.
  CsvTable(ReportKind kind, bool rotation, bool twilight, reports::ReportContext& report, reports::Session& own,
           std::string objectName);

  // The table starts: the report has taken its object and written nothing yet.
  void Start();
  // One report record, as the report sink is given it.
  void Record(std::span<const shell::LayoutValue> values);
  // The header and the rows, CR LF line ends.
  std::string Text();

 private:
  struct RiseSetRow {
    double ephemerisTransit = 0.0;
    bool transitOnly = false;
  };

  void Begin(double jd);
  void Add(double value);
  void Add(std::string_view text);
  // The numbers of values[first..end) as fields; a value that is not a number (or is missing)
  // is an empty field.
  void AddNumbers(std::span<const shell::LayoutValue> values, std::size_t first, std::size_t end);
  void End();

  void PositionRow(std::span<const shell::LayoutValue> values);
  void PhysicalRow(std::span<const shell::LayoutValue> values);
  void SiderealRow(std::span<const shell::LayoutValue> values);
  void NavigationRow(std::span<const shell::LayoutValue> values);
  void DailyRow(std::span<const shell::LayoutValue> values);
  void RiseSetRows();

  ReportKind kind_;
  bool rotation_;
  bool twilight_;
  reports::ReportContext& report_;
  reports::Session& own_;
  std::string objectName_;
  catalog::ObjectCode code_ = catalog::kObjectNotFound;
  bool star_ = false;
  double jd_ = 0.0;          // the date of navigation and daily rows
  std::vector<RiseSetRow> riseSetRows_;
  std::vector<std::string> header_;
  std::string rows_;
};

// One number in its shortest form that reads back to the same double; empty for NaN.
std::string CsvNumber(double value);
// A field quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);
// The ISO 8601 form of a Julian date, to the millisecond; empty for a date a billion days away.
std::string IsoDateTime(double julianDate);
// The text without its leading and trailing blanks.
std::string Trimmed(std::string_view text);

}  // namespace deskeph::cli
