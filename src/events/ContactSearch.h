// The contact on one side of a greatest phase: where a function that is negative at the greatest
// (the discs overlap, the shadow touches) first turns positive within a reach of it. For the
// transits and the occultations, whose contacts lie within hours of their greatest.
#pragma once

#include <optional>

#include "events/EventSearch.h"

namespace deskeph::events {

// The zero of f between greatest (where f < 0) and greatest + reach (reach negative: before),
// f positive there; empty when f does not change sign. failed is set when f is NaN at either end
// (a date outside the ephemeris span).
std::optional<double> ContactFrom(const TimeFunction& f, double greatest, double reach, bool& failed);

}  // namespace deskeph::events
