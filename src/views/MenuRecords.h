// The record views of the menu's tables: each writes its table's title, headings and rows in
// their record layouts to the report sink, that is to the screen, the output file and the
// command line's text and records, as the rows are told. They format and compute nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "reports/ReportRows.h"
#include "shell/ReportSink.h"

namespace deskeph::views {

// F5: "Sidereal Times for Longitude ...".
class SiderealRecords final : public reports::RowObserver {
 public:
  SiderealRecords(shell::ReportSink& sink, double longitude) : sink_(sink), longitude_(longitude) {}
  void Table(const reports::TableStart& table) override;
  void Row(const reports::SiderealRow& row) override;

 private:
  shell::ReportSink& sink_;
  double longitude_;
};

// F8: the geocentric configuration of the Sun, the Moon and the planets.
class DailyRecords final : public reports::RowObserver {
 public:
  explicit DailyRecords(shell::ReportSink& sink) : sink_(sink) {}
  void Table(const reports::TableStart& table) override;
  void Row(const reports::DailyRow& row) override;

 private:
  shell::ReportSink& sink_;
};

// F4: the illumination (of a planet or of the Moon) or the rotation table of an object.
class PhysicalEphemerisRecords final : public reports::RowObserver {
 public:
  PhysicalEphemerisRecords(shell::ReportSink& sink, std::string name) : sink_(sink), name_(std::move(name)) {}
  void Table(const reports::TableStart& table) override;
  void Row(const reports::PhysicalRow& row) override;

 private:
  shell::ReportSink& sink_;
  std::string name_;  // as the lookup gave it, 8 characters
  reports::TableKind kind_ = reports::TableKind::kIllumination;
};

// F3: apparent or astrometric places, heliocentric or barycentric coordinates (kind 1 to 4).
class PositionsRecords final : public reports::RowObserver {
 public:
  PositionsRecords(shell::ReportSink& sink, int kind, std::string name)
      : sink_(sink), kind_(kind), name_(std::move(name)) {}
  void Table(const reports::TableStart& table) override;
  void Row(const reports::PlaceRow& row) override;
  void Row(const reports::HeliocentricRow& row) override;
  void Row(const reports::BarycentricRow& row) override;

 private:
  shell::ReportSink& sink_;
  int kind_;
  std::string name_;  // as the lookup gave it, 8 characters
  bool star_ = false;
};

// F7: the navigation table at the place of the initial values.
class NavigationRecords final : public reports::RowObserver {
 public:
  NavigationRecords(shell::ReportSink& sink, double latitude, double longitude)
      : sink_(sink), latitude_(latitude), longitude_(longitude) {}
  void Table(const reports::TableStart& table) override;
  void Row(const reports::NavigationRow& row) override;
  void Uncomputable() override;

 private:
  shell::ReportSink& sink_;
  double latitude_;
  double longitude_;
};

// F6: the rise, transit and set table of the computed days, and after it, for the Sun, the
// twilight table of the same days.
class RiseSetRecords final : public reports::RowObserver {
 public:
  RiseSetRecords(shell::ReportSink& sink, std::string name, double latitude, double longitude, std::int16_t zone);
  void Table(const reports::TableStart& table) override;
  void Row(const reports::RiseSetRow& row) override;
  void TwilightTable();

 private:
  // What the twilight table needs of each computed day.
  struct TwilightDay {
    std::int16_t year = 0;
    std::string_view monthName;
    std::int16_t day = 0;
    std::array<std::string, 6> twilight;
  };
  shell::ReportSink& sink_;
  std::string name_;  // as the lookup gave it, 8 characters
  std::string longitudeText_, latitudeText_;
  std::int16_t zone_;
  std::vector<TwilightDay> days_;
};

}  // namespace deskeph::views
