#include "events/Phenomena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "ephemeris/YearFile.h"
#include "catalog/ZodiacStars.h"
#include "events/EclipticPlace.h"
#include "EventTolerances.h"
#include "views/EventsViews.h"
#include "reports/PhysicalEphemeris.h"

namespace deskeph::events {
namespace {

const std::string kSourceDirectory = DESKEPH_SOURCE_DIR;
constexpr double kSecond = 1.0 / 86400.0;

class NoStars final : public ephemeris::StarSource {
 public:
  bool StarInSlot(int, ephemeris::StarPlaceData&) const override { return false; }
};

// The program objects on one year's tables.
struct YearPlaces {
  explicit YearPlaces(int year) {
    if (year != ephemeris::kBuiltInEphemeris.year) {
      ephemeris::YearLoadResult result = ephemeris::LoadYearEphemeris(year, kSourceDirectory + "/data");
      EXPECT_EQ(result.error, "") << year;
      loaded = std::move(result.loaded);
    }
    ephemeris = std::make_unique<ephemeris::Ephemeris>(
        sink, loaded ? loaded->Value() : ephemeris::kBuiltInEphemeris);
    precessionNutation = std::make_unique<ephemeris::PrecessionNutation>();
    places = std::make_unique<ephemeris::PlaceComputation>(*ephemeris, *precessionNutation, stars);
  }
  // The groups with the zodiac's stars of the built-in list, as the events report gives them.
  std::vector<PhenomenonRow> Find(double start, double end, EventGroups groups = {}) {
    const auto zodiac = catalog::ZodiacStars();
    groups.zodiacStars.assign(zodiac.begin(), zodiac.end());
    return FindPhenomena(*places, *ephemeris, start, end, groups, [this](std::int16_t body, double jd) {
      return reports::PhysicalMagnitude(*ephemeris, *precessionNutation, jd, body);
    });
  }
  ephemeris::SilentMessageSink sink;
  NoStars stars;
  std::unique_ptr<const ephemeris::LoadedYearEphemeris> loaded;
  std::unique_ptr<ephemeris::Ephemeris> ephemeris;
  std::unique_ptr<ephemeris::PrecessionNutation> precessionNutation;
  std::unique_ptr<ephemeris::PlaceComputation> places;
};

struct ReferenceEvent {
  std::string name;
  std::string object;
  double jd;
  double value;  // NaN for none
};

struct Reference {
  double start = 0.0;
  double end = 0.0;
  std::vector<ReferenceEvent> events;
};

// tests/fixtures/events_YEAR.txt, written by tools/events_reference.py from DE200 and ERFA.
Reference ReadReference(int year) {
  Reference reference;
  std::ifstream in(kSourceDirectory + "/tests/fixtures/events_" + std::to_string(year) + ".txt");
  EXPECT_TRUE(in) << year;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name == "window") {
      int fileYear = 0;
      fields >> fileYear >> reference.start >> reference.end;
      continue;
    }
    ReferenceEvent event;
    std::string value;
    event.name = name;
    fields >> event.object >> event.jd >> value;
    event.value = value == "-" ? std::nan("") : std::stod(value);
    reference.events.push_back(event);
  }
  return reference;
}

double ValueTolerance(const std::string& name) {
  if (name == "perigee" || name == "apogee") return 0.01;  // km
  if (name == "perihelion" || name == "aphelion" || name == "opposition") return 1.0e-8;  // AU
  if (name == "greatest-brilliancy") return 1.0e-4;  // magnitudes
  return 1.0e-5;  // degrees
}

class PhenomenaOfAYear : public ::testing::TestWithParam<int> {};

// Every event of the reference is found once, within its kind's tolerance, with its value, and
// there is none beside them.
TEST_P(PhenomenaOfAYear, AgreeWithTheDe200Reference) {
  const int year = GetParam();
  const Reference reference = ReadReference(year);
  ASSERT_FALSE(reference.events.empty());
  YearPlaces places(year);
  const std::vector<PhenomenonRow> rows = places.Find(reference.start, reference.end);
  ASSERT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                             [](const PhenomenonRow& a, const PhenomenonRow& b) { return a.jd < b.jd; }));

  using Key = std::pair<std::string, std::string>;
  std::map<Key, std::vector<ReferenceEvent>> expected;
  std::map<Key, std::vector<const PhenomenonRow*>> found;
  for (const ReferenceEvent& event : reference.events) expected[{event.name, event.object}].push_back(event);
  for (const PhenomenonRow& row : rows) found[{std::string(cli::EventName(row.kind)), cli::EventObject(row)}].push_back(&row);

  std::map<std::string, double> worst;
  for (const auto& [key, events] : expected) {
    const auto& ours = found[key];
    ASSERT_EQ(ours.size(), events.size()) << year << " " << key.first << " " << key.second;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const double seconds = std::fabs(ours[i]->jd - events[i].jd) / kSecond;
      EXPECT_LE(seconds, ToleranceSeconds(key.first, key.second)) << year << " " << key.first << " " << key.second << " "
                                                      << events[i].jd;
      worst[key.first] = std::max(worst[key.first], seconds);
      if (std::isnan(events[i].value)) {
        EXPECT_TRUE(std::isnan(ours[i]->value)) << key.first;
      } else {
        EXPECT_NEAR(ours[i]->value, events[i].value, ValueTolerance(key.first))
            << year << " " << key.first << " " << key.second << " " << events[i].jd;
      }
    }
  }
  for (const auto& [key, ours] : found) {
    EXPECT_TRUE(expected.count(key) != 0) << year << " not in the reference: " << key.first << " " << key.second;
  }
  std::ostringstream figures;
  for (const auto& [name, seconds] : worst) figures << " " << name << " " << seconds << "s";
  std::cout << "[ worst vs DE200 ] " << year << ":" << figures.str() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Years, PhenomenaOfAYear,
                         ::testing::Values(1960, 1965, 1966, 1975, 1985, 1988, 1989, 1991, 2000, 2010, 2020, 2027,
                                           2035, 2041, 2045, 2049));

