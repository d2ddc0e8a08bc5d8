// Menu key F4: the physical ephemeris of the Moon or a planet, either its illumination (light
// time, magnitudes, diameter, phase, defect) or its rotation (sub-Earth and sub-solar points,
// north pole), one line per interval from the start date.
#include "reports/PhysicalEphemerisReport.h"

#include "catalog/ObjectLookup.h"
#include "reports/PhysicalEphemeris.h"

namespace deskeph::reports {

namespace {

// The physical ephemeris is computed from the reduced series.
constexpr ephemeris::Accuracy kAccuracy = ephemeris::Accuracy::kReduced;

}  // namespace

std::optional<Refusal> PhysicalRefusal(catalog::ObjectCode code) {
  if (code <= 0) return Refusal::kMustBePlanet;
  if (code == ephemeris::kEarth) return Refusal::kPhysicalOfEarth;
  if (code == catalog::kObjectNotFound) return Refusal::kNameNotFound;
  return std::nullopt;
}

ReportStatus PhysicalRows(ReportContext& context, const PhysicalRequest& request) {
  const double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  const double step = context.dates.ConvertEnteredDate(context.initialValues.interval);
  return PhysicalRowsFrom(context, request, jd, step);
}

ReportStatus PhysicalRowsFrom(ReportContext& context, const PhysicalRequest& request, double jd, double step) {
  shell::ReportSink& sink = context.sink;
  sink.spanEdge.reset();
  const catalog::ObjectCode code = request.code;
  const bool moon = code == ephemeris::kMoon;
  const TableKind table = !request.illumination ? TableKind::kRotation : moon ? TableKind::kMoonIllumination
                                                                      : TableKind::kIllumination;
  context.Tell(TableStart{table, code, false});

  for (int line = 1; line <= context.initialValues.lineCount; ++line, jd += step) {
    PhysicalRow row;
    row.jd = jd;
    row.values = ComputePhysicalEphemeris(context.ephemeris, context.precessionNutation, jd, code, kAccuracy);
    // The ephemeris has already said why the date cannot be computed.
    if (row.values.status != 0) break;
    context.Tell(row);
  }
  return StatusOfRun(sink);
}

}  // namespace deskeph::reports
