/*
 * Builds a one-date table of the Sun, the Moon and seven planets measured against the Sun. The
 * date from the initial values becomes a Julian date, ComputeBodies fills a set of tables indexed
 * by body number, and OrderByElongation then decides the order in which those entries become rows.
 * Each row goes two ways: as formatted text to the report sink and as a DailyRow to the context's
 * observer. The signed right ascension difference from the Sun is the root of the signs used
 * throughout, positive meaning west, so sorting, direction letters and phase text all depend on
 * it.
 */
#include "reports/DailyConfigurationReport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "catalog/ObjectLookup.h"
#include "reports/PhysicalEphemeris.h"
#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {

namespace {

using shell::RecordLayout;

constexpr double kObliquity = 0.40909280420293637;  // mean obliquity of J2000.0, radians
constexpr double kHoursToRadians = 0.2617993877991494;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kNearSunLimit = 10.0;  // degrees: closer than this, N or S may replace E or W

constexpr int kBodies = 9;
constexpr int kSunRow = 1;
constexpr int kMoonRow = 2;
// The two-letter names given to the object lookup, in body-number order 1 to 9.
constexpr std::string_view kBodyLetters = "SUMOMEVEMAJUSAURNE";

// Column positions count from 1. In the row layout the phase text fills columns 63 to 73, over the
// magnitude at 65 to 68 and the diameter at 72 to 73, and leaves the percentage at 77 to 79
// readable.
struct Layouts {
  RecordLayout clearBefore{"(/,/,/,/,/,/,/,/,/,/,/,/,/)"};
  RecordLayout title{"(T26,A)"};
  RecordLayout clearAfter{"(/,/,/,/,/)"};
  RecordLayout header{"(11X,'Geocentric Configurations for ',I4,1X,A3,1X,I2,' AT ',A8,' TDT')"};
  RecordLayout columns{
      "(44X,'Position wrt Sun',3X,'(Moon Phase)',/,' Object ',6X,'RA',9X,'Dec',7X,'Dist',6X,'HA Diff',3X,"
      "'Elong',5X,'Mag',2X,'Dia',3X,'%Il')"};
  RecordLayout units{"(T14,A,T26,A,T30,A,T37,A,T49,A,T60,A,T73,A)"};
  // The colon ends the Sun's row after its distance; the Moon's phase text at T63 covers its
  // magnitude and diameter, which do not fit their fields.
  RecordLayout row{"(1X,A8,2(3X,A8),3X,F7.4,:,3X,A8,3X,A1,I4,4X,F4.1,3X,I2,3X,I3,T63,A11)"};
};

// Built on the first call and shared by later ones, so that writing a row does not construct the
// layouts again.
const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// The tables of the report, indexed by body number 1 to 9 (index 0 unused).
struct BodyTables {
  catalog::Name8 name[kBodies + 1]{};
  double ra[kBodies + 1]{};        // radians
  double dec[kBodies + 1]{};       // radians
  double raHours[kBodies + 1]{};   // the place as computed
  double decDegrees[kBodies + 1]{};
  double distance[kBodies + 1]{};  // AU
  double elongation[kBodies + 1]{};
  double haDifference[kBodies + 1]{};
  double moonLongitudeDifference[kBodies + 1]{};
  double magnitude[kBodies + 1]{};
  double diameter[kBodies + 1]{};
  double illuminatedFraction[kBodies + 1]{};
  std::string_view direction[kBodies + 1]{"  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  "};
};

// Computes every body's entries; false when the ephemeris refused the date (it has written its
// message).
bool ComputeBodies(ReportContext& context, double jd, BodyTables& tables) {
  // Set when k is 1 and read for the bodies after it, so the Sun must stay first in kBodyLetters.
  double sunRa = 0.0, sunDec = 0.0;
  for (int k = 1; k <= kBodies; ++k) {
    // Body k takes the two letters at offset 2(k - 1): k = 4 starts at 6 and gives "VE".
    const catalog::Name8 typed = catalog::MakeName8(kBodyLetters.substr(static_cast<std::size_t>(2 * (k - 1)), 2));
    catalog::ObjectCode code = catalog::kObjectNotFound;
    catalog::Name8 displayName{};
    catalog::LookupObject(context.catalog, context.pager, typed, code, displayName);
    // An unknown name does not end the report: the body keeps the table's initial zeros and blank
    // direction.
    if (code == catalog::kObjectNotFound) continue;

    double ra = 0, dec = 0, distance = 0, parallax = 0, semidiameter = 0, magnitude = 0;
    if (context.places.ComputePlace(jd, ephemeris::kApparent, code, ra, dec, distance, parallax, semidiameter,
                                    magnitude) != 0) {
      return false;
    }
    tables.name[k] = displayName;
    // The place comes in hours and degrees. Both forms are kept: these for the observer's row, the
    // radians below for the trigonometry and the printed text.
    tables.raHours[k] = ra;
    tables.decDegrees[k] = dec;
    tables.ra[k] = ra * kHoursToRadians;
    tables.dec[k] = dec * kDegreesToRadians;
    tables.distance[k] = distance;
    // The Sun is the reference, so its differences are zero by definition and the physical
    // ephemeris is not asked for it.
    if (k == kSunRow) {
      sunRa = tables.ra[k];
      sunDec = tables.dec[k];
      tables.elongation[k] = tables.haDifference[k] = tables.moonLongitudeDifference[k] = 0.0;
      tables.magnitude[k] = tables.diameter[k] = tables.illuminatedFraction[k] = 0.0;
      continue;
    }
    const SunRelativePlace relative = PlaceRelativeToSun(sunRa, sunDec, tables.ra[k], tables.dec[k]);
    tables.elongation[k] = relative.elongation;
    tables.haDifference[k] = relative.haDifference;
    tables.direction[k] = relative.direction;
    tables.moonLongitudeDifference[k] =
        k == kMoonRow ? MoonLongitudeDifference(tables.ra[k], tables.dec[k], relative) : 0.0;
    // Its status is not looked at: the place above has already proved the date.
    const PhysicalEphemeris physical = ComputePhysicalEphemeris(context.ephemeris, context.precessionNutation, jd, code);
    tables.magnitude[k] = physical.magnitude;
    tables.diameter[k] = physical.equatorialDiameter;
    tables.illuminatedFraction[k] = physical.illuminatedFraction;
  }
  return true;
}

// The row of body k of the tables.
DailyRow DailyRowOf(double jd, const BodyTables& tables, int k) {
  DailyRow row;
  row.jd = jd;
  row.name = catalog::View(tables.name[k]);
  row.sun = k == kSunRow;
  row.moon = k == kMoonRow;
  row.ra = tables.raHours[k];
  row.dec = tables.decDegrees[k];
  row.raRadians = tables.ra[k];
  row.decRadians = tables.dec[k];
  row.distance = tables.distance[k];
  row.haDifference = tables.haDifference[k];
  row.elongation = tables.elongation[k];
  // The direction is judged by the rounded elongation, so text and observer agree on when it is
  // blank, while the row's elongation itself stays signed and unrounded.
  row.direction = PrintedDirection(tables.direction[k], RoundedElongation(tables.elongation[k]));
  row.magnitude = tables.magnitude[k];
  row.diameter = tables.diameter[k];
  row.illuminatedFraction = tables.illuminatedFraction[k];
  if (row.moon) row.moonPhase = MoonPhaseText(tables.moonLongitudeDifference[k]);
  return row;
}

void WriteRow(shell::ReportSink& sink, const DailyRow& row) {
  const Layouts& layouts = TheLayouts();
  const std::string name(row.name);
  const std::string raText = shell::FormatSexagesimal(row.raRadians, 1, 0, 2, 0, 8);
  const std::string decText = shell::FormatDegMin(row.decRadians * kRadiansToDegrees, 3, 8);
  // Only four values are given for the Sun, which stops the layout at its colon.
  if (row.sun) {
    sink.ToReport(layouts.row, {name, raText, decText, row.distance});
    return;
  }
  // This value is in hours, whereas the right ascension above is passed in radians.
  const std::string haText = shell::FormatSexagesimal(row.haDifference, 3, 2, 2, -1, 8);
  // The sign is dropped here; in print only the direction letter tells the side of the Sun.
  const std::int64_t e = RoundedElongation(row.elongation);
  const std::int64_t dia = static_cast<std::int64_t>(row.diameter + 0.5);
  const std::int64_t percent = static_cast<std::int64_t>(std::round(row.illuminatedFraction * 100.0));
  if (row.moon) {
    sink.ToReport(layouts.row, {name, raText, decText, row.distance, haText, row.direction, e, row.magnitude, dia,
                                percent, row.moonPhase});
  } else {
    sink.ToReport(layouts.row,
                  {name, raText, decText, row.distance, haText, row.direction, e, row.magnitude, dia, percent});
  }
}

}  // namespace

