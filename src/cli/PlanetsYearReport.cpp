/*
 * Computes a run of nights for the planets' year and writes it as a chart, csv, records or screen
 * text. The options and initial values are first reduced to a place, a first day and a number of
 * days; the nights are then computed once, and the chosen view formats them. The program objects
 * are built afresh on the session's year data, so that their messages can be silenced without
 * touching the session's own.
 */
#include "cli/PlanetsYearReport.h"

#include <cmath>

#include "cli/CommandLineRun.h"
#include "cli/PlanetsYearChart.h"
#include "cli/PlanetsYearViews.h"
#include "ephemeris/DayNumber.h"
#include "platform/CodePage437.h"
#include "reports/PlanetsYear.h"

namespace deskeph::cli {

namespace {

void Say(std::string& errors, std::string_view message) {
  errors += "deskeph: ";
  errors += message;
  errors += '\n';
}

}  // namespace

int RunPlanetsYear(const CommandLineOptions& options, reports::Session& session, const shell::InitialValues& given,
                   std::string& out, std::string& errors) {
  // Refused here because the format switch below would otherwise give ics as plain text.
  if (options.format == OutputFormat::kIcs) {
    Say(errors, "--format: the planets report is given as text, records, csv or svg");
    return kExitUsage;
  }
  if (options.output) {
    Say(errors, "--output is not for the planets report");
    return kExitUsage;
  }
  shell::InitialValues values = given;
  if (options.height) values.height = *options.height;
  const int zone = values.timeZone;
  reports::PlanetsYearRequest request;
  request.place = ephemeris::GeodeticPlace{values.latitude, ephemeris::ReduceLongitude(values.longitude), values.height};
  const int y = session.ephemeris.Year().year;
  if (options.startDate) {
    // Goes back to the midnight that begins the zone day holding the start. Julian days turn at
    // noon, hence the halves. With zone 1 and a start of 2448724.48, the floor gives 2448724 and
    // the result is about 2448724.458, which is 23:00 UT or 0:00 in the zone.
    request.firstDayUt = std::floor(*options.startDate + zone / 24.0 - 0.5) + 0.5 - zone / 24.0;
    request.days = options.lineCount.value_or(365);
  } else {
    // The day number belongs to noon, so half a day less is midnight of 1 January, and the zone
    // moves that to UT.
    request.firstDayUt = static_cast<double>(ephemeris::JulianDayNumber(y, 1, 1)) - 0.5 - zone / 24.0;
    // The difference between two New Years gives 365 or 366 days, so leap years need no case of
    // their own.
    request.days = options.lineCount.value_or(
        static_cast<int>(ephemeris::JulianDayNumber(y + 1, 1, 1) - ephemeris::JulianDayNumber(y, 1, 1)));
  }
  if (request.days > 400) {
    Say(errors, "--lines: the planets report draws at most 400 nights");
    return kExitUsage;
  }

  // The program objects of the run, whose messages at the span's edge are not wanted.
  ephemeris::SilentMessageSink silent;
  // Order matters: each of these objects is built from the ones before it.
  ephemeris::Ephemeris ephemeris(silent, session.ephemeris.Year());
  ephemeris::PrecessionNutation precessionNutation(ephemeris);
  ephemeris::PlaceComputation places(ephemeris, precessionNutation, session.stars);
  const reports::PlanetsYear year = reports::ComputePlanetsYear(places, ephemeris, request);
  if (year.nights == 0) {
    Say(errors, "the days are outside the span of the ephemeris");
    return kExitUsage;
  }

  switch (options.format) {
    case OutputFormat::kSvg:
      out = PlanetsYearSvg(year, request.firstDayUt, ChartPlace{values.latitude, values.longitude, values.timeZone});
      break;
    case OutputFormat::kCsv: out = PlanetsYearCsv(year, zone); break;
    case OutputFormat::kRecords:
      // Records get a leading space and CR LF; the screen text below has LF alone and is converted
      // from code page 437 to the locale's character set.
      for (const std::string& line : PlanetsYearText(year, values)) out += " " + line + "\r\n";
      break;
    default: {
      const platform::ScreenCharset charset = platform::ScreenCharsetOfLocale();
      for (const std::string& line : PlanetsYearText(year, values)) {
        platform::AppendCp437ForScreen(out, line, charset);
        out += '\n';
      }
      break;
    }
  }
  // Fewer nights than asked for, say 200 of 365, are still written to out; only the status and
  // message mark the cut.
  if (year.nights < request.days) {
    Say(errors, "the table ends at the edge of the ephemeris span");
    return kExitEndedEarly;
  }
  return kExitDone;
}

}  // namespace deskeph::cli
