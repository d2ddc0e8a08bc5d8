#include "cli/CommandLine.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "cli/EventsReport.h"
#include "cli/OccultationReport.h"
#include "ephemeris/DayNumber.h"
#include "ephemeris/StoredEphemeris.h"
#include "shell/DateConversion.h"
#include "shell/InitialValues.h"

#ifndef DESKEPH_VERSION
#define DESKEPH_VERSION "0.0.0"
#endif

namespace deskeph::cli {

namespace {

struct ReportRow {
  std::string_view name;
  ReportKind kind;
};

constexpr std::array<ReportRow, 18> kReports = {{
    {"apparent", ReportKind::kApparent},
    {"astrometric", ReportKind::kAstrometric},
    {"heliocentric", ReportKind::kHeliocentric},
    {"barycentric", ReportKind::kBarycentric},
    {"physical", ReportKind::kPhysical},
    {"sidereal", ReportKind::kSidereal},
    {"riseset", ReportKind::kRiseSet},
    {"navigation", ReportKind::kNavigation},
    {"daily", ReportKind::kDaily},
    {"events", ReportKind::kEvents},
    {"altaz", ReportKind::kAltAz},
    {"tonight", ReportKind::kTonight},
    {"eclipses", ReportKind::kEclipses},
    {"moon", ReportKind::kMoon},
    {"occultations", ReportKind::kOccultations},
    {"transits", ReportKind::kTransits},
    {"skychart", ReportKind::kSkyChart},
    {"planets", ReportKind::kPlanets},
}};

struct FormatRow {
  std::string_view name;
  OutputFormat format;
};

constexpr std::array<FormatRow, 5> kFormats = {{
    {"text", OutputFormat::kText},
    {"records", OutputFormat::kRecords},
    {"csv", OutputFormat::kCsv},
    {"svg", OutputFormat::kSvg},
    {"ics", OutputFormat::kIcs},
}};

bool TakesObject(ReportKind kind) {
  return kind != ReportKind::kSidereal && kind != ReportKind::kDaily && kind != ReportKind::kEvents &&
         kind != ReportKind::kTonight && kind != ReportKind::kEclipses && kind != ReportKind::kMoon &&
         kind != ReportKind::kOccultations && kind != ReportKind::kTransits && kind != ReportKind::kSkyChart &&
         kind != ReportKind::kPlanets;
}

// A real number written in full, with an optional sign; the locale's decimal point plays no part.
bool ParseReal(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseInteger(std::string_view text, long& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Digits only, exactly `count` of them, from position `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

using ephemeris::JulianDayNumber;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// YYYY-MM-DD, optionally followed by Thh:mm or Thh:mm:ss[.fff], in the report's time scale. A
// zone designator (Z, +01:00) is refused: the date is not converted from UT.
bool ParseIsoDate(std::string_view text, double& julianDate) {
  int year = 0, month = 0, day = 0;
  if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) ||
      text[7] != '-' || !Digits(text, 8, 2, day)) {
    return false;
  }
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  if (day > kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0)) return false;
  std::string_view rest = text.substr(10);
  double seconds = 0.0;
  if (!rest.empty()) {
    int hour = 0, minute = 0;
    if (rest.size() < 6 || (rest[0] != 'T' && rest[0] != 't') || !Digits(rest, 1, 2, hour) || rest[3] != ':' ||
        !Digits(rest, 4, 2, minute) || hour > 23 || minute > 59) {
      return false;
    }
    double second = 0.0;
    if (rest.size() > 6) {
      int whole = 0;
      if (rest[6] != ':' || !Digits(rest, 7, 2, whole)) return false;
      second = whole;
      if (rest.size() > 9) {
        if (rest[9] != '.' || rest.size() == 10) return false;
        int digit = 0;
        double scale = 0.1;
        for (std::size_t i = 10; i < rest.size(); ++i, scale /= 10) {
          if (!Digits(rest, i, 1, digit)) return false;
          second += digit * scale;
        }
      }
      if (second >= 60.0) return false;
    }
    seconds = hour * 3600.0 + minute * 60.0 + second;
  }
  julianDate = static_cast<double>(JulianDayNumber(year, month, day)) - 0.5 + seconds / 86400.0;
  return true;
}

bool FormatOf(std::string_view name, OutputFormat& format) {
  for (const FormatRow& row : kFormats) {
    if (row.name == name) {
      format = row.format;
      return true;
    }
  }
  return false;
}

std::string_view FormatNameOf(OutputFormat format) {
  for (const FormatRow& row : kFormats) {
    if (row.format == format) return row.name;
  }
  return {};
}

std::string FormatNames() {
  std::string names;
  for (const FormatRow& row : kFormats) names += (names.empty() ? "" : ", ") + std::string(row.name);
  return names;
}

enum OptionId {
  kHelp = 'h',
  kVersion = 256, kStart, kInterval, kLines, kLatitude, kLongitude, kZone, kCatalog, kDefaults, kFormat, kOutput,
  kYearOption, kRotation, kTwilight, kDays, kOnly, kHeight, kExact, kTopocentric, kMag,
};

constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"start", required_argument, nullptr, kStart},
    {"interval", required_argument, nullptr, kInterval},
    {"lines", required_argument, nullptr, kLines},
    {"lat", required_argument, nullptr, kLatitude},
    {"lon", required_argument, nullptr, kLongitude},
    {"zone", required_argument, nullptr, kZone},
    {"catalog", required_argument, nullptr, kCatalog},
    {"defaults", required_argument, nullptr, kDefaults},
    {"format", required_argument, nullptr, kFormat},
    {"output", required_argument, nullptr, kOutput},
    {"year", required_argument, nullptr, kYearOption},
    {"rotation", no_argument, nullptr, kRotation},
    {"twilight", no_argument, nullptr, kTwilight},
    {"days", required_argument, nullptr, kDays},
    {"only", required_argument, nullptr, kOnly},
    {"height", required_argument, nullptr, kHeight},
    {"exact", no_argument, nullptr, kExact},
    {"topocentric", no_argument, nullptr, kTopocentric},
    {"mag", required_argument, nullptr, kMag},
    {nullptr, 0, nullptr, 0},
};

// The long options whose names begin with a long option as given (up to any '='): getopt takes an
// unambiguous abbreviation such as --lin, and refuses --l. Null when there is none or the text
// is not a long option; the first match otherwise, with the count of matches.
const option* MatchLongOption(std::string_view given, int& matches) {
  matches = 0;
  if (given.size() < 3 || given.substr(0, 2) != "--") return nullptr;
  given.remove_prefix(2);
  given = given.substr(0, given.find('='));
  const option* first = nullptr;
  for (const option& o : kLongOptions) {
    if (o.name == nullptr || std::string_view(o.name).substr(0, given.size()) != given) continue;
    if (std::string_view(o.name) == given) {  // an exact name is never ambiguous
      matches = 1;
      return &o;
    }
    if (matches++ == 0) first = &o;
  }
  return first;
}

// One option's value into the options; false with a message when it is not acceptable.
bool TakeValue(int id, std::string_view value, CommandLineOptions& options, std::string& error) {
  const std::string quoted = "'" + std::string(value) + "'";
  double real = 0.0;
  long whole = 0;
  switch (id) {
    case kStart:
      if (!ParseDate(value, real)) {
        error = "--start " + quoted + ": not a date (a Julian date, yymmdd.hhmmss, or YYYY-MM-DD[Thh:mm[:ss]])";
        return false;
      }
      options.startDate = real;
      return true;
    case kInterval:
      if (!ParseStep(value, real)) {
        error = "--interval " + quoted + ": not a step (days, or a number with d, h, m or s; 0 to 999 days)";
        return false;
      }
      options.intervalDays = real;
      return true;
    case kLines:
      if (!ParseInteger(value, whole) || whole < 1 || whole > 32767) {
        error = "--lines " + quoted + ": not a number of lines from 1 to 32767";
        return false;
      }
      options.lineCount = static_cast<int>(whole);
      return true;
    case kLatitude:
      if (!ParseReal(value, real) || real < -90.0 || real > 90.0) {
        error = "--lat " + quoted + ": not a latitude in degrees from -90 to 90 (north positive)";
        return false;
      }
      options.latitude = real;
      return true;
    case kLongitude:
      if (!ParseReal(value, real) || real < -360.0 || real > 360.0) {
        error = "--lon " + quoted + ": not a longitude in degrees from -360 to 360 (east positive)";
        return false;
      }
      options.longitude = real;
      return true;
    case kZone:
      if (!ParseInteger(value, whole) || whole < -23 || whole > 23) {
        error = "--zone " + quoted + ": not a whole number of hours from -23 to 23 (zone time minus UT)";
        return false;
      }
      options.timeZone = static_cast<int>(whole);
      return true;
    case kHeight:
      if (!ParseReal(value, real) || real < shell::kLowestHeight || real > shell::kHighestHeight) {
        error = "--height " + quoted + ": not a height in metres above the WGS84 ellipsoid from -12000 to 100000";
        return false;
      }
      options.height = real;
      return true;
    case kCatalog:
      if (value.find_first_not_of(' ') == std::string_view::npos) {
        error = "--catalog " + quoted + ": give a catalog number or a file name";
        return false;
      }
      options.catalog = std::string(value);
      return true;
    case kDefaults:
      if (value.empty()) {
        error = "--defaults: the file name is empty";
        return false;
      }
      options.defaults = std::string(value);
      return true;
    case kOutput:
      // F2 reads the name into 40 characters, trailing blanks dropped.
      if (value.find_first_not_of(' ') == std::string_view::npos || value.size() > 40 || value.back() == ' ') {
        error = "--output " + quoted + ": give a file name of 1 to 40 characters, not ending in a blank";
        return false;
      }
      options.output = std::string(value);
      return true;
    case kFormat:
      if (!FormatOf(value, options.format)) {
        error = "--format " + quoted + ": not a format (" + FormatNames() + ")";
        return false;
      }
      return true;
    case kYearOption:
      if (!ParseInteger(value, whole) || whole < ephemeris::kFirstYear || whole > ephemeris::kLastYear) {
        error = "--year " + quoted + ": the years are " + std::to_string(ephemeris::kFirstYear) + " to " +
                std::to_string(ephemeris::kLastYear);
        return false;
      }
      options.year = static_cast<int>(whole);
      return true;
    case kDays:
      if (!ParseReal(value, real) || real <= 0.0 || real > 400.0) {
        error = "--days " + quoted + ": not a number of days above 0, at most 400";
        return false;
      }
      options.days = real;
      return true;
    case kMag:
      if (!ParseReal(value, real) || real < -30.0 || real > 30.0) {
        error = "--mag " + quoted + ": not a magnitude from -30 to 30";
        return false;
      }
      options.magnitudeLimit = real;
      return true;
    case kOnly: {
      options.onlyGroups.clear();
      std::string_view rest = value;
      while (true) {
        const std::string_view name = rest.substr(0, rest.find(','));
        events::EventGroup group{};
        bool available = false;
        if (!EventGroupNamed(name, group, available)) {
          error = "--only " + quoted + ": '" + std::string(name) + "' is not a group (" + EventGroupNames() + ")";
          return false;
        }
        if (!available) {
          error = "--only " + quoted + ": the " + std::string(name) + " are not searched by this version";
          return false;
        }
        options.onlyGroups.push_back(group);
        if (name.size() == rest.size()) return true;
        rest.remove_prefix(name.size() + 1);
      }
    }
    default:
      return false;
  }
}

}  // namespace

bool ParseDate(std::string_view text, double& julianDate) {
  if (text.find('-', 1) != std::string_view::npos) return ParseIsoDate(text, julianDate);
  double value = 0.0;
  if (!ParseReal(text, value) || value < 0.0) return false;
  if (value > 999999.0) {
    julianDate = value;
    return true;
  }
  if (value <= 999.0) return false;
  // yymmdd.hhmmss: the month and day must be there; the menu's conversion does the rest.
  const int month = static_cast<int>(std::fmod(value, 10000.0) / 100.0);
  const int day = static_cast<int>(std::fmod(value, 100.0));
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  shell::DateConverter converter;
  julianDate = converter.ConvertEnteredDate(value);
  return true;
}

bool ParseStep(std::string_view text, double& days) {
  double unit = 1.0;
  if (!text.empty()) {
    switch (text.back()) {
      case 'd': unit = 1.0; break;
      case 'h': unit = 1.0 / 24.0; break;
      case 'm': unit = 1.0 / 1440.0; break;
      case 's': unit = 1.0 / 86400.0; break;
      default: unit = 0.0; break;
    }
    if (unit != 0.0) {
      text.remove_suffix(1);
    } else {
      unit = 1.0;
    }
  }
  double value = 0.0;
  if (!ParseReal(text, value) || value < 0.0) return false;
  days = value * unit;
  // Larger values would be read by the menu's conversion as calendar dates.
  return days <= 999.0;
}

std::string_view ReportName(ReportKind kind) {
  for (const ReportRow& row : kReports) {
    if (row.kind == kind) return row.name;
  }
  return {};
}

bool IsInteractive(const CommandLineOptions& options) {
  return !options.help && !options.version && !options.report;
}

bool ParseCommandLine(int argc, char** argv, CommandLineOptions& options, std::string& error) {
  options = CommandLineOptions{};
  optind = 0;  // a fresh scan (GNU), also when called again
  opterr = 0;
  bool onlyDefaults = true;
  int id = 0;
  while ((id = getopt_long(argc, argv, ":h", kLongOptions, nullptr)) != -1) {
    if (id == '?') {
      // getopt names a failed short option in optopt; a failed long option is the argument itself.
      const std::string argument = argv[optind - 1];
      const bool isLong = argument.rfind("--", 0) == 0;
      const std::string given = isLong ? argument.substr(0, argument.find('='))
                                       : optopt > 0 && optopt < 256 ? std::string("-") + static_cast<char>(optopt)
                                                                   : argument;
      int matches = 0;
      const option* match = isLong ? MatchLongOption(argument, matches) : nullptr;
      if (matches > 1) {
        error = "ambiguous option '" + given + "' (see deskeph --help)";
      } else if (match != nullptr && match->has_arg == no_argument && argument.find('=') != std::string::npos) {
        error = "option '--" + std::string(match->name) + "' takes no value";
      } else {
        error = "unknown option '" + given + "' (see deskeph --help)";
      }
      return false;
    }
    if (id == ':') {
      error = "option '" + std::string(argv[optind - 1]) + "' needs a value";
      return false;
    }
    // --defaults and --year also concern the interactive program.
    if (id != kDefaults && id != kYearOption) onlyDefaults = false;
    switch (id) {
      case kHelp: options.help = true; break;
      case kVersion: options.version = true; break;
      case kRotation: options.rotation = true; break;
      case kTwilight: options.twilight = true; break;
      case kExact: options.exact = true; break;
      case kTopocentric: options.topocentric = true; break;
      default:
        if (!TakeValue(id, optarg != nullptr ? optarg : "", options, error)) return false;
        break;
    }
  }
  if (options.help || options.version) return true;

  std::vector<std::string_view> operands(argv + optind, argv + argc);
  if (operands.empty()) {
    if (onlyDefaults) return true;
    error = "no report named (see deskeph --help)";
    return false;
  }
  for (const ReportRow& row : kReports) {
    if (row.name == operands[0]) options.report = row.kind;
  }
  if (!options.report) {
    error = "unknown report '" + std::string(operands[0]) + "' (see deskeph --help)";
    return false;
  }
  const ReportKind kind = *options.report;
  const std::string name(ReportName(kind));
  if (!TakesObject(kind)) {
    if (operands.size() > 1) {
      error = "the " + name + " report takes no object ('" + std::string(operands[1]) + "')";
      return false;
    }
  } else {
    if (operands.size() < 2 || operands[1].find_first_not_of(' ') == std::string_view::npos) {
      error = "the " + name + " report needs an object name";
      return false;
    }
    if (operands.size() > 2) {
      error = "too many arguments ('" + std::string(operands[2]) + "')";
      return false;
    }
    options.object = std::string(operands[1]);
  }
  if (options.rotation && kind != ReportKind::kPhysical) {
    error = "--rotation is for the physical report";
    return false;
  }
  if (options.twilight && kind != ReportKind::kRiseSet) {
    error = "--twilight is for the riseset report";
    return false;
  }
  if (options.exact && kind != ReportKind::kRiseSet) {
    error = "--exact is for the riseset report";
    return false;
  }
  if (options.topocentric && kind != ReportKind::kApparent) {
    error = "--topocentric is for the apparent report";
    return false;
  }
  if (kind == ReportKind::kOccultations || kind == ReportKind::kTransits) {
    return CheckOccultationOptions(options, error);
  }
  if (options.magnitudeLimit && kind != ReportKind::kSkyChart) {
    error = "--mag is for the occultations report and the skychart report";
    return false;
  }
  if ((options.days || !options.onlyGroups.empty()) && kind != ReportKind::kEvents &&
      !(options.days && kind == ReportKind::kEclipses)) {
    error = options.days ? "--days is for the events report and the eclipses report" : "--only is for the events report";
    return false;
  }
  if (kind == ReportKind::kEvents) {
    // The menu's values that the phenomena do not use, refused rather than passed over.
    const std::pair<bool, const char*> unused[] = {
        {options.intervalDays.has_value(), "--interval"}, {options.lineCount.has_value(), "--lines"},
        {options.latitude.has_value(), "--lat"},          {options.longitude.has_value(), "--lon"},
        {options.catalog.has_value(), "--catalog"},       {options.output.has_value(), "--output"},
    };
    for (const auto& [given, option] : unused) {
      if (given) {
        error = std::string(option) + " is not for the events report (see deskeph --help)";
        return false;
      }
    }
  }
  if (kind == ReportKind::kEclipses) {
    if (options.latitude.has_value() != options.longitude.has_value()) {
      error = options.latitude ? "--lat needs --lon as well" : "--lon needs --lat as well";
      return false;
    }
    if (options.height && !options.latitude) {
      error = "--height needs --lat and --lon";
      return false;
    }
    if (options.format != OutputFormat::kText && options.format != OutputFormat::kCsv &&
        options.format != OutputFormat::kIcs && options.format != OutputFormat::kSvg) {
      error = "--format '" + std::string(FormatNameOf(options.format)) +
              "': the eclipses report is given as text, csv, ics or svg (the map of its first solar eclipse)";
      return false;
    }
    return true;
  }
  if (kind == ReportKind::kMoon && options.format != OutputFormat::kText && options.format != OutputFormat::kCsv) {
    error = "--format '" + std::string(FormatNameOf(options.format)) + "': the moon report is given as text or csv";
    return false;
  }
  if (kind == ReportKind::kMoon && options.output) {
    error = "--output is not for the moon report (see deskeph --help)";
    return false;
  }
  if (kind == ReportKind::kEvents && options.format != OutputFormat::kText && options.format != OutputFormat::kCsv &&
      options.format != OutputFormat::kIcs) {
    error = "--format: the events report is given as text, csv or ics";
    return false;
  }
  if (options.format == OutputFormat::kIcs && kind != ReportKind::kEvents) {
    error = "--format 'ics': not a format of this report: ics is the calendar of the events and eclipses reports";
    return false;
  }
  if (options.format == OutputFormat::kSvg && (kind == ReportKind::kSkyChart || kind == ReportKind::kPlanets)) {
    return true;
  }
  if (options.format == OutputFormat::kSvg && (kind != ReportKind::kRiseSet || !options.twilight)) {
    error = "--format 'svg': not a format of this report: svg is the daylight chart of riseset SUN --twilight";
    return false;
  }
  return true;
}

std::string UsageText() {
  return R"(Usage: deskeph                          the interactive program (menu of function keys)
       deskeph [OPTIONS] REPORT [OBJECT]  one report to standard output
       deskeph --help | -h
       deskeph --version

Reports (the menu key in brackets):
  apparent OBJECT       apparent geocentric places (F3 F1); --topocentric: from the place
  astrometric OBJECT    astrometric geocentric places (F3 F2)
  heliocentric OBJECT   heliocentric ecliptic coordinates of date (F3 F3)
  barycentric OBJECT    barycentric rectangular coordinates (F3 F4)
  physical OBJECT       physical ephemeris, illumination; --rotation for rotation (F4)
  sidereal              Greenwich and local sidereal times (F5)
  riseset OBJECT        rise, transit and set; --twilight adds twilight, SUN only (F6);
                        --exact: true crossings, day by day in zone time
  navigation OBJECT     navigation table for an object and the Sun, or ALL (F7)
  daily                 daily configuration of the Sun, Moon and planets (F8)
  events                phenomena of the year: Moon phases, seasons, apsides, planets'
                        conjunctions, oppositions, elongations and stations, the Moon's
                        conjunctions, nodes and extreme declinations, Venus' greatest
                        brilliancy, perihelia and aphelia, passages of the zodiac's
                        bright stars (no menu key)
  altaz OBJECT          topocentric azimuth and altitude from --start (UT)
  tonight               the night from the start date: Sun, twilight, Moon, planets
  eclipses              solar and lunar eclipses of the year of the tables (or of
                        --start, --days); with --lat and --lon what is seen there
  moon                  the Moon day by day (TDT): libration, colongitude, axis,
                        illuminated fraction, age, distance, semi-diameter
  occultations          occultations of the planets and stars by the Moon, as eclipses;
                        --only planets,stars, --mag M (stars brighter than M, 4.5)
  transits              transits of Mercury and Venus across the Sun, as eclipses
  planets               the planets' year: each day's rise, transit and set of Mercury
                        to Saturn and the Sun's twilights (--format svg: as a chart)
  skychart              the sky above the horizon as an SVG chart, at --start (UT) or
                        at the end of nautical twilight tonight; --mag M: stars to M

OBJECT is taken as the menu takes it: a name or abbreviation (MARS, MA, SIRIUS),
a catalog record number, with _ for a blank and ? for any character.

Options (each overrides the defaults file):
  --start DATE        Julian date (2448300.5), yymmdd.hhmmss (910101.12) or ISO 8601
                      (1991-03-21, 1991-03-21T18:00, 1991-03-21T18:00:30), in the
                      report's time scale: TDT for places, UT for sidereal, navigation,
                      events and eclipses
                      (yy: 1950 to 2049; 2050 to 2059 as a Julian date or ISO 8601)
  --interval STEP     days (1, 0.25) or with a unit: 6h, 30m, 90s, 2d
  --lines N           number of table lines
  --lat DEG           latitude, north positive
  --lon DEG           longitude, east positive
  --zone H            time zone, zone time minus UT, whole hours
  --height M          metres above the WGS84 ellipsoid (default 0; -12000 to 100000)
  --catalog N|FILE    catalog number or catalog file, as F9
  --defaults FILE     read FILE in place of ./DE.DFT (also for the interactive program)
  --format FORMAT     text (default; as on the screen), records (the bytes F2's file
                      receives: code page 437, carriage control, CR LF), csv, svg
                      (riseset SUN --twilight: the daylight and twilight chart;
                      planets: the planets' year; eclipses: the map of the first
                      solar eclipse),
                      ics (events, eclipses, occultations, transits: an iCalendar file)
  --output FILE       also append the records to FILE, as F2 does
  --year YYYY         the year of the ephemeris, 1960 to 2059 (default 1991, built in;
                      also for the interactive program)
  --rotation          physical: the rotation table
  --twilight          riseset SUN: the twilight table as well
  --days N            events, eclipses, occultations, transits: the window's days from
                      --start (UT; default
                      the year of the tables, January 1 0h UT to January 1 0h UT)
  --only GROUP,...    events: phases, seasons, apsides, planets, moon, eclipses,
                      stars, occultations, transits;
                      occultations: planets, stars
  --mag M             occultations: the stars brighter than magnitude M (default 4.5);
                      skychart: the faintest stars drawn (default 5)
  --exact             riseset: exact rise, transit and set (and twilight) by day
  --topocentric       apparent: places seen from the observer
  -h, --help          this text
  --version           the version, the ephemeris span and the years of --year

Exit status: 0 done, 2 usage or input error (message on standard error),
3 the table ended early at the edge of the ephemeris span.

Examples:
  deskeph apparent MARS --start 1991-03-21 --lines 10
  deskeph riseset SUN --twilight --lat 51.5 --lon 0 --zone 0 --lines 7
  deskeph sidereal --start 2448300.5 --interval 6h --format csv
  deskeph events --only phases,seasons --year 2027 --format ics > sky-2027.ics
  deskeph occultations --year 2024 --lat -33.45 --lon -70.67 --zone -4
  deskeph transits --year 2019 --lat 50.11 --lon 8.68 --format csv
  deskeph riseset MOON --exact --lat 70 --lon 20 --zone 1 --lines 30
  deskeph tonight --lat 40 --lon -90 --zone -6 --start 1991-12-10
  deskeph eclipses --year 2024 --lat 32.78 --lon -96.8 --zone -5
)";
}

std::string VersionText(const ephemeris::YearEphemeris& year, const std::string& source) {
  const ephemeris::EphemerisSpan& span = year.span;
  const shell::CalendarDate first = shell::JulianToCalendar(span.firstDate);
  const shell::CalendarDate last = shell::JulianToCalendar(span.lastDate);
  char text[256];
  std::snprintf(text, sizeof text,
                "deskeph %s\nEphemeris span: %d %.*s %d to %d %.*s %d (JD %.1f to %.1f, TDB)\n",
                DESKEPH_VERSION, first.year, static_cast<int>(first.monthName.size()), first.monthName.data(), first.day,
                last.year, static_cast<int>(last.monthName.size()), last.monthName.data(), last.day, span.firstDate,
                span.lastDate);
  char yearText[160];
  std::snprintf(yearText, sizeof yearText, "Tables of the year %d, TDT - UT %.2f s\nWith --year: %d to %d\n",
                year.year, year.deltaT, ephemeris::kFirstYear, ephemeris::kLastYear);
  return text +
         (source.empty() ? std::string("Source: JPL DE200, as Chebyshev series compiled into the program\n")
                         : "Source: JPL DE200, as Chebyshev series read from " + source + "\n") +
         yearText;
}

}  // namespace deskeph::cli
