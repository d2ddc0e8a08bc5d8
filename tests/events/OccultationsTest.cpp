// Occultations by the Moon against swetest's figures (tests/fixtures/occultations_swetest.txt,
// written by tools/compare_occultations_with_swetest.py): every occultation of a planet and of
// bright stars in a year found, none extra, with greatest, begin and end; the local contacts of a
// planet seen at night and of a star in daylight; one below the horizon and a graze listed, not
// dropped; the window's edges.
#include "events/Occultations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "cli/OccultationTargets.h"
#include "ephemeris/DayNumber.h"
#include "ephemeris/MessageSink.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/YearFile.h"

namespace deskeph::events {
namespace {

constexpr double kSecond = 1.0 / 86400.0;
const std::string kDataDirectory = std::string(DESKEPH_SOURCE_DIR) + "/data";

double NewYear(int year) { return static_cast<double>(ephemeris::JulianDayNumber(year, 1, 1)) - 0.5; }

class YearSky {
 public:
  explicit YearSky(int year) : stars_(catalog_) {
    ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(year, kDataDirectory);
    EXPECT_TRUE(result.loaded) << result.error;
    loaded_ = std::move(result.loaded);
    ephemeris_ = std::make_unique<ephemeris::Ephemeris>(sink_, loaded_->Value());
    rotations_ = std::make_unique<ephemeris::PrecessionNutation>();
    places_ = std::make_unique<ephemeris::PlaceComputation>(*ephemeris_, *rotations_, stars_);
  }
  // The occultations of the named body (as the report names it) in [startUt, endUt).
  std::vector<OccultationRow> Of(const std::string& name, double startUt, double endUt,
                                 const std::optional<ephemeris::GeodeticPlace>& place = {}) {
    std::vector<OccultationTarget> targets;
    for (const OccultationTarget& t : cli::OccultationTargets(catalog_, true, true, 4.5)) {
      if (t.name == name) targets.push_back(t);
    }
    EXPECT_EQ(targets.size(), 1u) << name;
    last_ = FindOccultations(*ephemeris_, *places_, targets, startUt, endUt, place);
    return last_.rows;
  }
  double Ut(const OccultationRow& row, double tdt) const { return tdt - row.deltaT * kSecond; }
  const OccultationList& Last() const { return last_; }

