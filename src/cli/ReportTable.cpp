/*
 * Holds two constant tables, one of command-line options and one of reports, and the small lookups
 * that hand them out. The two are tied by the Option values: a report's own column is a bit set
 * built from them, and its formats column is a bit set of output formats. A report row also
 * carries the function that runs the report and, where its options restrict one another, a
 * function that checks them. The tables are fixed at compile time and last as long as the program,
 * so the spans, references and pointers given out stay valid and nobody frees them.
 */
#include "cli/ReportTable.h"

#include <array>

namespace deskeph::cli {

namespace {

using F = OutputFormat;
using O = Option;

// The columns are name, option, kind, value name and help; an empty value name marks a flag, as
// for exact. Adjacent string literals join into one, so every help line but the last must carry
// its own newline. The format option is of kind kOwn although no report names it in its own
// column: the formats column governs it, and Has(row.own, Option::kFormat) is false for every
// report. The default magnitudes quoted for mag are only words here; the skychart's 5 is the
// constant kSkyChartMagnitudeLimit, and the two must change together.
constexpr OptionRow kOptions[] = {
    {"start", O::kStart, OptionKind::kInitialValue, "DATE",
     "Julian date (2448300.5), yymmdd.hhmmss (910101.12) or ISO 8601\n"
     "(1991-03-21, 1991-03-21T18:00, 1991-03-21T18:00:30), in the\n"
     "report's time scale (the report's list above)\n"
     "(yy: 1950 to 2049; 2050 to 2059 as a Julian date or ISO 8601)"},
    {"interval", O::kInterval, OptionKind::kInitialValue, "STEP", "days (1, 0.25) or with a unit: 6h, 30m, 90s, 2d"},
    {"lines", O::kLines, OptionKind::kInitialValue, "N", "number of table lines"},
    {"lat", O::kLatitude, OptionKind::kInitialValue, "DEG", "latitude, north positive"},
    {"lon", O::kLongitude, OptionKind::kInitialValue, "DEG", "longitude, east positive"},
    {"zone", O::kZone, OptionKind::kInitialValue, "H",
     "time zone, zone time minus UT, whole hours; without it a report's\n"
     "zone times are in the defaults file's zone (F1's)"},
    {"height", O::kHeight, OptionKind::kInitialValue, "M", "metres above the WGS84 ellipsoid (default 0; -12000 to 100000)"},
    {"catalog", O::kCatalog, OptionKind::kInitialValue, "N|FILE", "catalog number or catalog file, as F9"},
    {"defaults", O::kDefaults, OptionKind::kInitialValue, "FILE",
     "read FILE in place of ./DE.DFT (also for the interactive program)"},
    {"year", O::kYear, OptionKind::kInitialValue, "YYYY",
     "the year of the ephemeris, 1960 to 2059 (default 1991, built in;\n"
     "also for the interactive program)"},
    {"format", O::kFormat, OptionKind::kOwn, "FORMAT",
     "text (default; as on the screen), records (the bytes F2's file\n"
     "receives: code page 437, carriage control, CR LF), csv, svg\n"
     "(riseset SUN --twilight: the daylight and twilight chart; planets:\n"
     "the planets' year; eclipses: the map of the first solar eclipse;\n"
     "skychart: the sky chart), ics (an iCalendar file); the report's\n"
     "list above"},
    {"output", O::kOutput, OptionKind::kOwn, "FILE", "also append the records to FILE, as F2 does"},
    {"rotation", O::kRotation, OptionKind::kOwn, "", "physical: the rotation table"},
    {"twilight", O::kTwilight, OptionKind::kOwn, "", "riseset SUN: the twilight table as well"},
    {"exact", O::kExact, OptionKind::kOwn, "", "riseset: exact rise, transit and set (and twilight) by day"},
    {"topocentric", O::kTopocentric, OptionKind::kOwn, "", "apparent: places seen from the observer"},
    {"days", O::kDays, OptionKind::kOwn, "N",
     "events, eclipses, occultations, transits: the window's days from\n"
     "--start (UT; default\n"
     "the year of the tables, January 1 0h UT to January 1 0h UT)"},
    {"only", O::kOnly, OptionKind::kOwn, "GROUP,...",
     "events: phases, seasons, apsides, planets, moon, eclipses, stars,\n"
     "occultations, transits; occultations: planets, stars;\n"
     "given again, the groups add up"},
    {"mag", O::kMagnitude, OptionKind::kOwn, "M",
     "occultations: the stars brighter than magnitude M (default 4.5);\n"
     "skychart: the faintest stars drawn (default 5)"},
    {"help", O::kHelp, OptionKind::kProgram, "", "this text"},
    {"version", O::kVersion, OptionKind::kProgram, "", "the version, the ephemeris span and the years of --year"},
};

// A row that also gives a chart, such as riseset, spells out its own set, because this one has no
// svg bit.
constexpr FormatSet kTables = Formats(F::kText, F::kRecords, F::kCsv);
// Has no records bit, and the rows that use it also leave kOutput out of their own options, as
// that option appends records.
constexpr FormatSet kPhenomena = Formats(F::kText, F::kCsv, F::kIcs);

// Narrows what the formats column allows: the riseset row accepts svg, but only the twilight
// option makes it a valid request. The test looks at the options alone and not at the object, so
// the rule that twilight is for the SUN has to be kept where the object is known. On success the
// error text is left untouched.
bool CheckRiseSet(const CommandLineOptions& options, std::string& error) {
  if (options.format == F::kSvg && !options.twilight) {
    error = "--format 'svg': not a format of this report: svg is the daylight chart of riseset SUN --twilight";
    return false;
  }
  return true;
}

// The columns follow the fields of ReportRow. The two adjacent flags are easy to swap: zone times
// come first, the window of the year second, so skychart (true, false) prints zone times but does
// not default to the whole year. The own column sets one bit per option: for apparent,
// kTopocentric is bit 15 and kOutput bit 11, giving 32768 + 2048 = 34816. A row that ends at its
// run function has a null check, so a caller must test the pointer before calling it.
constexpr ReportRow kReports[] = {
    {"apparent", ReportKind::kApparent, true, Options(O::kTopocentric, O::kOutput), kTables, StartScale::kTdt, false, false,
     "apparent geocentric places (F3 F1); --topocentric: from the place", &ApparentRun},
    {"astrometric", ReportKind::kAstrometric, true, Options(O::kOutput), kTables, StartScale::kTdt, false, false,
     "astrometric geocentric places (F3 F2)", &MenuTableRun},
    {"heliocentric", ReportKind::kHeliocentric, true, Options(O::kOutput), kTables, StartScale::kTdt, false, false,
     "heliocentric ecliptic coordinates of date (F3 F3)", &MenuTableRun},
    {"barycentric", ReportKind::kBarycentric, true, Options(O::kOutput), kTables, StartScale::kTdt, false, false,
     "barycentric rectangular coordinates (F3 F4)", &MenuTableRun},
    {"physical", ReportKind::kPhysical, true, Options(O::kRotation, O::kOutput), kTables, StartScale::kTdt, false, false,
     "physical ephemeris, illumination; --rotation for rotation (F4)", &MenuTableRun},
    {"sidereal", ReportKind::kSidereal, false, Options(O::kOutput), kTables, StartScale::kUt, false, false,
     "Greenwich and local sidereal times (F5)", &MenuTableRun},
    {"riseset", ReportKind::kRiseSet, true, Options(O::kTwilight, O::kExact, O::kOutput),
     Formats(F::kText, F::kRecords, F::kCsv, F::kSvg), StartScale::kTdt, true, false,
     "rise, transit and set; --twilight adds twilight, SUN only (F6);\n"
     "--exact: true crossings, day by day in zone time",
     &RiseSetRun, &CheckRiseSet},
    {"navigation", ReportKind::kNavigation, true, Options(O::kOutput), kTables, StartScale::kUt, false, false,
     "navigation table for an object and the Sun, or ALL (F7)", &MenuTableRun},
    {"daily", ReportKind::kDaily, false, Options(O::kOutput), kTables, StartScale::kTdt, false, false,
     "daily configuration of the Sun, Moon and planets (F8)", &MenuTableRun},
    {"events", ReportKind::kEvents, false, Options(O::kDays, O::kOnly), kPhenomena, StartScale::kUt, true, true,
     "phenomena of the year: Moon phases, seasons, apsides, planets'\n"
     "conjunctions, oppositions, elongations and stations, the Moon's\n"
     "conjunctions, nodes and extreme declinations, Venus' greatest\n"
     "brilliancy, perihelia and aphelia, passages of the zodiac's\n"
     "bright stars, occultations and transits (no menu key)",
     &EventsRun},
    {"altaz", ReportKind::kAltAz, true, Options(O::kOutput), kTables, StartScale::kUt, true, false,
     "topocentric azimuth and altitude from --start (UT)", &SkyRun},
    {"tonight", ReportKind::kTonight, false, Options(O::kOutput), kTables, StartScale::kZone, true, false,
     "the night from the start date: Sun, twilight, Moon, planets", &SkyRun},
    {"eclipses", ReportKind::kEclipses, false, Options(O::kDays),
     Formats(F::kText, F::kCsv, F::kSvg, F::kIcs), StartScale::kUt, true, true,
     "solar and lunar eclipses of the year of the tables (or of\n"
     "--start, --days); with --lat, --lon or --height what is seen there;\n"
     "--format svg: the map of the window's first solar eclipse",
     &EclipsesRun},
    {"moon", ReportKind::kMoon, false, Options(), Formats(F::kText, F::kCsv), StartScale::kTdt, false, false,
     "the Moon day by day: libration, colongitude, axis, illuminated\n"
     "fraction, age, distance, semi-diameter",
     &MoonRun},
    {"occultations", ReportKind::kOccultations, false, Options(O::kDays, O::kOnly, O::kMagnitude), kPhenomena,
     StartScale::kUt, true, true,
     "occultations of the planets and stars by the Moon, as eclipses;\n"
     "--only planets,stars, --mag M (stars brighter than M, 4.5)",
     &OccultationsRun, &CheckOccultationsOnly},
    {"transits", ReportKind::kTransits, false, Options(O::kDays), kPhenomena, StartScale::kUt, true, true,
     "transits of Mercury and Venus across the Sun, as eclipses", &TransitsRun},
    {"planets", ReportKind::kPlanets, false, Options(), Formats(F::kText, F::kRecords, F::kCsv, F::kSvg),
     StartScale::kUt, true, true,
     "the planets' year: each day's rise, transit and set of Mercury\n"
     "to Saturn and the Sun's twilights (--format svg: as a chart;\n"
     "--start, --lines: the days from --start's zone day)",
     &PlanetsRun},
    {"skychart", ReportKind::kSkyChart, false, Options(O::kMagnitude), Formats(F::kSvg), StartScale::kUt, true, false,
     "the sky above the horizon as an SVG chart, at --start (UT) or\n"
     "at the end of nautical twilight tonight; --mag M: stars to M",
     &SkyChartRun},
};

// Indexed by the numeric value of OutputFormat, so the order here must be that of the enumerators,
// and a new format needs its name at the matching place and a larger array size.
constexpr std::array<std::string_view, 5> kFormatNames = {"text", "records", "csv", "svg", "ics"};

}  // namespace

std::span<const OptionRow> OptionTable() { return kOptions; }

// Finds the row by its enumerator and not by position, so the rows of kOptions may be reordered
// freely.
const OptionRow& RowOf(Option option) {
  for (const OptionRow& row : kOptions) {
    if (row.option == option) return row;
  }
  // Reached only when an enumerator has no row. The reference must refer to something, so the
  // start row stands in, and a forgotten row shows up as the wrong name and help and not as a
  // crash.
  return kOptions[0];
}

std::span<const ReportRow> ReportTable() { return kReports; }

// The comparison is exact and case-sensitive: moon is found, Moon is not. Unlike RowOf, this
// lookup takes text that may match nothing, so it answers with a null pointer that the caller must
// test.
const ReportRow* FindReport(std::string_view name) {
  for (const ReportRow& row : kReports) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const ReportRow& RowOf(ReportKind kind) {
  for (const ReportRow& row : kReports) {
    if (row.kind == kind) return row;
  }
  // As for options, a kind without a row yields the first row, here apparent, so every ReportKind
  // needs its row in the table.
  return kReports[0];
}

std::span<const std::string_view> FormatNameList() { return kFormatNames; }

// The index is not range-checked, so the value must be one of the five formats that have a name.
std::string_view FormatName(OutputFormat format) { return kFormatNames[static_cast<std::size_t>(format)]; }

}  // namespace deskeph::cli
