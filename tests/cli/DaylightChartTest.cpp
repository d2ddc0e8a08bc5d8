#include "views/DaylightChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::cli {
namespace {

using reports::DayEvents;
using reports::EventMark;
using reports::kNoEvent;

// The table's marks, by the texts it prints for them.
constexpr EventMark kUp = EventMark::kStaysUp;             // "** **"
constexpr EventMark kDown = EventMark::kNeverRises;        // "-- --" in the rise-set table
constexpr EventMark kAbove = EventMark::kSunStaysAbove;    // "-- --" in the twilight table
constexpr EventMark kBelow = EventMark::kSunStaysBelow;    // "## ##"
constexpr EventMark kAllNight = EventMark::kTwilightAllNight;  // "// //"

// An event of a made-up day: a time in hours from 0h, or one of the table's marks.
using Event = std::variant<double, EventMark>;

void Put(const Event& event, EventMark& mark, double& hours) {
  if (const double* time = std::get_if<double>(&event)) {
    hours = *time;
    mark = EventMark::kTime;
  } else {
    hours = kNoEvent;
    mark = std::get<EventMark>(event);
  }
}

// A day of the Sun as the day loop hands it over: rise, local transit, set, then the twilights in
// the table's order (morning civil, nautical, astronomical, evening civil, nautical, astronomical).
DayEvents Sun(Event rise, double transit, Event set, std::array<Event, 6> twilight) {
  DayEvents day;
  Put(rise, day.riseMark, day.riseHours);
  Put(set, day.setMark, day.setHours);
  day.transitHours = transit;
  for (std::size_t i = 0; i < 6; ++i) Put(twilight[i], day.twilightMarks[i], day.twilightHours[i]);
  return day;
}

// 40 N in spring: every event timed, twilights of half an hour each.
const DayEvents kOrdinary = Sun(7.0, 12.0, 17.0, {6.5, 6.0, 5.5, 17.5, 18.0, 18.5});
// 60 N at midsummer: the Sun sinks below -6 degrees around midnight but not to -12.
const DayEvents kWhiteNight = Sun(2.6, 12.05, 21.5, {0.8, kAllNight, kAllNight, 23.3, kAllNight, kAllNight});
// Up all day and since the day before.
const DayEvents kPolarDay = Sun(kUp, 12.0, kUp, {kUp, kUp, kUp, kUp, kUp, kUp});
// 80 N at midwinter: only the astronomical altitude is reached, around noon.
const DayEvents kDeepPolarNight =
    Sun(kDown, 12.0, kDown, {kBelow, kBelow, 9.5, kBelow, kBelow, 14.5});
// 70 N at midwinter: below the horizon all day, civil twilight at noon.
const DayEvents kPolarTwilight = Sun(kDown, 12.0, kDown, {11.0, 9.0, 8.0, 13.0, 15.0, 16.0});
// Below the horizon all day but never as low as -6 degrees.
const DayEvents kCivilAllDay =
    Sun(kDown, 12.0, kDown, {kAbove, kAbove, kAbove, kAbove, kAbove, kAbove});
// Far east of the zone meridian at 60 N: the set falls after midnight, on the following day.
const DayEvents kLateSet = Sun(2.0, 13.2, 24.5, {1.0, kAllNight, kAllNight, 25.5, kAllNight, kAllNight});
const DayEvents kAfterLateSet = Sun(2.1, 13.2, 24.4, {1.1, kAllNight, kAllNight, 25.4, kAllNight, kAllNight});
// Far west of it: the rise falls before midnight, on the previous day.
const DayEvents kEarlyRise = Sun(-0.5, 10.8, 22.1, {-1.5, kAllNight, kAllNight, 23.1, kAllNight, kAllNight});
// The first day of the midnight Sun: the day before ended with a set after midnight, which stands
// as this day's rise; no set follows.
const DayEvents kBeforeMidnightSun =
    Sun(0.9, 12.0, 24.4, {kAllNight, kAllNight, kAllNight, kAllNight, kAllNight, kAllNight});
const DayEvents kMidnightSunBegins =
    Sun(0.4, 12.0, kUp, {kAbove, kAbove, kAbove, kUp, kUp, kUp});
// The last day of the midnight Sun: up since the day before, set late in the evening.
const DayEvents kMidnightSunEnds =
    Sun(kUp, 12.0, 23.8, {kUp, kUp, kUp, kAllNight, kAllNight, kAllNight});
const DayEvents kAfterMidnightSun =
    Sun(0.3, 12.0, 23.6, {kAllNight, kAllNight, kAllNight, kAllNight, kAllNight, kAllNight});
// At the pole on the day the Sun goes down: up since the day before, below the horizon by the set
// estimate, so that the table prints the rise (0h) as the set, and no evening twilight.
const DayEvents kSunsetAtThePole =
    Sun(kUp, 11.9, 0.0, {kUp, kUp, kUp, kUp, kUp, kUp});

struct BandCase {
  const char* what;
  const DayEvents* before;
  const DayEvents* day;
  const DayEvents* after;
  double hours;
  SkyBand band;
};

TEST(DaylightChartTest, BandAtAnHour) {
  const BandCase cases[] = {
      {"ordinary, midnight", nullptr, &kOrdinary, nullptr, 0.0, SkyBand::kNight},
      {"ordinary, before dawn", nullptr, &kOrdinary, nullptr, 5.4, SkyBand::kNight},
      {"ordinary, astronomical dawn", nullptr, &kOrdinary, nullptr, 5.7, SkyBand::kAstronomical},
      {"ordinary, nautical dawn", nullptr, &kOrdinary, nullptr, 6.2, SkyBand::kNautical},
      {"ordinary, civil dawn", nullptr, &kOrdinary, nullptr, 6.7, SkyBand::kCivil},
      {"ordinary, at sunrise", nullptr, &kOrdinary, nullptr, 7.0, SkyBand::kDay},
      {"ordinary, noon", nullptr, &kOrdinary, nullptr, 12.0, SkyBand::kDay},
      {"ordinary, civil dusk", nullptr, &kOrdinary, nullptr, 17.2, SkyBand::kCivil},
      {"ordinary, nautical dusk", nullptr, &kOrdinary, nullptr, 17.7, SkyBand::kNautical},
      {"ordinary, astronomical dusk", nullptr, &kOrdinary, nullptr, 18.2, SkyBand::kAstronomical},
      {"ordinary, night", nullptr, &kOrdinary, nullptr, 23.9, SkyBand::kNight},
      {"white night, midnight", nullptr, &kWhiteNight, nullptr, 0.0, SkyBand::kNautical},
      {"white night, before civil dawn", nullptr, &kWhiteNight, nullptr, 0.5, SkyBand::kNautical},
      {"white night, civil dawn", nullptr, &kWhiteNight, nullptr, 1.0, SkyBand::kCivil},
      {"white night, late evening", nullptr, &kWhiteNight, nullptr, 23.5, SkyBand::kNautical},
      {"white night, noon", nullptr, &kWhiteNight, nullptr, 12.0, SkyBand::kDay},
      {"polar day, midnight", nullptr, &kPolarDay, nullptr, 0.0, SkyBand::kDay},
      {"polar day, evening", nullptr, &kPolarDay, nullptr, 23.99, SkyBand::kDay},
      {"deep polar night, noon", nullptr, &kDeepPolarNight, nullptr, 12.0, SkyBand::kAstronomical},
      {"deep polar night, morning", nullptr, &kDeepPolarNight, nullptr, 9.0, SkyBand::kNight},
      {"polar twilight, noon", nullptr, &kPolarTwilight, nullptr, 12.0, SkyBand::kCivil},
      {"polar twilight, morning", nullptr, &kPolarTwilight, nullptr, 10.0, SkyBand::kNautical},
      {"polar twilight, evening", nullptr, &kPolarTwilight, nullptr, 15.5, SkyBand::kAstronomical},
      {"polar twilight, night", nullptr, &kPolarTwilight, nullptr, 20.0, SkyBand::kNight},
      {"civil all day, midnight", nullptr, &kCivilAllDay, nullptr, 0.0, SkyBand::kCivil},
      {"civil all day, noon", nullptr, &kCivilAllDay, nullptr, 12.0, SkyBand::kCivil},
      // The set of the day before at 24.5 h keeps the Sun up into this day.
      {"set after midnight, just after 0h", &kLateSet, &kAfterLateSet, nullptr, 0.2, SkyBand::kDay},
      {"set after midnight, after the set", &kLateSet, &kAfterLateSet, nullptr, 0.7, SkyBand::kCivil},
      {"set after midnight, evening", &kLateSet, &kAfterLateSet, nullptr, 23.0, SkyBand::kDay},
      // The rise of the day after at -0.5 h brings the Sun up before this day ends.
      {"rise before midnight, late evening", nullptr, &kEarlyRise, &kEarlyRise, 23.7, SkyBand::kDay},
      {"rise before midnight, civil dawn", nullptr, &kEarlyRise, &kEarlyRise, 23.4, SkyBand::kCivil},
      {"rise before midnight, after the set", nullptr, &kEarlyRise, &kEarlyRise, 22.3, SkyBand::kCivil},
      {"rise before midnight, its own day", nullptr, &kEarlyRise, nullptr, 0.0, SkyBand::kDay},
      // Without a neighbour the day stands in for it.
      {"set after midnight, the day standing in", nullptr, &kLateSet, nullptr, 0.2, SkyBand::kDay},
      {"midnight Sun begins, before the rise", &kBeforeMidnightSun, &kMidnightSunBegins, nullptr, 0.2,
       SkyBand::kDay},
      {"midnight Sun begins, after the rise", &kBeforeMidnightSun, &kMidnightSunBegins, nullptr, 0.6,
       SkyBand::kDay},
      {"midnight Sun begins, late evening", &kBeforeMidnightSun, &kMidnightSunBegins, nullptr, 23.9,
       SkyBand::kDay},
      {"midnight Sun ends, morning", nullptr, &kMidnightSunEnds, &kAfterMidnightSun, 0.1, SkyBand::kDay},
      {"midnight Sun ends, after the set", nullptr, &kMidnightSunEnds, &kAfterMidnightSun, 23.9, SkyBand::kCivil},
      {"sunset at the pole, noon", nullptr, &kSunsetAtThePole, nullptr, 12.0, SkyBand::kCivil},
  };
  for (const BandCase& c : cases) {
    EXPECT_EQ(BandName(BandAt(c.before, *c.day, c.after, c.hours)), BandName(c.band)) << c.what;
  }
}

TEST(DaylightChartTest, DayBandsCoverTheDayInRunsOfOneBand) {
  // An ordinary day cuts into nine runs at its eight event times.
  const std::vector<BandSpan> spans = DayBands(nullptr, kOrdinary, nullptr);
  const double cuts[] = {0.0, 5.5, 6.0, 6.5, 7.0, 17.0, 17.5, 18.0, 18.5, 24.0};
  const SkyBand bands[] = {SkyBand::kNight, SkyBand::kAstronomical, SkyBand::kNautical,
                           SkyBand::kCivil, SkyBand::kDay,          SkyBand::kCivil,
                           SkyBand::kNautical, SkyBand::kAstronomical, SkyBand::kNight};
  ASSERT_EQ(spans.size(), 9u);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    EXPECT_DOUBLE_EQ(spans[i].from, cuts[i]) << i;
    EXPECT_DOUBLE_EQ(spans[i].to, cuts[i + 1]) << i;
    EXPECT_EQ(spans[i].band, bands[i]) << i;
  }

