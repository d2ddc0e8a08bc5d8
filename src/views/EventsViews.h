// The views of the events report: the phenomena of a window (events/Phenomena.h) as text, csv or
// iCalendar, and the names of the event groups. They format the rows and compute nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/YearEphemeris.h"
#include "events/Phenomena.h"
#include "platform/CodePage437.h"

namespace deskeph::cli {

// The group of --only named name (phases, seasons, apsides, planets, moon); false when there is
// none. "eclipses" is a group of its own, not yet searched: available is then false.
bool EventGroupNamed(std::string_view name, events::EventGroup& group, bool& available);
// The names --only takes, for messages.
std::string EventGroupNames();

// The event's name in csv (full-moon, greatest-elongation-east, ...) and the row's object (MOON,
// MARS, VENUS/JUPITER).
std::string_view EventName(events::EventKind kind);
std::string EventObject(const events::PhenomenonRow& row);
// The event in words, with its value and unit, in code page 437 (the degree sign 0xF8):
// "Full Moon", "Mars at opposition, 0.6214 AU", "Moon 2.1\xF8 N of Jupiter".
std::string EventWords(const events::PhenomenonRow& row);

// What the views need beside the rows: the year of the tables, the window (UT Julian dates),
// TDT - UT in seconds and the zone (hours, zone time minus UT) of the text's times.
struct EventsHeading {
  int year = 0;
  double startUt = 0.0;
  double endUt = 0.0;
  double deltaT = 0.0;
  int zone = 0;
};

std::string EventsText(const std::vector<events::PhenomenonRow>& rows, const EventsHeading& heading,
                       platform::ScreenCharset charset);
std::string EventsCsv(const std::vector<events::PhenomenonRow>& rows, const EventsHeading& heading);
std::string EventsIcs(const std::vector<events::PhenomenonRow>& rows, const EventsHeading& heading);


}  // namespace deskeph::cli
