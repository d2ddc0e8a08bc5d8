/*
 * Turns a typed object name, or the request for the whole list, into a sight-reduction table for
 * the assumed position in the context's initial values. For each object the apparent right
 * ascension and sidereal time give the Greenwich hour angle, which with the longitude gives
 * altitude and azimuth, and the altitude in turn decides whether corrections follow. Every table
 * row goes out twice: as formatted text to the sink and as unrounded numbers through context.Tell.
 * The three small astronomy functions keep no state; the report depends on the context's
 * ephemeris, dates, catalog and place computation.
 */
#include "reports/NavigationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "ephemeris/SiderealTime.h"
#include "ephemeris/TimeAndVectors.h"
#include "reports/RiseSetComputation.h"
#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {

namespace {

using shell::RecordLayout;

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kCorrectionLimit = -0.5;       // degrees: below it no corrections are given
constexpr double kTwilightLimit = -12.0;        // degrees: the Sun row is kept down to here
constexpr double kSunSemidiameterAddition = 1.55;  // arcseconds
constexpr double kMoonAugmentationDivisor = 60.27;
constexpr double kArcsecondsPerRadian = 206264.8;
constexpr int kNavigationRows = 63;

struct Layouts {
  RecordLayout title{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,T30,A)"};
  RecordLayout prompt{"(/,/,/,/,/,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/)"};
  RecordLayout heading{
      "(/,9X,'Celestial Navigation Data for ',I4,1X,A3,1X,I2,' at ',A8,' UT (GMT)',/,/,17X,"
      "'For Assumed Location:  Longitude   ',A,/,40X,'Latitude    ',A,/)"};
  RecordLayout groups{"(T22,'Almanac Data',T58,'Altitude Corrections')"};
  RecordLayout columns{
      "(' Object ',3X,'   GHA  ',3X,'   Dec  ',3X,'    Hc  ',3X,'  Zn ',2X,'   Refr','    SD ','    PA ',"
      "'    Sum')"};
  // Degrees (byte 0xF8) and minutes of arc over the columns.
  RecordLayout units{"(T15,'\xf8',T19,'''',T26,'\xf8',T30,'''',T37,'\xf8',T41,'''',T49,'\xf8',T57,'''',T64,'''',"
                     "T71,'''',T78,'''')"};
  // The dash marks (bytes 0xC4) are written first and overwritten by the corrections, so a row
  // given only five values keeps them; the Aries row, with two, ends after its GHA.
  RecordLayout row{"(1X,A,3X,A,3X,A,3X,A,3X,F5.1,T52,4('    \xc4\xc4\xc4'),T52,4F7.1)"};
};

// Built on the first call and shared by later ones, so the layouts are constructed once.
const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// Goes through MakeName8 so that both sides have the same fixed-length form; a plain text
// comparison would have to allow for the padding.
bool IsName(const catalog::Name8& name, std::string_view text) { return name == catalog::MakeName8(text); }

}  // namespace

// One turn of correction is enough because gst and ra are both expected within a day of 24 hours.
// With gst 2 and ra 20 the difference is -18 hours, or -270 degrees, which becomes 90.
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
  // The two-argument arctangent settles the quadrant, and the minus sign puts objects west of the
  // meridian between 180 and 360. At latitude 40 with dec 0 and t 90, the arguments are -1 and
  // about 0, giving -90 and so 270, due west.
  zn = std::atan2(-std::sin(lha), std::tan(delta) * cosPhi - sinPhi * std::cos(lha)) / kRadiansPerDegree;
  if (zn < 0.0) zn += 360.0;
}

AltitudeCorrections ComputeAltitudeCorrections(double hc, double horizontalParallax, double semidiameter, bool isSun,
                                               bool isMoon) {
  AltitudeCorrections c;
  const double h = hc * kRadiansPerDegree;
  // The parallax is wanted at the altitude seen from the surface, so hc is first lowered by an
  // approximate parallax. For 3420 arcseconds at hc 30 this gives about 49.8 arcminutes, against
  // 49.4 with the cosine of hc itself.
  c.pa = horizontalParallax / 60.0 * std::cos(h - horizontalParallax / kArcsecondsPerRadian * std::cos(h));
  double s = semidiameter;
  if (isSun) s += kSunSemidiameterAddition;
  c.sd = s / 60.0;
  // The Moon is nearer to an observer who has it high in the sky, so its disc grows with altitude:
  // 15.5 arcminutes becomes about 15.76 at the zenith and is unchanged at the horizon.
  if (isMoon) c.sd *= 1.0 + std::sin(h) / kMoonAugmentationDivisor;
  // Geometric altitude of the lower limb as the observer sees it, before refraction.
  const double h0 = hc - c.pa / 60.0 - c.sd / 60.0;
  // Comes after parallax and semi-diameter because refraction depends on the limb altitude h0,
  // which needs both. The factor -60 turns degrees into arcminutes and makes the correction
  // negative.
  c.refr = -60.0 * Refraction(h0);
  c.sum = c.refr + c.sd + c.pa;
  return c;
}

