/*
 * Turns a computed day's events into the fixed-width texts of the rise, set and transit table.
 * TextsOf goes through one DayEvents and hands each mark and value to the helper for its column. A
 * helper looks at the mark or side first and at the number after it, so a day without an event
 * prints a sign, and a NaN without such a sign prints blanks or dashes of the same width.
 */
#include "reports/RiseSetTexts.h"

#include <cmath>

#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {

char MarkerOf(DayOffset offset) {
  switch (offset) {
    case DayOffset::kTwoOrMoreBefore: return '<';
    case DayOffset::kPreviousDay: return 'p';
    case DayOffset::kSameDay: return ' ';
    case DayOffset::kFollowingDay: return 'f';
    case DayOffset::kTwoOrMoreAfter: return '>';
  }
  // Reached by a value outside the cases above, which then prints as a blank.
  return ' ';
}

char DayMarker(double hours) { return MarkerOf(DayOffsetOf(hours)); }

std::string TimeText(EventMark mark, double hours) {
  switch (mark) {
    case EventMark::kTime: break;
    case EventMark::kNeverRises: return "-- -- ";
    case EventMark::kStaysUp: return "** ** ";
    case EventMark::kSunStaysBelow: return "## ## ";
    case EventMark::kSunStaysAbove: return "-- -- ";
    case EventMark::kTwilightAllNight: return "// // ";
  }
  // An ordinary time that was never computed leaves six blanks, so the columns after it stay in
  // line.
  if (std::isnan(hours)) return "      ";
  return shell::FormatSexagesimal(hours, 3, 0, 2, -1, 5) + " ";
}

std::string AzimuthText(EventMark mark, double degrees) {
  // Just these two marks replace an azimuth; with another mark the number decides.
  if (mark == EventMark::kNeverRises) return "--- ";
  if (mark == EventMark::kStaysUp) return "*** ";
  if (std::isnan(degrees)) return "    ";
  return shell::EditReal(degrees, 4, 0, false);
}

std::string TransitAltitudeText(TransitSide side, double degrees) {
  if (side == TransitSide::kNone) return "    ";
  // A side without an altitude shows dashes, unlike no transit side at all, which stays blank.
  if (std::isnan(degrees)) return "--  ";
  return shell::EditReal(degrees, 3, 0, false) + " ";
}

char SideLetter(TransitSide side) {
  switch (side) {
    case TransitSide::kNone: return ' ';
    case TransitSide::kSouth: return 's';
    case TransitSide::kNorth: return 'n';
  }
  return ' ';
}

DayTexts TextsOf(const DayEvents& day) {
  DayTexts texts;
  texts.riseMarker = MarkerOf(day.riseDay);
  texts.transitMarker = MarkerOf(day.transitDay);
  texts.setMarker = MarkerOf(day.setDay);
  texts.riseText = TimeText(day.riseMark, day.riseHours);
  texts.transitText = TimeText(day.transitMark, day.transitHours);
  texts.setText = TimeText(day.setMark, day.setHours);
  texts.riseAzimuth = AzimuthText(day.riseAzimuthMark, day.riseAzimuthDegrees);
  texts.setAzimuth = AzimuthText(day.setAzimuthMark, day.setAzimuthDegrees);
  texts.sideLetter = SideLetter(day.transitSide);
  texts.transitAltitude = TransitAltitudeText(day.transitSide, day.transitAltitudeDegrees);
  // Mark and hours share the index, so slot i of the texts is slot i of DayEvents.
  for (std::size_t i = 0; i < 6; ++i) texts.twilight[i] = TimeText(day.twilightMarks[i], day.twilightHours[i]);
  return texts;
}

}  // namespace deskeph::reports
