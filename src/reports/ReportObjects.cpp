/*
 * Wires the report objects together and binds the context's references to them.
 */
#include "reports/ReportObjects.h"

namespace deskeph::reports {

// Construction follows the header's declaration order, not this list; context comes last, its rows
// left null.
ReportObjects::ReportObjects(platform::Console* console, const ephemeris::YearEphemeris& year)
    : sink(console),
      ephemeris(sink, year),
      catalog(catalog::MakeBuiltInCatalogMemory()),
      stars(catalog),
      places(ephemeris, precessionNutation, stars),
      catalogFiles(catalog, sink),
      context{sink, initialValues, dates, ephemeris, precessionNutation, places, catalog, catalogFiles} {
  // The context refers to this same object, so reports see the date.
  initialValues.startDate = shell::BuiltInStartDate(year.year);
}

}  // namespace deskeph::reports