void NavigationReport(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();
  context.ephemeris.accuracyLevel = 2;
  const double latitude = context.initialValues.latitude;
  double longitude = context.initialValues.longitude;

  sink.ToScreen(layouts.title, {"* * * Navigation * * *"});
  catalog::Name8 typed{};
  bool allMode = false;
  while (true) {
    console.ShowCursor();
    sink.ToScreen(layouts.prompt, {" Enter object name: "});
    typed = catalog::MakeName8(sink.ReadReply());
    console.HideCursor();
    sink.ToScreen(layouts.afterPrompt);
    if (catalog::CountNonBlank(typed) == 0) return;
    // Only the exact upper- or lower-case word asks for the whole list.
    if (IsName(typed, "ALL") || IsName(typed, "all")) {
      allMode = true;
      if (context.catalog.catalogNumber != 1) {
        sink.Message({"'ALL' option requires Catalog 1."});
        sink.EndOfReportPause();
        return;
      }
      break;
    }
    catalog::ObjectCode code = catalog::kObjectNotFound;
    catalog::Name8 displayName{};
    catalog::LookupObject(context.catalog, context.pager, typed, code, displayName);
    // An object without a usable place ends the report, whereas an unknown name, tested next, only
    // leads back to the prompt.
    if (!catalog::ObjectGivesPlace(context.catalog, code)) {
      sink.Message({catalog::kUncomputableRecordMessage});
      sink.EndOfReportPause();
      return;
    }
    if (code != catalog::kObjectNotFound) break;
    sink.Message({"Name not found. Try again."});
    sink.EndOfReportPause();
  }

  const double jdUt = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, latitude, longitudeText, latitudeText);
  const shell::CalendarDate date = shell::JulianToClockDate(jdUt, 0);
  const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 8);
  sink.ToReport(layouts.heading, {std::int64_t{date.year}, date.monthName, std::int64_t{date.day}, timeText,
                                  longitudeText, latitudeText});
  sink.ToReport(layouts.groups);
  sink.ToReport(layouts.columns);
  sink.ToReport(layouts.units);
  context.Tell(TableStart{TableKind::kNavigation, 0, false});

  double gst = 0.0;
  ephemeris::SiderealTime(context.ephemeris, jdUt, 0.0, 1, gst);
  const double ghaAries = 15.0 * gst;
  // Two time scales are in use: sidereal time follows the Earth's rotation and takes UT, while the
  // positions in the loop take TDT.
  const double jdTdt = ephemeris::TdtFromUt(jdUt, context.ephemeris.Year().deltaT);

  const int rowCount = allMode ? kNavigationRows : 2;
  // Declared outside the loop because the second pass for a single object reads the value left by
  // the first, to avoid listing the Sun twice.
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
    // Tested on the name the lookup returns, not on the text typed.
    isSun = IsName(displayName, "SUN");
    const bool isMoon = IsName(displayName, "MOON");
    // A listed star whose record gives no place is named as such in place of its row.
    if (!catalog::ObjectGivesPlace(context.catalog, code)) {
      sink.Message({catalog::kUncomputableRecordMessage});
      continue;
    }

    double ra = 0.0, dec = 0.0, distance = 0.0, horizontalParallax = 0.0, semidiameter = 0.0, magnitude = 0.0;
    if (context.places.ComputePlace(jdTdt, ephemeris::kApparent, code, ra, dec, distance, horizontalParallax,
                                    semidiameter, magnitude) != 0) {
      sink.EndOfReportPause();
      return;
    }
    const double gha = GreenwichHourAngle(gst, ra);
    double hc = 0.0, zn = 0.0;
    // East longitude is positive here. The sum is not reduced to one turn, since only its sine and
    // cosine are used: 350 plus 20 acts as 10.
    AltitudeAndAzimuth(gha + longitude, dec, latitude, hc, zn);
    const std::string ghaText = shell::FormatDegMin(gha, 1, 8);
    const std::string decText = shell::FormatDegMin(dec, 2, 8);
    const std::string hcText = shell::FormatDegMin(hc, 3, 8);
    const std::string_view shownName = catalog::View(displayName);

    NavigationRow row;
    row.jd = jdUt;
    row.name = shownName;
    row.gha = gha;
    row.dec = dec;
    row.hc = hc;
    row.zn = zn;
    // Exactly -0.5 counts as too low. Below the limit, the object the user typed still gets a row
    // without corrections, and the Sun does down to -12 inclusive; a listed star at -3 is left
    // out.
    if (hc > kCorrectionLimit) {
      const AltitudeCorrections c =
          ComputeAltitudeCorrections(hc, horizontalParallax, semidiameter, isSun, isMoon);
      row.corrected = true;
      row.refraction = c.refr;
      row.semidiameter = c.sd;
      row.parallax = c.pa;
      row.sum = c.sum;
      sink.ToReport(layouts.row, {shownName, ghaText, decText, hcText, zn, c.refr, c.sd, c.pa, c.sum});
      context.Tell(row);
    } else if ((!allMode && i == 1) || (isSun && hc >= kTwilightLimit)) {
      sink.ToReport(layouts.row, {shownName, ghaText, decText, hcText, zn});
      context.Tell(row);
    }
  }

  // Aries has right ascension zero, so its hour angle is just the sidereal time in degrees, and it
  // is listed whatever its altitude.
  sink.ToReport(layouts.row, {std::string_view("ARIES   "), shell::FormatDegMin(ghaAries, 1, 8)});
  NavigationRow aries;
  aries.jd = jdUt;
  aries.name = "ARIES   ";
  aries.aries = true;
  aries.gha = ghaAries;
  context.Tell(aries);
  sink.EndOfReportPause();
}

}  // namespace deskeph::reports
