// Daily ephemeris transit, rise, local transit and set with azimuths, transit altitude and, for
// the Sun, twilight, as numbers and marks; and the refraction that other reports share.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"

namespace deskeph::reports {

// Refraction (degrees) to add to an altitude h (degrees) that contains none; computed in single
// precision. 0 from 87 degrees up, positive down to about -4.5 degrees, slightly negative below.
double Refraction(double h);

// Where an event time given in hours from 0h of the tabulated day falls: two or more days
// before, the previous day, the day itself, the following day, two or more days after.
enum class DayOffset : std::uint8_t { kTwoOrMoreBefore, kPreviousDay, kSameDay, kFollowingDay, kTwoOrMoreAfter };
DayOffset DayOffsetOf(double hours);

// The side of the zenith on which an object passes the meridian (none before a transit is known).
enum class TransitSide : std::uint8_t { kNone, kSouth, kNorth };

// What an event without a time or an angle holds in its number.
inline constexpr double kNoEvent = std::numeric_limits<double>::quiet_NaN();

// Sidereal days per solar day: the rate of the hour angle of a fixed point of the sky.
inline constexpr double siderealRate = 1.002737909350795;

// What an event of the rise-set table holds in place of a time (or an azimuth). The views write
// the texts the table shows for them.
enum class EventMark : std::uint8_t {
  kTime,             // a time (and its number; none where the day has nothing computed)
  kNeverRises,       // "-- --": the object stays below the horizon
  kStaysUp,          // "** **": it stays above
  kSunStaysBelow,    // "## ##" in the twilight table: the Sun stays below the twilight's depression
  kSunStaysAbove,    // "-- --" in the twilight table: the Sun never goes down that far
  kTwilightAllNight, // "// //": the twilight lasts all night
};

// Statuses of ComputeNextDay.
inline constexpr std::int16_t kRiseSetPlaceFailed = 1;     // the place computation refused a date
inline constexpr std::int16_t kRiseSetNoConvergence = 2;   // the transit search did not settle

// Iterations of the transit search after which it gives up. Every object of the program settles
// in a handful; only a catalog record with non-numeric data can reach the limit.
inline constexpr int kTransitIterationLimit = 50;

// Decimals of the second to which the table prints the ephemeris transit's TDT time. The
// tabulated day is the transit's date at that rounding: a transit that rounds up to 0h belongs to
// the day it rounds to.
inline constexpr int kTransitSecondDecimals = 1;

// What one day hands to the next. Dates are TDT Julian dates, right ascension hours, declination
// degrees, rates per day.
struct RiseSetState {
  double previousTransit = 0.0;   // the last ephemeris transit found
  double previousRa = 0.0;        // apparent right ascension at previousTransit
  double previousDec = 0.0;       // apparent declination at previousTransit
  double hourAngleRate = siderealRate;  // cycles of hour angle per day for the day's arcs
  double dailyRate = siderealRate;      // the same, measured between the last two transits
  double decRate = 0.0;           // degrees per day between the last two transits
  bool upAtDayEnd = false;        // the previous day ended with the object up (no set found)
  double previousSet = 0.0;       // the date that stood as the previous day's set
  EventMark previousSetAzimuthMark = EventMark::kTime;  // the previous day's set azimuth
  double previousSetAzimuthDegrees = kNoEvent;  // its number
  std::int16_t dayNumber = 0;     // days computed so far
};

// One day's results: what each event is (a time, or the mark of a day without one) and its
// number: times in zone hours from 0h of the tabulated day (negative on the previous day, 24 and
// more on the following one, as the day offsets say), angles in degrees; kNoEvent (a quiet NaN)
// where the event is marked or nothing is computed. The first day of a run holds only its
// ephemeris transit.
struct DayEvents {
  double ephemerisTransit = 0.0;  // the TDT Julian date of the Greenwich transit printed
  DayOffset riseDay = DayOffset::kSameDay;
  DayOffset transitDay = DayOffset::kSameDay;
  DayOffset setDay = DayOffset::kSameDay;
  EventMark riseMark = EventMark::kTime;
  EventMark transitMark = EventMark::kTime;
  EventMark setMark = EventMark::kTime;
  EventMark riseAzimuthMark = EventMark::kTime;  // kNeverRises, kStaysUp, or an azimuth
  EventMark setAzimuthMark = EventMark::kTime;
  TransitSide transitSide = TransitSide::kNone;
  // Morning civil, nautical, astronomical, then evening civil, nautical, astronomical (the Sun
  // only; kTime without a number for other objects).
  std::array<EventMark, 6> twilightMarks{EventMark::kTime, EventMark::kTime, EventMark::kTime,
                                         EventMark::kTime, EventMark::kTime, EventMark::kTime};
  double riseHours = kNoEvent;
  double transitHours = kNoEvent;
  double setHours = kNoEvent;
  double riseAzimuthDegrees = kNoEvent;
  double setAzimuthDegrees = kNoEvent;
  double transitAltitudeDegrees = kNoEvent;  // refracted when 30 degrees or less; none at -2 or less
  std::array<double, 6> twilightHours{kNoEvent, kNoEvent, kNoEvent, kNoEvent, kNoEvent, kNoEvent};
  std::int16_t year = 0;  // calendar date of ephemerisTransit, rounded as the table prints it
  std::string_view monthName;
  std::int16_t day = 0;
};

// The transit altitude of an object of declination (degrees) seen from latitude (degrees): the
// side of the zenith (south when it passes through it), and the altitude in degrees, refracted
// when 30 degrees or less; kNoEvent when it is -2 degrees or less (the table prints none).
void TransitAltitude(double declination, double latitude, TransitSide& side, double& altitudeDegrees);

// The day loop of the rise, set and transit table for one object and one observer.
class RiseSetComputation {
 public:
  // The table prints to the minute: the reduced series serve.
  static constexpr ephemeris::Accuracy kAccuracy = ephemeris::Accuracy::kReduced;

