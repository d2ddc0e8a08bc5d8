// The phenomena an almanac's pages list beside the phases, seasons and conjunctions: the Moon at
// its nodes and at its extreme declinations, Venus at its greatest brilliancy, the planets at
// perihelion and aphelion, and the Moon and the planets passing the bright stars of the zodiac.
// Geocentric and apparent as the other phenomena (Phenomena.h); numbers only.
#pragma once

#include <vector>

#include "ephemeris/PlaceComputation.h"
#include "ephemeris/StoredEphemeris.h"
#include "events/EclipticPlace.h"
#include "events/PlaceProvider.h"
#include "events/Phenomena.h"

namespace deskeph::events {

// How near the star a star-conjunction's body passes at the most: the difference of ecliptic
// latitudes, degrees.
inline constexpr double kStarConjunctionLimit = 5.0;

// The phenomena of this file in the groups asked for (kMoon: the nodes and the declinations;
// kPlanets: the brilliancy, when magnitude is given, and the planets' apsides; kStars: the star
// conjunctions) with instants in start..end (TDT, inside FirstPlaceDate..LastPlaceDate by a
// sampling step), appended to rows in no particular order, each refined to a second or better.
// magnitude is only asked for dates inside FirstPlaceDate..LastPlaceDate.
void FindAlmanacPhenomena(PlaceProvider& kept, ephemeris::PlaceComputation& places, ephemeris::Ephemeris& ephemeris,
                          double start, double end, const EventGroups& groups, const MagnitudeFunction& magnitude,
                          std::vector<PhenomenonRow>& rows);

}  // namespace deskeph::events
