// The program objects every menu report works with: the initial values, the report sink, the
// date conversion state, the ephemeris, the catalog in memory and the place computation, wired
// into one ReportContext. The menu's session has them with its screen; the command line has
// them without one.
#pragma once

#include "catalog/CatalogMemory.h"
#include "catalog/CatalogStarSource.h"
#include "catalog/ChangeCatalog.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "platform/Console.h"
#include "reports/ReportContext.h"
#include "shell/DateConversion.h"
#include "shell/InitialValues.h"
#include "shell/ReportSink.h"

namespace deskeph::reports {

struct ReportObjects {
  // The tables of the year (which must outlive these objects) give the built-in start date and
  // every place. Without a console (null) nothing is shown and nothing is asked.
  ReportObjects(platform::Console* console, const ephemeris::YearEphemeris& year);
  ReportObjects(const ReportObjects&) = delete;
  ReportObjects& operator=(const ReportObjects&) = delete;

  shell::ReportSink sink;
  shell::InitialValues initialValues;
  shell::DateConverter dates;
  ephemeris::Ephemeris ephemeris;
  ephemeris::PrecessionNutation precessionNutation;
  catalog::CatalogMemory catalog;
  catalog::CatalogStarSource stars;
  ephemeris::PlaceComputation places;
  catalog::CatalogFiles catalogFiles;
  ReportContext context;
};

}  // namespace deskeph::reports
