#include "reports/RiseSetComputation.h"

#include <cmath>

#include "ephemeris/Geometry.h"
#include "ephemeris/SiderealTime.h"
#include "shell/DateConversion.h"

namespace deskeph::reports {

namespace {

using ephemeris::kRadiansPerDegree;
using ephemeris::kTwoPi;

constexpr double kArcsecondsPerRadian = 206264.80624709636;

constexpr double kTransitTolerance = 0.0001;      // days
constexpr double kHorizonRefraction = 2040.0;     // arcseconds
constexpr double kTwilightAltitudes[3] = {-6.0, -12.0, -18.0};  // civil, nautical, astronomical
constexpr double kEstimateLimit = 0.999;          // first estimates stay off the poles of arccos
constexpr double kRefractedBelow = 30.0;          // transit altitudes refracted up to here
constexpr double kLowestPrintedAltitude = -2.0;
constexpr double kExactPlacesLatitude = 48.0;


// An hour difference brought into -12 <= x < 12 by one turn.
double WrapHours(double x) {
  if (x >= 12.0) return x - 24.0;
  if (x < -12.0) return x + 24.0;
  return x;
}

// First estimates must not sit where arccos has no derivative.
double LimitEstimate(double cosine) { return std::fmin(std::fmax(cosine, -kEstimateLimit), kEstimateLimit); }

// Cosine of the hour angle at which an object of declination dec (degrees) has the sine of
// altitude sinAltitude, for the observer's latitude.
double HourAngleCosine(double sinAltitude, double dec, double sinLatitude, double cosLatitude) {
  const double d = dec * kRadiansPerDegree;
  return (sinAltitude - sinLatitude * std::sin(d)) / (cosLatitude * std::cos(d));
}

// Days of hour angle for the cosine cosH at the rate (cycles per day).
double ArcDays(double cosH, double rate) { return std::acos(cosH) / kTwoPi / rate; }

// Azimuth (degrees, 0..360 from north through east) of a rising (sign +1) or setting (-1)
// object of declination dec at hour angle cosine cosH.
double Azimuth(double sign, double cosH, double dec, double sinLatitude, double cosLatitude) {
  const double sinH = std::sqrt(1.0 - cosH * cosH);
  double azimuth = std::atan2(sign * sinH, std::tan(dec * kRadiansPerDegree) * cosLatitude - cosH * sinLatitude) /
                   kRadiansPerDegree;
  if (azimuth < 0.0) azimuth += 360.0;
  return azimuth;
}

// 0h TDT of the tabulated day of an ephemeris transit: the day of its date as the table prints
// it, the next day where the printed time rounds up to 0h.
double TabulatedDayStart(double transit) {
  const double dayStart = std::trunc(transit - 0.5) + 0.5;
  const bool roundsToNextDay =
      shell::JulianToClockDate(transit, kTransitSecondDecimals).day != shell::JulianToCalendar(transit).day;
  return roundsToNextDay ? dayStart + 1.0 : dayStart;
}

}  // namespace

// References: G. G. Bennett, Journal of Navigation 35, 255-259 (1982): refraction in arcminutes
// cot(h + 7.31 / (h + 4.4)) for an apparent altitude h in degrees.
double Refraction(double h) {
  // The constants and the degree-to-radian factor are single-precision values, as the formula's
  // published form has them.
  constexpr float kDegreesToRadians = 0.01745329052209854f;
  const auto altitude = static_cast<float>(h);
  float a = altitude;
  float minutes = 0.0f;
  if (a < 4.0f) {
    minutes = 32.5f - 6.5f * a;
    a = altitude + minutes / 60.0f;
  }
  if (a < 16.0f) {
    minutes = 1.0f / ((a + 7.31f / (a + 4.4f)) * kDegreesToRadians);
    a = altitude + minutes / 60.0f;
  }
  if (a < 87.0f) minutes = 1.0f / std::tan((a + 7.31f / (a + 4.4f)) * kDegreesToRadians);
  return static_cast<double>(minutes / 60.0f);
}

DayOffset DayOffsetOf(double hours) {
  // Hours outside -48..72 do not occur for dates and zones within a day of UT; they are marked as
  // the nearest end of the table.
  static constexpr DayOffset kOffsets[] = {DayOffset::kTwoOrMoreBefore, DayOffset::kPreviousDay, DayOffset::kSameDay,
                                           DayOffset::kFollowingDay, DayOffset::kTwoOrMoreAfter};
  if (!(hours > -48.0)) return DayOffset::kTwoOrMoreBefore;
  if (hours >= 72.0) return DayOffset::kTwoOrMoreAfter;
  const int k = static_cast<int>(std::trunc(hours / 24.0 + 3.0));
  return kOffsets[k - 1];
}

void TransitAltitude(double declination, double latitude, TransitSide& side, double& altitudeDegrees) {
  double a = declination - latitude + 90.0;
  side = TransitSide::kSouth;
  if (a > 90.0) {
    a = 180.0 - a;
    side = TransitSide::kNorth;
  }
  if (a <= kRefractedBelow) a += Refraction(a);
  altitudeDegrees = a > kLowestPrintedAltitude ? a : kNoEvent;
}

void RiseSetComputation::StartRiseSet(std::int16_t objectCode, double latitude, double longitude,
                                      std::int16_t timeZone, double firstDate) {
  longitude = ephemeris::ReduceLongitude(longitude);
  longitudeFraction_ = -longitude / 360.0;
  if (longitudeFraction_ < 0.0) longitudeFraction_ += 1.0;
  objectCode_ = objectCode;
  latitude_ = latitude;
  sinLatitude_ = std::sin(latitude * kRadiansPerDegree);
  cosLatitude_ = std::cos(latitude * kRadiansPerDegree);
  timeZone_ = timeZone;
  // Mercury moves too fast, and Venus and the Moon at high latitudes too slowly across the
  // horizon, for the declination to be carried linearly from the transit.
  exactPlaces_ = objectCode == ephemeris::kMercury ||
                 ((objectCode == ephemeris::kVenus || objectCode == ephemeris::kMoon) &&
                  std::fabs(latitude) > kExactPlacesLatitude);
  state_ = RiseSetState{};
  // The first search starts one sidereal day after this, about a day before firstDate, so that
  // the second day's transit lies at about firstDate.
  state_.previousTransit = firstDate - 2.0 / siderealRate;
}

std::int16_t RiseSetComputation::Place(double t, double& ra, double& dec, double& horizontalParallax,
                                       double& semidiameter) {
  double distance = 0.0, magnitude = 0.0;
  return places_.ComputePlace(t, ephemeris::kApparent, objectCode_, ra, dec, distance, horizontalParallax,
                              semidiameter, magnitude, kAccuracy);
}

std::int16_t RiseSetComputation::ComputeNextDay(DayEvents& events) {
  RiseSetState& s = state_;
  const bool sun = objectCode_ == ephemeris::kSun;

  // The ephemeris transit: apparent sidereal time (the TDT date standing for UT) equal to the
  // apparent right ascension, by Newton steps at the expected hour-angle rate.
  double t = s.previousTransit + 1.0 / s.hourAngleRate;
  double ra = 0.0, dec = 0.0, horizontalParallax = 0.0, semidiameter = 0.0;
  for (int iteration = 1;; ++iteration) {
    double gst = 0.0;
    ephemeris::SiderealTime(kAccuracy, t, 0.0, 1, gst);
    if (Place(t, ra, dec, horizontalParallax, semidiameter) != 0) return kRiseSetPlaceFailed;
    const double delta = WrapHours(gst - ra) / 24.0 / s.hourAngleRate;
    // A non-finite step would only carry a meaningless date into the ephemeris.
    if (!std::isfinite(delta)) return kRiseSetNoConvergence;
    t -= delta;
    if (std::fabs(delta) <= kTransitTolerance) break;
    if (iteration >= kTransitIterationLimit) return kRiseSetNoConvergence;
  }
  const double transit = t;
  ++s.dayNumber;

  DayEvents day;
  if (s.dayNumber == 1) {
    // The first transit only seeds the rates of the next day.
    day.ephemerisTransit = transit;
  } else {
    // Rates between the last two transits.
    const double interval = transit - s.previousTransit;
    const double raRate = WrapHours(ra - s.previousRa) / interval;
    s.decRate = (dec - s.previousDec) / interval;
    s.hourAngleRate = siderealRate - raRate / 24.0;
    s.dailyRate = s.hourAngleRate;

    // The tabulated date and its 0h zone time; the local transit between the two transits.
    const double f = longitudeFraction_;
    day.ephemerisTransit = f > 0.5 ? transit : s.previousTransit;
    const double j0 = TabulatedDayStart(day.ephemerisTransit) - timeZone_ / 24.0;
    const double j1 = j0 + 1.0;
    const double localTransit = (1.0 - f) * s.previousTransit + f * transit;
    day.transitDay = DayOffsetOf((localTransit - j0) * 24.0);
    day.transitHours = ZoneHours(localTransit, j0);
    double raTransit = 0.0, decTransit = 0.0;
    if (exactPlaces_) {
      Place(localTransit, raTransit, decTransit, horizontalParallax, semidiameter);
    } else {
      decTransit = (1.0 - f) * s.previousDec + f * dec;
    }

    TransitAltitude(decTransit, latitude_, day.transitSide, day.transitAltitudeDegrees);

    // Altitudes of the events and first estimates of their times from the transit declination.
    const double h0 = (horizontalParallax - semidiameter - kHorizonRefraction) / kArcsecondsPerRadian;
    const double arcDays =
        ArcDays(LimitEstimate(HourAngleCosine(h0, decTransit, sinLatitude_, cosLatitude_)), s.hourAngleRate);
    double rates[3], sinTwilight[3], morningGuess[3], eveningGuess[3];
    for (int i = 0; i < 3; ++i) {
      rates[i] = s.hourAngleRate;
      sinTwilight[i] = std::sin(kTwilightAltitudes[i] * kRadiansPerDegree);
      const double arc =
          ArcDays(LimitEstimate(HourAngleCosine(sinTwilight[i], decTransit, sinLatitude_, cosLatitude_)), rates[i]);
      morningGuess[i] = localTransit - arc;
      eveningGuess[i] = localTransit + arc;
    }
    const double riseGuess = localTransit - arcDays;
    const double setGuess = localTransit + arcDays;

    // Declination at an estimate, and with exact places the hour-angle rate from the transit to
    // it; the place status is not examined here (the transit search has vouched for the dates).
    const auto declinationAt = [&](double guess, double& rate) {
      if (!exactPlaces_) return s.previousDec + (guess - s.previousTransit) * s.decRate;
      double raGuess = 0.0, decGuess = 0.0, hp = 0.0, sd = 0.0;
      Place(guess, raGuess, decGuess, hp, sd);
      rate = siderealRate - WrapHours(raGuess - raTransit) / (guess - localTransit) / 24.0;
      return decGuess;
    };

    // Rise, and the morning twilights of the Sun.
    bool up = true;
    double riseTime = j0;
    double cosTwilight[3] = {0.0, 0.0, 0.0};
    if (s.upAtDayEnd) {
      day.riseMark = EventMark::kStaysUp;
      day.riseAzimuthMark = EventMark::kStaysUp;
      if (sun) {
        for (int i = 0; i < 3; ++i) day.twilightMarks[static_cast<std::size_t>(i)] = EventMark::kStaysUp;
      }
    } else {
      const double decRise = declinationAt(riseGuess, s.hourAngleRate);
      double decTwilight[3];
      for (int i = 0; i < 3; ++i) decTwilight[i] = declinationAt(morningGuess[i], rates[i]);
      const double cosH = HourAngleCosine(h0, decRise, sinLatitude_, cosLatitude_);
      const bool crossesHorizon = std::fabs(cosH) <= 1.0;
      if (sun) {
        for (int i = 0; i < 3; ++i) {
          const double c = HourAngleCosine(sinTwilight[i], decTwilight[i], sinLatitude_, cosLatitude_);
          cosTwilight[i] = c;
          EventMark& mark = day.twilightMarks[static_cast<std::size_t>(i)];
          if (std::fabs(c) <= 1.0) {
            day.twilightHours[static_cast<std::size_t>(i)] = ZoneHours(localTransit - ArcDays(c, rates[i]), j0);
          } else if (crossesHorizon) {
            mark = EventMark::kTwilightAllNight;
          } else {
            mark = c > 1.0 ? EventMark::kSunStaysBelow : EventMark::kSunStaysAbove;
          }
        }
      }
      if (crossesHorizon) {
        riseTime = localTransit - ArcDays(cosH, s.hourAngleRate);
        day.riseDay = DayOffsetOf((riseTime - j0) * 24.0);
        day.riseHours = ZoneHours(riseTime, j0);
        day.riseAzimuthDegrees = Azimuth(1.0, cosH, decRise, sinLatitude_, cosLatitude_);
      } else if (cosH < -1.0) {
        if (s.dayNumber <= 2) {
          day.riseMark = EventMark::kStaysUp;
          day.riseAzimuthMark = EventMark::kStaysUp;
        } else {
          // Up all day after a day that ended with a set: that set stands for the rise.
          riseTime = s.previousSet;
          day.riseDay = DayOffsetOf((riseTime - j0) * 24.0);
          day.riseHours = ZoneHours(riseTime, j0);
          day.riseAzimuthMark = s.previousSetAzimuthMark;
          day.riseAzimuthDegrees = s.previousSetAzimuthDegrees;
        }
      } else {
        day.riseMark = EventMark::kNeverRises;
        day.riseAzimuthMark = EventMark::kNeverRises;
        up = false;
      }
    }

    double setTime = j1;
    if (!up) {
      // Never rose: no set; the evening twilights mirror the morning ones about the transit.
      day.setMark = EventMark::kNeverRises;
      day.setAzimuthMark = EventMark::kNeverRises;
      if (sun) {
        for (int i = 0; i < 3; ++i) {
          const double c = cosTwilight[i];
          if (std::fabs(c) <= 1.0) {
            day.twilightHours[static_cast<std::size_t>(3 + i)] = ZoneHours(localTransit + ArcDays(c, rates[i]), j0);
          } else {
            day.twilightMarks[static_cast<std::size_t>(3 + i)] =
                c > 1.0 ? EventMark::kSunStaysBelow : EventMark::kSunStaysAbove;
          }
        }
      }
    } else {
      // Set, and the evening twilights of the Sun.
      const double decSet = declinationAt(setGuess, s.hourAngleRate);
      double decTwilight[3];
      for (int i = 0; i < 3; ++i) decTwilight[i] = declinationAt(eveningGuess[i], rates[i]);
      const double cosH = HourAngleCosine(h0, decSet, sinLatitude_, cosLatitude_);
      if (sun) {
        for (int i = 0; i < 3; ++i) {
          EventMark& mark = day.twilightMarks[static_cast<std::size_t>(3 + i)];
          const double c = HourAngleCosine(sinTwilight[i], decTwilight[i], sinLatitude_, cosLatitude_);
          if (std::fabs(cosH) > 1.0) {
            mark = EventMark::kStaysUp;
          } else if (std::fabs(c) <= 1.0) {
            day.twilightHours[static_cast<std::size_t>(3 + i)] = ZoneHours(localTransit + ArcDays(c, rates[i]), j0);
          } else {
            mark = c < -1.0 ? EventMark::kTwilightAllNight : EventMark::kSunStaysAbove;
          }
        }
      }
      if (std::fabs(cosH) <= 1.0) {
        setTime = localTransit + ArcDays(cosH, s.hourAngleRate);
        day.setDay = DayOffsetOf((setTime - j0) * 24.0);
        day.setHours = ZoneHours(setTime, j0);
        day.setAzimuthDegrees = Azimuth(-1.0, cosH, decSet, sinLatitude_, cosLatitude_);
        up = false;
      } else if (cosH < -1.0) {
        day.setMark = EventMark::kStaysUp;
        day.setAzimuthMark = EventMark::kStaysUp;
      } else {
        // Below the horizon again by the set estimate: the rise stands for the set.
        setTime = riseTime;
        day.setDay = DayOffsetOf((setTime - j0) * 24.0);
        day.setHours = ZoneHours(setTime, j0);
        day.setAzimuthMark = day.riseAzimuthMark;
        day.setAzimuthDegrees = day.riseAzimuthDegrees;
        up = false;
      }
    }
    s.upAtDayEnd = up;
    s.previousSet = setTime;
    s.previousSetAzimuthMark = day.setAzimuthMark;
    s.previousSetAzimuthDegrees = day.setAzimuthDegrees;
  }

  // Closing the day.
  s.previousTransit = transit;
  s.previousRa = ra;
  s.previousDec = dec;
  s.hourAngleRate = s.dailyRate;
  const shell::CalendarDate date = shell::JulianToClockDate(day.ephemerisTransit, kTransitSecondDecimals);
  day.year = date.year;
  day.monthName = date.monthName;
  day.day = date.day;
  events = day;
  return 0;
}

}  // namespace deskeph::reports
