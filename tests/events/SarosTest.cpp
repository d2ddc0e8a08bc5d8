#include "events/Saros.h"

#include <gtest/gtest.h>

namespace deskeph::events {
namespace {

// The series swetest 2.10 (-solecl, -lunecl) gives for eclipses across the tables' century, both
// kinds, both sides of the known eclipses the count starts from; the dates are swetest's greatest
// eclipse in UT, a minute or so from TDT, which does not change the lunation.
TEST(SarosSeries, AgreesWithSwetestAcrossTheCentury) {
  struct Case {
    EclipseKind kind;
    double jd;
    int series;
  };
  const Case cases[] = {
      {EclipseKind::kSolar, 2437020.808790, 148},  // 1960 Mar 27, partial
      {EclipseKind::kSolar, 2437198.457830, 153},  // 1960 Sep 20, partial
      {EclipseKind::kSolar, 2437345.846710, 120},  // 1961 Feb 15, total
      {EclipseKind::kSolar, 2437522.948764, 125},  // 1961 Aug 11, annular
      {EclipseKind::kSolar, 2460409.262041, 139},  // 2024 Apr 8, total
      {EclipseKind::kSolar, 2460586.281299, 144},  // 2024 Oct 2, annular
      {EclipseKind::kSolar, 2471660.245053, 122},  // 2055 Jan 27, partial
      {EclipseKind::kSolar, 2471837.914260, 127},  // 2055 Jul 24, total
      {EclipseKind::kSolar, 2472014.427420, 132},  // 2056 Jan 16, annular
      {EclipseKind::kLunar, 2437006.852645, 122},  // 1960 Mar 13, total
      {EclipseKind::kLunar, 2437182.973106, 127},  // 1960 Sep 5, total
      {EclipseKind::kLunar, 2437361.061203, 132},  // 1961 Mar 2, partial
      {EclipseKind::kLunar, 2460394.800609, 113},  // 2024 Mar 25, penumbral
      {EclipseKind::kLunar, 2460571.614092, 118},  // 2024 Sep 18, partial
      {EclipseKind::kLunar, 2472531.600729, 121},  // 2057 Jun 17, partial
      {EclipseKind::kLunar, 2472708.536343, 126},  // 2057 Dec 11, partial
      {EclipseKind::kLunar, 2472886.301751, 131},  // 2058 Jun 6, total
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SarosSeries(c.kind, c.jd), c.series) << c.jd;
  }
  // A Saros later, the same series; an inex later, the next.
  EXPECT_EQ(SarosSeries(EclipseKind::kSolar, 2460409.26 + 223 * 29.530588861), 139);
  EXPECT_EQ(SarosSeries(EclipseKind::kSolar, 2460409.26 + 358 * 29.530588861), 140);
  EXPECT_EQ(SarosSeries(EclipseKind::kLunar, 2460571.61 - 358 * 29.530588861), 117);
}

}  // namespace
}  // namespace deskeph::events
