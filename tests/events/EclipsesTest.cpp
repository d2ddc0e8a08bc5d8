// Eclipses against the figures swetest gives for them (tests/fixtures/eclipses_swetest.txt, written
// by tools/compare_eclipses_with_swetest.py): the global circumstances of a few eclipses of each
// type and a hybrid, the local ones at a place inside a total path, at its edge and at one that
// sees nothing, the Moon at the contacts seen from two places; and the window: an eclipse in progress at its start, the ends of the span.
#include "events/Eclipses.h"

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

constexpr double kSecond = 1.0 / 86400.0;
const std::string kDataDirectory = std::string(DESKEPH_SOURCE_DIR) + "/data";

class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

// The program's objects for one year's tables (the built-in 1991 ones for 1991).
class YearSky {
 public:
  explicit YearSky(int year) {
    if (year != ephemeris::kBuiltInEphemeris.year) {
      ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(year, kDataDirectory);
      EXPECT_TRUE(result.loaded) << result.error;
      loaded_ = std::move(result.loaded);
    }
    const ephemeris::YearEphemeris& tables = loaded_ ? loaded_->Value() : ephemeris::kBuiltInEphemeris;
    ephemeris_ = std::make_unique<ephemeris::Ephemeris>(sink_, tables);
    rotations_ = std::make_unique<ephemeris::PrecessionNutation>();
    places_ = std::make_unique<ephemeris::PlaceComputation>(*ephemeris_, *rotations_, stars_);
  }

  // The eclipses of [startUt, endUt).
  EclipseList Find(double startUt, double endUt, const std::optional<ephemeris::GeodeticPlace>& place = {}) {
    return FindEclipses(*ephemeris_, *places_, startUt, endUt, place);
  }
  // The eclipses of the whole calendar year.
  EclipseList Year(int year, const std::optional<ephemeris::GeodeticPlace>& place = {}) {
    return Find(NewYear(year), NewYear(year + 1), place);
  }
  static double NewYear(int year) { return static_cast<double>(ephemeris::JulianDayNumber(year, 1, 1)) - 0.5; }

 private:
  std::unique_ptr<const ephemeris::LoadedYearEphemeris> loaded_;
  ephemeris::SilentMessageSink sink_;
  NoStars stars_;
  std::unique_ptr<ephemeris::Ephemeris> ephemeris_;
  std::unique_ptr<ephemeris::PrecessionNutation> rotations_;
  std::unique_ptr<ephemeris::PlaceComputation> places_;
};

// The fixture's lines, split into words; "-" is a missing value (NaN).
std::vector<std::vector<std::string>> FixtureLines(const std::string& kind) {
  std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/eclipses_swetest.txt");
  EXPECT_TRUE(in) << "eclipses_swetest.txt";
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    if (!fields.empty() && fields[0] == kind) lines.push_back(fields);
  }
  return lines;
}

double Value(const std::string& field) { return field == "-" ? NAN : std::stod(field); }

double Ut(const EclipseRow& row, double tdt) { return tdt - row.deltaT * kSecond; }

std::string TypeWord(EclipseType type) {
  switch (type) {
    case EclipseType::kPartial: return "partial";
    case EclipseType::kAnnular: return "annular";
    case EclipseType::kTotal: return "total";
    case EclipseType::kHybrid: return "hybrid";
    case EclipseType::kPenumbral: return "penumbral";
  }
  return "";
}

// The row of the list whose greatest eclipse (UT) is nearest jdUt.
const EclipseRow* Nearest(const EclipseList& list, EclipseKind kind, double jdUt) {
  const EclipseRow* best = nullptr;
  for (const EclipseRow& row : list.rows) {
    if (row.kind != kind) continue;
    if (best == nullptr || std::fabs(Ut(row, row.jd) - jdUt) < std::fabs(Ut(*best, best->jd) - jdUt)) best = &row;
  }
  return best != nullptr && std::fabs(Ut(*best, best->jd) - jdUt) < 0.5 ? best : nullptr;
}

// A contact within tolerance seconds of the reference, or both missing.
void ExpectContact(const std::optional<double>& ours, double reference, const EclipseRow& row, double tolerance,
                   const std::string& what) {
  if (std::isnan(reference)) {
    EXPECT_FALSE(ours.has_value()) << what;
    return;
  }
  ASSERT_TRUE(ours.has_value()) << what;
  EXPECT_NEAR(Ut(row, *ours), reference, tolerance * kSecond) << what;
}

