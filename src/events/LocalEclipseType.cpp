/*
 * Classifies an eclipse for one place purely from circumstances already stored in its row.
 */
#include "events/LocalEclipseType.h"

namespace deskeph::events {

std::optional<EclipseType> LocalEclipseType(const EclipseRow& row) {
  if (!row.local) return std::nullopt;
  if (row.kind == EclipseKind::kLunar) return row.type;
  const LocalCircumstances& local = *row.local;
  if (!local.maximum) return std::nullopt;
  // A missing magnitude counts as 0 and gives annular; one contact without the other falls through
  // to partial.
  if (local.c2 && local.c3) return local.magnitude.value_or(0.0) >= 1.0 ? EclipseType::kTotal : EclipseType::kAnnular;
  return EclipseType::kPartial;
}

}  // namespace deskeph::events
