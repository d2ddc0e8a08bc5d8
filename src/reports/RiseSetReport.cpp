#include "reports/RiseSetReport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "reports/RiseSetComputation.h"
#include "reports/RiseSetTexts.h"
#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::reports {

namespace {

using shell::LayoutValue;
using shell::RecordLayout;

struct Layouts {
  RecordLayout clear{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/)"};
  RecordLayout title{"(T23,A)"};
  RecordLayout prompt{"(/,/,/,/,/,/,/,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/,/,/)"};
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
  RecordLayout twilightRow{"(1X,I4,1X,A3,1X,I2,2X,6A10)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

constexpr int kF1 = 59;
constexpr int kF2 = 60;

// What the twilight table needs of each computed day.
struct TwilightDay {
  std::int16_t year = 0;
  std::string_view monthName;
  std::int16_t day = 0;
  std::array<std::string, 6> twilight;
};

std::string_view One(const char& c) { return {&c, 1}; }

// A table row: the ephemeris transit's date, Julian date and TDT time, then the day's events (their
// texts) unless only the transit is wanted (the row then ends after the time).
void WriteRow(shell::ReportSink& sink, const DayEvents& events, const DayTexts* texts) {
  const shell::CalendarDate date = shell::JulianToCalendar(events.ephemerisTransit);
  const std::string time = shell::FormatSexagesimal(date.hours, 3, 0, 2, 1, 10);
  const std::string_view timeText(time);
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

// The row of a computed day.
RiseSetRow RiseSetRowOf(int dayNumber, const DayEvents& events, bool tabulated, bool transitOnly) {
  RiseSetRow row;
  row.dayNumber = dayNumber;
  row.tabulated = tabulated;
  row.transitOnly = transitOnly;
  row.events = events;
  return row;
}

}  // namespace

void RiseSetReport(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();

  sink.ToScreen(layouts.clear);
  sink.ToScreen(layouts.title, {"* * * Rise, Set, & Transit Times * * *"});
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
  while (true) {
    console.ShowCursor();
    sink.ToScreen(layouts.prompt, {" Enter object name: "});
    const catalog::Name8 typed = catalog::MakeName8(sink.ReadReply());
    console.HideCursor();
    sink.ToScreen(layouts.afterPrompt);
    if (catalog::CountNonBlank(typed) == 0) return;
    catalog::LookupObject(context.catalog, context.pager, typed, code, displayName);
    if (code != catalog::kObjectNotFound) break;
    sink.Message({"Name not found.  Try again."});
  }
  if (!catalog::ObjectGivesPlace(context.catalog, code)) {
    sink.Message({catalog::kUncomputableRecordMessage});
    sink.EndOfReportPause();
    return;
  }

  const double firstDate = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  // The step is always one day; it is converted all the same, as every report converts a step
  // right after its start date, so that the conversion state is what the next report expects.
  context.dates.ConvertEnteredDate(1.0);
  double longitude = context.initialValues.longitude;
  std::string longitudeText, latitudeText;
  shell::FormatLongLat(longitude, context.initialValues.latitude, longitudeText, latitudeText);
  const std::int16_t zone = context.initialValues.timeZone;
  RiseSetComputation computation(context.ephemeris, context.places);
  computation.StartRiseSet(code, context.initialValues.latitude, longitude, zone, firstDate);

  const std::string name(catalog::View(displayName));
  if (zone == 0) {
    sink.ToReport(layouts.heading, {name, longitudeText, latitudeText});
  } else {
    sink.ToReport(layouts.heading, {name, longitudeText, latitudeText, std::int64_t{zone}});
  }
  sink.ToReport(layouts.columnHeading);
  sink.ToReport(layouts.unitLine, {"h  m  s", "h  m    \xf8", "h  m    \xf8", "h  m    \xf8"});

  context.Tell(TableStart{TableKind::kRiseSet, code, false});

  // Two days more than the lines: the first two are computed but not printed. The run is not
  // capped: the stored ephemeris ends every run after about 400 days, so the tables stay small.
  const int lineCount = context.initialValues.lineCount;
  std::vector<TwilightDay> days;
  days.reserve(static_cast<std::size_t>(std::max(lineCount + kDaysBeforeFirstRow, 0)));
  // East of Greenwich the local transit follows the day's ephemeris transit, so the day before
  // the first row gets its transit printed as well, just before the first row.
  const bool east = computation.longitudeFraction() > 0.5;
  RiseSetRow secondDay;
  bool secondDayTold = true;
  const std::int16_t status =
      RunRiseSetDays(computation, lineCount, [&](int dayNumber, const DayEvents& events) {
        const RiseSetRow row = RiseSetRowOf(dayNumber, events, dayNumber > kDaysBeforeFirstRow, false);
        if (dayNumber == kDaysBeforeFirstRow && east) {
          secondDay = RiseSetRowOf(dayNumber, events, true, true);
          secondDayTold = false;
        } else if (dayNumber == kDaysBeforeFirstRow + 1 && !secondDayTold) {
          WriteRow(sink, secondDay.events, nullptr);
          context.Tell(secondDay);
          secondDayTold = true;
        }
        const DayTexts texts = TextsOf(events);
        if (row.tabulated) WriteRow(sink, events, &texts);
        if (dayNumber != kDaysBeforeFirstRow || !east) context.Tell(row);
        days.push_back(TwilightDay{events.year, events.monthName, events.day, texts.twilight});
      });
  // A run that ended before the first row: the second day is still a computed day.
  if (!secondDayTold) {
    secondDay.tabulated = false;
    secondDay.transitOnly = false;
    context.Tell(secondDay);
  }
  if (status != 0) {
    sink.EndOfReportPause();
    return;
  }

  if (code != ephemeris::kSun) {
    sink.EndOfReportPause();
    return;
  }
  sink.Message({" Would you like to see the times of twilight?"});
  sink.Message({" If so, press F1.  If not, press F2..."});
  while (true) {
    const int scanCode = console.ReadKey().scanCode;
    if (scanCode == kF2) return;
    if (scanCode == kF1) break;
  }
    sink.ToReport(layouts.twilightTitle);
  sink.ToReport(layouts.twilightPlace, {longitudeText, latitudeText, std::int64_t{zone}});
  sink.ToReport(layouts.twilightKinds);
  sink.ToReport(layouts.twilightColumns);
  sink.ToReport(layouts.twilightUnits);
  // One statement for all days: the layout reverts to its start for each one.
  std::vector<LayoutValue> values;
  for (std::size_t i = kDaysBeforeFirstRow; i < days.size(); ++i) {
    const TwilightDay& day = days[i];
    values.insert(values.end(), {std::int64_t{day.year}, day.monthName, std::int64_t{day.day}, day.twilight[0],
                                 day.twilight[3], day.twilight[1], day.twilight[4], day.twilight[2], day.twilight[5]});
  }
  sink.ToReport(layouts.twilightRow, std::span<const LayoutValue>(values.data(), values.size()));
  sink.EndOfReportPause();
}

}  // namespace deskeph::reports
