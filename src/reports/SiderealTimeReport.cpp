#include "reports/SiderealTimeReport.h"

#include <cmath>

#include "ephemeris/Geometry.h"
#include "ephemeris/SiderealTime.h"

namespace deskeph::reports {

namespace {

// The equation of the equinoxes from every term of the nutation.
constexpr ephemeris::Accuracy kAccuracy = ephemeris::Accuracy::kFull;

}  // namespace

ReportStatus SiderealRows(ReportContext& context) {
  shell::ReportSink& sink = context.sink;
  sink.spanEdge.reset();
  double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  const double step = context.dates.ConvertEnteredDate(context.initialValues.interval);
  // The longitude is taken into -180..180 degrees, as the heading shows it, and kept so.
  context.initialValues.longitude = ephemeris::ReduceLongitude(context.initialValues.longitude);

  context.Tell(TableStart{TableKind::kSidereal, 0, false});

  for (int line = 1; line <= context.initialValues.lineCount; ++line, jd += step) {
    SiderealRow row;
    row.jd = jd;
    const double whole = std::trunc(jd);
    const double fraction = jd - whole;
    ephemeris::SiderealTime(kAccuracy, whole, fraction, 0, row.mean);
    ephemeris::SiderealTime(kAccuracy, whole, fraction, 1, row.apparent);
    row.localApparent = context.initialValues.longitude / 15.0 + row.apparent;
    context.Tell(row);
  }
  return StatusOfRun(sink);
}

}  // namespace deskeph::reports
