#include "cli/AnsweringConsole.h"

namespace deskeph::cli {

namespace {

// More questions than any report asks means a loop the answers cannot end.
constexpr int kQuestionLimit = 64;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The messages a run is judged by; the table's own records are not kept.
constexpr std::string_view kKeptMessages[] = {
    "Error", "Name not found", "Impossible coordinate", "Choice is for", "Object must be", "Cannot compute",
    "'ALL' option", "allowed date", "Output file",
};

}  // namespace

void AnsweringConsole::WriteRecord(std::string_view record, bool) {
  const std::string_view shown = record.empty() ? std::string_view() : record.substr(1);
  if (shown.empty()) return;
  lastRecord_.assign(shown);
  if (Contains(shown, "Position Menu")) positionMenuShown_ = true;
  if (Contains(shown, "If so, press F1")) twilightAsked_ = true;
  for (std::string_view message : kKeptMessages) {
    if (Contains(shown, message)) {
      screenRecords_.emplace_back(shown);
      break;
    }
  }
}

std::string AnsweringConsole::FindScreenRecord(std::string_view text) const {
  for (const std::string& record : screenRecords_) {
    if (Contains(record, text)) return record;
  }
  return {};
}

platform::Key AnsweringConsole::ReadKey() {
  if (++questions_ > kQuestionLimit) throw UnansweredQuestion{lastRecord_};
  platform::Key key;
  if (twilightAsked_) {
    twilightAsked_ = false;
    key.scanCode = static_cast<std::int16_t>(platform::kScanF1 + (answers_.twilight ? 0 : 1));
    return key;
  }
  if (positionMenuShown_) {
    positionMenuShown_ = false;
    // After its table, or a refusal, the Position Menu is left with F5.
    key.scanCode = positionKeyGiven_ || answers_.positionKey == 0 ? std::int16_t{63} : answers_.positionKey;
    positionKeyGiven_ = true;
    return key;
  }
  throw UnansweredQuestion{lastRecord_};
}

std::string AnsweringConsole::ReadLine() {
  if (++questions_ > kQuestionLimit) throw UnansweredQuestion{lastRecord_};
  const std::string& prompt = lastRecord_;
  if (Contains(prompt, "Enter object name")) {
    // Asked again after a refusal: a blank name leaves the report.
    if (nameGiven_) return {};
    nameGiven_ = true;
    return answers_.objectName;
  }
  if (Contains(prompt, "Illumination or Rotation")) return answers_.tableChoice;
  if (Contains(prompt, "Enter catalog number or file name")) return answers_.catalog;
  if (Contains(prompt, "Display list of all objects")) return "N";
  if (Contains(prompt, "Enter name of output file")) return answers_.outputFile;
  // The pause at the end of a report or a message: a blank line continues.
  return {};
}

int AnsweringConsole::RunCommand(const std::string& command) {
  // Only a pause runs commands, and every pause is answered with a blank line.
  throw UnansweredQuestion{"command " + command};
}

}  // namespace deskeph::cli
