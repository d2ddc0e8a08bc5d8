// The csv format: RFC 4180, a header row naming each column and its unit, one row per tabulated
// line, numbers at full precision. It is a view of the report's rows: each row is taken as the
// report computed it, so a table that ends early ends here too, and nothing is computed here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportRows.h"

namespace deskeph::cli {

class CsvTable final : public reports::RowObserver {
 public:
  // twilight: the rise-set table of the Sun gets the twilight columns.
  explicit CsvTable(bool twilight) : twilight_(twilight) {}

  void Table(const reports::TableStart& table) override;
  void Row(const reports::PlaceRow& row) override;
  void Row(const reports::HeliocentricRow& row) override;
  void Row(const reports::BarycentricRow& row) override;
  void Row(const reports::PhysicalRow& row) override;
  void Row(const reports::SiderealRow& row) override;
  void Row(const reports::RiseSetRow& row) override;
  void Row(const reports::NavigationRow& row) override;
  void Row(const reports::DailyRow& row) override;

  // The header and the rows, CR LF line ends.
  std::string Text() const;

 private:
  void Begin(double jd);
  void Add(double value);
  void Add(std::string_view text);
  void AddEmpty(int count);
  void End();

  bool twilight_;
  reports::TableStart table_;
  bool riseSetTwilight_ = false;  // the twilight columns are in the header
  bool ut_ = false;               // the table's dates are UT (else TDT)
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
