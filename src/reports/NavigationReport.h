// Menu key F7: sight reduction for celestial navigation at an assumed position, and the small
// pieces of spherical astronomy it is built from.
#pragma once

#include <optional>

#include "catalog/CatalogMemory.h"
#include "catalog/ObjectLookup.h"
#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The navigation table for the start date taken as UT and the latitude and longitude of the
// initial values: one object and the Sun, or the whole navigation list; then the GHA of Aries.
// The object as typed, or the whole list of navigation objects (ALL).
struct NavigationRequest {
  catalog::Name8 typed{};
  bool all = false;
};

// True when the name typed asks for the whole list: ALL or all.
bool AsksForAll(const catalog::Name8& typed);
// Why no table is given, if none is: code is the lookup's of the typed name (unused for ALL).
std::optional<Refusal> NavigationRefusal(const catalog::CatalogMemory& catalog, bool all, catalog::ObjectCode code);

// The rows at the initial values' start date (UT), told to the context's row observer.
ReportStatus NavigationRows(ReportContext& context, const NavigationRequest& request);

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
