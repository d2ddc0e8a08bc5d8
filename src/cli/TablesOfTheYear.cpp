/*
 * Words the command line's remarks on dates the loaded tables do not hold. One entry point lets a
 * defaults file's start give way to one inside the chosen year and appends a warning; the other
 * changes nothing and returns a hint naming the year to load.
 */
#include "cli/TablesOfTheYear.h"

#include <cstdio>

#include "cli/CommandLineMessages.h"
#include "shell/DateConversion.h"

namespace deskeph::cli {

namespace {

std::string DayText(double julianDate) {
  const shell::CalendarDate date = shell::JulianToCalendar(julianDate);
  char text[48];
  // The month name is a counted view, so its size goes along as the precision.
  std::snprintf(text, sizeof text, "%d %.*s %d", date.year, static_cast<int>(date.monthName.size()),
                date.monthName.data(), date.day);
  return text;
}

std::string TablesText(const ephemeris::YearEphemeris& year) {
  return "the tables of " + std::to_string(year.year) + " (" + DayText(year.span.firstDate) +
         " to " + DayText(year.span.lastDate) + ")";
}

}  // namespace

void KeepDefaultsStartInYear(const CommandLineOptions& options, const ephemeris::YearEphemeris& year,
                             const std::string& defaultsName, shell::InitialValues& values, std::string& errors) {
  if (options.startDate || year.year == ephemeris::kBuiltInEphemeris.year) return;
  shell::DateConverter converter;
  // Taken before KeepStartInsideTables replaces the date, because the warning quotes both the old
  // and the new one.
  const double given = converter.ConvertEnteredDate(values.startDate);
  if (!shell::KeepStartInsideTables(values, year.year, year.span.firstDate, year.span.lastDate)) return;
  converter = shell::DateConverter{};
  const double used = converter.ConvertEnteredDate(values.startDate);
  Say(errors, "warning: " + defaultsName + ": the start date " + DayText(given) + " is outside " + TablesText(year) +
      "; " + DayText(used) + " is used");
}

std::string TablesAdvice(const ephemeris::YearEphemeris& year, double start) {
  if (start >= year.span.firstDate && start <= year.span.lastDate) return {};
  const int wanted = shell::JulianToCalendar(start).year;
  // A date in the loaded year's calendar but outside its span gets no hint: naming the same --year
  // again would not help.
  if (wanted < ephemeris::kFirstYear || wanted > ephemeris::kLastYear || wanted == year.year) return {};
  std::string advice;
  Say(advice, "loaded are " + TablesText(year) + "; --year " + std::to_string(wanted) + " has " + DayText(start));
  return advice;
}

}  // namespace deskeph::cli
