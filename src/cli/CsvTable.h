// The csv format: RFC 4180, a header row naming each column and its unit, one row per tabulated
// line, numbers at full precision. Rows follow the report's own records (so a table that ends
// early ends here too); quantities the report prints only as rounded text are taken from the
// same computations the report made, at the same date, with the run's own objects.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "catalog/ObjectLookup.h"
#include "cli/CommandLine.h"
#include "reports/ReportContext.h"
#include "shell/RecordLayout.h"

namespace deskeph::cli {

class CsvTable {
 public:
  CsvTable(ReportKind kind, reports::ReportContext& context, std::string objectName);

  // The table starts: the report has taken its object and written nothing yet.
  void Start();
  // One report record, as the report sink is given it.
  void Record(const shell::RecordLayout& screen, std::span<const shell::LayoutValue> values);
  // The header and the rows, CR LF line ends.
  std::string Text() const;

 private:
  void PositionRow(std::span<const shell::LayoutValue> values);
  void PhysicalRow(std::span<const shell::LayoutValue> values);
  void SiderealRow(std::span<const shell::LayoutValue> values);
  void NavigationRow(std::span<const shell::LayoutValue> values);
  void DailyRow(std::span<const shell::LayoutValue> values);

  ReportKind kind_;
  reports::ReportContext& context_;
  std::string objectName_;
  catalog::ObjectCode code_ = catalog::kObjectNotFound;
  bool star_ = false;
  int records_ = 0;
  std::vector<std::string> header_;
  std::string rows_;
};

// One number in its shortest form that reads back to the same double; empty for NaN.
std::string CsvNumber(double value);
// A field quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);
// The ISO 8601 form of a Julian date, to the millisecond.
std::string IsoDateTime(double julianDate);

}  // namespace deskeph::cli