SunRelativePlace PlaceRelativeToSun(double sunRa, double sunDec, double ra, double dec) {
  SunRelativePlace relative;
  const double dd = sunDec - dec;
  double da = sunRa - ra;
  // Brings the difference across 0h to the short way round. With the Sun at 0.1 and the body at
  // 6.2 radians, -6.1 becomes about +0.18, so the body is west. One turn is enough while both
  // right ascensions lie within the same 0 to 2 pi.
  if (da > kPi) da -= 2.0 * kPi;
  if (da < -kPi) da += 2.0 * kPi;
  const double cosSunDec = std::cos(sunDec);
  relative.raDifference = da;
  // The spherical law of cosines, with the declinations as latitudes.
  relative.cosElongation = std::cos(da) * std::cos(dec) * cosSunDec + std::sin(dec) * std::sin(sunDec);
  // Rounding can carry the cosine a hair beyond 1 for a body next to the Sun.
  const double elongation = std::acos(std::clamp(relative.cosElongation, -1.0, 1.0)) * kRadiansToDegrees;
  relative.direction = da < 0.0 ? "E " : "W ";
  // The right ascension difference is scaled by the cosine of the declination to make it an angle
  // on the sky, comparable with dd. A negative dd means that the body is north of the Sun.
  if (elongation < kNearSunLimit && std::fabs(dd) > std::fabs(da) * cosSunDec) {
    relative.direction = dd < 0.0 ? "N " : "S ";
  }
  // The sign follows right ascension even when the direction is N or S, so the row order does not
  // depend on the letter.
  relative.elongation = da < 0.0 ? -elongation : elongation;
  // Fifteen degrees make an hour: a difference of -90 degrees gives -6 hours.
  relative.haDifference = da * kRadiansToDegrees / 15.0;
  return relative;
}

