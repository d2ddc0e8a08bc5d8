// The menu's F6: the object dialog, the rise-set table, and for the Sun the twilight question
// and table.
#include <optional>
#include <string>

#include "catalog/CatalogStarSource.h"
#include "catalog/ObjectLookup.h"
#include "menu/ReportDialogs.h"
#include "reports/RiseSetReport.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::menu {

namespace {

using reports::Refusal;
using reports::ReportContext;
using reports::RiseSetRefusal;
using reports::RiseSetRequest;
using shell::RecordLayout;

struct Layouts {
  RecordLayout clear{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/)"};
  RecordLayout title{"(T23,A)"};
  RecordLayout prompt{"(/,/,/,/,/,/,/,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/,/,/)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// Scan codes of the two keys that answer the twilight question.
constexpr int kF1 = 59;
constexpr int kF2 = 60;

}  // namespace

// Asks for an object, writes its rise, set and transit table, and for the Sun offers a second
// table from the same RiseSetRecords. records is declared outside the TellTo call for that reason:
// it must still exist when the question is answered.
void RiseSetDialog(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();

  sink.ToScreen(layouts.clear);
  sink.ToScreen(layouts.title, {"* * * Rise, Set, & Transit Times * * *"});
  RiseSetRequest request;
  std::optional<Refusal> refusal;
  while (true) {
    console.ShowCursor();
    sink.ToScreen(layouts.prompt, {" Enter object name: "});
    const catalog::Name8 typed = catalog::MakeName8(sink.ReadReply());
    console.HideCursor();
    sink.ToScreen(layouts.afterPrompt);
    if (catalog::CountNonBlank(typed) == 0) return;
    catalog::LookupObject(context.catalog, context.pager, typed, request.code, request.displayName);
    refusal = RiseSetRefusal(context.catalog, request.code);
    // An accepted object and an uncomputable record both leave the loop; they are told apart
    // below.
    if (refusal != Refusal::kNameNotFound) break;
    sink.Message({"Name not found.  Try again."});
  }
  if (refusal == Refusal::kUncomputableRecord) {
    sink.Message({catalog::kUncomputableRecordMessage});
    sink.EndOfReportPause();
    return;
  }

  views::RiseSetRecords records(sink, std::string(catalog::View(request.displayName)),
                                context.initialValues.latitude, context.initialValues.longitude,
                                context.initialValues.timeZone);
  // Starts false, so a run that does not set it counts as unfinished and the twilight question is
  // not asked.
  bool completed = false;
  TellTo(context, records, [&] { reports::RiseSetRows(context, request, completed); });
  // The question needs both the Sun and a completed table; other cases end with the pause.
  if (!completed || request.code != ephemeris::kSun) {
    sink.EndOfReportPause();
    return;
  }
  sink.Message({" Would you like to see the times of twilight?"});
  sink.Message({" If so, press F1.  If not, press F2..."});
  // Other keys are ignored. F2 returns without the closing pause.
  while (true) {
    const int scanCode = console.ReadKey().scanCode;
    if (scanCode == kF2) return;
    if (scanCode == kF1) break;
  }
  // Called directly on records, after TellTo has already restored the context's earlier observer.
  records.TwilightTable();
  sink.EndOfReportPause();
}

}  // namespace deskeph::menu
