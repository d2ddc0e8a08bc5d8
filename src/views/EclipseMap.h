// The eclipse on the map: an SVG world map (equirectangular, longitude -180 to 180 across, 1 mm a
// degree) with the coastlines and the path of one solar eclipse as events/EclipsePaths.h computes
// it: the limits of the partial eclipse and of the central path, the central line, the point of
// greatest eclipse, the places where it begins or ends at sunrise or sunset, and the observer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/CoastlineFile.h"
#include "views/EclipseViews.h"
#include "events/EclipsePaths.h"
#include "events/Eclipses.h"

namespace deskeph::cli {

// The map's fixed geometry, millimetres (the SVG user unit): the same for every eclipse.
struct EclipseMapGeometry {
  static constexpr double kWidth = 384.0;
  static constexpr double kHeight = 236.0;
  static constexpr double kLeft = 12.0;  // longitude -180
  static constexpr double kTop = 26.0;   // latitude 90
  static double X(double longitude) { return kLeft + (longitude + 180.0); }
  static double Y(double latitude) { return kTop + (90.0 - latitude); }
};

// What a curve is, in the words of the titles: "central line", "northern limit of totality", ...
std::string PathCurveWords(events::PathCurve curve, events::EclipseType type);

// The SVG document of the eclipse row's path on the coastlines; times in the settings' zone, the
// observer drawn when the settings have a place.
std::string EclipseMapSvg(const events::EclipseRow& row, const events::EclipsePath& path,
                          const std::vector<CoastRun>& coastlines, const EclipseViewSettings& settings);

}  // namespace deskeph::cli
