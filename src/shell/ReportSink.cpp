#include "shell/ReportSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/TextConsole.h"

namespace deskeph::shell {

namespace {

// Unformatted messages wrap to a new record after this many characters.
constexpr std::size_t kMessageWidth = 79;

// The pause reads a command of at most this many characters.
constexpr std::size_t kMaxCommandLength = 128;

// A byte no command line may hold: a control byte other than tab, or DEL.
bool IsControlByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return (b < 0x20 && b != '\t') || b == 0x7F;
}

std::string TrimRight(std::string_view text, std::string_view blanks = " ") {
  const std::size_t end = text.find_last_not_of(blanks);
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Writes all bytes; false when a write fails, with `written` the bytes that went out before.
bool WriteAll(int fd, std::string_view bytes, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void ReportSink::WriteToScreen(const LayoutOutput& output) {
  if (console_ == nullptr) return;
  const auto records = output.Records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const bool last = i + 1 == records.size();
    console_->WriteRecord(records[i], !last || output.advance);
  }
}

void ReportSink::WriteToFile(const LayoutOutput& output) {
  if (!fileOpen || fileDescriptor_ < 0) return;
  fileBytes_.clear();
  recordEnds_.clear();
  if (fileNeedsLineBreak_) {
    fileBytes_ = "\r\n";
    recordEnds_.push_back(fileBytes_.size());
  }
  fileNeedsLineBreak_ = false;
  for (const std::string& record : output.Records()) {
    // A printer (a character device) takes the records as the screen does: the first
    // character is carriage control and is not printed.
    fileBytes_.append(fileIsDevice_ && !record.empty() ? std::string_view(record).substr(1) : std::string_view(record));
    fileBytes_ += "\r\n";
    recordEnds_.push_back(fileBytes_.size());
  }
  std::size_t written = 0;
  if (!WriteAll(fileDescriptor_, fileBytes_, written)) {
    // A full disk or device: say so at once rather than let the report seem saved, and stop
    // writing to the file.
    const int error = errno;
    writeError = error;
    // The file keeps whole records only: it is cut back to where the record that failed began.
    // The bytes written last are at its end (the file is written at its end only).
    std::size_t whole = 0;
    for (const std::size_t end : recordEnds_) {
      if (end <= written) whole = end;
    }
    struct stat info {};
    if (whole < written && !fileIsDevice_ && fstat(fileDescriptor_, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size >= static_cast<off_t>(written)) {
      [[maybe_unused]] const int ignored =
          ftruncate(fileDescriptor_, info.st_size - static_cast<off_t>(written - whole));
    }
    Message({"Output file ", platform::Typed(fileName_), " ", "could not be written: ", std::strerror(error)});
    Message({"No more data will be added until file is re - opened."});
    CloseFile();
  }
}

void ReportSink::ToScreen(const RecordLayout& layout, std::span<const LayoutValue> values) {
  layout.WriteInto(values, output_);
  WriteToScreen(output_);
}

void ReportSink::ToReport(const RecordLayout& screen, const RecordLayout& file, std::span<const LayoutValue> values) {
  const bool screenRecords =
      reportRecordsToScreen || (recordObserver != nullptr && recordObserver->TakesScreenRecords());
  if (screenRecords) {
    screen.WriteInto(values, output_);
  } else {
    output_.count = 0;
  }
  if (reportRecordsToScreen) WriteToScreen(output_);
  if (recordObserver != nullptr) recordObserver->ReportRecord(screen, file, values, output_);
  if (!fileOpen) return;
  if (&screen != &file || !screenRecords) file.WriteInto(values, output_);
  WriteToFile(output_);
}

void ReportSink::Message(std::initializer_list<platform::TextPiece> texts) {
  if (console_ == nullptr) return;
  // The record as bytes, with the typed ones marked: it wraps after kMessageWidth screen
  // columns, and a typed character takes one column a glyph the screen shows it in and is never
  // split.
  std::string record = " ";
  std::vector<bool> typed(1, false);
  for (const platform::TextPiece& text : texts) {
    record += text.bytes;
    typed.resize(record.size(), text.typed);
  }
  std::vector<bool> continued(record.size(), false);  // a byte after the first of its glyph
  for (std::size_t i = 0, runEnd = 0; i < record.size();) {
    if (!typed[i]) {
      ++i;
      continue;
    }
    if (runEnd <= i) {
      runEnd = i;
      while (runEnd < record.size() && typed[runEnd]) ++runEnd;
    }
    const std::size_t length =
        platform::TypedGlyphLength(std::string_view(record).substr(i, runEnd - i), console_->Charset());
    for (std::size_t k = 1; k < length; ++k) continued[i + k] = true;
    i += length;
  }
  const auto continuation = [&](std::size_t i) { return continued[i]; };
  std::size_t start = 0;
  while (true) {
    // The end of this record: after kMessageWidth columns, or the end of the text.
    std::size_t end = start;
    std::size_t columns = 0;
    while (end < record.size() && (columns < kMessageWidth || continuation(end))) {
      if (!continuation(end)) ++columns;
      ++end;
    }
    // A line that does not hold the rest ends at its last blank, between two words, and the
    // next one goes on after that blank; a word longer than a line is cut.
    std::size_t next = end;
    if (end < record.size()) {
      if (record[end] == ' ') {
        next = end + 1;
      } else {
        for (std::size_t blank = end - 1; blank > start + 1; --blank) {
          if (record[blank] == ' ' && !continuation(blank)) {
            end = blank;
            next = blank + 1;
            break;
          }
        }
      }
    }
    // The record as runs of typed and other bytes; a continued record starts with a blank of
    // its own.
    std::vector<platform::TextPiece> pieces;
    if (start > 0) pieces.emplace_back(" ");
    for (std::size_t i = start; i < end;) {
      std::size_t j = i;
      while (j < end && typed[j] == typed[i]) ++j;
      pieces.emplace_back(std::string_view(record).substr(i, j - i), typed[i]);
      i = j;
    }
    console_->WriteRecord(pieces, true);
    if (next >= record.size()) break;
    start = next;
  }
}

void ReportSink::ScreenMessage(std::string_view text) {
  if (console_ == nullptr) return;
  console_->WriteRecord(text, true);
  console_->WriteRecord("", true);
}

void ReportSink::OutsideSpan(ephemeris::SpanSide side) {
  spanEdge = side;
  ScreenMessage(ephemeris::SpanMessage(side));
}

void ReportSink::EndOfReportPause() {
  if (console_ == nullptr) return;
  platform::Console& screen = *console_;
  while (true) {
    screen.FinishLine();
    screen.WriteRecord(" Pause - Please enter a blank line (to continue) or a DOS command.", true);
    screen.FinishLine();
    std::string line = screen.ReadLine();
    // Control bytes are no part of a command: the shell would be given another command than
    // the one shown (a NUL ends it early, a function key adds its escape sequence).
    if (std::find_if(line.begin(), line.end(), IsControlByte) != line.end()) return;
    line = TrimRight(line, " \t");
    if (line.size() < 2) return;
    if (line.size() > kMaxCommandLength) {
      // Run in part, it would be another command than the one typed.
      const std::string refusal = "Command longer than " + std::to_string(kMaxCommandLength) + " characters: not run.";
      Message({refusal});
      continue;
    }
    screen.RunCommand(line);
    return;
  }
}

void ReportSink::CloseFile() {
  if (fileDescriptor_ >= 0) close(fileDescriptor_);
  fileDescriptor_ = -1;
  fileOpen = false;
}

void ReportSink::FileOutput() {
  if (fileOpen) {
    Message({"Output file ", platform::Typed(fileName_), " ", "closed."});
    Message({"No more data will be added until file is re - opened."});
    CloseFile();
  } else {
    static const RecordLayout prompt("(/,/,A,\\)");
    ToScreen(prompt, {" Enter name of output file: "});
    console_->ShowCursor();
    const std::string reply = console_->ReadLine();
    console_->HideCursor();
    // The whole name as typed: cut short, it would name a file the user never typed.
    const std::string name = TrimRight(reply);
    if (name.empty()) return;

    int error = 0;
    switch (OpenFile(name, error)) {
      case FileOpening::kFailed:
        Message({"Output file ", platform::Typed(name), " ", "could not be opened: ", std::strerror(error)});
        break;
      case FileOpening::kCreated: Message({"Output file ", platform::Typed(name), " ", "created."}); break;
      case FileOpening::kReopened:
        Message({"Output file ", platform::Typed(name), " ", "re - opened."});
        Message({"Data will be appended to bottom of file."});
        break;
    }
  }
  Message({""});
  EndOfReportPause();
}

ReportSink::FileOpening ReportSink::OpenFile(const std::string& name, int& error) {
  CloseFile();
  writeError = 0;
  // Create it if it does not exist, else append; never truncate. O_NONBLOCK keeps a FIFO
  // without a reader from hanging the program.
  bool created = true;
  // A NUL byte in the name would end it early for the system: another file.
  int fd = -1;
  if (name.find('\0') != std::string::npos) {
    errno = EINVAL;
  } else {
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
  }
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) {
    error = errno;
    return FileOpening::kFailed;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fileNeedsLineBreak_ = false;
  struct stat info {};
  const bool described = fstat(fd, &info) == 0;
  fileIsDevice_ = described && S_ISCHR(info.st_mode);
  if (!created && described && S_ISREG(info.st_mode) && info.st_size > 0) {
    // The file is open for writing only; its last byte is looked at through a second handle.
    const int reader = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    char last = '\n';
    if (reader >= 0) {
      if (pread(reader, &last, 1, info.st_size - 1) == 1 && last != '\n') fileNeedsLineBreak_ = true;
      close(reader);
    }
  }
  fileDescriptor_ = fd;
  fileName_ = name;
  fileOpen = true;
  return created ? FileOpening::kCreated : FileOpening::kReopened;
}

}  // namespace deskeph::shell