  struct Case {
    const char* what;
    const DayEvents* before;
    const DayEvents* day;
    const DayEvents* after;
  };
  const Case cases[] = {
      {"white night", nullptr, &kWhiteNight, nullptr},
      {"polar day", nullptr, &kPolarDay, nullptr},
      {"deep polar night", nullptr, &kDeepPolarNight, nullptr},
      {"set after midnight", &kLateSet, &kAfterLateSet, nullptr},
      {"rise before midnight", nullptr, &kEarlyRise, &kEarlyRise},
      {"midnight Sun begins", &kBeforeMidnightSun, &kMidnightSunBegins, nullptr},
      {"midnight Sun ends", nullptr, &kMidnightSunEnds, &kAfterMidnightSun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BandSpan> runs = DayBands(c.before, *c.day, c.after);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().from, 0.0);
    EXPECT_EQ(runs.back().to, 24.0);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_LT(runs[i].from, runs[i].to);
      // Each run has the band of every hour within it.
      EXPECT_EQ(BandAt(c.before, *c.day, c.after, (runs[i].from + runs[i].to) / 2.0), runs[i].band);
      if (i > 0) {
        EXPECT_EQ(runs[i].from, runs[i - 1].to);
        EXPECT_NE(runs[i].band, runs[i - 1].band);
      }
    }
  }
  // A day without a break in its band is one run.
  EXPECT_EQ(DayBands(nullptr, kPolarDay, nullptr).size(), 1u);
}

