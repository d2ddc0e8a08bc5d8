// How a report's run ended: its table done, ended at the edge of the ephemeris span, or refused
// with a reason. The menu shows a refusal in its own words; the command line maps a status to
// its exit code and message. Neither reads a status back from a text.
#pragma once

#include <cstdint>

#include "ephemeris/MessageSink.h"

namespace deskeph::reports {

// Why a report gives no table.
enum class Refusal : std::uint8_t {
  kNameNotFound,          // the object is not in the catalog
  kImpossibleCoordinate,  // the Earth's geocentric place, the Sun's heliocentric one
  kSolarSystemOnly,       // a star asked for heliocentric or barycentric coordinates
  kMustBePlanet,          // the physical ephemeris of a star or the Sun
  kPhysicalOfEarth,       // the physical ephemeris of the Earth
  kAllNeedsCatalog1,      // navigation ALL with another catalog than number 1
  kUncomputableRecord,    // the catalog record gives no place
  kTwilightSunOnly,       // the twilight table asked for another object than the Sun
  kObserverOnEarth,       // the Earth seen from a place on it
  kOutsideSpan,           // the window or the start lies outside the span of the tables
  kNoLines,               // a table of no lines (a defaults file's count)
  kNoSolarEclipse,        // a map of the window's first solar eclipse, and the window has none
  kDataFileUnreadable,    // a data file the report draws on cannot be read
  kTooManyLines,          // more lines than the report draws (the planets' nights)
};

struct ReportStatus {
  enum class Kind : std::uint8_t { kDone, kEndedAtSpanEdge, kRefused };
  Kind kind = Kind::kDone;
  ephemeris::SpanSide side = ephemeris::SpanSide::kAfter;  // of kEndedAtSpanEdge
  Refusal refusal = Refusal::kNameNotFound;                // of kRefused

  static constexpr ReportStatus Done() { return {}; }
  static constexpr ReportStatus EndedAt(ephemeris::SpanSide side) { return {Kind::kEndedAtSpanEdge, side, {}}; }
  static constexpr ReportStatus Refused(Refusal why) { return {Kind::kRefused, {}, why}; }
  bool refused() const { return kind == Kind::kRefused; }
};

// Done, or ended at the side of the span where the sink's ephemeris last refused a date.
template <typename Sink>
ReportStatus StatusOfRun(const Sink& sink) {
  return sink.spanEdge ? ReportStatus::EndedAt(*sink.spanEdge) : ReportStatus::Done();
}

}  // namespace deskeph::reports
