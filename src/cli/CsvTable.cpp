#include "cli/CsvTable.h"

#include <charconv>
#include <cmath>

#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/SiderealTime.h"
#include "reports/PhysicalEphemeris.h"

namespace deskeph::cli {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

const double* AsReal(const shell::LayoutValue& value) { return std::get_if<double>(&value); }

// Hours in [0, 24).
double NormalHours(double hours) {
  const double h = std::fmod(hours, 24.0);
  return h < 0.0 ? h + 24.0 : h;
}

// Degrees in [0, 360).
double NormalDegrees(double degrees) {
  const double d = std::fmod(degrees, 360.0);
  return d < 0.0 ? d + 360.0 : d;
}

}  // namespace

std::string CsvNumber(double value) {
  if (std::isnan(value)) return {};
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string IsoDateTime(double julianDate) {
  // Whole milliseconds from the start of the civil day, carried into the day when they round up.
  const double shifted = julianDate + 0.5;
  long long day = static_cast<long long>(std::floor(shifted));
  long long ms = std::llround((shifted - static_cast<double>(day)) * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    ++day;
  }
  // Fliegel and Van Flandern, the inverse.
  long long l = day + 68569;
  const long long n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const long long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const long long j = 80 * l / 2447;
  const long long d = l - 2447 * j / 80;
  l = j / 11;
  const long long m = j + 2 - 12 * l;
  const long long y = 100 * (n - 49) + i + l;
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lld", y, m, d, ms / 3600000,
                ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

CsvTable::CsvTable(ReportKind kind, reports::ReportContext& context, std::string objectName)
    : kind_(kind), context_(context), objectName_(std::move(objectName)) {}

void CsvTable::Start() {
  // The report has just looked the name up; the same lookup finds the same object in the block
  // now in memory, without paging.
  if (!objectName_.empty() && kind_ != ReportKind::kNavigation) {
    catalog::Name8 displayName{};
    catalog::LookupObject(context_.catalog, context_.pager, catalog::MakeName8(objectName_), code_, displayName);
    star_ = code_ < 0;
  }
  header_ = {"julian_date", "date_time"};
  switch (kind_) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
      header_.insert(header_.end(), {"ra_hours", "dec_degrees"});
      if (!star_) header_.push_back("distance_au");
      break;
    case ReportKind::kHeliocentric:
      header_.insert(header_.end(), {"longitude_degrees", "latitude_degrees", "distance_au"});
      break;
    case ReportKind::kBarycentric:
      header_.insert(header_.end(), {"x_au", "y_au", "z_au"});
      break;
    case ReportKind::kPhysical:
      break;  // decided by the first row: the table the report chose
    case ReportKind::kSidereal:
      header_.insert(header_.end(), {"apparent_gst_hours", "mean_gst_hours", "local_apparent_st_hours"});
      break;
    default:
      break;
  }
}

void CsvTable::Record(const shell::RecordLayout&, std::span<const shell::LayoutValue> values) {
  ++records_;
  switch (kind_) {
    case ReportKind::kApparent:
    case ReportKind::kAstrometric:
    case ReportKind::kHeliocentric:
    case ReportKind::kBarycentric: PositionRow(values); break;
    case ReportKind::kPhysical: PhysicalRow(values); break;
    case ReportKind::kSidereal: SiderealRow(values); break;
    case ReportKind::kNavigation: NavigationRow(values); break;
    case ReportKind::kDaily: DailyRow(values); break;
    case ReportKind::kRiseSet: break;
  }
}

void CsvTable::PositionRow(std::span<const shell::LayoutValue> values) {
  const double* jdValue = values.empty() ? nullptr : AsReal(values[0]);
  if (jdValue == nullptr) return;  // a title or heading
  const double jd = *jdValue;
  const std::string when = IsoDateTime(jd);
  rows_ += CsvNumber(jd) + "," + when;
  if (kind_ == ReportKind::kApparent || kind_ == ReportKind::kAstrometric) {
    double ra = 0, dec = 0, distance = 0, parallax = 0, semidiameter = 0, magnitude = 0;
    const std::int16_t placeKind = kind_ == ReportKind::kApparent ? ephemeris::kApparent : ephemeris::kAstrometric;
    context_.places.ComputePlace(jd, placeKind, code_, ra, dec, distance, parallax, semidiameter, magnitude);
    rows_ += "," + CsvNumber(NormalHours(ra)) + "," + CsvNumber(dec);
    if (!star_) rows_ += "," + CsvNumber(distance);
  } else if (kind_ == ReportKind::kHeliocentric) {
    ephemeris::Vector3 position{}, velocity{};
    context_.ephemeris.EvaluateEphemeris(jd, code_, ephemeris::kSunCentre, position, velocity);
    // Ecliptic of date: precessed from J2000.0, then turned by the mean obliquity of date.
    ephemeris::Vector3 ofDate{};
    context_.precessionNutation.Precess(2451545.0, position, jd, ofDate);
    const double eps = ephemeris::MeanObliquity((jd - 2451545.0) / 36525.0) / 3600.0 / kRadiansToDegrees;
    const double x = ofDate[0];
    const double y = ofDate[1] * std::cos(eps) + ofDate[2] * std::sin(eps);
    const double z = ofDate[2] * std::cos(eps) - ofDate[1] * std::sin(eps);
    const double distance = std::sqrt(x * x + y * y + z * z);
    rows_ += "," + CsvNumber(NormalDegrees(std::atan2(y, x) * kRadiansToDegrees)) + "," +
             CsvNumber(std::asin(z / distance) * kRadiansToDegrees) + "," + CsvNumber(distance);
  } else {
    // The rectangular coordinates are in the record as computed.
    for (std::size_t i = 5; i < 8 && i < values.size(); ++i) {
      const double* v = AsReal(values[i]);
      rows_ += "," + (v != nullptr ? CsvNumber(*v) : std::string());
    }
  }
  rows_ += "\r\n";
}

void CsvTable::PhysicalRow(std::span<const shell::LayoutValue> values) {
  const double* jdValue = values.empty() ? nullptr : AsReal(values[0]);
  if (jdValue == nullptr) return;
  const double jd = *jdValue;
  const bool rotation = !std::holds_alternative<std::int64_t>(values[1]);  // the rotation row has no year
  const bool moon = code_ == ephemeris::kMoon;
  if (header_.size() == 2) {
    if (rotation) {
      header_.insert(header_.end(), {"sub_earth_longitude_degrees", "sub_earth_latitude_degrees",
                                     "sub_solar_longitude_degrees", "sub_solar_latitude_degrees",
                                     "sub_solar_distance_arcsec", "sub_solar_position_angle_degrees",
                                     "north_pole_distance_arcsec", "north_pole_position_angle_degrees"});
    } else if (moon) {
      header_.insert(header_.end(),
                     {"diameter_arcsec", "illuminated_fraction", "phase_angle_degrees", "defect_arcsec"});
    } else {
      header_.insert(header_.end(), {"light_time_minutes", "magnitude", "surface_brightness_mag_per_arcsec2",
                                     "diameter_arcsec", "illuminated_fraction", "phase_angle_degrees",
                                     "defect_arcsec"});
    }
  }
  const reports::PhysicalEphemeris p =
      reports::ComputePhysicalEphemeris(context_.ephemeris, context_.precessionNutation, jd, code_);
  rows_ += CsvNumber(jd) + "," + IsoDateTime(jd);
  if (rotation) {
    for (double v : {p.subEarthLongitude, p.subEarthLatitude, p.subSolarLongitude, p.subSolarLatitude,
                     p.subSolarDistance, p.subSolarPositionAngle, p.northPoleDistance, p.northPolePositionAngle}) {
      rows_ += "," + CsvNumber(v);
    }
  } else if (moon) {
    for (double v : {p.equatorialDiameter, p.illuminatedFraction, p.phaseAngle, p.defect}) rows_ += "," + CsvNumber(v);
  } else {
    for (double v : {p.lightTime, p.magnitude, p.surfaceBrightness, p.equatorialDiameter, p.illuminatedFraction,
                     p.phaseAngle, p.defect}) {
      rows_ += "," + CsvNumber(v);
    }
  }
  rows_ += "\r\n";
}

void CsvTable::SiderealRow(std::span<const shell::LayoutValue> values) {
  const double* jdValue = values.empty() ? nullptr : AsReal(values[0]);
  if (jdValue == nullptr) return;
  const double jd = *jdValue;
  const double whole = std::trunc(jd);
  double gmst = 0.0, gast = 0.0;
  ephemeris::SiderealTime(context_.ephemeris, whole, jd - whole, 0, gmst);
  ephemeris::SiderealTime(context_.ephemeris, whole, jd - whole, 1, gast);
  const double last = NormalHours(context_.initialValues.longitude / 15.0 + gast);
  rows_ += CsvNumber(jd) + "," + IsoDateTime(jd) + "," + CsvNumber(gast) + "," + CsvNumber(gmst) + "," +
           CsvNumber(last) + "\r\n";
}

void CsvTable::NavigationRow(std::span<const shell::LayoutValue>) {}
void CsvTable::DailyRow(std::span<const shell::LayoutValue>) {}

std::string CsvTable::Text() const {
  std::string text;
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (i > 0) text += ',';
    text += CsvField(header_[i]);
  }
  text += "\r\n";
  return text + rows_;
}

}  // namespace deskeph::cli
