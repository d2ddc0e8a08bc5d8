// The console of a command-line run: it answers the report's questions (menu keys, the object
// name, the table choice, the twilight key, the pauses) from the options, shows nothing, and
// keeps the messages the program wrote to the screen so that refusals can be reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Console.h"

namespace deskeph::cli {

// Thrown when the program asks something the options give no answer to, so that no question can
// be waited on for ever.
struct UnansweredQuestion {
  std::string question;
};

struct Answers {
  std::string objectName;          // the reply to "Enter object name:" (asked once)
  std::int16_t positionKey = 0;    // scan code for the Position Menu (F1..F4), 0 none
  std::string tableChoice = "I";   // the physical ephemeris' "Illumination or Rotation"
  bool twilight = false;           // F1 (yes) or F2 (no) to the twilight question
  std::string catalog;             // the reply to F9's catalog prompt
  std::string outputFile;          // the reply to F2's file name prompt
};

class AnsweringConsole final : public platform::Console {
 public:
  explicit AnsweringConsole(Answers answers) : answers_(std::move(answers)) {}

  platform::Key ReadKey() override;
  std::string ReadLine() override;
  void WriteRecord(std::string_view record, bool advance) override;
  void HideCursor() override {}
  void ShowCursor() override {}
  int RunCommand(const std::string& command) override;
  void FinishLine() override {}
  void Flush() override {}

  // The messages (refusals, errors, the ephemeris' span messages, the output file's) written to
  // the screen since the last ClearScreenRecords, first character (the carriage control) removed.
  const std::vector<std::string>& screenRecords() const { return screenRecords_; }
  void ClearScreenRecords() { screenRecords_.clear(); }
  // The first screen record containing text, or empty.
  std::string FindScreenRecord(std::string_view text) const;

 private:
  Answers answers_;
  std::vector<std::string> screenRecords_;
  std::string lastRecord_;
  bool nameGiven_ = false;
  bool positionKeyGiven_ = false;
  bool positionMenuShown_ = false;
  bool twilightAsked_ = false;
  int questions_ = 0;
};

}  // namespace deskeph::cli
