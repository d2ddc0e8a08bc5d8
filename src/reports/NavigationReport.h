// Menu key F7: sight reduction for celestial navigation at an assumed position, and the small
// pieces of spherical astronomy it is built from.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

// The navigation table for the start date taken as UT and the latitude and longitude of the
// initial values: one object and the Sun, or the whole navigation list; then the GHA of Aries.
void NavigationReport(ReportContext& context);

// Greenwich hour angle (degrees, 0 to below 360) of an object of right ascension ra (hours)
// at the Greenwich apparent sidereal time gst (hours).
double GreenwichHourAngle(double gst, double ra);

// Computed altitude hc and true azimuth zn (degrees; zn 0 to below 360 from north through east)
// of an object of declination dec (degrees) at the local hour angle t (degrees, west positive,
// any size) for an observer at latitude (degrees, north positive).
void AltitudeAndAzimuth(double t, double dec, double latitude, double& hc, double& zn);

// Corrections (arcminutes) that turn an observed altitude of the lower limb into hc (degrees):
// refraction refr (zero or negative), semi-diameter sd and parallax in altitude pa, and their
// sum. horizontalParallax and semidiameter are in arcseconds (0 for stars); the Sun's
// semi-diameter is enlarged by 1.55", the Moon's by its augmentation with altitude.
struct AltitudeCorrections {
  double refr = 0.0;
  double sd = 0.0;
  double pa = 0.0;
  double sum = 0.0;
};
AltitudeCorrections ComputeAltitudeCorrections(double hc, double horizontalParallax, double semidiameter, bool isSun,
                                               bool isMoon);

}  // namespace deskeph::reports
