// Menu key F6: daily rise, transit and set times, and twilight for the Sun.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogMemory.h"
#include "catalog/ObjectLookup.h"
#include "reports/ReportContext.h"
#include "reports/ReportStatus.h"

namespace deskeph::reports {

// The object as the lookup found it.
struct RiseSetRequest {
  catalog::ObjectCode code = catalog::kObjectNotFound;
  catalog::Name8 displayName{};
};

// Why no table is given of the object, if none is.
std::optional<Refusal> RiseSetRefusal(const catalog::CatalogMemory& catalog, catalog::ObjectCode code);

// One run: the rise-set table of the initial values, and after it the twilight table of the
// days it computed.
class RiseSetRun {
 public:
  ReportStatus RiseSetTable(ReportContext& context, const RiseSetRequest& request);
  // Every day of the table was computed: the twilight table may follow.
  bool completed() const { return completed_; }
  void TwilightTable(ReportContext& context) const;

 private:
  // What the twilight table needs of each computed day.
  struct TwilightDay {
    std::int16_t year = 0;
    std::string_view monthName;
    std::int16_t day = 0;
    std::array<std::string, 6> twilight;
  };
  std::vector<TwilightDay> days_;
  std::string longitudeText_, latitudeText_;
  std::int16_t zone_ = 0;
  bool completed_ = false;
};

}  // namespace deskeph::reports
