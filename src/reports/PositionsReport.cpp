#include "reports/PositionsReport.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "ephemeris/Geometry.h"

namespace deskeph::reports {

namespace {

// Places to the milliarcsecond: every term.
constexpr ephemeris::Accuracy kAccuracy = ephemeris::Accuracy::kFull;

// The four kinds of the Position Menu, keys F1 to F4, are the place kinds 1 to 4.
using ephemeris::kAstrometric;
using ephemeris::kHeliocentric;

}  // namespace

void EclipticOfDate(ephemeris::PrecessionNutation& precessionNutation, double jd,
                    const ephemeris::Vector3& heliocentric, double& longitude, double& latitude, double& distance) {
  ephemeris::Vector3 ofDate{};
  precessionNutation.Precess(2451545.0, heliocentric, jd, ofDate, kAccuracy);
  const double t = (jd - 2451545.0) / 36525.0;
  const double eps = ephemeris::MeanObliquity(t) / 3600.0 * ephemeris::kRadiansPerDegree;
  const double x = ofDate[0];
  const double y = ofDate[1] * std::cos(eps) + ofDate[2] * std::sin(eps);
  const double z = ofDate[2] * std::cos(eps) - ofDate[1] * std::sin(eps);
  distance = std::sqrt(x * x + y * y + z * z);
  latitude = std::asin(z / distance);
  longitude = std::atan2(y, x);
}

std::optional<Refusal> PositionsRefusal(int kind, catalog::ObjectCode code) {
  if (code == catalog::kObjectNotFound) return Refusal::kNameNotFound;
  if ((code == ephemeris::kEarth && kind <= kAstrometric) || (code == ephemeris::kSun && kind == kHeliocentric)) {
    return Refusal::kImpossibleCoordinate;
  }
  if (code < 0 && kind >= kHeliocentric) return Refusal::kSolarSystemOnly;
  return std::nullopt;
}

ReportStatus PositionsRows(ReportContext& context, const PositionsRequest& request) {
  shell::ReportSink& sink = context.sink;
  sink.spanEdge.reset();
  const int kind = request.kind;
  const catalog::ObjectCode code = request.code;

  double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  const double step = context.dates.ConvertEnteredDate(context.initialValues.interval);

  const bool star = code < 0;
  // A record whose data give no place gets asterisks in both kinds of place alike.
  const bool computable = catalog::ObjectGivesPlace(context.catalog, code);
  const TableKind table = kind <= kAstrometric   ? TableKind::kPlaces
                          : kind == kHeliocentric ? TableKind::kHeliocentric
                                                  : TableKind::kBarycentric;
  context.Tell(TableStart{table, code, star});

  for (int line = 1; line <= context.initialValues.lineCount; ++line, jd += step) {
    if (kind <= kAstrometric) {
      PlaceRow row;
      row.jd = jd;
      row.givesPlace = computable;
      double parallax = 0, semidiameter = 0, magnitude = 0;
      if (context.places.ComputePlace(jd, static_cast<std::int16_t>(kind), code, row.ra, row.dec, row.distance,
                                      parallax, semidiameter, magnitude, kAccuracy) != 0) {
        break;
      }
      context.Tell(row);
    } else {
      ephemeris::Vector3 position{}, velocity{};
      const std::int16_t origin = kind == kHeliocentric ? ephemeris::kSunCentre : ephemeris::kBarycentre;
      if (context.ephemeris.EvaluateEphemeris(jd, code, origin, position, velocity, kAccuracy) != 0) break;
      if (kind == kHeliocentric) {
        HeliocentricRow row;
        row.jd = jd;
        EclipticOfDate(context.precessionNutation, jd, position, row.longitude, row.latitude, row.distance);
        context.Tell(row);
      } else {
        BarycentricRow row;
        row.jd = jd;
        row.position = position;
        context.Tell(row);
      }
    }
  }
  return StatusOfRun(sink);
}

}  // namespace deskeph::reports
