// Menu key F3: apparent, astrometric, heliocentric ecliptic and barycentric positions.
#pragma once

#include <optional>

#include "catalog/ObjectLookup.h"
#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// What a positions table is of: the kind (1 apparent, 2 astrometric, 3 heliocentric,
// 4 barycentric) and the object as the lookup found it.
struct PositionsRequest {
  int kind = 1;
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
};

// Why the table cannot be given of this object in this kind, if it cannot.
std::optional<Refusal> PositionsRefusal(int kind, catalog::ObjectCode code);

// The rows of the initial values' dates, told to the context's row observer.
ReportStatus PositionsRows(ReportContext& context, const PositionsRequest& request);

// Heliocentric ecliptic longitude and latitude (radians) and radius vector (AU) of date, from a
// heliocentric J2000.0 position: precessed to the date (at full accuracy, as the positions report
// has it), then turned by the mean obliquity.
void EclipticOfDate(ephemeris::PrecessionNutation& precessionNutation, double jd,
                    const ephemeris::Vector3& heliocentric, double& longitude, double& latitude, double& distance);

}  // namespace deskeph::reports
