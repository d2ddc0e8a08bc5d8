/*
 * Turns the rows of a planets' year into fixed-width text lines or a csv string. Both walk the
 * nights by one index shared by the Sun's days and each planet's days, take the first event of
 * each kind and format it in zone time. An event that does not occur travels as NaN from the
 * lookup to the formatter, which makes it a mark in the text and an empty field in the csv.
 */
#include "views/PlanetsYearViews.h"

#include <cctype>
#include <cmath>

#include "views/PlanetColours.h"
#include "views/SkyViews.h"

namespace deskeph::cli {

namespace {

using sky::Printf;

// The day's first event of a list, as a UT Julian date; NaN when there is none.
double First(const std::vector<events::SkyEvent>& list, double tdtMinusUt) {
  // Event dates are in TDT and the difference, in days, comes off here, so callers must not
  // subtract it again. Later events of the same day are dropped.
  return list.empty() ? std::nan("") : list.front().jd - tdtMinusUt;
}

// "hhmm" of an instant in the zone day that begins at dayStartUt, or the day's mark.
std::string Clock(double ut, double dayStartUt, events::DayMark mark) {
  // Any mark but kUpAllDay gives dashes. The marks are four characters wide, as the clock text is.
  if (std::isnan(ut)) return mark == events::DayMark::kUpAllDay ? "****" : "----";
  const std::string text = sky::HourMinute(ut, dayStartUt);  // "hh mm"
  // Skips the space at index 2: "07 45" becomes "0745".
  return text.substr(0, 2) + text.substr(3, 2);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, hence the step through unsigned
  // char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<std::string> PlanetsYearText(const reports::PlanetsYear& year, const shell::InitialValues& values) {
  const int zone = values.timeZone;
  const double dt = year.tdtMinusUt;
  std::vector<std::string> lines;
  const std::size_t days = static_cast<std::size_t>(year.nights);
  std::string years;
  // front() on an empty list is undefined, so with no nights the title goes without a year.
  if (days > 0) {
    years = " " + std::to_string(sky::ZoneDate(year.sun.front().startUt, zone).year);
  }
  lines.push_back(sky::Centred("The Planets' Year" + years));
  lines.push_back(sky::PlaceLine(values));
  lines.push_back("");
  lines.push_back(" The Sun, zone time: twilight begins (astronomical, nautical, civil), rise, set,");
  lines.push_back(" and twilight ends (civil, nautical, astronomical)");
  lines.push_back("");
  lines.push_back("  Date        Astr  Naut  Civl  Rise    Set  Civl  Naut  Astr");
  for (std::size_t d = 0; d < days; ++d) {
    const events::ExactRiseSetDay& day = year.sun[d];
    const shell::CalendarDate date = sky::ZoneDate(day.startUt, zone);
    std::string line = Printf(" %4d %.3s %2d", static_cast<int>(date.year), date.monthName.data(), static_cast<int>(date.day));
    line += "  ";
    // Index 0 is civil, 1 nautical and 2 astronomical twilight. Dawns run from 2 down to 0 and
    // dusks from 0 up to 2, so each row reads in the order of the headings.
    for (int k = 2; k >= 0; --k) {
      line += "  " + Clock(First(day.dawns[static_cast<std::size_t>(k)], dt), day.startUt,
                           day.twilightMarks[static_cast<std::size_t>(k)]);
    }
    line += "  " + Clock(First(day.rises, dt), day.startUt, day.mark);
    line += "   " + Clock(First(day.sets, dt), day.startUt, day.mark);
    for (std::size_t k = 0; k < 3; ++k) {
      line += "  " + Clock(First(day.dusks[k], dt), day.startUt, day.twilightMarks[k]);
    }
    lines.push_back(line);
  }
  lines.push_back("");
  lines.push_back(" The planets, zone time: rise, transit and set");
  lines.push_back("");
  // Five planets of three times fill the 80 columns: the date stands at the left margin.
  std::string names = "     ";
  std::string kinds = "Date ";
  // Each planet takes 15 columns in names, kinds and rows alike: 5 for the date and 5 times 15
  // make 80.
  for (std::int16_t body : reports::kYearPlanets) {
    names += Printf(" %-14.14s", std::string(BodyName(body)).c_str());
    if (body == reports::kYearPlanets.back()) names.erase(names.find_last_not_of(' ') + 1);
    kinds += " Rise Trns  Set";
  }
  lines.push_back(names);
  lines.push_back(kinds);
  for (std::size_t d = 0; d < days; ++d) {
    // The date is the Sun's, while the times below count from each planet's own startUt, so index
    // d must mean the same day in both lists.
    const shell::CalendarDate date = sky::ZoneDate(year.sun[d].startUt, zone);
    std::string line = Printf("%02d-%02d", static_cast<int>(date.month), static_cast<int>(date.day));
    for (std::size_t p = 0; p < reports::kYearPlanets.size(); ++p) {
      const events::ExactRiseSetDay& day = year.planets[p][d];
      line += " " + Clock(First(day.rises, dt), day.startUt, day.mark);
      // A missing transit shows dashes even on a day when the planet stays up and its rise and set
      // show asterisks.
      line += " " + Clock(First(day.transits, dt), day.startUt, events::DayMark::kNone);
      line += " " + Clock(First(day.sets, dt), day.startUt, day.mark);
    }
    lines.push_back(line);
  }
  return lines;
}

// Header and rows come from separate loops that must keep the same order: the date, eight Sun
// columns, then three for each planet, 24 in all with five planets.
std::string PlanetsYearCsv(const reports::PlanetsYear& year, int zone) {
  const double dt = year.tdtMinusUt;
  std::string out =
      "date,astronomical_dawn,nautical_dawn,civil_dawn,sunrise,sunset,civil_dusk,nautical_dusk,astronomical_dusk";
  for (std::int16_t body : reports::kYearPlanets) {
    const std::string name = Lower(BodyName(body));
    out += "," + name + "_rise," + name + "_transit," + name + "_set";
  }
  out += "\r\n";
  // The day marks are not consulted here, so a body up all day and one down all day both leave the
  // field empty.
  auto field = [&](const std::vector<events::SkyEvent>& list) {
    const double ut = First(list, dt);
    return std::isnan(ut) ? std::string() : sky::ZoneIso(ut, zone);
  };
  for (std::size_t d = 0; d < static_cast<std::size_t>(year.nights); ++d) {
    const events::ExactRiseSetDay& sun = year.sun[d];
    out += sky::IsoDay(sun.startUt, zone);
    for (int k = 2; k >= 0; --k) out += "," + field(sun.dawns[static_cast<std::size_t>(k)]);
    out += "," + field(sun.rises) + "," + field(sun.sets);
    for (std::size_t k = 0; k < 3; ++k) out += "," + field(sun.dusks[k]);
    for (std::size_t p = 0; p < reports::kYearPlanets.size(); ++p) {
      const events::ExactRiseSetDay& day = year.planets[p][d];
      out += "," + field(day.rises) + "," + field(day.transits) + "," + field(day.sets);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace deskeph::cli
