#include "events/Saros.h"

#include <cmath>

namespace deskeph::events {

namespace {

// The mean synodic month (days) and a mean new Moon (TDT, 2000 Jan 6: Meeus' lunation 0).
constexpr double kSynodicMonth = 29.530588861;
constexpr double kNewMoon2000 = 2451550.09766;
constexpr long kSarosMonths = 223;
constexpr long kInexMonths = 358;
// 358 x 38 = 13604 = 61 x 223 + 1: the inverse of the inex modulo the Saros.
constexpr long kInexInverse = 38;
static_assert((kInexMonths * kInexInverse) % kSarosMonths == 1);

struct Known {
  long lunation;  // of the eclipse (a full Moon counts as the lunation of the new Moon before it)
  int series;
};
constexpr Known kSolar{300, 139};  // 2024 Apr 8
constexpr Known kLunar{305, 118};  // 2024 Sep 18

}  // namespace

int SarosSeries(EclipseKind kind, double jd) {
  const bool solar = kind == EclipseKind::kSolar;
  // The true syzygy is within some 14 hours of the mean one: rounding finds the lunation.
  const double months = (jd - kNewMoon2000) / kSynodicMonth - (solar ? 0.0 : 0.5);
  const long lunation = std::lround(months);
  const Known& known = solar ? kSolar : kLunar;
  // lunation - known = 358 i + 223 j: i inexes and j Saroses, the series i apart; i is the
  // residue of (lunation - known) / 358 modulo 223 nearest zero.
  long i = ((lunation - known.lunation) % kSarosMonths) * kInexInverse % kSarosMonths;
  if (i < 0) i += kSarosMonths;
  if (i > kSarosMonths / 2) i -= kSarosMonths;
  return known.series + static_cast<int>(i);
}

}  // namespace deskeph::events
