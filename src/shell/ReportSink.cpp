#include "shell/ReportSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace deskeph::shell {

namespace {

// Unformatted messages wrap to a new record after this many characters.
constexpr std::size_t kMessageWidth = 79;

std::string TrimRight(std::string_view text, std::string_view blanks = " ") {
  const std::size_t end = text.find_last_not_of(blanks);
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void ReportSink::WriteToScreen(const LayoutOutput& output) {
  const auto records = output.Records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const bool last = i + 1 == records.size();
    console_.WriteRecord(records[i], !last || output.advance);
  }
}

void ReportSink::WriteToFile(const LayoutOutput& output) {
  if (!fileOpen || fileDescriptor_ < 0) return;
  fileBytes_.clear();
  if (fileNeedsLineBreak_) fileBytes_ = "\r\n";
  fileNeedsLineBreak_ = false;
  for (const std::string& record : output.Records()) {
    // A printer (a character device) takes the records as the screen does: the first
    // character is carriage control and is not printed.
    fileBytes_.append(fileIsDevice_ && !record.empty() ? std::string_view(record).substr(1) : std::string_view(record));
    fileBytes_ += "\r\n";
  }
  if (!WriteAll(fileDescriptor_, fileBytes_)) {
    // A full disk or device: say so at once rather than let the report seem saved, and stop
    // writing to the file.
    const int error = errno;
    Message({"Output file ", fileName_, " ", "could not be written: ", std::strerror(error)});
    Message({"No more data will be added until file is re - opened."});
    CloseFile();
  }
}

void ReportSink::ToScreen(const RecordLayout& layout, std::span<const LayoutValue> values) {
  layout.WriteInto(values, output_);
  WriteToScreen(output_);
}

void ReportSink::ToReport(const RecordLayout& screen, const RecordLayout& file, std::span<const LayoutValue> values) {
  screen.WriteInto(values, output_);
  WriteToScreen(output_);
  if (recordObserver != nullptr) recordObserver->ReportRecord(screen, file, values, output_);
  if (!fileOpen) return;
  if (&screen != &file) file.WriteInto(values, output_);
  WriteToFile(output_);
}

void ReportSink::Message(std::initializer_list<std::string_view> texts) {
  std::string record = " ";
  for (std::string_view text : texts) record += text;
  while (record.size() > kMessageWidth) {
    console_.WriteRecord(record.substr(0, kMessageWidth), true);
    record = " " + record.substr(kMessageWidth);
  }
  console_.WriteRecord(record, true);
}

void ReportSink::ScreenMessage(std::string_view text) {
  console_.WriteRecord(text, true);
  console_.WriteRecord("", true);
}

void ReportSink::EndOfReportPause() {
  console_.FinishLine();
  console_.WriteRecord(" Pause - Please enter a blank line (to continue) or a DOS command.", true);
  console_.FinishLine();
  std::string line = console_.ReadLine();
  if (line.size() > 128) line.resize(128);
  line = TrimRight(line, " \t");
  if (line.size() < 2) return;
  console_.RunCommand(line);
}

void ReportSink::CloseFile() {
  if (fileDescriptor_ >= 0) close(fileDescriptor_);
  fileDescriptor_ = -1;
  fileOpen = false;
}

void ReportSink::FileOutput() {
  if (fileOpen) {
    Message({"Output file ", fileName_, " ", "closed."});
    Message({"No more data will be added until file is re - opened."});
    CloseFile();
  } else {
    static const RecordLayout prompt("(/,/,A,\\)");
    ToScreen(prompt, {" Enter name of output file: "});
    console_.ShowCursor();
    std::string reply = console_.ReadLine();
    console_.HideCursor();
    // The name is read with "(A)" into 40 characters.
    if (reply.size() > 40) reply.resize(40);
    const std::string name = TrimRight(reply);
    if (name.empty()) return;

    // Create it if it does not exist, else append; never truncate. O_NONBLOCK keeps a FIFO
    // without a reader from hanging the program.
    bool created = true;
    // A NUL byte typed in the name would end it early for the system: another file.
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
      const int error = errno;
      Message({"Output file ", name, " ", "could not be opened: ", std::strerror(error)});
    } else {
      const int flags = fcntl(fd, F_GETFL);
      if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      fileNeedsLineBreak_ = false;
      struct stat info {};
      fileIsDevice_ = fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
      if (!created && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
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
      if (created) {
        Message({"Output file ", name, " ", "created."});
      } else {
        Message({"Output file ", name, " ", "re - opened."});
        Message({"Data will be appended to bottom of file."});
      }
    }
  }
  Message({""});
  EndOfReportPause();
}

}  // namespace deskeph::shell
