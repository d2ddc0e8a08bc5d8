/*
 * Turns the options and initial values into one picture of the sky. It refuses unsuitable options
 * first, then builds an ephemeris for this run, settles the instant, computes the sky there and
 * draws it. Without a start option the instant comes from the computed night, so that night must
 * be complete before the sky is worked out. On a refusal only the error text is written and the
 * output stays as it was.
 */
#include "cli/SkyChartReport.h"

#include <cmath>

#include "cli/CommandLineRun.h"
#include "cli/SkyChart.h"
#include "ephemeris/TimeAndVectors.h"
#include "reports/SkyAtInstant.h"
#include "reports/Tonight.h"

namespace deskeph::cli {

namespace {

void Say(std::string& errors, std::string_view message) {
  errors += "deskeph: ";
  errors += message;
  errors += '\n';
}

}  // namespace

int RunSkyChart(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& given,
                std::string& out, std::string& errors) {
  // Text passes along with svg because it is the default format; both give the same picture.
  if (options.format != OutputFormat::kText && options.format != OutputFormat::kSvg) {
    Say(errors, "--format: the skychart report is a picture, given as svg");
    return kExitUsage;
  }
  if (options.output) {
    Say(errors, "--output is not for the skychart report (the picture goes to standard output)");
    return kExitUsage;
  }
  shell::InitialValues values = given;
  if (options.height) values.height = *options.height;
  const ephemeris::GeodeticPlace place{values.latitude, ephemeris::ReduceLongitude(values.longitude), values.height};

  // The program objects of the run: an ephemeris of its own whose messages at the span's edge are
  // not wanted (the run says what happened), at full accuracy.
  ephemeris::SilentMessageSink silent;
  ephemeris::Ephemeris ephemeris(silent, session.ephemeris.Year());
  ephemeris::PrecessionNutation precessionNutation(ephemeris);
  ephemeris::PlaceComputation places(ephemeris, precessionNutation, session.stars);
  ephemeris.accuracyLevel = 1;

  SkyChartSettings settings;
  settings.place = place;
  settings.zone = values.timeZone;
  settings.magnitudeLimit = options.magnitudeLimit.value_or(kSkyChartMagnitudeLimit);
  double ut = 0.0;
  if (options.startDate) {
    ut = *options.startDate;
  } else {
    // The night the tonight report shows: from zone noon of the start date's zone day.
    const double noonUt = std::floor(values.startDate - 0.5) + 0.5 - values.timeZone / 24.0 + 0.5;
    // For a start date of 2448300.5 and zone 1, noonUt is 2448300.958333, which is 11h UT or zone
    // noon.
    const reports::TonightTable night =
        reports::ComputeTonight(places, ephemeris, precessionNutation, place, noonUt);
    if (!night.complete) {
      Say(errors, "the night is outside the span of the ephemeris");
      return kExitUsage;
    }
    // Zone midnight is set first and stands unless the loop finds a dusk. The instant and its note
    // must change together, or the chart would carry the wrong caption.
    ut = noonUt + 0.5;
    settings.instantNote = "zone midnight (no end of nautical twilight tonight)";
    for (const reports::TonightRow& row : night.rows) {
      // A NaN time marks a dusk that does not happen, and must not become the instant.
      if (row.body == ephemeris::kSun && row.event == reports::TonightEvent::kNauticalDusk && !std::isnan(row.jdUt)) {
        ut = row.jdUt;
        settings.instantNote = "the end of nautical twilight";
      }
    }
  }
  const reports::SkyAtInstant sky =
      reports::ComputeSkyAtInstant(places, ephemeris, precessionNutation, session.catalog, place, ut,
                                   settings.magnitudeLimit);
  if (!sky.complete) {
    Say(errors, "the instant is outside the span of the ephemeris");
    return kExitUsage;
  }
  out = SkyChartSvg(sky, settings);
  return kExitDone;
}

}  // namespace deskeph::cli
