// The menu's F3: the Position Menu and the object dialog, then the positions table.
#include <optional>
#include <string>
#include <string_view>

#include "catalog/ObjectLookup.h"
#include "menu/ReportDialogs.h"
#include "reports/PositionsReport.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::menu {

namespace {

using reports::Refusal;
using reports::ReportContext;
using shell::RecordLayout;

// Each line has 44 characters; written at column 20 it fills columns 20 to 63. The entries for F1
// to F5 sit at the odd indices, with rules between them.
constexpr std::string_view kPositionMenuBox[11] = {
    "\xc9\xcd\xcd\xcd\xcd\xd1\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb",
    "\xba F1 \xb3 Apparent geocentric coordinates     \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F2 \xb3 Astrometric geocentric coordinates  \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F3 \xb3 Heliocentric coordinates            \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F4 \xb3 Barycentric rectangular coordinates \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F5 \xb3 Leave Position calculation          \xba",
    "\xc8\xcd\xcd\xcd\xcd\xcf\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc",
};

struct Layouts {
  RecordLayout menuTitle{"(/,/,/,/,/,/,/,/,T29,A)"};
  RecordLayout boxLine{"(T20,A)"};
  RecordLayout afterBox{"(/,/,/,/)"};
  RecordLayout clear{"(/,/,/,/,/,/,/,/,/,/,/,/)"};
  RecordLayout prompt{"(/,/,/,/,/,1X,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/)"};
  // Indexed by kind, 1 to 4, with entry 0 as a filler. The columns centre each title on an
  // 80-column screen: the one for kind 1 has 43 characters and runs from column 19 to 61.
  RecordLayout screenTitles[5] = {RecordLayout("(A)"), RecordLayout("(T19,A)"), RecordLayout("(T18,A)"),
                                  RecordLayout("(T23,A)"), RecordLayout("(T18,A)")};
};

// Runs in step with screenTitles in Layouts, entry 0 included. Kind 5 has no entry, so the dialog
// must return on it before a title is looked up.
constexpr const char* kScreenTitles[5] = {
    "", "* * * Apparent Geocentric Coordinates * * *", "* * * Astrometric Geocentric Coordinates * * *",
    "* * * Heliocentric Coordinates * * *", "* * * Barycentric rectangular coordinates * * *"};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// Shows the Position Menu and reads F1..F5; returns 1..5.
int ChooseKind(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  context.sink.ToScreen(layouts.menuTitle, {"* * *  Position Menu * * *"});
  for (std::string_view line : kPositionMenuBox) context.sink.ToScreen(layouts.boxLine, {line});
  context.sink.ToScreen(layouts.afterBox);
  // Other keys are ignored and the box stays as drawn.
  while (true) {
    const platform::Key key = context.sink.console().ReadKey();
    // F1 to F5 have scan codes 59 to 63; F3 gives 61 - 58 = 3, heliocentric. Counting from 1
    // matches the title arrays.
    if (key.scanCode >= 59 && key.scanCode <= 63) return key.scanCode - 58;
  }
}

}  // namespace

// Two nested loops: the outer one picks the kind of coordinates, the inner one the object. An
// accepted pair leads to the table, with PositionsRows reporting its rows to PositionsRecords; F5
// or a blank name leaves the dialog with no table.
void PositionsDialog(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();

  reports::PositionsRequest request;
  while (true) {
    request.kind = ChooseKind(context);
    if (request.kind == 5) return;
    sink.ToScreen(layouts.clear);
    sink.ToScreen(layouts.screenTitles[request.kind], {kScreenTitles[request.kind]});
    std::optional<Refusal> refusal;
    while (true) {
      console.ShowCursor();
      sink.ToScreen(layouts.prompt, {"Enter object name: "});
      const catalog::Name8 typed = catalog::MakeName8(sink.ReadReply());
      sink.ToScreen(layouts.afterPrompt);
      console.HideCursor();
      // A blank name leaves the whole dialog, not just the prompt for this kind.
      if (catalog::CountNonBlank(typed) == 0) return;
      catalog::LookupObject(context.catalog, context.pager, typed, request.code, request.displayName);
      refusal = reports::PositionsRefusal(request.kind, request.code);
      // An unknown name is asked for again under the same kind. An empty optional equals no
      // Refusal value, so an accepted request leaves the loop here too and passes the two tests
      // below.
      if (refusal != Refusal::kNameNotFound) break;
      sink.Message({"Name not found.  Try again."});
      sink.EndOfReportPause();
    }
    if (refusal == Refusal::kImpossibleCoordinate) {
      sink.Message({"Impossible coordinate request!  Try again."});
      sink.EndOfReportPause();
      // The name is known but does not suit this kind, so the Position Menu is shown again and
      // both are asked anew.
      continue;
    }
    if (refusal == Refusal::kSolarSystemOnly) {
      sink.Message({"Choice is for solar system objects only."});
      sink.EndOfReportPause();
      continue;
    }
    break;
  }
  views::PositionsRecords records(sink, request.kind, std::string(catalog::View(request.displayName)));
  TellTo(context, records, [&] { reports::PositionsRows(context, request); });
  sink.EndOfReportPause();
}

}  // namespace deskeph::menu
