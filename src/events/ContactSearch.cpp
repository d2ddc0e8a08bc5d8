/*
 * Checks the signs at the greatest and at one edge, then refines the zero between them.
 */
#include "events/ContactSearch.h"

#include <cmath>

namespace deskeph::events {

std::optional<double> ContactFrom(const TimeFunction& f, double greatest, double reach, bool& failed) {
  const double g = f(greatest);
  const double edge = greatest + reach;
  const double e = f(edge);
  if (std::isnan(g) || std::isnan(e)) {
    failed = true;
    return std::nullopt;
  }
  if (!(g < 0.0) || !(e > 0.0)) return std::nullopt;
  // The earlier date goes first with its own value: greatest 10 and reach -0.2 give 9.8 with e,
  // then 10 with g.
  const double root = reach < 0.0 ? RefineZero(f, edge, greatest, e, g, kDefaultTolerance)
                                  : RefineZero(f, greatest, edge, g, e, kDefaultTolerance);
  if (std::isnan(root)) {
    failed = true;
    return std::nullopt;
  }
  return root;
}

}  // namespace deskeph::events
