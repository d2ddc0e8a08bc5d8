// The screen plus the optional output file, the File Output function and the pause that ends
// every report.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/MessageSink.h"
#include "platform/Console.h"
#include "shell/RecordLayout.h"

namespace deskeph::shell {

// Sees every report record as it is written: the command line takes its output from here.
class ReportRecordObserver {
 public:
  virtual ~ReportRecordObserver() = default;
  // One report record, after the screen has it and before the output file gets it: its screen
  // layout, its file layout (the same object when they are one), its values, and the records
  // the screen layout made of them.
  virtual void ReportRecord(const RecordLayout& screen, const RecordLayout& file, std::span<const LayoutValue> values,
                            const LayoutOutput& screenRecords) = 0;
  // False when the observer has no use for the screen records: where the screen does not show
  // the report records either, they are then not made (screenRecords holds none).
  virtual bool TakesScreenRecords() const { return true; }
};

class ReportSink final : public ephemeris::MessageSink {
 public:
  explicit ReportSink(platform::Console& console) : console_(&console) {}
  // A sink without a screen (console null; the command line): screen records, messages and the
  // pause go nowhere; the report records reach the observer and the output file.
  explicit ReportSink(platform::Console* console) : console_(console) {}
  ~ReportSink() override { CloseFile(); }
  ReportSink(const ReportSink&) = delete;
  ReportSink& operator=(const ReportSink&) = delete;

  // The screen; only a sink made with one has it (the menu's dialogs).
  platform::Console& console() { return *console_; }
  bool HasScreen() const { return console_ != nullptr; }

  // An output file is open: report records go to it as well.
  bool fileOpen = false;
  // When set, told of every report record; the screen and the file get theirs as before.
  ReportRecordObserver* recordObserver = nullptr;
  // False where no one reads the screen's report records (the command line, whose views take
  // the records or the rows): they are then not sent to the console. Prompts, messages and
  // refusals still are.
  bool reportRecordsToScreen = true;

  // Screen only: prompts, menus, refusals, titles.
  void ToScreen(const RecordLayout& layout, std::span<const LayoutValue> values);
  void ToScreen(const RecordLayout& layout, std::initializer_list<LayoutValue> values = {}) {
    ToScreen(layout, std::span<const LayoutValue>(values.begin(), values.size()));
  }
  // A report record: to the screen and, while a file is open, with the file layout to the file.
  void ToReport(const RecordLayout& screen, const RecordLayout& file, std::span<const LayoutValue> values);
  void ToReport(const RecordLayout& screen, const RecordLayout& file, std::initializer_list<LayoutValue> values) {
    ToReport(screen, file, std::span<const LayoutValue>(values.begin(), values.size()));
  }
  void ToReport(const RecordLayout& layout, std::initializer_list<LayoutValue> values = {}) {
    ToReport(layout, layout, values);
  }
  void ToReport(const RecordLayout& layout, std::span<const LayoutValue> values) { ToReport(layout, layout, values); }

  // An unformatted text message on the screen: a blank, then the texts without separators.
  // A text given as platform::Typed(...) (a name the user typed) is shown as typed.
  void Message(std::initializer_list<platform::TextPiece> texts);

  // MessageSink: the ephemeris' out-of-range message, "(A,/)" on the screen.
  void ScreenMessage(std::string_view text) override;
  // The same for a refused date, whose side is kept in spanEdge.
  void OutsideSpan(ephemeris::SpanSide side) override;
  // The side of the span the last refused date lay on, since it was last cleared.
  std::optional<ephemeris::SpanSide> spanEdge;

  // Reads one reply line.
  std::string ReadReply() { return console_->ReadLine(); }

  // The pause at the end of every report: an empty line continues, a longer one is run as a
  // command by the system shell. A reply holding a control byte is not run (a function key
  // pressed at the pause, a script out of step); one too long to read whole is refused and the
  // pause is shown again.
  void EndOfReportPause();

  // Menu key F2: opens (creating or appending) or closes the output file.
  void FileOutput();

  // Opens the output file named (created, or appended to), without a dialog; error: errno of a
  // failure.
  enum class FileOpening : std::uint8_t { kCreated, kReopened, kFailed };
  FileOpening OpenFile(const std::string& name, int& error);
  // The errno of the write that failed and closed the file, 0 while none has.
  int writeError = 0;

  // Closes the output file without a message (program end).
  void CloseFile();

 private:
  void WriteToScreen(const LayoutOutput& output);
  void WriteToFile(const LayoutOutput& output);

  platform::Console* console_ = nullptr;
  int fileDescriptor_ = -1;
  bool fileNeedsLineBreak_ = false;  // an appended file did not end with a line break
  bool fileIsDevice_ = false;        // the output "file" is a printer or terminal
  std::string fileName_;             // as typed, without trailing blanks
  LayoutOutput output_;              // buffers of the records being written
  std::string fileBytes_;
  std::vector<std::size_t> recordEnds_;  // in fileBytes_: where each record ends
};

}  // namespace deskeph::shell
