// The sky chart from the command line: the instant and the place of the request, the sky at that
// instant computed once, and its picture.
#include <cmath>

#include "cli/ReportRun.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/TimeAndVectors.h"
#include "reports/SkyAtInstant.h"
#include "reports/Tonight.h"
#include "views/SkyChart.h"

namespace deskeph::cli {

namespace {

// The faintest stars drawn when --mag is not given.
constexpr double kSkyChartMagnitudeLimit = 5.0;

}  // namespace

RunResult SkyChartRun(const RunRequest& request) {
  const CommandLineOptions& options = request.options;
  const shell::InitialValues& values = request.objects.initialValues;
  const ephemeris::GeodeticPlace place{values.latitude, ephemeris::ReduceLongitude(values.longitude), values.height};

  // The program objects of the run: an ephemeris of its own whose messages at the span's edge are
  // not wanted (the run says what happened).
  ephemeris::SilentMessageSink silent;
  ephemeris::Ephemeris ephemeris(silent, request.year);
  ephemeris::PrecessionNutation precessionNutation;
  ephemeris::PlaceComputation places(ephemeris, precessionNutation, request.objects.stars);

  const double tdtMinusUt = request.year.deltaT / ephemeris::secondsPerDay;
  RunResult result;
  result.window = {request.year.span.firstDate - tdtMinusUt, request.year.span.lastDate - tdtMinusUt, "UT",
                   "span of the tables"};
  SkyChartSettings settings;
  settings.place = place;
  settings.zone = request.zone;
  settings.magnitudeLimit = options.magnitudeLimit.value_or(kSkyChartMagnitudeLimit);
  double ut = 0.0;
  if (options.startDate) {
    ut = *options.startDate;
  } else {
    // The night the tonight report shows: from zone noon of the start date's zone day.
    const double noonUt = std::floor(values.startDate - 0.5) + 0.5 - request.zone / 24.0 + 0.5;
    const reports::TonightTable night = reports::ComputeTonight(places, ephemeris, precessionNutation, place, noonUt);
    if (!night.complete) {
      result.window.what = "span of the tables for a whole night";
      result.window.last -= 1.0;
      result.status = reports::ReportStatus::Refused(reports::Refusal::kOutsideSpan);
      return result;
    }
    ut = noonUt + 0.5;
    settings.instantNote = "zone midnight (no end of nautical twilight tonight)";
    for (const reports::TonightRow& row : night.rows) {
      if (row.body == ephemeris::kSun && row.event == reports::TonightEvent::kNauticalDusk && !std::isnan(row.jdUt)) {
        ut = row.jdUt;
        settings.instantNote = "the end of nautical twilight";
      }
    }
  }
  const reports::SkyAtInstant sky = reports::ComputeSkyAtInstant(places, ephemeris, precessionNutation,
                                                                 request.objects.catalog, place, ut,
                                                                 settings.magnitudeLimit);
  if (!sky.complete) {
    result.status = reports::ReportStatus::Refused(reports::Refusal::kOutsideSpan);
    return result;
  }
  result.out = SkyChartSvg(sky, settings);
  return result;
}

}  // namespace deskeph::cli