TEST(DaylightChartTest, ChartDaysBeginAtTheStartDateEastAndWest) {
  // East of Greenwich the table's first row is the day after the start; the chart still begins
  // at the start, and the table's last row serves as the day after the chart.
  struct Case {
    const char* what;
    double longitude;
    std::int16_t zone;
    bool dayBefore, dayAfter;
  };
  const Case cases[] = {{"west", -90.0, -6, true, false}, {"east", 15.0, 1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ephemeris::SilentMessageSink messages;
    ephemeris::Ephemeris ephemeris{messages};
    ephemeris::PrecessionNutation rotations;
    catalog::CatalogMemory catalog = catalog::MakeBuiltInCatalogMemory();
    catalog::CatalogStarSource stars{catalog};
    ephemeris::PlaceComputation places{ephemeris, rotations, stars};
    reports::RiseSetComputation computation{ephemeris, places};
    computation.StartRiseSet(ephemeris::kSun, 60.0, c.longitude, c.zone, 2448257.5);  // 1991 Jan 1
    ChartDays days;
    ASSERT_EQ(ComputeChartDays(computation, 365, days), 0);
    ASSERT_EQ(days.rows.size(), 365u);
    EXPECT_EQ(days.rows.front().monthName, "Jan");
    EXPECT_EQ(days.rows.front().day, 1);
    EXPECT_EQ(days.rows.back().monthName, "Dec");
    EXPECT_EQ(days.rows.back().day, 31);
    EXPECT_EQ(days.rows.back().year, 1991);
    EXPECT_EQ(days.hasDayBefore, c.dayBefore);
    EXPECT_EQ(days.hasDayAfter, c.dayAfter);
    if (days.hasDayBefore) {
      EXPECT_EQ(days.dayBefore.day, 31);
    }
    if (days.hasDayAfter) {
      EXPECT_EQ(days.dayAfter.day, 1);
    }
  }
}

}  // namespace
}  // namespace deskeph::cli
