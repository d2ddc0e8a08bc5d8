#include "shell/DateConversion.h"

#include <gtest/gtest.h>

namespace deskeph::shell {
namespace {

TEST(DateConversion, EnteredDatesAndIntervalsFollowTheFormOfTheStartDate) {
  struct Case {
    double start;
    double interval;
    double expectedStart;
    double expectedInterval;
  };
  const Case cases[] = {
      {910101.0, 1.0, 2448257.5, 1.0},
      {910101.12, 1.0, 2448258.0, 1.0},
      {910101.063015, 0.0, 2448257.5 + (6.0 / 24 + 30.0 / 1440 + 15.0 / 86400), 0.0},
      {2448300.25, 1.5, 2448300.25, 1.5},            // Julian start: the interval is plain days
      {910101.0, 1.5, 2448257.5, 1.0 + 50.0 / 24},    // calendar start: d.hhmmss, hh = 50 unchecked
      {2448257.5, 0.25, 2448257.5, 0.25},
      {910101.0, 0.06, 2448257.5, 0.25},
      {491231.0, 0.0, 2469806.5, 0.0},                // 2049 December 31
      {500101.0, 0.0, 2433282.5, 0.0},                // 1950 January 1
      {550101.0, 0.0, 2435108.5, 0.0},                // 1955 January 1, though tables reach 2059
      {910101.95, 0.0, 2448257.5 + 0.95, 0.0},        // f > 0.9: a plain day fraction
      {910101.1230305, 0.0, 2448257.5 + (12.0 / 24 + 30.0 / 1440 + 31.0 / 86400), 0.0},
  };
  for (const Case& c : cases) {
    DateConverter converter;
    EXPECT_NEAR(converter.ConvertEnteredDate(c.start), c.expectedStart, 1e-9) << c.start;
    EXPECT_NEAR(converter.ConvertEnteredDate(c.interval), c.expectedInterval, 1e-9) << c.start << " " << c.interval;
  }
}

TEST(DateConversion, TheFormIsRememberedAcrossReports) {
  DateConverter converter;
  EXPECT_FALSE(converter.lastEntryWasJulian);
  EXPECT_NEAR(converter.ConvertEnteredDate(0.01), 1.0 / 24, 1e-12);  // first conversion: d.hhmmss
  converter.ConvertEnteredDate(2448300.5);
  EXPECT_TRUE(converter.lastEntryWasJulian);
  EXPECT_DOUBLE_EQ(converter.ConvertEnteredDate(0.01), 0.01);
  EXPECT_TRUE(converter.lastEntryWasJulian);
  // Negative entries: the absolute value, with the sign only on the time of day.
  DateConverter fresh;
  EXPECT_NEAR(fresh.ConvertEnteredDate(-0.12), -0.5, 1e-12);
  EXPECT_NEAR(fresh.ConvertEnteredDate(-1.12), 0.5, 1e-12);
}

TEST(DateConversion, JulianToCalendar) {
  struct Case {
    double jd;
    int year, month, day;
    const char* name;
    double hours;
  };
  const Case cases[] = {
      {2448257.5, 1991, 1, 1, "Jan", 0.0},   {2448258.25, 1991, 1, 1, "Jan", 18.0},
      {2448640.5, 1992, 1, 19, "Jan", 0.0},  {2448240.5, 1990, 12, 15, "Dec", 0.0},
      {2451545.0, 2000, 1, 1, "Jan", 12.0},  {2448316.5, 1991, 3, 1, "Mar", 0.0},
  };
  for (const Case& c : cases) {
    const CalendarDate date = JulianToCalendar(c.jd);
    EXPECT_EQ(date.year, c.year) << c.jd;
    EXPECT_EQ(date.month, c.month) << c.jd;
    EXPECT_EQ(date.day, c.day) << c.jd;
    EXPECT_EQ(date.monthName, c.name) << c.jd;
    EXPECT_NEAR(date.hours, c.hours, 1e-6) << c.jd;
  }
  // Absurd dates give some date, never undefined behaviour.
  for (double jd : {1e300, -1e300, 1e20}) (void)JulianToCalendar(jd);
}

TEST(DateConversion, TypedNumbers) {
  struct Case {
    const char* line;
    TypedNumber result;
    double value;
  };
  const Case reals[] = {
      {"51.5", TypedNumber::kValue, 51.5},      {"  -90", TypedNumber::kValue, -90.0},
      {"\t1.5e2 rest", TypedNumber::kValue, 150.0}, {"2D-1", TypedNumber::kValue, 0.2},
      {"12,34", TypedNumber::kValue, 12.0},     {"7/", TypedNumber::kValue, 7.0},
      {",5", TypedNumber::kNoValue, 0.0},       {" /", TypedNumber::kNoValue, 0.0},
      {"", TypedNumber::kBlank, 0.0},           {"   ", TypedNumber::kBlank, 0.0},
      {"abc", TypedNumber::kInvalid, 0.0},      {"1.2.3", TypedNumber::kInvalid, 0.0},
      {"1e", TypedNumber::kInvalid, 0.0},       {"1e999", TypedNumber::kInvalid, 0.0},
      {"-", TypedNumber::kInvalid, 0.0},        {".", TypedNumber::kInvalid, 0.0},
  };
  for (const Case& c : reals) {
    double value = 0.0;
    EXPECT_EQ(ReadTypedReal(c.line, value), c.result) << c.line;
    if (c.result == TypedNumber::kValue) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.line;
    }
  }
  const std::pair<const char*, TypedNumber> integers[] = {
      {"12", TypedNumber::kValue}, {"-32768", TypedNumber::kValue}, {"32767", TypedNumber::kValue},
      {"32768", TypedNumber::kInvalid}, {"1.0", TypedNumber::kInvalid}, {"99999999999", TypedNumber::kInvalid},
      {"+", TypedNumber::kInvalid}, {"x1", TypedNumber::kInvalid},
  };
  for (const auto& [line, result] : integers) {
    std::int16_t value = 0;
    EXPECT_EQ(ReadTypedInteger(line, value), result) << line;
  }
}

// Dates far outside any calendar the program tabulates keep their true year, so that a year
// too long for its field shows as asterisks instead of a wrapped number.
TEST(DateConversion, FarDatesKeepTheirWholeYear) {
  struct Case {
    double julianDate;
    std::int32_t year, month, day;
  };
  // 1 998 000 Gregorian years are 4995 cycles of 146097 days after 2000 January 1 (JD 2451544.5).
  const Case cases[] = {
      {2451544.5 + 4995.0 * 146097.0, 2000000, 1, 1},
      {2451544.5 + 80.0 * 146097.0, 34000, 1, 1},
      {2451544.5 + 75.0 * 146097.0 - 1.0, 31999, 12, 31},
  };
  for (const Case& c : cases) {
    const CalendarDate date = JulianToCalendar(c.julianDate);
    EXPECT_EQ(date.year, c.year) << c.julianDate;
    EXPECT_EQ(date.month, c.month) << c.julianDate;
    EXPECT_EQ(date.day, c.day) << c.julianDate;
  }
  // A typed start of 1e9 lies in the year 2 733 213 or so: more than any year field holds.
  EXPECT_GT(JulianToCalendar(1e9).year, 999999);
}

}  // namespace
}  // namespace deskeph::shell
