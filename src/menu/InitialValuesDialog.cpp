/*
 * Shows the six starting values in a framed table and edits them in place until F7. Each pass of
 * the outer loop draws the table, waits for a function key and turns its scan code into a field
 * number from 0 to 5. That one number picks both the prompt and the variable ReadField writes, so
 * prompts, cases and frame rows must keep the same order. The values belong to the caller and
 * change as each field is accepted; F7 closes the table and commits nothing further.
 */
#include "menu/InitialValuesDialog.h"

#include <string_view>

#include "shell/DateConversion.h"
#include "shell/RecordLayout.h"

namespace deskeph::shell {

namespace {

// The frame, 42 characters a line; the value cells are written over it by tabbing back.
constexpr std::string_view kFrame[10] = {
    "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xd1\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb",
    "\xba F1 Date               \xb3                \xba",
    "\xba F2 Latitude           \xb3                \xba",
    "\xba F3 Longitude          \xb3                \xba",
    "\xba F4 Tabulation Interval\xb3                \xba",
    "\xba F5 Number of lines    \xb3                \xba",
    "\xba F6 Time Zone          \xb3                \xba",
    "\xc7\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb6",
    "\xba F7 Accept values      \xb3                \xba",
    "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcf\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc",
};

// The prompts; 0xF1 is the plus-minus sign.
constexpr std::string_view kPrompts[6] = {
    " Enter starting date [JD or yymmdd.hhmmss]: ",
    " Enter latitude [\xf1" "dd.ddd]: ",
    " Enter longitude [\xf1" "ddd.ddd]: ",
    " Enter interval [JD or yymmdd.hhmmss]: ",
    " Enter number of lines [nnn]: ",
    " Enter time zone (zone - UT) [\xf1" "nn]: ",
};

// The frame starts at column 20 and its divider is the 25th character, so the divider stands in
// column 44, the right border in column 61, and a value must fit in columns 45 to 60. The
// longitude at T48 with width 7 fills 48 to 54. Latitude, longitude and interval have their
// decimal points in column 52, and the two whole numbers end in column 51.
void DrawTable(const InitialValues& values, ReportSink& sink) {
  static const RecordLayout title("(/,/,/,/,/,/,/,/,T30,A,/)");
  static const RecordLayout instruction("(T22,A)");
  static const RecordLayout frameLine("(T20,A)");
  static const RecordLayout dateLine("(T20,A,T46,F14.6)");
  static const RecordLayout latitudeLine("(T20,A,SP,T49,F6.2)");
  static const RecordLayout longitudeLine("(T20,A,SP,T48,F7.2)");
  static const RecordLayout intervalLine("(T20,A,SP,T50,F9.6)");
  static const RecordLayout countLine("(T20,A,T47,I5)");
  static const RecordLayout zoneLine("(T20,A,SP,T49,I3)");
  static const RecordLayout lastLine("(T20,A,/,/,/,/)");
  sink.ToScreen(title, {"* * Initial Values * *"});
  sink.ToScreen(instruction, {"Press F key to modify:"});
  sink.ToScreen(frameLine, {kFrame[0]});
  sink.ToScreen(dateLine, {kFrame[1], values.startDate});
  sink.ToScreen(latitudeLine, {kFrame[2], values.latitude});
  sink.ToScreen(longitudeLine, {kFrame[3], values.longitude});
  sink.ToScreen(intervalLine, {kFrame[4], values.interval});
  sink.ToScreen(countLine, {kFrame[5], std::int64_t{values.lineCount}});
  sink.ToScreen(zoneLine, {kFrame[6], std::int64_t{values.timeZone}});
  sink.ToScreen(frameLine, {kFrame[7]});
  sink.ToScreen(frameLine, {kFrame[8]});
  sink.ToScreen(lastLine, {kFrame[9]});
}

// Reads one number of the field's kind; blank lines are passed over. False: not a number.
bool ReadField(ReportSink& sink, int field, InitialValues& values) {
  // A blank reply is read again without repeating the prompt; a number or an invalid entry ends
  // the loop.
  while (true) {
    const std::string line = sink.ReadReply();
    TypedNumber result = TypedNumber::kBlank;
    switch (field) {
      case 0: result = ReadTypedReal(line, values.startDate); break;
      case 1: result = ReadTypedReal(line, values.latitude); break;
      case 2: result = ReadTypedReal(line, values.longitude); break;
      case 3: result = ReadTypedReal(line, values.interval); break;
      case 4: result = ReadTypedInteger(line, values.lineCount); break;
      default: result = ReadTypedInteger(line, values.timeZone); break;
    }
    if (result == TypedNumber::kBlank) continue;
    return result != TypedNumber::kInvalid;
  }
}

}  // namespace

void InitialValuesDialog(InitialValues& values, ReportSink& sink) {
  static const RecordLayout prompt("(/,/,A,\\)");
  static const RecordLayout invalid("(/,/,A)");
  platform::Console& console = sink.console();
  while (true) {
    console.HideCursor();
    DrawTable(values, sink);
    platform::Key key;
    // Scan codes 59 to 65 are F1 to F7. Other keys are dropped here, without drawing the table
    // again.
    do {
      key = console.ReadKey();
    } while (key.scanCode < 59 || key.scanCode > 65);
    console.ShowCursor();
    if (key.scanCode == 65) {
      console.HideCursor();
      return;
    }
    // F4 gives 62 - 59 = 3, the interval: kPrompts[3] here and case 3 in ReadField.
    const int field = key.scanCode - 59;
    // An invalid entry asks for the same field again; an accepted one falls back to the outer
    // loop, which redraws the table with the new value.
    while (true) {
      sink.ToScreen(prompt, {kPrompts[field]});
      if (ReadField(sink, field, values)) break;
      sink.ToScreen(invalid, {" Invalid character in input!  Try again."});
      sink.EndOfReportPause();
    }
  }
}

}  // namespace deskeph::shell
