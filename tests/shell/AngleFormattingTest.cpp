/*
 * Checks the text the angle formatters produce and the reduction of longitudes to -180 to 180
 * degrees. Tables of exact strings cover unit conversion, signs, fields that are too narrow and
 * values that round up to a full turn. The longitude tests also inspect the variable passed in,
 * because the reduced value is written back to it. The last test builds a layout template for the
 * same arguments, lets RecordLayout write it and compares both results over pseudo-random values.
 */
#include "shell/AngleFormatting.h"
#include "ephemeris/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>

#include "shell/RecordLayout.h"

namespace deskeph::shell {
namespace {

// Unit 1 turns radians into hours, 2 radians into degrees, 3 takes hours and 4 degrees. The first
// row needs 2 leading digits, 3 characters for the minutes, 3 for the seconds and 5 for the
// fraction: width 13 just holds them, and 12 gives asterisks.
TEST(AngleFormatting, FormatSexagesimal) {
  struct Case {
    double value;
    std::int16_t unit, sign, lead, decimals, width;
    const char* expected;
  };
  // Wrapping to one turn comes before rounding, so 23.99999999 hours shows as 24 00 00, while -1
  // hour becomes 23. A value that rounds to zero loses its sign: -0.0000001 degrees is -0.00036
  // arcseconds, nothing at two decimals.
  const Case cases[] = {
      {5.5, 3, 0, 2, 4, 13, " 5 30 00.0000"},
      {5.5, 3, 0, 2, 4, 14, "  5 30 00.0000"},
      {5.5, 3, 0, 2, 4, 12, "************"},
      {-1.0, 3, 0, 2, 0, 9, " 23 00 00"},
      {23.99999999, 3, 0, 2, 0, 9, " 24 00 00"},
      {-0.0000001, 4, 2, 3, 2, 14, "    0 00 00.00"},
      {23.43929, 4, 2, 3, 2, 14, " + 23 26 21.44"},
      {-23.43929, 4, 2, 3, 2, 14, " - 23 26 21.44"},
      {359.9999999, 4, 0, 3, 0, 12, "   360 00 00"},
      {1.0, 3, 0, 0, 0, 9, "*********"},
      {1.0, 3, 0, 2, 0, 3, "***"},
      {1.0, 3, 0, 2, 0, 41, "*****************************************"},
      {13.5, 3, 0, 2, -1, 5, "13 30"},
      {6.76818639, 3, 0, 2, 3, 14, "   6 46 05.471"},
      {-12.25, 3, 2, 2, -1, 8, "  -12 15"},
      {3.14159265358979, 1, 0, 2, 0, 9, " 12 00 00"},
      {3.14159265358979, 2, 0, 3, 1, 14, "   180 00 00.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSexagesimal(c.value, c.unit, c.sign, c.lead, c.decimals, c.width), c.expected)
        << c.value << " (" << c.unit << "," << c.sign << "," << c.lead << "," << c.decimals << "," << c.width << ")";
  }
}

// The layouts built for earlier argument sets must never serve another set, whatever the
// order of the calls; 1 and 31 decimals, then -33, once shared a layout.
TEST(AngleFormatting, FormatSexagesimalKeepsEachArgumentSetApart) {
  // Negative decimals drop the seconds, so -33 and -1 both give the five characters " 1 00" behind
  // 35 blanks.
  const std::string minutes = FormatSexagesimal(1.0, 3, 0, 2, -33, 40);
  EXPECT_EQ(minutes, std::string(35, ' ') + " 1 00");
  const std::string manyDecimals = FormatSexagesimal(1.0, 3, 0, 1, 31, 40);
  EXPECT_EQ(manyDecimals.substr(0, 12), " 1 00 00.000");
  // Repeating the first set after the second would expose a stored layout that the second had
  // replaced.
  EXPECT_EQ(FormatSexagesimal(1.0, 3, 0, 2, -33, 40), minutes);
  EXPECT_EQ(FormatSexagesimal(1.0, 3, 0, 2, -1, 40), minutes);
  EXPECT_EQ(FormatSexagesimal(1.0, 3, 0, 1, 31, 40), manyDecimals);
}

// The second argument picks the form: 1 wraps into 0 to 360, 2 puts n or s in front, 3 a sign.
// Zero gets no letter.
TEST(AngleFormatting, FormatDegMin) {
  EXPECT_EQ(FormatDegMin(-23.44, 3, 8), "-23 26.4");
  EXPECT_EQ(FormatDegMin(23.44, 2, 8), "n23 26.4");
  EXPECT_EQ(FormatDegMin(-23.44, 2, 8), "s23 26.4");
  EXPECT_EQ(FormatDegMin(0.0, 2, 8), "  0 00.0");
  EXPECT_EQ(FormatDegMin(23.44, 3, 10), "  +23 26.4");
  EXPECT_EQ(FormatDegMin(23.44, 3, 7), "*******");
  EXPECT_EQ(FormatDegMin(-90.0, 1, 8), "270 00.0");
  // 0.999 degrees is 59.94 minutes and stays 59.9; 0.9995 is 59.97, which rounds to 60.0 and must
  // carry into the degrees, giving 360 rather than 0.
  EXPECT_EQ(FormatDegMin(359.999, 1, 8), "359 59.9");
  EXPECT_EQ(FormatDegMin(359.9995, 1, 8), "360 00.0");
  EXPECT_EQ(FormatDegMin(12.99999, 3, 8), "+13 00.0");
}

TEST(AngleFormatting, FormatLongLatNormalisesTheLongitude) {
  struct Case {
    // The stored longitude is what the caller's variable must hold after the call. It keeps its
    // full value even where the text rounds to zero and drops the letter, as for 0.0004.
    double longitude, latitude, storedLongitude;
    const char* longitudeText;
    const char* latitudeText;
  };
  const Case cases[] = {
      {-90.0, 40.0, -90.0, "W  90 00.0", "N  40 00.0"},
      {270.0, -33.8667, -90.0, "W  90 00.0", "S  33 52.0"},
      {0.0004, 0.0, 0.0004, "    0 00.0", "    0 00.0"},
      {-200.0, 5.0, 160.0, "E 160 00.0", "N   5 00.0"},
  };
  for (const Case& c : cases) {
    double longitude = c.longitude;
    std::string longitudeText, latitudeText;
    FormatLongLat(longitude, c.latitude, longitudeText, latitudeText);
    EXPECT_DOUBLE_EQ(longitude, c.storedLongitude);
    EXPECT_EQ(longitudeText, c.longitudeText) << c.longitude;
    EXPECT_EQ(latitudeText, c.latitudeText) << c.latitude;
  }
}

// Whole turns come off however many there are; within one and a half turns the old single
// step gives the same bits, ends of the range included.
TEST(AngleFormatting, FormatLongLatTakesOffEveryWholeTurn) {
  struct Case {
    double longitude, storedLongitude;
    const char* longitudeText;
  };
  // 1000 less three turns is -80. Both ends of the range are kept, so 540 ends at 180 but -540 at
  // -180.
  const Case cases[] = {
      {1000.0, -80.0, "W  80 00.0"},
      {100000.0, -80.0, "W  80 00.0"},
      {-1160.0, -80.0, "W  80 00.0"},
      {-1000.0, 80.0, "E  80 00.0"},
      {900.0, 180.0, "E 180 00.0"},
      {540.0, 180.0, "E 180 00.0"},
      {-540.0, -180.0, "W 180 00.0"},
      {541.0, -179.0, "W 179 00.0"},
      {180.0, 180.0, "E 180 00.0"},
      {1e300, 0.0, nullptr},  // only its range is checked
  };
  for (const Case& c : cases) {
    double longitude = c.longitude;
    std::string longitudeText, latitudeText;
    FormatLongLat(longitude, 40.0, longitudeText, latitudeText);
    EXPECT_GE(longitude, -180.0) << c.longitude;
    EXPECT_LE(longitude, 180.0) << c.longitude;
    // Near 1e300 neighbouring doubles lie far more than a turn apart, so no particular remainder
    // is asked for.
    if (c.longitudeText == nullptr) continue;
    EXPECT_EQ(longitude, c.storedLongitude) << c.longitude;
    EXPECT_EQ(longitudeText, c.longitudeText) << c.longitude;
  }
  // Ordinary values keep their exact bits: the step is the one subtraction it always was.
  for (double value : {180.0000001, 359.123456789, 539.999999999, -180.25, -539.5}) {
    double longitude = value;
    std::string longitudeText, latitudeText;
    FormatLongLat(longitude, 0.0, longitudeText, latitudeText);
    EXPECT_EQ(longitude, value > 180.0 ? value - 360.0 : value + 360.0) << value;
  }
}

// A value that is not finite is left as it is, not turned into another one.
TEST(AngleFormatting, ReduceLongitudeLeavesNonFiniteValues) {
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ephemeris::ReduceLongitude(infinity), infinity);
  EXPECT_EQ(ephemeris::ReduceLongitude(-infinity), -infinity);
  // NaN compares unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(ephemeris::ReduceLongitude(std::nan(""))));
}

// FormatSexagesimal edits its fields directly; it must give what its 40-character layout template
// "(T  , A1,  I  ,1X,I2.2,1X,I2.2,F  .    )" gives for the same split of the value, for the
// argument sets of the tables and for others, near every rounding edge.
std::string SexagesimalByTemplate(double value, std::int16_t unitKind, std::int16_t signMode, std::int16_t leadDigits,
                                  std::int16_t decimals, std::int16_t width) {
  if (leadDigits < 1 || width < 4 || width > 40 || leadDigits + decimals + 4 > width) return std::string(width, '*');
  if (!std::isfinite(value)) return std::string(width, '*');
  double x = value;
  // One full turn in the unit x is converted to: 360 * 3600 arcseconds, or 86400 seconds of time
  // for the hour units.
  double period = 1296000.0;
  switch (unitKind) {
    case 1: x *= 13750.987083139758; period = 86400.0; break;
    case 2: x *= 206264.80624709636; break;
    case 3: x *= 3600.0; period = 86400.0; break;
    default: x *= 3600.0; break;
  }
  // Without a sign the value must lie within one turn: -1 hour is -3600 seconds, and adding 86400
  // gives 82800, or 23 hours.
  if (signMode == 0) {
    x -= std::trunc(x / period) * period;
    if (x < 0.0) x += period;
  }
  const double scale = decimals < 0 ? 1.0 / 60.0 : std::pow(10.0, decimals);
  // Rounding once, before the split, lets 59.996 seconds carry into the minutes. Dividing by the
  // scale can land just below a whole number, and the tiny factor lifts it so that the truncations
  // below don't lose a unit.
  x = std::round(x * scale) / scale * 1.000000000000001;
  // The sign is taken from the rounded value, so a negative angle that rounds to zero keeps the
  // blank.
  std::string_view sign = " ";
  if (signMode != 0 && x < 0.0) sign = "-";
  if (signMode >= 2 && x > 0.0) sign = "+";
  x = std::fabs(x);
  // The cap keeps the conversion within the integer's range, since converting a larger double
  // would be undefined.
  const auto whole = [](double v) { return v < 9.0e15 ? static_cast<std::int64_t>(v) : 9000000000000000LL; };
  const std::int64_t h = whole(x / 3600.0);
  const std::int64_t m = whole((x - 3600.0 * static_cast<double>(h)) / 60.0);
  const double seconds = x - 60.0 * static_cast<double>(m) - 3600.0 * static_cast<double>(h);
  const std::int64_t sec = whole(seconds < 0.0 ? 0.0 : seconds);
  const double fraction = seconds - static_cast<double>(sec);
  // Exact length of the text. Signed degrees with lead 3 and two decimals take 3 + 3 + 1 + 3 + 3 =
  // 13 characters.
  int length = leadDigits + 3 + (signMode != 0 ? 1 : 0) + (decimals >= 0 ? 3 : 0) + (decimals > 0 ? decimals + 1 : 0);
  if (width < length) return std::string(width, '*');
  const auto number = [](int v, std::size_t w) {
    std::string t = std::to_string(v);
    return t.size() >= w ? t : std::string(w - t.size(), ' ') + t;
  };
  // The T column pushes the text to the right edge: length 13 in width 14 starts at column 2.
  // Parts not wanted become blanks of equal length, which the layout parser skips.
  std::string text = "(T" + number(width - length + 1, 2) + ",";
  text += signMode != 0 ? " A1," : "    ,";
  text += "  I" + number(leadDigits, 2) + ",1X,I2.2,";
  text += decimals >= 0 ? "1X,I2.2," : "        ";
  text += decimals > 0 ? "F" + number(decimals + 1, 2) + "." + number(decimals, 4) : std::string(8, ' ');
  text += ")";
  // The values must match the items left in the template, in the same order, or a number would
  // land in the wrong field.
  std::vector<LayoutValue> values;
  if (signMode != 0) values.emplace_back(sign);
  values.emplace_back(h);
  values.emplace_back(m);
  if (decimals >= 0) values.emplace_back(sec);
  if (decimals > 0) values.emplace_back(fraction);
  static std::map<std::string, RecordLayout> layouts;  // each template parsed once
  const RecordLayout& layout = layouts.try_emplace(text, text).first->second;
  // The record is filled to 40 characters, and the field is its first width characters.
  return layout.WriteWorkRecord(values, 40).substr(0, static_cast<std::size_t>(width));
}

TEST(AngleFormatting, FormatSexagesimalIsItsLayoutTemplate) {
  struct Arguments {
    std::int16_t unitKind, signMode, leadDigits, decimals, width;
  };
  // The tables' sets first, then sets no table uses.
  const Arguments sets[] = {{3, 0, 2, 0, 9},  {3, 0, 2, 3, 14}, {4, 2, 3, 2, 14}, {2, 0, 3, 1, 14}, {2, 2, 3, 1, 14},
                            {3, 0, 2, 4, 14}, {3, 0, 2, 4, 13}, {1, 0, 2, 0, 8},  {3, 2, 2, -1, 8}, {3, 0, 2, -1, 5},
                            {3, 0, 2, 1, 10}, {3, 0, 2, 0, 8},  {4, 1, 1, 6, 20}, {2, 2, 5, 0, 12}, {1, 1, 2, 9, 24},
                            {4, 0, 3, 0, 9},  {4, 2, 3, 2, 12}};
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> wide(-800.0, 800.0);
  std::uniform_int_distribution<int> seconds(0, 2000000);
  for (const Arguments& a : sets) {
    for (int i = 0; i < 10000; ++i) {
      double value = wide(random);
      if (i % 2 == 1) {
        // Just beside a rounding edge of the printed seconds.
        const double step = a.decimals < 0 ? 60.0 : std::pow(10.0, -a.decimals);
        // Half a step past a whole step is where rounding changes: with two decimals, 1234 gives
        // 12.345 seconds.
        const double edge = (seconds(random) + 0.5) * step * (i % 4 == 1 ? 1 : -1);
        value = edge / (a.unitKind == 1 ? 13750.987083139758 : a.unitKind == 2 ? 206264.80624709636 : 3600.0);
        // Moves to the neighbouring double. Together with the sign above, the odd i run through
        // both signs on both sides of an edge.
        value = std::nextafter(value, i % 8 < 4 ? 1e9 : -1e9);
      }
      ASSERT_EQ(FormatSexagesimal(value, a.unitKind, a.signMode, a.leadDigits, a.decimals, a.width),
                SexagesimalByTemplate(value, a.unitKind, a.signMode, a.leadDigits, a.decimals, a.width))
          << value << " " << a.unitKind << a.signMode << a.leadDigits << a.decimals << a.width;
    }
  }
}

}  // namespace
}  // namespace deskeph::shell
