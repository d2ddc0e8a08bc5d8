#include "reports/NavigationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "ephemeris/Geometry.h"
#include "ephemeris/SiderealTime.h"
#include "ephemeris/TimeAndVectors.h"
#include "reports/RiseSetComputation.h"

namespace deskeph::reports {

namespace {

// The table prints to the tenth of a minute of arc: the reduced series serve.
constexpr ephemeris::Accuracy kAccuracy = ephemeris::Accuracy::kReduced;

using ephemeris::kRadiansPerDegree;
constexpr double kCorrectionLimit = -0.5;       // degrees: below it no corrections are given
constexpr double kTwilightLimit = -12.0;        // degrees: the Sun row is kept down to here
constexpr double kSunSemidiameterAddition = 1.55;  // arcseconds
constexpr double kMoonAugmentationDivisor = 60.27;
constexpr double kArcsecondsPerRadian = 206264.8;
constexpr int kNavigationRows = 63;

bool IsName(const catalog::Name8& name, std::string_view text) { return name == catalog::MakeName8(text); }

}  // namespace

double GreenwichHourAngle(double gst, double ra) {
  double gha = 15.0 * (gst - ra);
  if (gha < 0.0) gha += 360.0;
  if (gha >= 360.0) gha -= 360.0;
  return gha;
}

void AltitudeAndAzimuth(double t, double dec, double latitude, double& hc, double& zn) {
  const double phi = latitude * kRadiansPerDegree;
  const double delta = dec * kRadiansPerDegree;
  const double lha = t * kRadiansPerDegree;
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  // Rounding can carry the cosine of the zenith distance just past 1 at the zenith or nadir.
  const double cosZ = std::clamp(sinPhi * std::sin(delta) + cosPhi * std::cos(delta) * std::cos(lha), -1.0, 1.0);
  hc = 90.0 - std::acos(cosZ) / kRadiansPerDegree;
  zn = std::atan2(-std::sin(lha), std::tan(delta) * cosPhi - sinPhi * std::cos(lha)) / kRadiansPerDegree;
  if (zn < 0.0) zn += 360.0;
}

AltitudeCorrections ComputeAltitudeCorrections(double hc, double horizontalParallax, double semidiameter, bool isSun,
                                               bool isMoon) {
  AltitudeCorrections c;
  const double h = hc * kRadiansPerDegree;
  c.pa = horizontalParallax / 60.0 * std::cos(h - horizontalParallax / kArcsecondsPerRadian * std::cos(h));
  double s = semidiameter;
  if (isSun) s += kSunSemidiameterAddition;
  c.sd = s / 60.0;
  if (isMoon) c.sd *= 1.0 + std::sin(h) / kMoonAugmentationDivisor;
  // Geometric altitude of the lower limb as the observer sees it, before refraction.
  const double h0 = hc - c.pa / 60.0 - c.sd / 60.0;
  c.refr = -60.0 * Refraction(h0);
  c.sum = c.refr + c.sd + c.pa;
  return c;
}

std::optional<Refusal> NavigationRefusal(const catalog::CatalogMemory& catalog, bool all, catalog::ObjectCode code) {
  if (all) {
    if (catalog.catalogNumber != 1) return Refusal::kAllNeedsCatalog1;
    return std::nullopt;
  }
  if (!catalog::ObjectGivesPlace(catalog, code)) return Refusal::kUncomputableRecord;
  if (code == catalog::kObjectNotFound) return Refusal::kNameNotFound;
  return std::nullopt;
}

bool AsksForAll(const catalog::Name8& typed) { return IsName(typed, "ALL") || IsName(typed, "all"); }

ReportStatus NavigationRows(ReportContext& context, const NavigationRequest& request) {
  shell::ReportSink& sink = context.sink;
  sink.spanEdge.reset();
  const double latitude = context.initialValues.latitude;
  double longitude = context.initialValues.longitude;
  const bool allMode = request.all;
  const catalog::Name8& typed = request.typed;

  const double jdUt = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  // The longitude into -180..180 degrees, as the heading shows it.
  longitude = ephemeris::ReduceLongitude(longitude);
  context.Tell(TableStart{TableKind::kNavigation, 0, false, jdUt});

  double gst = 0.0;
  ephemeris::SiderealTime(kAccuracy, jdUt, 0.0, 1, gst);
  const double ghaAries = 15.0 * gst;
  const double jdTdt = ephemeris::TdtFromUt(jdUt, context.ephemeris.Year().deltaT);

  const int rowCount = allMode ? kNavigationRows : 2;
  bool isSun = false;
  for (int i = 1; i <= rowCount; ++i) {
    catalog::Name8 name{};
    if (allMode) {
      name = catalog::NavigationObjectName(i);
    } else if (i == 1) {
      name = typed;
    } else {
      if (isSun) continue;  // the user's object was the Sun itself
      name = catalog::MakeName8("SUN");
    }
    catalog::ObjectCode code = catalog::kObjectNotFound;
    catalog::Name8 displayName{};
    catalog::LookupObject(context.catalog, context.pager, name, code, displayName);
    isSun = IsName(displayName, "SUN");
    const bool isMoon = IsName(displayName, "MOON");
    // A listed star whose record gives no place is named as such in place of its row.
    if (!catalog::ObjectGivesPlace(context.catalog, code)) {
      context.TellUncomputable();
      continue;
    }

    double ra = 0.0, dec = 0.0, distance = 0.0, horizontalParallax = 0.0, semidiameter = 0.0, magnitude = 0.0;
    if (context.places.ComputePlace(jdTdt, ephemeris::kApparent, code, ra, dec, distance, horizontalParallax,
                                    semidiameter, magnitude, kAccuracy) != 0) {
      return StatusOfRun(sink);
    }
    const double gha = GreenwichHourAngle(gst, ra);
    double hc = 0.0, zn = 0.0;
    AltitudeAndAzimuth(gha + longitude, dec, latitude, hc, zn);
    const std::string_view shownName = catalog::View(displayName);

    NavigationRow row;
    row.jd = jdUt;
    row.name = shownName;
    row.gha = gha;
    row.dec = dec;
    row.hc = hc;
    row.zn = zn;
    if (hc > kCorrectionLimit) {
      const AltitudeCorrections c =
          ComputeAltitudeCorrections(hc, horizontalParallax, semidiameter, isSun, isMoon);
      row.corrected = true;
      row.refraction = c.refr;
      row.semidiameter = c.sd;
      row.parallax = c.pa;
      row.sum = c.sum;
      context.Tell(row);
    } else if ((!allMode && i == 1) || (isSun && hc >= kTwilightLimit)) {
      context.Tell(row);
    }
  }

  NavigationRow aries;
  aries.jd = jdUt;
  aries.name = "ARIES   ";
  aries.aries = true;
  aries.gha = ghaAries;
  context.Tell(aries);
  return StatusOfRun(sink);
}

}  // namespace deskeph::reports
