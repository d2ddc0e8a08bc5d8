// The texts the rise, set and transit table prints for a day's events: times "hh mm " (6
// characters), azimuths "ddd." (4), the transit altitude "dd." and a blank (4), the day markers
// ('<', 'p', ' ', 'f', '>') and the marks of days without an event: "-- -- "/"--- " (never
// rises), "** ** "/"*** " (stays up), and in the twilight table "## ## " (the Sun stays below the
// level), "-- -- " (it never goes down that far), "// // " (twilight all night).
#pragma once

#include <array>
#include <string>

#include "reports/RiseSetComputation.h"

namespace deskeph::reports {

struct DayTexts {
  char riseMarker = ' ';
  char transitMarker = ' ';
  char setMarker = ' ';
  std::string riseText;
  std::string transitText;
  std::string setText;
  std::string riseAzimuth;
  std::string setAzimuth;
  char sideLetter = ' ';  // s or n of the transit altitude
  std::string transitAltitude;
  std::array<std::string, 6> twilight;  // in DayEvents' order
};

DayTexts TextsOf(const DayEvents& day);

// The marker of a day offset, and of an event time given in hours from 0h of the tabulated day.
char MarkerOf(DayOffset offset);
char DayMarker(double hours);

// The text of an event time (of the rise-set or the twilight table), of an azimuth, of a transit
// altitude and its side.
std::string TimeText(EventMark mark, double hours);
std::string AzimuthText(EventMark mark, double degrees);
std::string TransitAltitudeText(TransitSide side, double degrees);
char SideLetter(TransitSide side);

}  // namespace deskeph::reports