// A short window around an event finds it when the event lies in its first or last day, and in
// windows at the very edges of the span the search neither fails nor invents events.
TEST(PhenomenaWindows, EventsInTheFirstAndLastDaysOfAWindowAreFound) {
  for (int year : {1960, 2049}) {
    const Reference reference = ReadReference(year);
    YearPlaces places(year);
    struct Case {
      double before;  // days of the window before the event
      double after;   // and after it
    };
    // Margins in days; one shorter than twice the kind's tolerance is widened to it, so that
    // the event is inside the window whichever of the two instants is taken.
    const Case cases[] = {{10.0 * kSecond, 5.0}, {0.3, 10.0 * kSecond}, {2.0 * kSecond, 2.0}, {2.0, 2.0 * kSecond}};
    // The first and last events of the year of each kind.
    std::map<std::string, std::vector<ReferenceEvent>> byName;
    for (const ReferenceEvent& event : reference.events) byName[event.name + " " + event.object].push_back(event);
    for (const auto& [name, events] : byName) {
      for (const ReferenceEvent* event : {&events.front(), &events.back()}) {
        const double least = 2.0 * ToleranceSeconds(event->name, event->object) * kSecond;
        for (const Case& c : cases) {
          const double before = std::max(c.before, least);
          const double after = std::max(c.after, least);
          const std::vector<PhenomenonRow> rows = places.Find(event->jd - before, event->jd + after);
          const auto hit = std::count_if(rows.begin(), rows.end(), [&](const PhenomenonRow& row) {
            return std::string(cli::EventName(row.kind)) + " " + cli::EventObject(row) == name &&
                   std::fabs(row.jd - event->jd) <= ToleranceSeconds(event->name, event->object) * kSecond;
          });
          EXPECT_EQ(hit, 1) << year << " " << name << " " << event->jd << " window -" << before << " +" << after;
        }
      }
    }
  }
}

TEST(PhenomenaWindows, WindowsAtAndPastTheSpanEdgesFindOnlyRealEvents) {
  YearPlaces places(2027);
  const double first = places.ephemeris->Year().span.firstDate;
  const double last = places.ephemeris->Year().span.lastDate;
  struct Case {
    double start, end;
  };
  const Case cases[] = {
      {first - 30.0, first + 20.0}, {first, first + 3.0}, {last - 3.0, last}, {last - 20.0, last + 30.0},
      {first - 10.0, first - 1.0},  {last + 1.0, last + 10.0}, {last, first},
  };
  for (const Case& c : cases) {
    const std::vector<PhenomenonRow> rows = places.Find(c.start, c.end);
    for (const PhenomenonRow& row : rows) {
      EXPECT_GE(row.jd, std::max(c.start, FirstPlaceDate(*places.ephemeris)));
      EXPECT_LE(row.jd, std::min(c.end, LastPlaceDate(*places.ephemeris)));
    }
    if (c.end < first || c.start > last || c.end < c.start) {
      EXPECT_TRUE(rows.empty());
    }
  }
  // The window of the first twenty days of the span holds what a whole-year search holds there.
  const std::vector<PhenomenonRow> edge = places.Find(first, first + 20.0);
  const std::vector<PhenomenonRow> wide = places.Find(first, first + 60.0);
  std::size_t inWide = 0;
  for (const PhenomenonRow& row : wide) inWide += row.jd <= first + 20.0 ? 1 : 0;
  // A turn in the first day of the span cannot be bracketed from a sample before it; zeros can.
  EXPECT_EQ(edge.size(), inWide);
}

// Each group gives only its own events, and all groups give the union of them.
TEST(PhenomenaGroups, EachGroupGivesItsOwnEvents) {
  YearPlaces places(1991);
  const double start = 2448257.5;
  const double end = start + 120.0;
  const std::vector<PhenomenonRow> all = places.Find(start, end);
  std::size_t total = 0;
  for (EventGroup group : {EventGroup::kPhases, EventGroup::kSeasons, EventGroup::kApsides, EventGroup::kPlanets,
                           EventGroup::kMoon, EventGroup::kStars}) {
    EventGroups groups;
    for (bool& on : groups.on) on = false;
    groups.on[static_cast<int>(group)] = true;
    const std::vector<PhenomenonRow> rows = places.Find(start, end, groups);
    EXPECT_FALSE(rows.empty());
    for (const PhenomenonRow& row : rows) EXPECT_EQ(GroupOf(row.kind), group);
    total += rows.size();
  }
  EXPECT_EQ(total, all.size());
}

}  // namespace
}  // namespace deskeph::events
