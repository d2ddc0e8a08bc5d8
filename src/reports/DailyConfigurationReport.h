// Menu key F8: the configuration of the Sun, the Moon and the planets for one date, ordered from
// the body farthest west of the Sun to the one farthest east, with the Moon's phase in words.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The rows of the initial values' date, told to the context's row observer, the bodies in the
// order of their elongation.
ReportStatus DailyRows(ReportContext& context);

// Where a body stands with respect to the Sun.
struct SunRelativePlace {
  double raDifference = 0.0;   // radians, ra(Sun) - ra(body) brought into -pi..+pi
  double cosElongation = 1.0;  // cosine of the angular distance from the Sun
  double elongation = 0.0;     // degrees, positive west of the Sun, negative east
  double haDifference = 0.0;   // hours, raDifference as time, -12 to +12
  std::string_view direction = "  ";  // "W ", "E ", or within 10 degrees "N "/"S " when the
                                      // offset is mostly in declination
};

// The place of a body relative to the Sun from the apparent places of both (all in radians).
SunRelativePlace PlaceRelativeToSun(double sunRa, double sunDec, double ra, double dec);

// The Moon's difference of ecliptic longitude from the Sun in degrees, 0 to 180, negative east
// of the Sun, from its apparent ra and dec (radians) and its place relative to the Sun. The Sun
// is taken to lie on the ecliptic.
double MoonLongitudeDifference(double ra, double dec, const SunRelativePlace& relative);

// The 11-character phase text of the Moon for its signed longitude difference (degrees).
std::string_view MoonPhaseText(double moonLongitudeDifference);

// The elongation as printed: whole degrees of its size, rounded.
std::int64_t RoundedElongation(double elongation);

// The direction as printed: two blanks when the printed elongation is 0 or 180.
std::string_view PrintedDirection(std::string_view direction, std::int64_t roundedElongation);

// Row order (body numbers 1 to 9) by decreasing signed elongation; equal elongations keep the
// order of the body list.
std::array<std::int16_t, 9> OrderByElongation(const std::array<double, 9>& elongation);

}  // namespace deskeph::reports
