// The exact rise, transit and set table (and its twilight table) as text and csv.
#include "views/SkyViews.h"

#include <algorithm>

#include "views/CsvTable.h"

namespace deskeph::cli::sky {

namespace {

// Gives the k-th crossing of a day as a clock time, after taking TDT to UT with an offset in days.
// A crossing that exists wins over the mark. Without one, the first line of the day shows stars
// for up all day or dashes for down all day, and later lines stay blank so that the mark is not
// repeated. The fillers are five characters wide to hold the column.
std::string EventTime(const std::vector<events::SkyEvent>& list, std::size_t k, events::DayMark mark,
                      double dayStartUt, double tdtMinusUt) {
  if (k < list.size()) return HourMinute(list[k].jd - tdtMinusUt, dayStartUt);
  if (k == 0 && mark == events::DayMark::kUpAllDay) return "** **";
  if (k == 0 && mark == events::DayMark::kDownAllDay) return "-- --";
  return "     ";
}

// Makes the same choices as EventTime for the angle beside it, so the two must stay in step. Each
// result is seven characters wide for angles below 1000: 7.46 gives (  7.5).
std::string EventAngle(const std::vector<events::SkyEvent>& list, std::size_t k, events::DayMark mark, bool altitude) {
  if (k < list.size()) return Printf("(%5.1f)", altitude ? list[k].apparentAltitude : list[k].azimuth);
  if (k == 0 && mark == events::DayMark::kUpAllDay) return "( ***)";
  if (k == 0 && mark == events::DayMark::kDownAllDay) return "( ---)";
  return "       ";
}

}  // namespace

// Returns the page as separate lines. The twilight table, when asked for, is a second pass over
// the same rows, added below the first.
std::vector<std::string> ExactText(const Target& target, const shell::InitialValues& values, bool twilight,
                                   const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt) {
  const int zone = values.timeZone;
  std::vector<std::string> lines;
  lines.push_back(Centred("Rise, Transit and Set of " + target.name + ": exact, topocentric"));
  lines.push_back("");
  lines.push_back(PlaceLine(values));
  lines.push_back(HasDisc(target.code) ? " Rise and set of the upper limb at -34', transit of the centre"
                                       : " Rise and set of the centre at -34', transit of the centre");
  lines.push_back("");
  lines.push_back("    Date           Rise  (Azm)       Transit  (Alt)         Set  (Azm)");
  // The leading std::string matters: adding the character kDegree to a bare literal would move a
  // pointer instead of joining text.
  lines.push_back(std::string("                   h  m      ") + kDegree + "        h  m      " + kDegree +
                  "         h  m      " + kDegree);
  for (const events::ExactRiseSetDay& day : rows) {
    // The day starts exactly at zone midnight, and a Julian date rounded slightly low would fall
    // on the day before. Half a second more keeps the right date.
    const shell::CalendarDate date = ZoneDate(day.startUt + 0.5 / 86400.0, zone);
    // At least one line, so that a day without events still shows its date and marks. Two rises
    // with one transit and one set give two lines, the second blank except for the rise.
    const std::size_t count = std::max({day.rises.size(), day.transits.size(), day.sets.size(), std::size_t{1}});
    for (std::size_t k = 0; k < count; ++k) {
      // The blank head has the same 12 characters as the printed date. The precision in %.3s stops
      // the read after three letters, so the month name needs no terminator.
      const std::string head =
          k == 0 ? Printf(" %4d %.3s %2d", date.year, date.monthName.data(), date.day) : std::string(12, ' ');
      // Transit is passed kNone because the all-day marks speak of the horizon; a day without a
      // transit gets blanks.
      lines.push_back(head + "     " + EventTime(day.rises, k, day.mark, day.startUt, tdtMinusUt) + " " +
                      EventAngle(day.rises, k, day.mark, false) + "     " +
                      EventTime(day.transits, k, events::DayMark::kNone, day.startUt, tdtMinusUt) + " " +
                      EventAngle(day.transits, k, events::DayMark::kNone, true) + "     " +
                      EventTime(day.sets, k, day.mark, day.startUt, tdtMinusUt) + " " +
                      EventAngle(day.sets, k, day.mark, false));
    }
  }
  if (!twilight) return lines;
  lines.push_back("");
  lines.push_back(Centred("Times of Twilight: exact, the Sun's centre at -6, -12, -18" + std::string(1, kDegree)));
  lines.push_back("");
  lines.push_back("                       Civil             Nautical           Astronomical");
  lines.push_back("    Date          Morning Evening   Morning Evening   Morning Evening");
  lines.push_back("                    h  m    h  m      h  m    h  m      h  m    h  m");
  // Dashes mean the opposite of what they mean in the table above: there down all day, here above
  // the level all day.
  auto mark = [](events::DayMark m) -> std::string {
    // The twilight table's marks: below the level all day, or above it all day.
    return m == events::DayMark::kDownAllDay ? "## ##" : m == events::DayMark::kUpAllDay ? "-- --" : "     ";
  };
  for (const events::ExactRiseSetDay& day : rows) {
    const shell::CalendarDate date = ZoneDate(day.startUt + 0.5 / 86400.0, zone);
    std::size_t count = 1;
    // The longest of the six lists sets the number of lines for the day.
    for (std::size_t i = 0; i < 3; ++i) count = std::max({count, day.dawns[i].size(), day.dusks[i].size()});
    for (std::size_t k = 0; k < count; ++k) {
      std::string line =
          k == 0 ? Printf(" %4d %.3s %2d", date.year, date.monthName.data(), date.day) : std::string(12, ' ');
      for (std::size_t i = 0; i < 3; ++i) {
        // The mark belongs to the level, so morning and evening of one level show the same one
        // when neither has a crossing.
        const std::string dawn = k < day.dawns[i].size()
                                     ? HourMinute(day.dawns[i][k].jd - tdtMinusUt, day.startUt)
                                     : (k == 0 ? mark(day.twilightMarks[i]) : "     ");
        const std::string dusk = k < day.dusks[i].size()
                                     ? HourMinute(day.dusks[i][k].jd - tdtMinusUt, day.startUt)
                                     : (k == 0 ? mark(day.twilightMarks[i]) : "     ");
        line += "     " + dawn + "   " + dusk;
      }
      lines.push_back(line);
    }
  }
  return lines;
}

// Writes a fixed set of columns with room for two events of each sort per day; a third would not
// appear. Missing events leave empty fields, so every row has as many fields as the header.
std::string ExactCsv(bool twilight, int zone, const std::vector<events::ExactRiseSetDay>& rows, double tdtMinusUt) {
  std::string out =
      "date,rise,rise_azimuth_deg,transit,transit_altitude_deg,set,set_azimuth_deg,rise_2,rise_2_azimuth_deg,"
      "transit_2,transit_2_altitude_deg,set_2,set_2_azimuth_deg,all_day";
  // The twilight crossings as the rises and sets: the first of the day, then a second one.
  if (twilight) {
    out += ",civil_dawn,civil_dusk,nautical_dawn,nautical_dusk,astronomical_dawn,astronomical_dusk,civil_dawn_2,"
           "civil_dusk_2,nautical_dawn_2,nautical_dusk_2,astronomical_dawn_2,astronomical_dusk_2";
  }
  out += "\r\n";
  auto time = [&](const std::vector<events::SkyEvent>& list, std::size_t k) {
    return k < list.size() ? ZoneIso(list[k].jd - tdtMinusUt, zone) : std::string();
  };
  auto angle = [&](const std::vector<events::SkyEvent>& list, std::size_t k, bool altitude) {
    return k < list.size() ? CsvNumber(altitude ? list[k].apparentAltitude : list[k].azimuth) : std::string();
  };
  for (const events::ExactRiseSetDay& day : rows) {
    out += IsoDay(day.startUt, zone);
    // The first turn fills the plain columns and the second those ending in _2, so the order here
    // must match the header.
    for (std::size_t k = 0; k < 2; ++k) {
      out += "," + time(day.rises, k) + "," + angle(day.rises, k, false) + "," + time(day.transits, k) + "," +
             angle(day.transits, k, true) + "," + time(day.sets, k) + "," + angle(day.sets, k, false);
    }
    // The bare comma keeps the all_day column present on ordinary days.
    out += day.mark == events::DayMark::kUpAllDay ? ",up" : day.mark == events::DayMark::kDownAllDay ? ",down" : ",";
    if (twilight) {
      // The turn is the outer loop because the header lists all six first crossings before the six
      // second ones.
      for (std::size_t k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < 3; ++i) out += "," + time(day.dawns[i], k) + "," + time(day.dusks[i], k);
      }
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace deskeph::cli::sky