double MoonLongitudeDifference(double ra, double dec, const SunRelativePlace& relative) {
  // The sine of the Moon's ecliptic latitude, by rotating its equatorial place through the
  // obliquity.
  const double sinLatitude = std::sin(dec) * std::cos(kObliquity) - std::cos(dec) * std::sin(kObliquity) * std::sin(ra);
  // With the Sun at latitude 0, cos(elongation) = cos(latitude) * cos(longitude difference), which
  // is solved here for the last factor. A Moon 5 degrees from the Sun and at latitude 5 gives a
  // quotient of 1, hence a difference of 0. The clamp keeps rounding from taking acos out of its
  // domain.
  const double q = std::clamp(relative.cosElongation / std::sqrt(1.0 - sinLatitude * sinLatitude), -1.0, 1.0);
  const double difference = std::acos(q) * kRadiansToDegrees;
  return relative.raDifference < 0.0 ? -difference : difference;
}

// Later tests override earlier ones, so their order matters. A value of 2 passes through gibbous
// and crescent to new; 88 is first crescent, then last quarter; -92 is first gibbous, then first
// quarter. The quarters need the signed value, the other phases only its size. Each text has 11
// characters, the width of the layout's field.
std::string_view MoonPhaseText(double moonLongitudeDifference) {
  const double l = std::fabs(moonLongitudeDifference);
  std::string_view text = "   (FULL)  ";
  if (l < 177.0) text = " (GIBBOUS) ";
  if (l < 90.0) text = " (CRESCENT)";
  if (l <= 3.0) text = "   (NEW)   ";
  if (std::fabs(moonLongitudeDifference - 90.0) <= 3.0) text = " (LAST QTR)";
  if (std::fabs(moonLongitudeDifference + 90.0) <= 3.0) text = "(FIRST QTR)";
  return text;
}

std::int64_t RoundedElongation(double elongation) {
  // The cast truncates, so adding 0.5 rounds halves up: -12.5 gives 13, and 179.5 gives 180.
  return static_cast<std::int64_t>(std::fabs(elongation) + 0.5);
}

std::string_view PrintedDirection(std::string_view direction, std::int64_t roundedElongation) {
  return roundedElongation < 1 || roundedElongation > 179 ? std::string_view("  ") : direction;
}

std::array<std::int16_t, 9> OrderByElongation(const std::array<double, 9>& elongation) {
  std::array<std::int16_t, 9> order{1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Neighbouring pairs swap only when strictly out of order, so equal elongations keep their
  // order in the body list.
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      // The order holds body numbers from 1 but the array starts at 0, hence the - 1. With Sun 0,
      // Moon -40 and Mercury 15, these three come out as 3, 1, 2.
      if (elongation[static_cast<std::size_t>(order[i] - 1)] < elongation[static_cast<std::size_t>(order[i + 1] - 1)]) {
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
  }
  return order;
}

void DailyConfigurationReport(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  // Set before the bodies are computed, and still in force when the report returns.
  context.ephemeris.accuracyLevel = 2;

  sink.ToScreen(layouts.clearBefore);
  sink.ToScreen(layouts.title, {"* * * Daily Configuration * * *"});
  sink.ToScreen(layouts.clearAfter);

  const double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  const shell::CalendarDate date = shell::JulianToClockDate(jd, 0);
  const std::string timeText = shell::FormatSexagesimal(date.hours, 3, 0, 2, 0, 8);
  sink.ToReport(layouts.header,
                {static_cast<std::int64_t>(date.year), date.monthName, static_cast<std::int64_t>(date.day), timeText});
  sink.ToReport(layouts.columns);
  // Byte 0xF8 is the degree sign in code page 437.
  sink.ToReport(layouts.units, {"h  m  s", "\xf8", "'", "AU", "h  m", "\xf8", "\""});
  context.Tell(TableStart{TableKind::kDaily, 0, false});

  BodyTables tables;
  // The headings are already out by now, so a refused date leaves a table without rows, and the
  // closing pause still follows.
  if (ComputeBodies(context, jd, tables)) {
    std::array<double, 9> elongation{};
    // Skips the unused entry 0, so that body k lands at index k - 1 as OrderByElongation expects.
    std::copy(tables.elongation + 1, tables.elongation + 1 + kBodies, elongation.begin());
    for (const std::int16_t k : OrderByElongation(elongation)) {
      const DailyRow row = DailyRowOf(jd, tables, k);
      WriteRow(sink, row);
      context.Tell(row);
    }
  }
  sink.EndOfReportPause();
}

}  // namespace deskeph::reports
