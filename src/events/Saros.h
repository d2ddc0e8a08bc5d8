// The Saros series of an eclipse, in the numbering of the eclipse canons (van den Bergh's, which
// NASA's five-millennium canons continue): eclipses of one series come 223 lunations apart, and
// those an inex (358 lunations) apart belong to series whose numbers differ by one.
#pragma once

#include "events/Eclipses.h"

namespace deskeph::events {

// The series of the solar or lunar eclipse whose greatest eclipse is at the TDT Julian date jd.
// Counted from one eclipse of each kind whose series is known (2024 Apr 8, solar, series 139;
// 2024 Sep 18, lunar, series 118), good for the series of some 4000 years on either side.
int SarosSeries(EclipseKind kind, double jd);

}  // namespace deskeph::events
