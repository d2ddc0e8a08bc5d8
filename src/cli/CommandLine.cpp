/*
 * Turns the argument vector into CommandLineOptions or one error message, and composes the help
 * and version texts. ParseCommandLine lets getopt_long split the arguments, passes option values
 * to TakeValue, then finds the report's row and holds the object, the options and the format
 * against it. The same option and report tables feed getopt, these checks and the help, so the
 * three agree. The scan runs on getopt's global variables, so two parses must not run at the same
 * time.
 */
#include "cli/CommandLine.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <utility>

#include "cli/InitialValueChecks.h"
#include "cli/ReportTable.h"
#include "ephemeris/DayNumber.h"
#include "ephemeris/StoredEphemeris.h"
#include "shell/DateConversion.h"
#include "shell/InitialValues.h"
#include "views/EventsViews.h"

#ifndef DESKEPH_VERSION
// Used when the build defines no version. A definition must be a string literal, because
// VersionText joins it to the literals beside it.
#define DESKEPH_VERSION "0.0.0"
#endif

namespace deskeph::cli {

namespace {

// A real number written in full, with an optional sign; the locale's decimal point plays no part.
bool ParseReal(std::string_view text, double& value) {
  // from_chars reads a leading minus but refuses a plus, so one plus is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must reach the end of the text, so 12x fails; the last test refuses inf and nan,
  // which from_chars accepts.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Works as ParseReal does for whole numbers: 1.5 fails because reading stops at the point, and a
// number too large for long fails through the error code.
bool ParseInteger(std::string_view text, long& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Digits only, exactly `count` of them, from position `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  // Keeps the loop inside the text; callers can therefore ask for digits past the end and get
  // false.
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

using ephemeris::JulianDayNumber;

// 1900 is no leap year, 2000 is one.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// YYYY-MM-DD, optionally followed by Thh:mm or Thh:mm:ss[.fff], in the report's time scale. A
// zone designator (Z, +01:00) is refused: the date is not converted from UT.
bool ParseIsoDate(std::string_view text, double& julianDate) {
  int year = 0, month = 0, day = 0;
  // The order matters: the length is tested before positions 4 and 7 are read, so a short text is
  // refused without reading beyond it.
  if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) ||
      text[7] != '-' || !Digits(text, 8, 2, day)) {
    return false;
  }
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // Adds the 29th in February of a leap year: 2024-02-29 passes, 2023-02-29 does not.
  if (day > kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0)) return false;
  std::string_view rest = text.substr(10);
  double seconds = 0.0;
  if (!rest.empty()) {
    int hour = 0, minute = 0;
    // The shortest time is Thh:mm, six characters; that test stands first because the ones after
    // it index into the text.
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
        // A point needs at least one digit after it, so T02:00:30. is refused, as is a zone
        // designator after the seconds.
        if (rest[9] != '.' || rest.size() == 10) return false;
        int digit = 0;
        double scale = 0.1;
        // Adds the fraction digit by digit: .25 gives 2 x 0.1 + 5 x 0.01. Any character that is no
        // digit, such as a closing Z, ends the parse with false.
        for (std::size_t i = 10; i < rest.size(); ++i, scale /= 10) {
          if (!Digits(rest, i, 1, digit)) return false;
          second += digit * scale;
        }
      }
      // Seconds stop below 60, so a leap second written as :60 is refused.
      if (second >= 60.0) return false;
    }
    seconds = hour * 3600.0 + minute * 60.0 + second;
  }
  // A Julian day number belongs to noon, so half a day is taken off to reach midnight. 2000-01-01
  // has number 2451545 and gives 2451544.5; with T12:00 the 43200 seconds add 0.5 and give
  // 2451545.0.
  julianDate = static_cast<double>(JulianDayNumber(year, month, day)) - 0.5 + seconds / 86400.0;
  return true;
}

// The index in the name list is cast to the enumerator, so the list and OutputFormat must keep the
// same order. On false, format is left as it was.
bool FormatOf(std::string_view name, OutputFormat& format) {
  const auto names = FormatNameList();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      format = static_cast<OutputFormat>(i);
      return true;
    }
  }
  return false;
}

std::string NameList(std::span<const std::string_view> names) {
  std::string list;
  for (std::string_view name : names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

std::string FormatNames() { return NameList(FormatNameList()); }

// getopt's ids of the options: 256 and up in the order of the vocabulary; -h is 'h'.
constexpr int kFirstId = 256;
// Starting at 256 keeps these ids clear of the characters getopt returns itself: 'h', '?' and ':'.
// ParseCommandLine subtracts kFirstId to get the Option back.
int IdOf(Option option) { return kFirstId + static_cast<int>(option); }

// getopt's table, made from the vocabulary.
const std::vector<option>& LongOptions() {
  static const std::vector<option> options = [] {
    std::vector<option> list;
    for (const OptionRow& row : OptionTable()) {
      static std::vector<std::string> names;  // stable storage for the names
      // getopt gets a bare pointer, so a name in the table must end with a null character, as a
      // literal does, and must outlive the list. A row without a value name becomes a flag that
      // takes no value.
      list.push_back(option{row.name.data(), row.valueName.empty() ? no_argument : required_argument, nullptr,
                            IdOf(row.option)});
    }
    // getopt_long finds the end of its table by this entry of zeros; MatchLongOption skips it by
    // its null name.
    list.push_back(option{nullptr, 0, nullptr, 0});
    return list;
  }();
  return options;
}

// The long options whose names begin with a long option as given (up to any '='): getopt takes an
// unambiguous abbreviation such as --lin, and refuses --l. Null when there is none or the text
// is not a long option; the first match otherwise, with the count of matches.
const option* MatchLongOption(std::string_view given, int& matches) {
  // Used only to word an error after getopt has refused an argument. With --l, for instance,
  // lines, lat and lon all count as matches, and the caller reports an ambiguity.
  matches = 0;
  if (given.size() < 3 || given.substr(0, 2) != "--") return nullptr;
  given.remove_prefix(2);
  given = given.substr(0, given.find('='));
  const option* first = nullptr;
  for (const option& o : LongOptions()) {
    if (o.name == nullptr || std::string_view(o.name).substr(0, given.size()) != given) continue;
    if (std::string_view(o.name) == given) {  // an exact name is never ambiguous
      matches = 1;
      return &o;
    }
    if (matches++ == 0) first = &o;
  }
  return first;
}

// The value of an initial value's option (a whole number for the whole ones) within the limits
// the defaults file's values have as well; false with the option's message.
template <typename T>
bool TakeLimited(std::string_view option, InitialValue which, std::string_view value, std::optional<T>& into,
                 std::string& error) {
  double number = 0.0;
  bool parsed = false;
  // The type of the target field selects the parser, so a whole-number field refuses 10.5 where a
  // real one takes it. The number then passes through a double, so that both kinds share one limit
  // check.
  if constexpr (std::is_integral_v<T>) {
    long whole = 0;
    parsed = ParseInteger(value, whole);
    number = static_cast<double>(whole);
  } else {
    parsed = ParseReal(value, number);
  }
  // The target is set only after this test, so a refused value does not touch what an earlier
  // option stored.
  if (!parsed || !WithinLimits(which, number)) {
    error = std::string(option) + " '" + std::string(value) + "': " + LimitText(which);
    return false;
  }
  into = static_cast<T>(number);
  return true;
}

// One option's value into the options; false with a message when it is not acceptable.
bool TakeValue(Option id, std::string_view value, CommandLineOptions& options, std::string& error) {
  // Made before the switch because nearly all the messages below quote the value as it was typed.
  const std::string quoted = "'" + std::string(value) + "'";
  double real = 0.0;
  long whole = 0;
  switch (id) {
    case Option::kStart:
      if (!ParseDate(value, real)) {
        error = "--start " + quoted + ": not a date (a Julian date, yymmdd.hhmmss, or YYYY-MM-DD[Thh:mm[:ss]])";
        return false;
      }
      options.startDate = real;
      return true;
    case Option::kInterval:
      if (!ParseStep(value, real)) {
        error = "--interval " + quoted + ": " + LimitText(InitialValue::kInterval);
        return false;
      }
      options.intervalDays = real;
      return true;
    case Option::kLines: return TakeLimited("--lines", InitialValue::kLines, value, options.lineCount, error);
    case Option::kLatitude: return TakeLimited("--lat", InitialValue::kLatitude, value, options.latitude, error);
    case Option::kLongitude: return TakeLimited("--lon", InitialValue::kLongitude, value, options.longitude, error);
    case Option::kZone: return TakeLimited("--zone", InitialValue::kZone, value, options.timeZone, error);
    case Option::kHeight: return TakeLimited("--height", InitialValue::kHeight, value, options.height, error);
    case Option::kCatalog:
      if (value.find_first_not_of(' ') == std::string_view::npos) {
        error = "--catalog " + quoted + ": give a catalog number or a file name";
        return false;
      }
      options.catalog = std::string(value);
      return true;
    case Option::kDefaults:
      if (value.empty()) {
        error = "--defaults: the file name is empty";
        return false;
      }
      options.defaults = std::string(value);
      return true;
    case Option::kOutput:
      // Any path; F2 drops trailing blanks from a name, so one that ends in a blank would be another file.
      if (value.find_first_not_of(' ') == std::string_view::npos || value.back() == ' ') {
        error = "--output " + quoted + ": give a file name, not ending in a blank";
        return false;
      }
      options.output = std::string(value);
      return true;
    case Option::kFormat:
      if (!FormatOf(value, options.format)) {
        error = "--format " + quoted + ": not a format (" + FormatNames() + ")";
        return false;
      }
      return true;
    case Option::kYear:
      if (!ParseInteger(value, whole) || whole < ephemeris::kFirstYear || whole > ephemeris::kLastYear) {
        error = "--year " + quoted + ": the years are " + std::to_string(ephemeris::kFirstYear) + " to " +
                std::to_string(ephemeris::kLastYear);
        return false;
      }
      options.year = static_cast<int>(whole);
      return true;
    case Option::kDays:
      // The lower bound is open and the upper one closed: 0 is refused, 0.5 and 400 pass.
      if (!ParseReal(value, real) || real <= 0.0 || real > 400.0) {
        error = "--days " + quoted + ": not a number of days above 0, at most 400";
        return false;
      }
      options.days = real;
      return true;
    case Option::kMagnitude:
      if (!ParseReal(value, real) || real < -30.0 || real > 30.0) {
        error = "--mag " + quoted + ": not a magnitude from -30 to 30";
        return false;
      }
      options.magnitudeLimit = real;
      return true;
    case Option::kOnly: {
      // Each --only adds its groups to those before it.
      std::string_view rest = value;
      // Takes one name per turn. For phases,seasons the first name has 6 characters, and 7 are
      // removed to take the comma too, which leaves seasons. Without another comma the name is as
      // long as the rest, and the loop ends there. An empty name, as after a closing comma, is
      // looked up like any other.
      while (true) {
        const std::string_view name = rest.substr(0, rest.find(','));
        events::EventGroup group{};
        bool available = false;
        // Tells two refusals apart: a name that is no group at all, and a known group that is
        // marked as not available.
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
    // The options without a value are settled in ParseCommandLine and do not come here; an id that
    // did would be refused with error unchanged.
    default:
      return false;
  }
}

}  // namespace

bool ParseDate(std::string_view text, double& julianDate) {
  // The search starts at the second character, so a leading minus does not make a text an ISO
  // date; -5 goes on to ParseReal and is refused as negative.
  if (text.find('-', 1) != std::string_view::npos) return ParseIsoDate(text, julianDate);
  double value = 0.0;
  if (!ParseReal(text, value) || value < 0.0) return false;
  // The size of a plain number decides its meaning: 2448300.5 is above 999999 and is taken as a
  // Julian date unchanged, while 910321.12 goes on to be checked as yymmdd.hhmmss.
  if (value > 999999.0) {
    julianDate = value;
    return true;
  }
  // Numbers up to 999 are taken for neither form of date.
  if (value <= 999.0) return false;
  // yymmdd.hhmmss: a day of the calendar and a time of day; the menu's conversion does the rest.
  if (!IsCalendarYymmdd(value)) return false;
  shell::DateConverter converter;
  julianDate = converter.ConvertEnteredDate(value);
  return true;
}

// Reads a number with an optional unit letter, days when there is none: 6h is 6/24 = 0.25 days,
// 30m is 30/1440, and 10 is ten days.
bool ParseStep(std::string_view text, double& days) {
  double unit = 1.0;
  if (!text.empty()) {
    switch (text.back()) {
      case 'd': unit = 1.0; break;
      case 'h': unit = 1.0 / 24.0; break;
      case 'm': unit = 1.0 / 1440.0; break;
      case 's': unit = 1.0 / 86400.0; break;
      // Zero marks that the last character is no unit letter, so that it stays in the text for
      // ParseReal, which accepts a digit there and refuses a stray letter.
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
  // Written before the limits are tested, so a caller may use days only when the result is true.
  days = value * unit;
  // Larger values would be read by the menu's conversion as calendar dates.
  return WithinLimits(InitialValue::kInterval, days);
}

std::string_view ReportName(ReportKind kind) { return RowOf(kind).name; }

// Holds also when --defaults or --year was given without a report; ParseCommandLine accepts those
// two alone for this reason.
bool IsInteractive(const CommandLineOptions& options) {
  return !options.help && !options.version && !options.report;
}

// The options are complete only when the result is true; after a failure they may be partly
// filled. Repeated options are applied in turn, so a later value replaces an earlier one, except
// for the groups of --only, which are collected.
bool ParseCommandLine(int argc, char** argv, CommandLineOptions& options, std::string& error) {
  options = CommandLineOptions{};
  optind = 0;  // a fresh scan (GNU), also when called again
  // Stops getopt from printing its own messages; the caller gets the text in error instead.
  opterr = 0;
  bool onlyDefaults = true;
  int id = 0;
  // The leading colon makes getopt return ':' for a missing value, apart from '?' for an option it
  // refuses. By default the GNU version moves operands behind the options, so options may follow
  // the report and object. A value such as -33.45 after --lat is taken as that option's value and
  // not as an option.
  while ((id = getopt_long(argc, argv, ":h", LongOptions().data(), nullptr)) != -1) {
    if (id == '?') {
      // getopt names a failed short option in optopt; a failed long option is the argument itself.
      const std::string argument = argv[optind - 1];
      const bool isLong = argument.rfind("--", 0) == 0;
      const std::string given = isLong ? argument.substr(0, argument.find('='))
                                       : optopt > 0 && optopt < 256 ? std::string("-") + static_cast<char>(optopt)
                                                                   : argument;
      // getopt returns '?' for several faults, so the cause is worked out again here: more than
      // one match is an ambiguity, one match on a flag written with '=', as in --twilight=yes, is
      // an unwanted value, and the rest are unknown options.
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
    const Option given = id == 'h' ? Option::kHelp : static_cast<Option>(id - kFirstId);
    // Records that the option was given, whatever its value; the checks on the report's own
    // options and on the format below rely on this, since a default value looks the same as a
    // typed one.
    options.given |= Options(given);
    // --defaults and --year also concern the interactive program.
    if (given != Option::kDefaults && given != Option::kYear) onlyDefaults = false;
    switch (given) {
      case Option::kHelp: options.help = true; break;
      case Option::kVersion: options.version = true; break;
      case Option::kRotation: options.rotation = true; break;
      case Option::kTwilight: options.twilight = true; break;
      case Option::kExact: options.exact = true; break;
      case Option::kTopocentric: options.topocentric = true; break;
      default:
        if (!TakeValue(given, optarg != nullptr ? optarg : "", options, error)) return false;
        break;
    }
  }
  // Comes after the whole scan, so a faulty option is still reported beside --help, but before the
  // operands, so a wrong report name does not matter here.
  if (options.help || options.version) return true;

  // The scan has left optind at the first operand. The views point into argv, so what must last is
  // copied into a std::string.
  std::vector<std::string_view> operands(argv + optind, argv + argc);
  if (operands.empty()) {
    // Without a report the run is interactive, which suits no options at all or only --defaults
    // and --year; with others, such as --lines, a report must be named.
    if (onlyDefaults) return true;
    error = "no report named (see deskeph --help)";
    return false;
  }
  const ReportRow* report = FindReport(operands[0]);
  if (report == nullptr) {
    error = "unknown report '" + std::string(operands[0]) + "' (see deskeph --help)";
    return false;
  }
  options.report = report->kind;
  const std::string name(report->name);
  if (!report->takesObject) {
    if (operands.size() > 1) {
      error = "the " + name + " report takes no object ('" + std::string(operands[1]) + "')";
      return false;
    }
  } else {
    // An object of blanks only counts as missing.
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
  // A report's own options, given to a report that has no use for them.
  for (const OptionRow& row : OptionTable()) {
    // Passes over what cannot be at fault: initial values, which every report accepts, options not
    // given, and those the report lists as its own. --format is left to the check of formats
    // below.
    if (row.kind != OptionKind::kOwn || row.option == Option::kFormat || !Has(options.given, row.option) ||
        Has(report->own, row.option)) {
      continue;
    }
    // Collects the reports that do take the option, so that the message can name them.
    std::string takers;
    for (const ReportRow& other : ReportTable()) {
      if (Has(other.own, row.option)) takers += (takers.empty() ? "" : ", ") + std::string(other.name);
    }
    error = "--" + std::string(row.name) + " is not for the " + name + " report (it is for " + takers + ")";
    return false;
  }
  // A report without a text (a picture) is given in its first format when --format is not given.
  if (!Has(options.given, Option::kFormat) && !Has(report->formats, OutputFormat::kText)) {
    for (std::size_t i = 0; i < FormatNameList().size(); ++i) {
      if (Has(report->formats, static_cast<OutputFormat>(i))) {
        options.format = static_cast<OutputFormat>(i);
        break;
      }
    }
  }
  // Must follow the choice of a default above; otherwise a report without text would be refused
  // for a format the user did not ask for.
  if (!Has(report->formats, options.format)) {
    std::vector<std::string_view> formats;
    for (std::size_t i = 0; i < FormatNameList().size(); ++i) {
      if (Has(report->formats, static_cast<OutputFormat>(i))) formats.push_back(FormatNameList()[i]);
    }
    error = "--format '" + std::string(FormatName(options.format)) + "': not a format of the " + name + " report (" +
            NameList(formats) + ")";
    return false;
  }
  // The report's own check comes last, when the object, the options and the format are settled; a
  // null pointer means that it has none.
  return report->check == nullptr || report->check(options, error);
}

namespace {

// A label and its help: the help's first line after the label at the column, the others below.
// One entry of the help: the label, then its text from the column on, its words wrapped so that
// no line passes 80 columns (a label too long for the column stands on a line of its own).
void AddHelp(std::string& text, std::string_view label, std::string_view help, std::size_t column) {
  constexpr std::size_t kWidth = 80;
  std::string line = "  " + std::string(label);
  // Strictly less, so at least one blank parts label and text. With column 24 and the indent of
  // two, a label of 21 characters gets one blank, and one of 22 stands alone on its line.
  if (line.size() < column) {
    line += std::string(column - line.size(), ' ');
  } else {
    text += line + "\n";
    line = std::string(column, ' ');
  }
  bool first = true;
  std::size_t start = 0;
  while (start < help.size()) {
    // Line breaks and runs of blanks in the help count as one gap, so the table's texts may be
    // broken anywhere between words.
    const std::size_t blank = help.find_first_not_of(" \n", start);
    if (blank == std::string_view::npos) break;
    const std::size_t end = std::min(help.find_first_of(" \n", blank), help.size());
    const std::string_view word = help.substr(blank, end - blank);
    // A line of exactly 80 characters is still allowed. The first word of a line is placed without
    // this test, so a word too long for the room is kept whole and cannot hold up the loop.
    if (!first && line.size() + 1 + word.size() > kWidth) {
      text += line + "\n";
      line = std::string(column, ' ');
      first = true;
    }
    if (!first) line += ' ';
    line += word;
    first = false;
    start = end;
  }
  // Writes the last line, which for an empty help holds just the label.
  text += line + "\n";
}

std::string_view ScaleName(StartScale scale) {
  switch (scale) {
    case StartScale::kTdt: return "TDT";
    case StartScale::kUt: return "UT";
    case StartScale::kZone: return "zone time";
  }
  // Reached only by a value outside the enumerators; with no default above, a compiler can warn
  // when a new scale lacks its case.
  return "";
}

}  // namespace

// The entries for reports and options come from the tables, so a new row appears here by itself.
// The lines for --help and --version and the examples are plain text and have to be kept in step
// by hand.
std::string UsageText() {
  std::string text =
      "Usage: deskeph                            the interactive program, its menu of keys\n"
      "       deskeph [OPTIONS] REPORT [OBJECT]  one report to standard output\n"
      "       deskeph --help | -h\n"
      "       deskeph --version\n"
      "\n"
      "Reports (the menu key in brackets); [the time scale of --start; the formats;\n"
      "the report's own options]:\n";
  for (const ReportRow& row : ReportTable()) {
    AddHelp(text, std::string(row.name) + (row.takesObject ? " OBJECT" : ""), row.help, 24);
    std::string formats;
    for (std::size_t i = 0; i < FormatNameList().size(); ++i) {
      if (Has(row.formats, static_cast<OutputFormat>(i))) {
        if (!formats.empty()) formats += ' ';
        formats += FormatNameList()[i];
      }
    }
    std::string own;
    for (const OptionRow& option : OptionTable()) {
      // --format is left out here because the formats themselves stand before the options in the
      // same bracket.
      if (option.kind == OptionKind::kOwn && option.option != Option::kFormat && Has(row.own, option.option)) {
        own += " --" + std::string(option.name);
      }
    }
    text += std::string(24, ' ') + "[" + std::string(ScaleName(row.scale)) + "; " + formats +
            (own.empty() ? "" : ";" + own) + "]\n";
  }
  text +=
      "\n"
      "OBJECT is taken as the menu takes it: a name or abbreviation (MARS, MA, SIRIUS),\n"
      "a catalog record number, with _ for a blank and ? for any character.\n"
      "\n"
      "Initial values, each over the defaults file's; every report takes them and uses\n"
      "those it needs:\n";
  for (const OptionRow& row : OptionTable()) {
    if (row.kind != OptionKind::kInitialValue) continue;
    AddHelp(text, "--" + std::string(row.name) + (row.valueName.empty() ? "" : " " + std::string(row.valueName)),
            row.help, 22);
  }
  text += "\nOptions of their reports, refused by the others:\n";
  for (const OptionRow& row : OptionTable()) {
    if (row.kind != OptionKind::kOwn) continue;
    AddHelp(text, "--" + std::string(row.name) + (row.valueName.empty() ? "" : " " + std::string(row.valueName)),
            row.help, 22);
  }
  text +=
      "  -h, --help          this text\n"
      "  --version           the version, the ephemeris span and the years of --year\n"
      "\n"
      "A value option given twice takes the last; --only given twice adds up.\n"
      "Exit status: 0 done, 2 usage or input error (message on standard error),\n"
      "3 the table ended early at the edge of the ephemeris span.\n"
      "\n"
      "Examples:\n"
      "  deskeph apparent MARS --start 1991-03-21 --lines 10\n"
      "  deskeph riseset SUN --twilight --lat 51.5 --lon 0 --zone 0 --lines 7\n"
      "  deskeph sidereal --start 2448300.5 --interval 6h --format csv\n"
      "  deskeph events --only phases --only seasons --year 2027 --format ics > sky.ics\n"
      "  deskeph occultations --year 2024 --lat -33.45 --lon -70.67 --zone -4\n"
      "  deskeph transits --year 2019 --lat 50.11 --lon 8.68 --format csv\n"
      "  deskeph riseset MOON --exact --lat 70 --lon 20 --zone 1 --lines 30\n"
      "  deskeph tonight --lat 40 --lon -90 --zone -6 --start 1991-12-10\n"
      "  deskeph eclipses --year 2024 --lat 32.78 --lon -96.8 --zone -5\n"
      "  deskeph eclipses --year 2026 --start 2026-08-01 --days 30 --format svg > m.svg\n"
      "  deskeph planets --lat 50 --lon 10 --zone 1 --format svg > planets-1991.svg\n"
      "  deskeph skychart --lat 40 --lon -90 --zone -6 --start 1991-12-10T02:00 > s.svg\n";
  return text;
}

std::string SpanText(const ephemeris::EphemerisSpan& span) {
  const shell::CalendarDate first = shell::JulianToCalendar(span.firstDate);
  const shell::CalendarDate last = shell::JulianToCalendar(span.lastDate);
  char text[160];
  // snprintf is given the size of the buffer, so an unusually long number would shorten the text
  // and not run past its end.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d to %04d-%02d-%02d (JD %.1f to %.1f, TDB)", first.year,
                first.month, first.day, last.year, last.month, last.day, span.firstDate, span.lastDate);
  return text;
}

std::string VersionText(const ephemeris::YearEphemeris& year, const std::string& source) {
  const std::string text = "deskeph " DESKEPH_VERSION "\nEphemeris span: " + SpanText(year.span) + "\n";
  // This fixed buffer takes numbers only. The source path may have any length and is therefore
  // joined as a std::string below.
  char yearText[160];
  std::snprintf(yearText, sizeof yearText, "Tables of the year %d, TDT - UT %.2f s\nWith --year: %d to %d\n",
                year.year, year.deltaT, ephemeris::kFirstYear, ephemeris::kLastYear);
  // An empty source stands for the series compiled into the program; otherwise it is shown as the
  // place they were read from.
  return text +
         (source.empty() ? std::string("Source: JPL DE200, as Chebyshev series compiled into the program\n")
                         : "Source: JPL DE200, as Chebyshev series read from " + source + "\n") +
         yearText;
}

}  // namespace deskeph::cli
