// The sky chart: the whole sky above the horizon at one instant, as an SVG document drawn from the
// rows of the sky at that instant (reports/SkyAtInstant.h). An azimuthal equidistant projection
// with the zenith in the centre, north up and east to the left, as one sees the sky looking up.
#pragma once

#include <cmath>
#include <string>

#include "ephemeris/Geometry.h"
#include "reports/SkyAtInstant.h"

namespace deskeph::cli {

// The chart's fixed geometry, millimetres (the SVG user unit): the same for every place and date.
struct SkyChartGeometry {
  static constexpr double kWidth = 200.0;
  static constexpr double kHeight = 250.0;
  static constexpr double kCentreX = 100.0;
  static constexpr double kCentreY = 118.0;
  static constexpr double kRadius = 86.0;  // the horizon; the zenith distance is proportional
  // Where an altitude and azimuth (degrees) fall on the chart.
  static double X(double altitude, double azimuth) {
    return kCentreX - (90.0 - altitude) / 90.0 * kRadius * std::sin(azimuth * ephemeris::kRadiansPerDegree);
  }
  static double Y(double altitude, double azimuth) {
    return kCentreY - (90.0 - altitude) / 90.0 * kRadius * std::cos(azimuth * ephemeris::kRadiansPerDegree);
  }
};

// The radius (mm) of a star's disc of magnitude m: larger for brighter stars, the same scale for
// every chart.
double StarRadius(double magnitude);

// Stars brighter than this magnitude are named.
inline constexpr double kNamedStarMagnitude = 1.5;

// What the chart says of itself besides the rows: the place, the zone of the title's time, the
// faintest magnitude drawn, and what the instant is ("the end of nautical twilight", or empty).
struct SkyChartSettings {
  ephemeris::GeodeticPlace place;
  int zone = 0;
  double magnitudeLimit = 5.0;
  std::string instantNote;
};

// The SVG document of the sky. Only what stands at apparent altitude 0 or above is drawn.
std::string SkyChartSvg(const reports::SkyAtInstant& sky, const SkyChartSettings& settings);

}  // namespace deskeph::cli
