// Transits of Mercury and Venus against an independent computation from DE200 with ERFA's
// reductions (tests/fixtures/transits_reference.txt, written by tools/transits_reference.py): all
// the transits of 1960-2059 found, none extra, the contacts and least separations of each; the
// local circumstances of three at three places (one without II and III there); the published
// contacts of 2019 and 2012; the window.
#include "events/Transits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/DayNumber.h"
#include "ephemeris/MessageSink.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/YearFile.h"

namespace deskeph::events {
namespace {

// Each test builds a YearSky for one calendar year, which loads that year's tables and runs
// FindTransits on them, usually from one New Year to the next. Expected values come from the
// fixture as rows of words, selected by their first word and turned into numbers where they are
// used. The fixture's instants are on the same scale as a row's jd and are compared directly,
// while search windows are in UT; DeltaT, in seconds, leads from one to the other.
constexpr double kSecond = 1.0 / 86400.0;
const std::string kDataDirectory = std::string(DESKEPH_SOURCE_DIR) + "/data";

// PlaceComputation takes a star source; here each slot is reported empty, so no star catalog has
// to be read.
class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

// A Julian day number belongs to noon, so half a day is taken off to reach 0h: 2020 gives 2458850
// - 0.5 = 2458849.5.
double NewYear(int year) { return static_cast<double>(ephemeris::JulianDayNumber(year, 1, 1)) - 0.5; }

// The program's objects on one year's tables.
class YearSky {
 public:
  explicit YearSky(int year) {
    ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(year, kDataDirectory);
    EXPECT_TRUE(result.loaded) << result.error;
    loaded_ = std::move(result.loaded);
    ephemeris_ = std::make_unique<ephemeris::Ephemeris>(sink_, loaded_->Value());
    rotations_ = std::make_unique<ephemeris::PrecessionNutation>();
    places_ = std::make_unique<ephemeris::PlaceComputation>(*ephemeris_, *rotations_, stars_);
  }
  TransitList Find(double startUt, double endUt, const std::optional<ephemeris::GeodeticPlace>& place = {}) {
    return FindTransits(*ephemeris_, *places_, startUt, endUt, place);
  }
  double DeltaT() const { return loaded_->Value().deltaT; }

 private:
  // The order of declaration matters: members are destroyed in reverse, so places_ goes before the
  // ephemeris, rotations and stars it was built from, and ephemeris_ before sink_ and loaded_.
  std::unique_ptr<const ephemeris::LoadedYearEphemeris> loaded_;
  ephemeris::SilentMessageSink sink_;
  NoStars stars_;
  std::unique_ptr<ephemeris::Ephemeris> ephemeris_;
  std::unique_ptr<ephemeris::PrecessionNutation> rotations_;
  std::unique_ptr<ephemeris::PlaceComputation> places_;
};

// The kind stays in the result as word 0, so the data of a line start at index 1.
std::vector<std::vector<std::string>> FixtureLines(const std::string& kind) {
  std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/transits_reference.txt");
  EXPECT_TRUE(in) << "transits_reference.txt";
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    if (!fields.empty() && fields[0] == kind) lines.push_back(fields);
  }
  return lines;
}

// A "-" stands for a contact that does not occur. It becomes NaN, which has to be tested with
// isnan because it compares unequal even to itself.
double Value(const std::string& field) { return field == "-" ? NAN : std::stod(field); }

// An instant exactly at New Year belongs to the new year; one before 1960 would also give 1960,
// where the count starts.
int YearOf(double tdt) {
  int year = 1960;
  while (NewYear(year + 1) <= tdt) ++year;
  return year;
}

// A NaN reference demands that we have no instant either. The ASSERT leaves only this function, so
// it protects the dereference below while the caller goes on to its next contact.
void ExpectInstant(const std::optional<double>& ours, double reference, double seconds, const std::string& what) {
  if (std::isnan(reference)) {
    EXPECT_FALSE(ours.has_value()) << what;
    return;
  }
  ASSERT_TRUE(ours.has_value()) << what;
  EXPECT_NEAR(*ours, reference, seconds * kSecond) << what;
}

const char* PlanetWord(std::int16_t planet) { return planet == ephemeris::kVenus ? "VENUS" : "MERCURY"; }

TEST(Transits, EveryTransitOf1960To2059AgreesWithDe200) {
  const auto lines = FixtureLines("transit");
  // Without this count an empty or shortened fixture would let the loops below pass with little or
  // nothing compared.
  ASSERT_EQ(lines.size(), 16u);
  std::map<int, std::vector<std::vector<std::string>>> byYear;
  // Grouping loads each year's tables once and lets the row count be checked per year. Rows are
  // paired by index, so the fixture must list a year's transits in the order FindTransits returns
  // them.
  for (const auto& f : lines) byYear[YearOf(Value(f[2]))].push_back(f);
  for (const auto& [year, expected] : byYear) {
    YearSky sky(year);
    const TransitList list = sky.Find(NewYear(year), NewYear(year + 1));
    ASSERT_EQ(list.rows.size(), expected.size()) << year;
    EXPECT_FALSE(list.endedAtSpanStart || list.endedAtSpanEnd) << year;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto& f = expected[i];
      const TransitRow& row = list.rows[i];
      const std::string what = f[1] + " " + std::to_string(year);
      EXPECT_EQ(PlanetWord(row.planet), f[1]) << what;
      // The separation is nearly flat at its minimum, so a small error shifts this instant more
      // than a contact; 5 seconds are allowed here, 2 for contacts.
      EXPECT_NEAR(row.jd, Value(f[2]), 5.0 * kSecond) << what;
      EXPECT_NEAR(row.leastSeparation, Value(f[3]), 0.05) << what;
      for (int c = 0; c < kTransitContactCount; ++c) {
        ExpectInstant(row.contacts[c], Value(f[4 + c]), 2.0, what + " contact " + std::to_string(c + 1));
      }
    }
  }
}

