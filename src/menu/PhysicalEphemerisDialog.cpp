// The menu's F4: the object and the table asked for, then the physical ephemeris.
#include <optional>
#include <string>

#include "catalog/ObjectLookup.h"
#include "ephemeris/PlaceComputation.h"
#include "menu/ReportDialogs.h"
#include "reports/PhysicalEphemerisReport.h"
#include "shell/RecordLayout.h"
#include "views/MenuRecords.h"

namespace deskeph::menu {

namespace {

using reports::PhysicalRefusal;
using reports::PhysicalRequest;
using reports::Refusal;
using reports::ReportContext;
using shell::RecordLayout;

struct Layouts {
  RecordLayout clear{"(/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/,/)"};
  RecordLayout screenTitle{"(T26,A)"};
  RecordLayout prompt{"(/,/,/,/,/,A,\\)"};
  RecordLayout afterPrompt{"(/,/,/)"};
  RecordLayout question{"(A,\\)"};
};

const Layouts& TheLayouts() {
  static const Layouts layouts;
  return layouts;
}

// Asks for the object until the Moon or a planet other than the Earth is named. Returns false
// when a blank name asks to leave.
bool ChooseObject(ReportContext& context, catalog::ObjectCode& code, catalog::Name8& displayName) {
  // LookupObject is given code and displayName on each try, so on true they belong to the accepted
  // object; on false they may still hold a refused one.
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();
  while (true) {
    console.ShowCursor();
    sink.ToScreen(layouts.prompt, {" Enter object name: "});
    const catalog::Name8 typed = catalog::MakeName8(sink.ReadReply());
    sink.ToScreen(layouts.afterPrompt);
    console.HideCursor();
    if (catalog::CountNonBlank(typed) == 0) return false;
    catalog::LookupObject(context.catalog, context.pager, typed, code, displayName);
    const std::optional<Refusal> refusal = PhysicalRefusal(code);
    if (!refusal) return true;
    // These refusals pause and then ask again; a blank name is the way out.
    switch (*refusal) {
      case Refusal::kMustBePlanet: sink.Message({"Object must be a planet."}); break;
      case Refusal::kPhysicalOfEarth: sink.Message({"Cannot compute Physical Ephemeris of Earth."}); break;
      default: sink.Message({"Name not found.  Try again."}); break;
    }
    sink.EndOfReportPause();
  }
}

}  // namespace

// Gets the object first, then converts the start date and the interval, then asks for the table; a
// blank object name returns before any date is converted. The rows go through TellTo to
// PhysicalEphemerisRecords, which is built on the sink.
void PhysicalEphemerisDialog(ReportContext& context) {
  const Layouts& layouts = TheLayouts();
  shell::ReportSink& sink = context.sink;
  platform::Console& console = sink.console();

  sink.ToScreen(layouts.clear);
  sink.ToScreen(layouts.screenTitle, {"* * * Physical Ephemeris * * *"});
  PhysicalRequest request;
  if (!ChooseObject(context, request.code, request.displayName)) return;
  // The dates are converted before the question, as they always were.
  const double jd = context.dates.ConvertEnteredDate(context.initialValues.startDate);
  // The interval goes through the same conversion as the date, since its prompt offers the same
  // two forms, JD or yymmdd.hhmmss.
  const double step = context.dates.ConvertEnteredDate(context.initialValues.interval);

  sink.ToScreen(layouts.question, {" Choose: Illumination or Rotation: "});
  console.ShowCursor();
  const std::string reply = sink.ReadReply();
  console.HideCursor();
  // Just the first character counts, and an empty reply stands as a space. "I" and "illum" choose
  // illumination; "R", an empty reply or one that starts with a space choose the other table.
  const char tableChoice = reply.empty() ? ' ' : reply[0];
  request.illumination = tableChoice == 'I' || tableChoice == 'i';
  views::PhysicalEphemerisRecords records(sink, std::string(catalog::View(request.displayName)));
  // jd and step are handed over already converted, so the report gets the values taken before the
  // question.
  TellTo(context, records, [&] { reports::PhysicalRowsFrom(context, request, jd, step); });
  sink.EndOfReportPause();
}

}  // namespace deskeph::menu
