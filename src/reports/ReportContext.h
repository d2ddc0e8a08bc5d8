// The shared state every report works with, passed by reference.
#pragma once

#include "catalog/CatalogMemory.h"
#include "ephemeris/PlaceComputation.h"
#include "ephemeris/PrecessionNutation.h"
#include "ephemeris/StoredEphemeris.h"
#include "reports/ReportRows.h"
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
  // When set, told of each table and every row of it (the command line's views).
  RowObserver* rows = nullptr;

  void Tell(const TableStart& table) {
    if (rows != nullptr) rows->Table(table);
  }
  template <typename Row>
  void Tell(const Row& row) {
    if (rows != nullptr) rows->Row(row);
  }
  void TellUncomputable() {
    if (rows != nullptr) rows->Uncomputable();
  }
};

}  // namespace deskeph::reports
