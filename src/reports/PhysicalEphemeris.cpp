#include "reports/PhysicalEphemeris.h"

namespace deskeph::reports {

// Not built yet: every field is zero.
PhysicalEphemeris ComputePhysicalEphemeris(ephemeris::Ephemeris&, ephemeris::PrecessionNutation&, double,
                                           std::int16_t) {
  return PhysicalEphemeris{};
}

}  // namespace deskeph::reports
