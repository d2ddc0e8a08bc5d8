#include "reports/Session.h"

#include "shell/InitialValuesDialog.h"

namespace deskeph::reports {

Session::Session(platform::Console& console)
    : sink(console), program_(console, sink, initialValues, MakeMenuFunctions()) {}

shell::MenuFunctions Session::MakeMenuFunctions() {
  shell::MenuFunctions functions;
  functions[0] = [this] { shell::InitialValuesDialog(initialValues, sink); };
  functions[1] = [this] { sink.FileOutput(); };
  return functions;
}

}  // namespace deskeph::reports
