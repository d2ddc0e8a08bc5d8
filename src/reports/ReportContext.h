// The shared state every report works with, passed by reference.
#pragma once

#include "catalog/CatalogMemory.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "shell/DateConversion.h"
#include "shell/InitialValues.h"
#include "shell/ReportSink.h"

namespace deskeph::reports {

struct ReportContext {
  shell::ReportSink& sink;
  shell::InitialValues& initialValues;
  shell::DateConverter& dates;
  ephemeris::Ephemeris& ephemeris;
  ephemeris::PrecessionNutation& precessionNutation;
  ephemeris::PlaceComputation& places;
  catalog::CatalogMemory& catalog;
  catalog::CatalogPager& pager;
};

}  // namespace deskeph::reports
