#include "shell/AngleFormatting.h"
#include "ephemeris/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace deskeph::shell {
namespace {

TEST(AngleFormatting, FormatSexagesimal) {
  struct Case {
    double value;
    std::int16_t unit, sign, lead, decimals, width;
    const char* expected;
  };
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
  const std::string minutes = FormatSexagesimal(1.0, 3, 0, 2, -33, 40);
  EXPECT_EQ(minutes, std::string(35, ' ') + " 1 00");
  const std::string manyDecimals = FormatSexagesimal(1.0, 3, 0, 1, 31, 40);
  EXPECT_EQ(manyDecimals.substr(0, 12), " 1 00 00.000");
  EXPECT_EQ(FormatSexagesimal(1.0, 3, 0, 2, -33, 40), minutes);
  EXPECT_EQ(FormatSexagesimal(1.0, 3, 0, 2, -1, 40), minutes);
  EXPECT_EQ(FormatSexagesimal(1.0, 3, 0, 1, 31, 40), manyDecimals);
}

TEST(AngleFormatting, FormatDegMin) {
  EXPECT_EQ(FormatDegMin(-23.44, 3, 8), "-23 26.4");
  EXPECT_EQ(FormatDegMin(23.44, 2, 8), "n23 26.4");
  EXPECT_EQ(FormatDegMin(-23.44, 2, 8), "s23 26.4");
  EXPECT_EQ(FormatDegMin(0.0, 2, 8), "  0 00.0");
  EXPECT_EQ(FormatDegMin(23.44, 3, 10), "  +23 26.4");
  EXPECT_EQ(FormatDegMin(23.44, 3, 7), "*******");
  EXPECT_EQ(FormatDegMin(-90.0, 1, 8), "270 00.0");
  EXPECT_EQ(FormatDegMin(359.999, 1, 8), "359 59.9");
  EXPECT_EQ(FormatDegMin(359.9995, 1, 8), "360 00.0");
  EXPECT_EQ(FormatDegMin(12.99999, 3, 8), "+13 00.0");
}

TEST(AngleFormatting, FormatLongLatNormalisesTheLongitude) {
  struct Case {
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
  EXPECT_TRUE(std::isnan(ephemeris::ReduceLongitude(std::nan(""))));
}

}  // namespace
}  // namespace deskeph::shell
