/*
 * Writes a body's daily rise, transit and set table to a report sink, then a table of twilight
 * times for the same run of days. Each row handed in is printed if it is tabulated, and its
 * twilight texts are stored either way. The twilight table prints from that store, so it must be
 * called after the last row. The place is formatted once, at construction, and both headings use
 * the result.
 */
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/RiseSetComputation.h"
#include "reports/RiseSetTexts.h"
#include "shell/AngleFormatting.h"
#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::views {

namespace {

using shell::LayoutValue;
using shell::RecordLayout;

struct Layouts {
  // SP forces a plus sign, so a zone of 1 prints as "UT +1".
  RecordLayout heading{
      "(26X,'Topocentric Ephemeris of ',A8,/,/,12X,'    for Greenwich Meridian   ',SP,'   for location:  Longitude ',"
      "A,/,12X,' ',27X,' ',18X,'Latitude  ',A,/,12X,' ',27X,' ',18X,'Time Zone   UT',I3)"};
  RecordLayout columnHeading{
      "(12X,'       Ephemeris Transit     ',/,'    Date         TDT JD       TDT Time   ','  Rise (Azm)  Trans (Alt)"
      "   Set  (Azm)')"};
  RecordLayout unitLine{"(T32,A,T45,A,T58,A,T71,A)"};
  RecordLayout row{
      "(1X,I4,1X,A3,1X,I2,2X,F14.6,2X,A6,A4,1X,1X,A1,A5,' (',A3,')',1X,A1,A5,' (',A1,A2,')',1X,A1,A5,' (',A3,')')"};
  RecordLayout twilightTitle{"(/,/,T33,'Times of Twilight')"};
  RecordLayout twilightPlace{"(T40,'for',/,1X,'Longitude:',A,9X,'Latitude:',A,8X,'Time Zone: UT',I3,/)"};
  RecordLayout twilightKinds{"(T24,'Civil',T43,'Nautical',T61,'Astronomical')"};
  RecordLayout twilightColumns{
      "(T5,'Date',T18,'Morning',T28,'Evening',T38,'Morning',T48,'Evening',T58,'Morning',T68,'Evening')"};
  RecordLayout twilightUnits{
      "(T20,'h',T23,'m',T30,'h',T33,'m',T40,'h',T43,'m',T50,'h',T53,'m',T60,'h',T63,'m',T70,'h',T73,'m')"};
  // The date part fills 14 columns and each A10 sets a shorter text to the right. A five-character
  // "hh mm" in the first field thus stands in columns 20 to 24, under the 'h' of T20 and the 'm'
  // of T23.
  RecordLayout twilightRow{"(1X,I4,1X,A3,1X,I2,2X,6A10)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// Points at the character itself, so the argument must outlive the view; do not pass a temporary.
std::string_view One(const char& c) { return {&c, 1}; }

// A table row: the ephemeris transit's date, Julian date and TDT time, then the day's events (their
// texts) unless only the transit is wanted (the row then ends after the time).
void WriteRow(shell::ReportSink& sink, const reports::DayEvents& events, const reports::DayTexts* texts) {
  // The time rounded first, so that one rounding up to 24 h reads 0h of the row's day.
  const shell::CalendarDate date = shell::JulianToClockDate(events.ephemerisTransit, reports::kTransitSecondDecimals);
  // The width of 10 is what the row layout splits into A6 and A4, and substr(6) would throw on a
  // text shorter than six characters.
  const std::string time = shell::FormatSexagesimal(date.hours, 3, 0, 2, reports::kTransitSecondDecimals, 10);
  const std::string_view timeText(time);
  // The printed date is the events' own; only the hours are used from the split Julian date.
  const std::int64_t year = events.year;
  const std::int64_t day = events.day;
  if (texts == nullptr) {
    sink.ToReport(TheLayouts().row,
                  {year, events.monthName, day, events.ephemerisTransit, timeText.substr(0, 6), timeText.substr(6)});
    return;
  }
  sink.ToReport(TheLayouts().row,
                {year, events.monthName, day, events.ephemerisTransit, timeText.substr(0, 6), timeText.substr(6),
                 One(texts->riseMarker), texts->riseText, texts->riseAzimuth, One(texts->transitMarker),
                 texts->transitText, One(texts->sideLetter), texts->transitAltitude, One(texts->setMarker),
                 texts->setText, texts->setAzimuth});
}

}  // namespace

RiseSetRecords::RiseSetRecords(shell::ReportSink& sink, std::string name, double latitude, double longitude,
                               std::int16_t zone)
    : sink_(sink), name_(std::move(name)), zone_(zone) {
  // Longitude goes first here but latitude first in the constructor. Both are doubles, so the
  // compiler will not notice a swap.
  shell::FormatLongLat(longitude, latitude, longitudeText_, latitudeText_);
}

void RiseSetRecords::Table(const reports::TableStart&) {
  const Layouts& layouts = TheLayouts();
  // For zone 0 no value is passed, so the layout stops at its I3 and the line ends with "UT"
  // alone.
  if (zone_ == 0) {
    sink_.ToReport(layouts.heading, {name_, longitudeText_, latitudeText_});
  } else {
    sink_.ToReport(layouts.heading, {name_, longitudeText_, latitudeText_, std::int64_t{zone_}});
  }
  sink_.ToReport(layouts.columnHeading);
  sink_.ToReport(layouts.unitLine, {"h  m  s", "h  m    \xf8", "h  m    \xf8", "h  m    \xf8"});
}

void RiseSetRecords::Row(const reports::RiseSetRow& row) {
  const reports::DayEvents& events = row.events;
  // Made even for a row that is not printed, since its twilight texts are stored below.
  const reports::DayTexts texts = reports::TextsOf(events);
  if (row.tabulated) WriteRow(sink_, events, row.transitOnly ? nullptr : &texts);
  // The store is in call order, which becomes the order of the twilight table, so rows must arrive
  // day by day.
  days_.push_back(TwilightDay{events.year, events.monthName, events.day, texts.twilight});
}

void RiseSetRecords::TwilightTable() {
  const Layouts& layouts = TheLayouts();
  sink_.ToReport(layouts.twilightTitle);
  sink_.ToReport(layouts.twilightPlace, {longitudeText_, latitudeText_, std::int64_t{zone_}});
  sink_.ToReport(layouts.twilightKinds);
  sink_.ToReport(layouts.twilightColumns);
  sink_.ToReport(layouts.twilightUnits);
  // One statement for all days: the layout reverts to its start for each one.
  std::vector<LayoutValue> values;
  // Skips the leading days, which were stored but do not belong in this table.
  for (std::size_t i = reports::kDaysBeforeFirstRow; i < days_.size(); ++i) {
    const TwilightDay& day = days_[i];
    // Mornings are texts 0 to 2 and evenings 3 to 5, each civil, nautical, astronomical; taking 0,
    // 3, 1, 4, 2, 5 pairs them under the headings. The nine values match the layout's nine fields
    // (I4, A3, I2, 6A10); one more or fewer would shift every later day.
    values.insert(values.end(), {std::int64_t{day.year}, day.monthName, std::int64_t{day.day}, day.twilight[0],
                                 day.twilight[3], day.twilight[1], day.twilight[4], day.twilight[2], day.twilight[5]});
  }
  sink_.ToReport(layouts.twilightRow, std::span<const LayoutValue>(values.data(), values.size()));
}

}  // namespace deskeph::views
