// The tabulated lines of every report as values: one plain struct per kind of table, one per
// line, with the instant, every quantity at full precision in named units, and the marks of a
// line beside its numbers. A report computes each row once and hands it to its own record
// layouts (the screen and the output file) and to a RowObserver (the command line's CSV and the
// daylight chart); none of these views computes anything of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "ephemeris/Vector3.h"
#include "reports/PhysicalEphemeris.h"
#include "reports/RiseSetComputation.h"

namespace deskeph::reports {

enum class TimeScale : std::uint8_t { kTdt, kUt };

// The kinds of table, each with its row struct below.
enum class TableKind : std::uint8_t {
  kPlaces,          // apparent or astrometric places: PlaceRow
  kHeliocentric,    // HeliocentricRow
  kBarycentric,     // BarycentricRow
  kIllumination,    // PhysicalRow, a planet's illumination table
  kMoonIllumination,  // PhysicalRow, the Moon's
  kRotation,        // PhysicalRow, the rotation table
  kSidereal,        // SiderealRow
  kRiseSet,         // RiseSetRow
  kNavigation,      // NavigationRow
  kDaily,           // DailyRow
};

// What a table is of, told once before its rows (after its title).
struct TableStart {
  TableKind kind = TableKind::kPlaces;
  std::int16_t objectCode = 0;  // the object, as from the object lookup (0 for the sidereal table)
  bool star = false;            // a catalog star: a place has no distance
  double jd = 0.0;              // the table's date, where its heading names one (navigation, daily)
};

// An apparent or astrometric place (TDT).
struct PlaceRow {
  double jd = 0.0;
  TimeScale scale = TimeScale::kTdt;
  bool givesPlace = true;      // false: the record's data give no place (asterisks)
  double ra = 0.0;             // hours, as computed (0..24)
  double dec = 0.0;            // degrees
  double distance = 0.0;       // AU; for a star its parallax, arcseconds (not tabulated)
};

// A heliocentric ecliptic place of date (TDT).
struct HeliocentricRow {
  double jd = 0.0;
  TimeScale scale = TimeScale::kTdt;
  double longitude = 0.0;  // radians, -pi..pi as computed
  double latitude = 0.0;   // radians
  double distance = 0.0;   // AU
};

// Barycentric rectangular coordinates, J2000.0 (TDT).
struct BarycentricRow {
  double jd = 0.0;
  TimeScale scale = TimeScale::kTdt;
  ephemeris::Vector3 position{};  // AU
};

// One line of a physical ephemeris (TDT): the whole computation, of which each table prints its
// columns.
struct PhysicalRow {
  double jd = 0.0;
  TimeScale scale = TimeScale::kTdt;
  PhysicalEphemeris values;
};

// Sidereal times at a UT date, hours as computed (the local time may lie outside 0..24).
struct SiderealRow {
  double jd = 0.0;
  TimeScale scale = TimeScale::kUt;
  double apparent = 0.0;  // Greenwich apparent
  double mean = 0.0;      // Greenwich mean
  double localApparent = 0.0;
};

// One day of the rise-set computation. Every computed day is a row; tabulated says whether the
// table prints it (the first two only set the state, but for an east longitude the second one's
// transit, which transitOnly marks).
struct RiseSetRow {
  int dayNumber = 0;
  bool tabulated = false;
  bool transitOnly = false;
  DayEvents events;  // times in zone hours, angles in degrees, and the marks of the days without them
};

// A row of the navigation table (UT); aries: the last line, the GHA of Aries alone.
struct NavigationRow {
  double jd = 0.0;
  TimeScale scale = TimeScale::kUt;
  std::string_view name;  // as shown, 8 characters
  bool aries = false;
  bool corrected = false;  // the altitude corrections are given
  double gha = 0.0;        // degrees
  double dec = 0.0;        // degrees
  double hc = 0.0;         // degrees
  double zn = 0.0;         // degrees
  double refraction = 0.0;    // arcminutes, as the table gives them
  double semidiameter = 0.0;
  double parallax = 0.0;
  double sum = 0.0;
};

// A body's row of the daily configuration (TDT).
struct DailyRow {
  double jd = 0.0;
  TimeScale scale = TimeScale::kTdt;
  std::string_view name;  // as shown
  bool sun = false;       // the Sun's row: its place only
  bool moon = false;      // the Moon's: a phase in place of a magnitude
  double ra = 0.0;        // hours, as the place computation gives it
  double dec = 0.0;       // degrees
  double raRadians = 0.0;   // the same in radians, as the table's own computations take it
  double decRadians = 0.0;
  double distance = 0.0;  // AU
  double haDifference = 0.0;  // hours
  double elongation = 0.0;    // degrees, positive west of the Sun
  std::string_view direction;  // the printed direction, "E ", "W ", "N ", "S " or blanks
  double magnitude = 0.0;
  double diameter = 0.0;            // arcseconds
  double illuminatedFraction = 0.0;
  std::string_view moonPhase;  // the printed phase, e.g. " (GIBBOUS) "
};

// Told of every table and its rows as the report computes them.
class RowObserver {
 public:
  virtual ~RowObserver() = default;
  virtual void Table(const TableStart&) {}
  virtual void Row(const PlaceRow&) {}
  virtual void Row(const HeliocentricRow&) {}
  virtual void Row(const BarycentricRow&) {}
  virtual void Row(const PhysicalRow&) {}
  virtual void Row(const SiderealRow&) {}
  virtual void Row(const RiseSetRow&) {}
  virtual void Row(const NavigationRow&) {}
  virtual void Row(const DailyRow&) {}
  // A listed object whose catalog record gives no place, passed over (navigation ALL).
  virtual void Uncomputable() {}
};

// Tells two observers (either may be null) of every table and row, the first first.
class RowFanOut final : public RowObserver {
 public:
  RowFanOut(RowObserver* first, RowObserver* second) : first_(first), second_(second) {}
  void Table(const TableStart& table) override { Each([&](RowObserver& o) { o.Table(table); }); }
  void Row(const PlaceRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Row(const HeliocentricRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Row(const BarycentricRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Row(const PhysicalRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Row(const SiderealRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Row(const RiseSetRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Row(const NavigationRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Row(const DailyRow& row) override { Each([&](RowObserver& o) { o.Row(row); }); }
  void Uncomputable() override { Each([](RowObserver& o) { o.Uncomputable(); }); }

 private:
  template <typename Tell>
  void Each(Tell tell) {
    if (first_ != nullptr) tell(*first_);
    if (second_ != nullptr) tell(*second_);
  }
  RowObserver* first_;
  RowObserver* second_;
};

}  // namespace deskeph::reports
