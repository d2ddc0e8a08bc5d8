#include "ephemeris/SiderealTime.h"

#include <cmath>

#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/TimeAndVectors.h"

namespace deskeph::ephemeris {

// References: S. Aoki, B. Guinot, G. H. Kaplan, H. Kinoshita, D. D. McCarthy and P. K.
// Seidelmann, Astronomy and Astrophysics 105, 359-361 (1982): Greenwich mean sidereal time of UT1;
// the equation of the equinoxes is dpsi cos(eps) of the 1980 nutation.
void SiderealTime(Accuracy accuracy, double jdHigh, double jdLow, std::int16_t kind, double& gst) {
  const double th = (jdHigh - j2000) / daysPerJulianCentury;
  const double tl = jdLow / daysPerJulianCentury;
  const double t = th + tl;

  double equationOfEquinoxes = 0.0;  // seconds of time
  if (kind >= 1) {
    const double eps0 = MeanObliquity(t) / arcsecondsPerRadian;
    double dpsi = 0.0;
    double deps = 0.0;
    NutationAngles(t, accuracy, dpsi, deps);
    const double eps = eps0 + deps / arcsecondsPerRadian;
    equationOfEquinoxes = dpsi * std::cos(eps) / 15.0;
  }

  // Seconds, summed small to large with the whole rotations of the elapsed days (36525 x 86400
  // per century) kept apart from the secular term; 67310.54841 = 24110.54841 + 12 hours because
  // Julian dates begin at noon.
  const double s = equationOfEquinoxes - 0.0000062 * t * t * t + 0.093104 * t * t +
                   8640184.812866 * tl + 3155760000.0 * tl + 8640184.812866 * th +
                   3155760000.0 * th + 67310.54841;
  gst = std::fmod(s / 3600.0, 24.0);
  if (gst < 0.0) gst += 24.0;
  // A remainder too small to survive the addition is 0 hours, and so is an exact -0.
  if (gst >= 24.0) gst -= 24.0;
  if (gst == 0.0) gst = 0.0;
}

}  // namespace deskeph::ephemeris
