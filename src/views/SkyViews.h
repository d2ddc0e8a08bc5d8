// The views of the sky reports (altaz, riseset --exact, tonight, apparent --topocentric): text
// lines in code page 437 without carriage control, and csv. They format rows and compute nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "events/ExactRiseSet.h"
#include "reports/AltAzTable.h"
#include "reports/Tonight.h"
#include "reports/TopocentricPlaces.h"
#include "shell/DateConversion.h"
#include "shell/InitialValues.h"

namespace deskeph::cli::sky {

inline constexpr char kDegree = '\xf8';  // code page 437

// The object of a report: its code and the name the lookup gave.
struct Target {
  std::int16_t code = 99;
  std::string name;
};

// The Sun and the Moon have discs whose limb rises and sets.
bool HasDisc(std::int16_t code);

// snprintf into a string (up to 511 characters).
template <typename... Values>
std::string Printf(const char* format, Values... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The calendar date and time of the UT Julian date jdUt in the zone zoneHours east of UT.
shell::CalendarDate ZoneDate(double jdUt, int zoneHours);
// ISO 8601 in zone time with the zone's offset, to the second; the zone's date alone.
std::string ZoneIso(double jdUt, int zoneHours);
std::string IsoDay(double jdUt, int zoneHours);
// "hh mm" of an instant in the zone day that begins at dayStartUt, rounded to the minute and
// kept inside the day.
std::string HourMinute(double jdUt, double dayStartUt);
// The heading line of the place: longitude, latitude, height and zone.
std::string PlaceLine(const shell::InitialValues& values);
std::string Centred(const std::string& text);

// In zone time (the heading's zone), with the UT Julian date.
std::vector<std::string> AltAzText(const Target& target, const shell::InitialValues& values,
                                   const std::vector<reports::AltAzRow>& rows);
std::string AltAzCsv(const Target& target, int zone, const std::vector<reports::AltAzRow>& rows);

std::vector<std::string> ExactText(const Target& target, const shell::InitialValues& values, bool twilight,
                                   const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt);
std::string ExactCsv(bool twilight, int zone, const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt);

std::vector<std::string> TonightText(const shell::InitialValues& values, const reports::TonightTable& table);
std::string TonightCsv(const reports::TonightTable& table, int zone);

std::vector<std::string> TopocentricRecords(const Target& target, const shell::InitialValues& values,
                                            const std::vector<reports::TopocentricRow>& rows);
std::string TopocentricCsv(const Target& target, const std::vector<reports::TopocentricRow>& rows);

}  // namespace deskeph::cli::sky