TEST(Transits, LocalContactsAndSunAltitudesAgreeWithDe200) {
  std::map<std::string, ephemeris::GeodeticPlace> places;
  for (const auto& f : FixtureLines("place")) places[f[1]] = {Value(f[2]), Value(f[3]), Value(f[4])};
  // Three transits at three places; in 1999 from southern Australia without II and III.
  const auto lines = FixtureLines("local");
  ASSERT_EQ(lines.size(), 9u);
  for (const auto& f : lines) {
    const std::string what = f[1] + " " + f[2];
    // Words 3 and 4 are the greatest and the least separation, 5 to 8 the contacts, 9 to 12 the
    // Sun's altitudes at them, and 13 its altitude at the greatest.
    ASSERT_EQ(f.size(), 14u) << what;
    const int year = YearOf(Value(f[3]));
    YearSky sky(year);
    const TransitList list = sky.Find(NewYear(year), NewYear(year + 1), places.at(f[1]));
    ASSERT_EQ(list.rows.size(), 1u) << what;
    ASSERT_TRUE(list.rows[0].local.has_value()) << what;
    const TransitLocal& local = *list.rows[0].local;
    EXPECT_NEAR(local.greatest.jd, Value(f[3]), 5.0 * kSecond) << what;
    EXPECT_NEAR(local.leastSeparation, Value(f[4]), 0.05) << what;
    EXPECT_NEAR(local.greatest.sunAltitude, Value(f[13]), 0.01) << what;
    for (int c = 0; c < kTransitContactCount; ++c) {
      const std::string contact = what + " contact " + std::to_string(c + 1);
      std::optional<double> jd;
      if (local.contacts[c]) jd = local.contacts[c]->jd;
      ExpectInstant(jd, Value(f[5 + c]), 2.0, contact);
      // A missing contact has no altitude to compare, and its absence has already been checked by
      // ExpectInstant.
      if (local.contacts[c]) {
        EXPECT_NEAR(local.contacts[c]->sunAltitude, Value(f[9 + c]), 0.01) << contact;
        // The flag must agree with the reference in both directions: an altitude of -0.5 must not
        // be kBelow, one of -1.0 must.
        EXPECT_EQ(local.contacts[c]->horizon == Horizon::kBelow, Value(f[9 + c]) < -0.9) << contact;
      }
    }
  }
}

// The published catalog's contacts (UT, to the minute) and least separations, 2019 and 2012.
TEST(Transits, PublishedContactsOf2019And2012) {
  const struct {
    int year;
    int month, day;
    double minutes[5];  // UT of I, II, greatest, III, IV, minutes from 0h of month/day
    double separation;
  } cases[] = {
      {2019, 11, 11, {12 * 60 + 35, 12 * 60 + 37, 15 * 60 + 20, 18 * 60 + 2, 18 * 60 + 4}, 75.9},
      {2012, 6, 5, {22 * 60 + 9, 22 * 60 + 27, 25 * 60 + 29, 28 * 60 + 32, 28 * 60 + 49}, 554.4},
  };
  for (const auto& c : cases) {
    YearSky sky(c.year);
    const TransitList list = sky.Find(NewYear(c.year), NewYear(c.year + 1));
    ASSERT_EQ(list.rows.size(), 1u) << c.year;
    const TransitRow& row = list.rows[0];
    // Minutes may run past 1440: the greatest of 2012 is 25 * 60 + 29 = 1529, which is 1:29 on
    // June 6.
    const double day = static_cast<double>(ephemeris::JulianDayNumber(c.year, c.month, c.day)) - 0.5;
    const double ut[5] = {*row.contacts[0], *row.contacts[1], row.jd, *row.contacts[2], *row.contacts[3]};
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(ut[i] - sky.DeltaT() * kSecond, day + c.minutes[i] / 1440.0, 2.0 / 1440.0) << c.year << " " << i;
    }
    EXPECT_NEAR(row.leastSeparation, c.separation, 0.1) << c.year;
  }
}

// A window holds the transits whose greatest falls in it; one reaching past the span says so.
TEST(Transits, WindowHoldsTheGreatestAndEndsAtTheSpan) {
  YearSky sky(2019);
  // The literal is on the scale of a row's jd, but Find takes UT, so Delta T comes off first.
  const double greatestUt = 2458799.139549811 - sky.DeltaT() * kSecond;
  EXPECT_EQ(sky.Find(greatestUt - 0.01, greatestUt + 0.01).rows.size(), 1u);
  // From after the greatest to before the fourth contact: none.
  EXPECT_TRUE(sky.Find(greatestUt + 0.01, greatestUt + 0.1).rows.empty());
  // The window opens 2.4 hours before the greatest, after the first contact some 2 h 45 min before
  // it, so a transit in progress throughout still gives no row.
  EXPECT_TRUE(sky.Find(greatestUt - 0.1, greatestUt - 0.01).rows.empty());
  // The window runs 60 days into 2020, beyond what the 2019 tables cover, so the search has to
  // stop early and report it through the flag.
  const TransitList past = sky.Find(NewYear(2020) - 1.0, NewYear(2020) + 60.0);
  EXPECT_TRUE(past.endedAtSpanEnd);
  EXPECT_TRUE(past.rows.empty());
}

}  // namespace
}  // namespace deskeph::events
