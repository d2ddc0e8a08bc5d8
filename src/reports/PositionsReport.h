// Menu key F3: apparent, astrometric, heliocentric ecliptic and barycentric positions.
#pragma once

#include "reports/ReportContext.h"

namespace deskeph::reports {

void PositionsReport(ReportContext& context);

// Heliocentric ecliptic longitude and latitude (radians) and radius vector (AU) of date, from a
// heliocentric J2000.0 position: precessed to the date (at full accuracy, as the positions report
// has it), then turned by the mean obliquity.
void EclipticOfDate(ephemeris::PrecessionNutation& precessionNutation, double jd,
                    const ephemeris::Vector3& heliocentric, double& longitude, double& latitude, double& distance);

}  // namespace deskeph::reports
