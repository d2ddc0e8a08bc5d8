// Exact rise, transit and set, day by day in zone time: true crossings of the horizon and the
// meridian found with the event search, and for the Sun the crossings of the twilight altitudes.
#pragma once

#include <array>
#include <vector>

#include "ephemeris/StoredEphemeris.h"
#include "events/EventSearch.h"
#include "events/ObserverSky.h"

namespace deskeph::events {

// Altitude of the horizon for rise and set, degrees: the upper limb of the Sun and the Moon, the
// centre of anything else, at 34 arcminutes below the horizon (the refraction there).
inline constexpr double kRiseSetAltitude = -34.0 / 60.0;
// The Sun's centre at civil, nautical and astronomical twilight, degrees.
inline constexpr std::array<double, 3> kTwilightAltitudes{-6.0, -12.0, -18.0};

// A day without a crossing: above or below the level all day.
enum class DayMark { kNone, kUpAllDay, kDownAllDay };

// One crossing: TDT Julian date; azimuth (degrees from north through east) of the centre then;
// altitude of the centre without refraction and with it (degrees; meaningful for a transit);
// the topocentric semidiameter (degrees, 0 without a disc).
struct SkyEvent {
  double jd = 0.0;
  double azimuth = 0.0;
  double altitude = 0.0;
  double apparentAltitude = 0.0;
  double semidiameter = 0.0;
};

// One day of zone time, midnight to midnight, and what happened in it, in time order.
struct ExactRiseSetDay {
  double startUt = 0.0;  // UT Julian date of the zone midnight that begins the day
  std::vector<SkyEvent> rises;
  std::vector<SkyEvent> transits;  // upper culminations: hour angle 0
  std::vector<SkyEvent> sets;
  DayMark mark = DayMark::kNone;  // set when the day has neither a rise nor a set
  // The Sun's centre at -6, -12, -18 degrees (civil, nautical, astronomical): the mornings
  // (rising through the level) and the evenings (sinking through it), and the day's mark.
  std::array<std::vector<SkyEvent>, 3> dawns;
  std::array<std::vector<SkyEvent>, 3> dusks;
  std::array<DayMark, 3> twilightMarks{DayMark::kNone, DayMark::kNone, DayMark::kNone};
};

struct ExactRiseSetRequest {
  double firstDayUt = 0.0;  // UT Julian date of the zone midnight of the first day
  int days = 1;
  bool upperLimb = false;   // the Sun and the Moon: the limb, with the topocentric semidiameter
  bool twilight = false;    // also the twilight crossings (for the Sun)
  // The refraction (degrees) to add to a geometric altitude (degrees), for the apparent
  // altitudes of the events; none when null.
  double (*refraction)(double) = nullptr;
};

// Days between the samples of the search: short enough that an altitude turns at most once in
// two steps.
inline constexpr double kSkySampleStep = 1.0 / 12.0;
// How closely each crossing is refined, days (1 s).
inline constexpr double kSkyEventTolerance = 1.0 / 86400.0;

// The TDT dates between which sky's object can be seen (its state computed): the ephemeris span,
// less the light time of a planet at the start and the like; none when no date can be.
struct ComputableSky {
  bool any = false;
  double first = 0.0;
  double last = 0.0;
};
ComputableSky ComputableSkyOf(const ObserverSky& sky, const ephemeris::Ephemeris& ephemeris);

// The zone days (midnight to midnight) that lie wholly within the dates sky's object can be seen:
// the UT Julian dates of the zone midnights that begin the first and the last of them, for the
// zone whose midnights fall on zoneMidnightUt (any one of them) and the ephemeris' TDT - UT.
struct ComputableDays {
  bool any = false;
  double firstDayUt = 0.0;
  double lastDayUt = 0.0;
};
ComputableDays ComputableDaysOf(const ObserverSky& sky, const ephemeris::Ephemeris& ephemeris, double zoneMidnightUt);

// The days of request for the object of sky, in order. Returns the rows of every day that lies
// wholly within the dates the object can be seen (ComputableDaysOf), from the first; none when the
// first does not, fewer than request.days when the span ends. The samples reach no farther out
// than those dates, so that the first and the last day of the span are searched to their edges.
std::vector<ExactRiseSetDay> ComputeExactRiseSet(const ObserverSky& sky, const ephemeris::Ephemeris& ephemeris,
                                                 const ExactRiseSetRequest& request);

// The search window of the days of sky's object from start to end (TDT): samples every
// kSkySampleStep, crossings refined to kSkyEventTolerance.
SearchWindow SkyWindow(double start, double end);

// sky's object at the sample times of window, with a step more at either end (SampleTimes): taken
// once and read for every level (invalid outside the span).
struct SkySamples {
  SearchWindow window;
  std::vector<double> times;
  std::vector<SkyState> states;
  std::vector<bool> valid;
};
SkySamples SampleStates(const ObserverSky& sky, const SearchWindow& window);

// The zeros of altitude - level (upperLimb: altitude + semidiameter - level) in the window of the
// samples, the pairs hidden between samples (an object that culminates just above the level)
// included.
std::vector<Crossing> LevelCrossings(const ObserverSky& sky, const SkySamples& samples, double level, bool upperLimb);
// The upper transits (hour angle 0, rising through it) in the window of the samples.
std::vector<Crossing> MeridianTransits(const ObserverSky& sky, const SkySamples& samples);

// The SkyEvent of a crossing: the state at jd; refraction as in ExactRiseSetRequest.
SkyEvent EventAt(const ObserverSky& sky, double jd, double (*refraction)(double));

}  // namespace deskeph::events