TEST(Eclipses, SolarEclipsesOfEachTypeAgreeWithSwetest) {
  const auto lines = FixtureLines("solar");
  ASSERT_EQ(lines.size(), 9u);
  for (const auto& f : lines) {
    const std::string what = f[1] + " " + f[2];
    YearSky sky(std::stoi(f[1]));
    const EclipseList list = sky.Year(std::stoi(f[1]));
    const EclipseRow* row = Nearest(list, EclipseKind::kSolar, Value(f[3]));
    ASSERT_NE(row, nullptr) << what;
    EXPECT_EQ(TypeWord(row->type), f[2]) << what;
    EXPECT_NEAR(Ut(*row, row->jd), Value(f[3]), 60.0 * kSecond) << what;
    EXPECT_NEAR(row->magnitude, Value(f[4]), 0.01) << what;
    ExpectContact(row->contacts[kP1], Value(f[5]), *row, 120.0, what + " P1");
    ExpectContact(row->contacts[kU1], Value(f[6]), *row, 120.0, what + " U1");
    ExpectContact(row->contacts[kU4], Value(f[7]), *row, 120.0, what + " U4");
    ExpectContact(row->contacts[kP4], Value(f[8]), *row, 120.0, what + " P4");
    EXPECT_FALSE(row->contacts[kU2] || row->contacts[kU3]) << what;
    // The point of greatest eclipse and its duration exist for a central eclipse only.
    EXPECT_EQ(row->central, !std::isnan(Value(f[9]))) << what;
    if (row->central) {
      ASSERT_TRUE(row->latitude && row->longitude && row->centralDuration) << what;
      EXPECT_NEAR(*row->latitude, Value(f[9]), 0.5) << what;
      EXPECT_NEAR(*row->longitude, Value(f[10]), 0.5) << what;
      EXPECT_NEAR(*row->centralDuration, Value(f[11]), 5.0) << what;
      EXPECT_LT(std::fabs(row->gamma), 1.0) << what;
    } else {
      EXPECT_FALSE(row->latitude || row->longitude || row->centralDuration) << what;
      EXPECT_GT(std::fabs(row->gamma), 0.99) << what;
    }
    EXPECT_FALSE(row->umbralMagnitude) << what;
  }
}

// The canons' definitions computed from DE200 by tools/eclipse_canon_reference.py
// (tests/fixtures/eclipses_canon.txt): the magnitudes of the total and annular eclipses, central
// and not (the four non-central ones of the century among them), and the lunar greatest eclipse
// as the least angle from the shadow axis, for the eclipses of a few years.
TEST(Eclipses, MagnitudesAndLunarGreatestEclipseAsTheCanonsDefineThem) {
  std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/eclipses_canon.txt");
  ASSERT_TRUE(in);
  const std::vector<int> years = {1967, 1987, 2014, 2024, 2043, 2052};
  std::map<int, std::vector<std::vector<std::string>>> byYear;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> f;
    for (std::string w; words >> w;) f.push_back(w);
    if (f.size() == 5 && f[0] != "#") byYear[std::stoi(f[1].substr(0, 4))].push_back(f);
  }
  int nonCentral = 0;
  for (int year : years) {
    YearSky sky(year);
    const EclipseList list = sky.Year(year);
    ASSERT_FALSE(byYear[year].empty()) << year;
    for (const auto& f : byYear[year]) {
      const bool solar = f[0] == "solar";
      const double jd = std::stod(f[3]);
      const EclipseRow* found = nullptr;
      for (const EclipseRow& row : list.rows) {
        if ((row.kind == EclipseKind::kSolar) == solar && std::fabs(row.jd - jd) < 0.5) found = &row;
      }
      ASSERT_NE(found, nullptr) << f[1];
      if (solar) {
        EXPECT_EQ(found->central, f[2] == "central") << f[1];
        EXPECT_NEAR(found->magnitude, std::stod(f[4]), 0.0002) << f[1];
        nonCentral += f[2] == "non-central" ? 1 : 0;
      } else {
        EXPECT_NEAR(found->jd, jd, 2.0 * kSecond) << f[1];
      }
    }
  }
  EXPECT_EQ(nonCentral, 4);
}

