/*
 * Turns times and angles into text of a fixed width. The value is brought to seconds or
 * arcminutes, reduced into one turn where unsigned, rounded, and only then given its sign and
 * split into fields by truncation; the carry into the next field and the blank sign of a zero both
 * depend on that order. Values that are not finite, and widths too small, come back as asterisks.
 * The longitude and latitude texts are built on the degrees and minutes form.
 */
#include "shell/AngleFormatting.h"

#include <array>
#include <cmath>
#include <string_view>

#include "ephemeris/Geometry.h"
#include "shell/RecordLayout.h"

namespace deskeph::shell {

namespace {

constexpr double kTimeSecondsPerRadian = 13750.987083139758;
constexpr double kArcSecondsPerRadian = 206264.80624709636;
// Makes the truncations of the split land on the rounded value, not one unit below it.
constexpr double kTruncationGuard = 1.000000000000001;

std::string Asterisks(int width) { return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*'); }

// Half away from zero.
double RoundHalfAway(double x) { return std::round(x); }

// Truncation of a non-negative value into a count that a field can show (or overflow).
std::int64_t Whole(double x) { return x < 9.0e15 ? static_cast<std::int64_t>(x) : 9000000000000000LL; }

}  // namespace

std::string FormatSexagesimal(double value, std::int16_t unitKind, std::int16_t signMode, std::int16_t leadDigits,
                              std::int16_t decimals, std::int16_t width) {
  // Besides refusing bad widths, this bounds decimals: with a width of at most 40 and one leading
  // digit they cannot pass 35, which keeps the power of ten below in range.
  if (leadDigits < 1 || width < 4 || width > 40 || leadDigits + decimals + 4 > width) return Asterisks(width);
  if (!std::isfinite(value)) return Asterisks(width);

  double x = value;
  double period = 1296000.0;
  switch (unitKind) {
    case 1: x *= kTimeSecondsPerRadian; period = 86400.0; break;
    case 2: x *= kArcSecondsPerRadian; break;
    case 3: x *= 3600.0; period = 86400.0; break;
    default: x *= 3600.0; break;
  }
  if (signMode == 0) {
    // The remainder keeps the sign of x, so a negative one is lifted by a period: -1 hour is -3600
    // s and becomes 82800 s, or 23 h.
    x -= std::trunc(x / period) * period;
    if (x < 0.0) x += period;
  }
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  // Without seconds the rounding unit is a whole minute: 3629 s becomes 60.48 minutes, then 60,
  // and prints as 1 00.
  const double scale = decimals < 0 ? 1.0 / 60.0 : decimals <= 12 ? kPowers[decimals] : std::pow(10.0, decimals);
  x = RoundHalfAway(x * scale) / scale;
  x *= kTruncationGuard;

  // Chosen after rounding, so a small negative value that rounds to zero shows a blank, not a
  // minus.
  std::string_view sign = " ";
  if (signMode != 0 && x < 0.0) sign = "-";
  if (signMode >= 2 && x > 0.0) sign = "+";

  x = std::fabs(x);
  const std::int64_t h = Whole(x / 3600.0);
  const double afterHours = x - 3600.0 * static_cast<double>(h);
  const std::int64_t m = Whole(afterHours / 60.0);
  const double seconds = x - 60.0 * static_cast<double>(m) - 3600.0 * static_cast<double>(h);
  const std::int64_t s = Whole(seconds < 0.0 ? 0.0 : seconds);
  const double fraction = seconds - static_cast<double>(s);

  // Counts a blank and two digits for the minutes, the same for the seconds, and a point before
  // the decimals: 2 leading digits, a sign and 3 decimals give 13, as in "-12 34 56.789".
  int length = leadDigits + 3;
  if (signMode != 0) length += 1;
  if (decimals >= 0) length += 3;
  if (decimals > 0) length += decimals + 1;
  // Must precede the padding below, where a negative difference would turn into a huge unsigned
  // length.
  if (width < length) return Asterisks(width);

  // The fields of the layout "(Tt,A1,Il,1X,I2.2,1X,I2.2,Fw.d)" (the sign, the seconds and the
  // fraction only where asked for), right-aligned in the width: edited here field by field with
  // the layout's own field editors, which is what the layout would do.
  std::string text(static_cast<std::size_t>(width - length), ' ');
  if (signMode != 0) text += sign;
  AppendInteger(text, h, leadDigits, 1, false);
  text += ' ';
  AppendInteger(text, m, 2, 2, false);
  if (decimals >= 0) {
    text += ' ';
    AppendInteger(text, s, 2, 2, false);
  }
  if (decimals > 0) AppendReal(text, fraction, decimals + 1, decimals, false);
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

std::string FormatDegMin(double degrees, std::int16_t mode, std::int16_t width) {
  if (width < 8 || width > 40) return Asterisks(width);
  if (!std::isfinite(degrees)) return Asterisks(width);
  double x = degrees * 60.0;
  if (mode == 1) {
    x -= std::trunc(x / 21600.0) * 21600.0;
    if (x < 0.0) x += 21600.0;
  }
  // Rounded in tenths of an arcminute before the split: 12.9999 degrees is 779.994 arcminutes,
  // becomes 780.0 and prints as 13 00.0 instead of 12 60.0.
  x = RoundHalfAway(10.0 * x) / 10.0 * kTruncationGuard;
  std::string sign = " ";
  if (x > 0.0) sign = mode == 2 ? "n" : "+";
  if (x < 0.0) sign = mode == 2 ? "s" : "-";
  x = std::fabs(x);
  const std::int64_t d = Whole(x / 60.0);
  const double minutes = x - 60.0 * static_cast<double>(d);
  const std::int64_t m = Whole(minutes < 0.0 ? 0.0 : minutes);
  const double fraction = minutes - static_cast<double>(m);
  // Three characters either way, as the sign takes the place of the hundreds digit; with the
  // minutes this makes the 8 that the padding allows for.
  std::string angle = mode == 1 ? EditInteger(d, 3, 1, false) : sign + EditInteger(d, 2, 1, false);
  angle += ' ';
  angle += EditInteger(m, 2, 2, false);
  angle += EditReal(fraction, 2, 1, false);
  return std::string(static_cast<std::size_t>(width) - 8, ' ') + angle;
}

void FormatLongLat(double& longitude, double latitude, std::string& longitudeText, std::string& latitudeText) {
  longitude = ephemeris::ReduceLongitude(longitude);
  const auto text = [](double value, char positive, char negative) {
    const std::string angle = FormatDegMin(std::fabs(value), 1, 8);
    // A value under 0.05 arcminutes prints as zero and belongs to no hemisphere, so two blanks
    // replace the letter and keep the text at 10 characters.
    if (angle == "  0 00.0") return "  " + angle;
    return std::string(1, value >= 0.0 ? positive : negative) + " " + angle;
  };
  longitudeText = text(longitude, 'E', 'W');
  latitudeText = text(latitude, 'N', 'S');
}

}  // namespace deskeph::shell