 private:
  std::unique_ptr<const ephemeris::LoadedYearEphemeris> loaded_;
  ephemeris::SilentMessageSink sink_;
  catalog::CatalogMemory catalog_ = catalog::MakeBuiltInCatalogMemory();
  catalog::CatalogStarSource stars_;
  std::unique_ptr<ephemeris::Ephemeris> ephemeris_;
  std::unique_ptr<ephemeris::PrecessionNutation> rotations_;
  std::unique_ptr<ephemeris::PlaceComputation> places_;
  OccultationList last_;
};

std::vector<std::vector<std::string>> FixtureLines(const std::string& kind) {
  std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/occultations_swetest.txt");
  EXPECT_TRUE(in) << "occultations_swetest.txt";
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    if (!fields.empty() && fields[0] == kind) lines.push_back(fields);
  }
  return lines;
}

TEST(Occultations, EveryOccultationOfAYearAgreesWithSwetest) {
  const auto lines = FixtureLines("global");
  ASSERT_GE(lines.size(), 30u);
  std::string body;
  int year = 0;
  std::vector<OccultationRow> rows;
  std::unique_ptr<YearSky> sky;
  std::size_t index = 0;
  auto finish = [&]() {
    if (sky) {
      EXPECT_EQ(index, rows.size()) << body << " " << year << ": occultations swetest does not give";
    }
  };
  for (const auto& f : lines) {
    if (f[1] != body || std::stoi(f[2]) != year) {
      finish();
      body = f[1];
      year = std::stoi(f[2]);
      sky = std::make_unique<YearSky>(year);
      rows = sky->Of(body, NewYear(year), NewYear(year + 1));
      index = 0;
    }
    const std::string what = body + " " + f[4];
    ASSERT_LT(index, rows.size()) << what << ": missing";
    const OccultationRow& row = rows[index++];
    EXPECT_NEAR(sky->Ut(row, row.jd), std::stod(f[4]), 60.0 * kSecond) << what;
    EXPECT_EQ(row.type == OccultationType::kTotal ? "total" : "partial", f[3]) << what;
    // Where the shadow barely touches the Earth, swetest's narrower Earth moves begin and end.
    const double contactTolerance = std::fabs(row.leastDistance) < 0.9 ? 120.0 : 600.0;
    ASSERT_TRUE(row.begin && row.end) << what;
    EXPECT_NEAR(sky->Ut(row, *row.begin), std::stod(f[5]), contactTolerance * kSecond) << what;
    EXPECT_NEAR(sky->Ut(row, *row.end), std::stod(f[6]), contactTolerance * kSecond) << what;
    if (std::fabs(row.leastDistance) < 0.9) {
      EXPECT_NEAR(row.latitude, std::stod(f[8]), 0.5) << what;
      EXPECT_NEAR(std::remainder(row.longitude - std::stod(f[7]), 360.0), 0.0, 0.5) << what;
    }
  }
  finish();
}

// A planet at night (Saturn from Santiago) and a star in daylight (Antares from Tokyo).
TEST(Occultations, LocalContactsAgreeWithSwetest) {
  const auto lines = FixtureLines("local");
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& f : lines) {
    const std::string what = f[1] + " " + f[4];
    const ephemeris::GeodeticPlace place{std::stod(f[2]), std::stod(f[3]), 0.0};
    const double c1 = std::stod(f[6]), c4 = std::stod(f[7]);
    YearSky sky(2024);
    const auto rows = sky.Of(f[4], c1 - 0.3, c1 + 0.3, place);
    ASSERT_EQ(rows.size(), 1u) << what;
    ASSERT_TRUE(rows[0].local) << what;
    const OccultationLocal& local = *rows[0].local;
    EXPECT_EQ(local.type, LocalOccultationType::kTotal) << what;
    ASSERT_TRUE(local.disappearance && local.reappearance) << what;
    EXPECT_NEAR(sky.Ut(rows[0], local.disappearance->jd), c1, 60.0 * kSecond) << what;
    EXPECT_NEAR(sky.Ut(rows[0], local.reappearance->jd), c4, 60.0 * kSecond) << what;
    const bool daytime = f[5].find("daytime") != std::string::npos;
    EXPECT_EQ(local.visible, daytime ? LocalVisibility::kDaylight : LocalVisibility::kYes) << what;
    EXPECT_GT(local.disappearance->moonAltitude, 0.0) << what;
  }
}

// Below the horizon and a graze are listed with their times, and marked.
TEST(Occultations, BelowTheHorizonAndGrazesAreListedAndMarked) {
  YearSky sky(2024);
  // Antares on 2024 Jan 8 from Frankfurt: hidden with the Moon below the horizon.
  const auto below = sky.Of("ANTARES", NewYear(2024) + 7.0, NewYear(2024) + 8.0, ephemeris::GeodeticPlace{50.11, 8.68, 0.0});
  ASSERT_EQ(below.size(), 1u);
  ASSERT_TRUE(below[0].local && below[0].local->disappearance);
  EXPECT_EQ(below[0].local->visible, LocalVisibility::kBelowHorizon);
  EXPECT_LT(below[0].local->disappearance->moonAltitude, 0.0);
  // Antares on 2024 Feb 5 from Tokyo: the star passes within half a minute of the limb.
  const auto graze = sky.Of("ANTARES", NewYear(2024) + 34.5, NewYear(2024) + 35.5, ephemeris::GeodeticPlace{35.68, 139.69, 0.0});
  ASSERT_EQ(graze.size(), 1u);
  ASSERT_TRUE(graze[0].local);
  EXPECT_EQ(graze[0].local->type, LocalOccultationType::kGraze);
  EXPECT_LT(std::fabs(graze[0].local->limbDistance), kGrazeArcseconds);
}

// The window holds the greatest; a window past the span says so.
TEST(Occultations, WindowHoldsTheGreatestAndEndsAtTheSpan) {
  YearSky sky(2024);
  const auto all = sky.Of("SATURN", NewYear(2024), NewYear(2025));
  ASSERT_FALSE(all.empty());
  const double greatest = sky.Ut(all[0], all[0].jd);
  EXPECT_EQ(sky.Of("SATURN", greatest - 0.001, greatest + 0.001).size(), 1u);
  EXPECT_TRUE(sky.Of("SATURN", greatest + 0.001, greatest + 0.05).empty());
  sky.Of("SATURN", NewYear(2025) - 1.0, NewYear(2025) + 60.0);
  EXPECT_TRUE(sky.Last().endedAtSpanEnd);
}

}  // namespace
}  // namespace deskeph::events
