// Menu key F1: the framed table of the initial values, edited field by field until F7.
#pragma once

#include "shell/InitialValues.h"
#include "shell/ReportSink.h"

namespace deskeph::shell {

void InitialValuesDialog(InitialValues& values, ReportSink& sink);

}  // namespace deskeph::shell