TEST(Eclipses, LunarEclipsesOfEachTypeAgreeWithSwetest) {
  const auto lines = FixtureLines("lunar");
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& f : lines) {
    const std::string what = f[1] + " " + f[2];
    YearSky sky(std::stoi(f[1]));
    const EclipseList list = sky.Year(std::stoi(f[1]));
    const EclipseRow* row = Nearest(list, EclipseKind::kLunar, Value(f[3]));
    ASSERT_NE(row, nullptr) << what;
    EXPECT_EQ(TypeWord(row->type), f[2]) << what;
    EXPECT_NEAR(Ut(*row, row->jd), Value(f[3]), 60.0 * kSecond) << what;
    EXPECT_NEAR(row->magnitude, Value(f[4]), 0.01) << what;
    ASSERT_TRUE(row->umbralMagnitude) << what;
    // swetest gives 0 for an umbra the Moon misses; ours is then negative.
    if (Value(f[5]) > 0.0) {
      EXPECT_NEAR(*row->umbralMagnitude, Value(f[5]), 0.015) << what;
    } else {
      EXPECT_LT(*row->umbralMagnitude, 0.0) << what;
    }
    const char* names[] = {"P1", "U1", "U2", "U3", "U4", "P4"};
    for (int i = 0; i < kContactCount; ++i) {
      const double tolerance = i == kP1 || i == kP4 ? 180.0 : 120.0;
      ExpectContact(row->contacts[i], Value(f[6 + i]), *row, tolerance, what + " " + names[i]);
    }
    EXPECT_EQ(row->partialDuration.has_value(), row->type != EclipseType::kPenumbral) << what;
    EXPECT_EQ(row->totalDuration.has_value(), row->type == EclipseType::kTotal) << what;
    if (row->totalDuration) {
      EXPECT_NEAR(*row->totalDuration, (Value(f[9]) - Value(f[8])) * 86400.0, 240.0) << what;
    }
  }
}

TEST(Eclipses, LocalCircumstancesInsideAtTheEdgeAndOutsideATotalPath) {
  const auto lines = FixtureLines("local");
  ASSERT_EQ(lines.size(), 4u);
  YearSky sky(2024);
  for (const auto& f : lines) {
    const std::string what = f[1];
    const ephemeris::GeodeticPlace place{Value(f[2]), Value(f[3]), 0.0};
    const EclipseList list = sky.Year(2024, place);
    std::vector<const EclipseRow*> seen;
    for (const EclipseRow& row : list.rows) {
      ASSERT_TRUE(row.local) << what;
      if (row.kind == EclipseKind::kSolar && row.local->visible) seen.push_back(&row);
    }
    if (f[4] == "none") {
      EXPECT_TRUE(seen.empty()) << what;
      continue;
    }
    ASSERT_EQ(seen.size(), 1u) << what;
    const LocalCircumstances& local = *seen[0]->local;
    ASSERT_TRUE(local.maximum && local.c1 && local.c4 && local.magnitude) << what;
    EXPECT_NEAR(Ut(*seen[0], local.maximum->jd), Value(f[4]), 60.0 * kSecond) << what;
    EXPECT_NEAR(*local.magnitude, Value(f[5]), 0.01) << what;
    const std::optional<LocalInstant>* contacts[] = {&local.c1, &local.c2, &local.c3, &local.c4};
    for (int i = 0; i < 4; ++i) {
      std::optional<double> jd;
      if (*contacts[i]) jd = (*contacts[i])->jd;
      ExpectContact(jd, Value(f[6 + i]), *seen[0], 60.0, what + " C" + std::to_string(i + 1));
    }
    // The Sun is high over Texas at noon: every contact above the horizon.
    for (const auto* contact : contacts) {
      if (*contact) {
        EXPECT_EQ((*contact)->horizon, Horizon::kAbove) << what;
      }
    }
    EXPECT_GT(*local.obscuration, 0.99) << what;
  }
}

