// A whole program session driven by a script of input bytes, with the screen captured, in a
// fresh working directory of its own.
#pragma once

#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "menu/Session.h"
#include "platform/TextConsole.h"

namespace deskeph::testing {

// Keys as the terminal sends them.
inline std::string F(int n) {
  static const char* const kKeys[] = {"", "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~",
                                      "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~"};
  return kKeys[n];
}

struct InputEnded {};

// The six initial values of a defaults file, with the built-in values as defaults.
struct InitialValuesFile {
  double start = 910101.0;
  double latitude = 40.0;
  double longitude = -90.0;
  double interval = 1.0;
  int lines = 5;
  int zone = -6;
};

// The text of a DE.DFT holding the values in their fixed columns.
inline std::string DefaultsFileText(const InitialValuesFile& values) {
  char text[400];
  std::snprintf(text, sizeof text,
                "Start date         %13.6f\nLatitude           %13.5f\nLongitude          %13.5f\n"
                "Interval           %13.6f\nNumber of lines     %6d\nTime zone           %6d\n",
                values.start, values.latitude, values.longitude, values.interval, values.lines, values.zone);
  return text;
}

// The records of an output file, each ended by CR LF; bytes after the last CR LF make a last
// record of their own (so that a missing line end shows).
inline std::vector<std::string> FileRecords(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      records.push_back(bytes.substr(start));
      break;
    }
    records.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

class ScriptedSession {
 public:
  ScriptedSession() {
    char pattern[] = "/tmp/deskeph-session-XXXXXX";
    directory_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    console_ = std::make_unique<platform::TextConsole>(
        [this](int) { return next_ < input_.size() ? static_cast<unsigned char>(input_[next_++]) : platform::kInputEnd; },
        [this](std::string_view text) { screen_ += text; }, nullptr, true);
    console_->SetCommandRunner([this](const std::string& command, bool) {
      commands_.push_back(command);
      return platform::RunShellCommand(command, false);
    });
    console_->SetEndOfInputHandler([] { throw InputEnded{}; });
  }
  ~ScriptedSession() {
    session_.reset();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // Writes a file into the session's directory before the run.
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::filesystem::path& directory() const { return directory_; }

  // Runs the program on the input; returns the exit status, or -1 when the input ran out
  // (which then quits as F10 does).
  // With `year`, the session evaluates that year's tables instead of the built-in ones.
  int Run(const std::string& input, const ephemeris::YearEphemeris& year = ephemeris::kBuiltInEphemeris) {
    input_ = input;
    next_ = 0;
    session_ = std::make_unique<menu::Session>(*console_, year);
    try {
      return session_->Run();
    } catch (const InputEnded&) {
      session_->Quit();
      return -1;
    }
  }

  menu::Session& session() { return *session_; }
  const std::string& screen() const { return screen_; }
  const std::vector<std::string>& commands() const { return commands_; }

  // The screen as lines (CR LF separated), without the cursor sequences.
  std::vector<std::string> ScreenLines() const {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < screen_.size(); ++i) {
      if (screen_.compare(i, 6, "\x1b[?25l") == 0 || screen_.compare(i, 6, "\x1b[?25h") == 0) {
        i += 5;
      } else if (screen_.compare(i, 2, "\r\n") == 0) {
        lines.push_back(line);
        line.clear();
        ++i;
      } else {
        line += screen_[i];
      }
    }
    lines.push_back(line);
    return lines;
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
  std::string input_;
  std::size_t next_ = 0;
  std::string screen_;
  std::vector<std::string> commands_;
  std::unique_ptr<platform::TextConsole> console_;
  std::unique_ptr<menu::Session> session_;
};

}  // namespace deskeph::testing
