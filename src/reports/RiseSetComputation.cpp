#include "reports/RiseSetComputation.h"

#include <cmath>

namespace deskeph::reports {

double Refraction(double h) {
  // The constants and the degree-to-radian factor are single-precision values, as the formula's
  // published form has them.
  constexpr float kDegreesToRadians = 0.01745329052209854f;
  const auto altitude = static_cast<float>(h);
  float a = altitude;
  float minutes = 0.0f;
  if (a < 4.0f) {
    minutes = 32.5f - 6.5f * a;
    a = altitude + minutes / 60.0f;
  }
  if (a < 16.0f) {
    minutes = 1.0f / ((a + 7.31f / (a + 4.4f)) * kDegreesToRadians);
    a = altitude + minutes / 60.0f;
  }
  if (a < 87.0f) minutes = 1.0f / std::tan((a + 7.31f / (a + 4.4f)) * kDegreesToRadians);
  return static_cast<double>(minutes / 60.0f);
}

char DayMarker(double hours) {
  // Hours outside -48..72 do not occur for dates and zones within a day of UT; they are marked as
  // the nearest end of the table.
  static constexpr char kMarkers[] = {'<', 'p', ' ', 'f', '>'};
  if (!(hours > -48.0)) return '<';
  if (hours >= 72.0) return '>';
  const int k = static_cast<int>(std::trunc(hours / 24.0 + 3.0));
  return kMarkers[k - 1];
}

}  // namespace deskeph::reports