// The Moon at each contact: up where swetest gives the contact at the place, down where it
// leaves it out (but for a contact within a degree of the horizon, where the horizons differ).
TEST(Eclipses, TheMoonAtTheContactsOfALunarEclipseSeenFromAPlace) {
  const auto lines = FixtureLines("lunarlocal");
  ASSERT_EQ(lines.size(), 3u);
  YearSky sky(2025);
  for (const char* name : {"Sydney", "Dallas"}) {
    std::vector<std::vector<std::string>> seen;
    for (const auto& f : lines) {
      if (f[1] == name) seen.push_back(f);
    }
    const ephemeris::GeodeticPlace place{Value(seen[0][2]), Value(seen[0][3]), 0.0};
    const EclipseList list = sky.Year(2025, place);
    int visible = 0;
    for (const EclipseRow& row : list.rows) {
      if (row.kind == EclipseKind::kLunar && row.local && row.local->visible) ++visible;
    }
    EXPECT_EQ(visible, static_cast<int>(seen.size())) << name;
    for (const auto& f : seen) {
      const EclipseRow* row = Nearest(list, EclipseKind::kLunar, Value(f[4]));
      ASSERT_NE(row, nullptr) << name << " " << f[4];
      ASSERT_TRUE(row->local && row->local->visible) << name << " " << f[4];
      for (int i = 0; i < kContactCount; ++i) {
        const std::string what = std::string(name) + " " + f[4] + " contact " + std::to_string(i);
        const std::optional<LocalInstant>& at = row->local->lunarContacts[i];
        ASSERT_EQ(at.has_value(), row->contacts[i].has_value()) << what;
        if (f[5 + i] != "-") {
          ASSERT_TRUE(at) << what;
          EXPECT_NEAR(Ut(*row, at->jd), Value(f[5 + i]), (i == kP1 || i == kP4 ? 180.0 : 120.0) * kSecond) << what;
          EXPECT_EQ(at->horizon, Horizon::kAbove) << what << " altitude " << at->altitude;
        } else if (at && std::fabs(at->altitude) > 1.0) {
          EXPECT_EQ(at->horizon, Horizon::kBelow) << what << " altitude " << at->altitude;
        }
      }
    }
  }
}

TEST(Eclipses, AnEclipseInProgressAtTheWindowStartIsGiven) {
  YearSky sky(2024);
  // 2024 April 8: greatest eclipse 18:17 UT, the partial phase on the Earth ends 20:52 UT.
  const double day = static_cast<double>(ephemeris::JulianDayNumber(2024, 4, 8)) - 0.5;
  const EclipseList during = sky.Find(day + 19.0 / 24.0, day + 10.0);
  ASSERT_EQ(during.rows.size(), 1u);
  EXPECT_EQ(during.rows[0].type, EclipseType::kTotal);
  EXPECT_LT(Ut(during.rows[0], during.rows[0].jd), day + 19.0 / 24.0);
  EXPECT_TRUE(sky.Find(day + 21.0 / 24.0, day + 10.0).rows.empty());
  // Ending before the first contact leaves it out; ending after it takes it in.
  EXPECT_TRUE(sky.Find(day, day + 15.5 / 24.0).rows.empty());
  EXPECT_EQ(sky.Find(day, day + 16.0 / 24.0).rows.size(), 1u);
  EXPECT_FALSE(during.endedAtSpanStart || during.endedAtSpanEnd);
}

TEST(Eclipses, TheWindowStopsAtTheEdgesOfTheSpan) {
  YearSky sky(1991);  // the built-in tables: 1990 Dec 15 to 1992 Jan 19
  const double december = static_cast<double>(ephemeris::JulianDayNumber(1991, 12, 1)) - 0.5;
  const EclipseList late = sky.Find(december, december + 60.0);
  EXPECT_TRUE(late.endedAtSpanEnd);
  EXPECT_FALSE(late.endedAtSpanStart);
  // The partial lunar eclipse of 1991 December 21 and the annular eclipse of 1992 January 4,
  // both inside the span, are given.
  ASSERT_EQ(late.rows.size(), 2u);
  EXPECT_EQ(late.rows[0].kind, EclipseKind::kLunar);
  EXPECT_EQ(late.rows[0].type, EclipseType::kPartial);
  EXPECT_EQ(late.rows[1].kind, EclipseKind::kSolar);
  EXPECT_EQ(late.rows[1].type, EclipseType::kAnnular);

  const EclipseList early = sky.Find(december - 400.0, december - 300.0);
  EXPECT_TRUE(early.endedAtSpanStart);
  EXPECT_FALSE(early.endedAtSpanEnd);
  // 1991 January 15, annular, and January 30, penumbral, in the part of the window within the span.
  ASSERT_EQ(early.rows.size(), 2u);
  EXPECT_EQ(early.rows[0].type, EclipseType::kAnnular);
  EXPECT_EQ(early.rows[1].type, EclipseType::kPenumbral);

  // Wholly outside the span: nothing, and said so.
  const EclipseList outside = sky.Find(december + 100.0, december + 120.0);
  EXPECT_TRUE(outside.rows.empty());
  EXPECT_TRUE(outside.endedAtSpanEnd);
}

}  // namespace
}  // namespace deskeph::events