  RiseSetComputation(ephemeris::Ephemeris& ephemeris, ephemeris::PlaceComputation& places)
      : ephemeris_(ephemeris), places_(places) {}

  // Prepares a run: objectCode as from the object lookup, latitude degrees north, longitude
  // degrees east (any number of turns; reduced into -180..180), timeZone zone time minus UT in hours,
  // firstDate the TDT Julian date of the first tabulated day. Resets the state.
  void StartRiseSet(std::int16_t objectCode, double latitude, double longitude, std::int16_t timeZone,
                    double firstDate);

  // Computes the next day into events. Day 1 finds only the first ephemeris transit (events
  // then holds that date and blank texts); from day 2 on every field is set. Returns 0, or
  // kRiseSetPlaceFailed / kRiseSetNoConvergence when the transit search stopped: events is then
  // unchanged and the run is over.
  std::int16_t ComputeNextDay(DayEvents& events);

  const RiseSetState& state() const { return state_; }
  // The fraction of the interval between two ephemeris transits after which the local transit
  // falls: -longitude/360, brought into 0..1.
  double longitudeFraction() const { return longitudeFraction_; }
  bool exactPlaces() const { return exactPlaces_; }

 private:
  // The apparent place at the TDT date t; status of the place computation.
  std::int16_t Place(double t, double& ra, double& dec, double& horizontalParallax, double& semidiameter);
  // The zone hours from j0 of the date t.
  static double ZoneHours(double t, double j0) { return (t - j0) * 24.0; }

  ephemeris::Ephemeris& ephemeris_;
  ephemeris::PlaceComputation& places_;

  std::int16_t objectCode_ = 0;
  double latitude_ = 0.0;
  double sinLatitude_ = 0.0;
  double cosLatitude_ = 1.0;
  double longitudeFraction_ = 0.0;
  std::int16_t timeZone_ = 0;
  bool exactPlaces_ = false;
  RiseSetState state_;
};

// Days the table computes before its first row: the first finds only a transit, the second
// sets the state (up at its end, its set) that the first row starts from.
inline constexpr int kDaysBeforeFirstRow = 2;

// The table's day loop, for every reader of it: after StartRiseSet, days 1 to lineCount + 2 are
// computed and each is handed to visit(dayNumber, events) as soon as it is known, so that what a
// reader writes of a day comes before anything the next day's computation may write. Returns 0,
// or the status of ComputeNextDay that ended the run early.
template <typename Visit>
std::int16_t RunRiseSetDays(RiseSetComputation& computation, int lineCount, Visit&& visit) {
  const int dayCount = lineCount + kDaysBeforeFirstRow;
  for (int dayNumber = 1; dayNumber <= dayCount; ++dayNumber) {
    DayEvents events;
    const std::int16_t status = computation.ComputeNextDay(events);
    if (status != 0) return status;
    visit(dayNumber, events);
  }
  return 0;
}

}  // namespace deskeph::reports
