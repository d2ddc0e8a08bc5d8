// The menu's F7: the object dialog, then the navigation table.
#include <optional>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "menu/ReportDialogs.h"
#include "reports/NavigationReport.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::menu {

namespace {

using reports::AsksForAll;
using reports::NavigationRefusal;
using reports::NavigationRequest;
using reports::Refusal;
using reports::ReportContext;
using shell::RecordLayout;

struct Layouts {
  RecordLayout title{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,T30,A)"};
  RecordLayout prompt{"(/,/,/,/,/,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

}  // namespace

// Asks for names until one is accepted, a blank one leaves, or a refusal ends the dialog; then
// NavigationRows reports its rows to a NavigationRecords built on the sink. The request carries
// the typed name and the all flag; the code looked up here serves just to decide on a refusal.
void NavigationDialog(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();

  sink.ToScreen(layouts.title, {"* * * Navigation * * *"});
  NavigationRequest request;
  while (true) {
    console.ShowCursor();
    sink.ToScreen(layouts.prompt, {" Enter object name: "});
    request.typed = catalog::MakeName8(sink.ReadReply());
    console.HideCursor();
    sink.ToScreen(layouts.afterPrompt);
    if (catalog::CountNonBlank(request.typed) == 0) return;
    // Only the exact upper- or lower-case word asks for the whole list.
    request.all = AsksForAll(request.typed);
    // For the whole list the lookup is skipped and the code stays kObjectNotFound, so
    // NavigationRefusal needs request.all as well to tell that case from an unknown name.
    catalog::ObjectCode code = catalog::kObjectNotFound;
    if (!request.all) {
      catalog::Name8 displayName{};
      catalog::LookupObject(context.catalog, context.pager, request.typed, code, displayName);
    }
    const std::optional<Refusal> refusal = NavigationRefusal(context.catalog, request.all, code);
    if (!refusal) break;
    // The first two refusals end the dialog after the pause. An unknown name takes the default
    // branch, whose break leaves the switch alone, and the loop prompts again.
    switch (*refusal) {
      case Refusal::kAllNeedsCatalog1:
        sink.Message({"'ALL' option requires Catalog 1."});
        sink.EndOfReportPause();
        return;
      case Refusal::kUncomputableRecord:
        sink.Message({catalog::kUncomputableRecordMessage});
        sink.EndOfReportPause();
        return;
      default:
        sink.Message({"Name not found. Try again."});
        sink.EndOfReportPause();
        break;
    }
  }
  views::NavigationRecords records(sink, context.initialValues.latitude, context.initialValues.longitude);
  // records is the context's row observer for this run alone; TellTo puts the earlier one back
  // afterwards.
  TellTo(context, records, [&] { reports::NavigationRows(context, request); });
  sink.EndOfReportPause();
}

}  // namespace deskeph::menu
