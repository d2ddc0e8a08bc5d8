#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "views/EventsViews.h"

namespace deskeph::cli {
namespace {

using events::EventKind;
using events::PhenomenonRow;

// The text's zone time is rounded to the minute and carried into the next day, month and year;
// the csv keeps UT to the second. Rows at chosen UT instants, TDT - UT 60 s.
TEST(EventsText, ZoneTimesRoundToTheMinuteAcrossDaysAndYears) {
  struct Case {
    double ut;  // UT Julian date of the row
    int zone;
    const char* text;  // the start of its text line
    const char* csv;   // its date_time_ut
  };
  const double newYear = 2461406.5;  // 2027 January 1, 0h UT
  const Case cases[] = {
      {newYear - 20.0 / 86400.0, 0, "2027 Jan 01 00:00  Full Moon", "2026-12-31T23:59:40Z"},
      {newYear - 40.0 / 86400.0, 0, "2026 Dec 31 23:59  Full Moon", "2026-12-31T23:59:20Z"},
      {newYear + 10.0 / 86400.0, -5, "2026 Dec 31 19:00  Full Moon", "2027-01-01T00:00:10Z"},
      {newYear + 0.8, 9, "2027 Jan 02 04:12  Full Moon", "2027-01-01T19:12:00Z"},
      {newYear + 59.0 - 29.6 / 86400.0, 0, "2027 Mar 01 00:00  Full Moon", "2027-02-28T23:59:30Z"},
  };
  for (const Case& c : cases) {
    const PhenomenonRow row{c.ut + 60.0 / 86400.0, EventKind::kFullMoon, 10, -1, std::nan("")};
    const EventsHeading heading{2027, newYear, newYear + 365.0, 60.0, c.zone};
    const std::string text = EventsText({row}, heading, platform::ScreenCharset::kUtf8);
    EXPECT_NE(text.find(std::string("\n") + c.text + "\n"), std::string::npos) << c.text << "\n" << text;
    const std::string csv = EventsCsv({row}, heading);
    EXPECT_NE(csv.find(std::string(",") + c.csv + ",full-moon,MOON,\r\n"), std::string::npos) << csv;
  }
}

}  // namespace
}  // namespace deskeph::cli
