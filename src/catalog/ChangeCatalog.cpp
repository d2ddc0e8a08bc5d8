#include "catalog/ChangeCatalog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "catalog/CatalogRecord.h"
#include "catalog/ObjectLookup.h"
#include "platform/RegularFile.h"
#include "platform/TextConsole.h"
#include "shell/AngleFormatting.h"
#include "shell/RecordLayout.h"

namespace deskeph::catalog {

namespace {

// catalogFileNames, by catalog number 1 to 10.
constexpr std::array<const char*, 11> kCatalogFileNames = {
    "", "STAR1.CAT", "STAR1.CAT", "RADIO1.CAT", "MESSIER.CAT", "$USER.CAT",
    "$USER.CAT", "$USER.CAT", "$USER.CAT", "$USER.CAT", "$USER.CAT",
};

std::string TrimRight(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

const shell::RecordLayout& AsteriskLine() {
  static const shell::RecordLayout layout("(15('****'))");
  return layout;
}

}  // namespace

void CatalogFiles::Close() {
  if (fileDescriptor_ >= 0) close(fileDescriptor_);
  fileDescriptor_ = -1;
  fileEndMet_ = false;
}

bool CatalogFiles::Open(const std::string& name, bool numbered) {
  // The system would open the name only up to a NUL byte typed in it: another file.
  if (name.find('\0') != std::string::npos) return false;
  std::string path = name;
  struct stat info {};
  if (numbered && stat(path.c_str(), &info) != 0 && !dataDirectory_.empty()) path = dataDirectory_ + "/" + name;
  // O_NONBLOCK: a FIFO must not hang the program; only regular files are catalogs.
  const int fd = platform::OpenRegularFileForReading(path);
  if (fd < 0) return false;
  fileDescriptor_ = fd;
  return true;
}

bool CatalogFiles::ReadRecord(long n, unsigned char* bytes) const {
  if (fileDescriptor_ < 0 || n < 1) return false;
  const off_t offset = static_cast<off_t>(n - 1) * kCatalogRecordBytes;
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(kCatalogRecordBytes)) {
    const ssize_t got = pread(fileDescriptor_, bytes + done, kCatalogRecordBytes - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::int16_t CatalogFiles::ChangeCatalog() {
  static const shell::RecordLayout prompt("(A,\\)");
  platform::Console& console = sink_.console();

  console.ShowCursor();
  sink_.ToScreen(prompt, {" Enter catalog number or file name of catalog: "});
  // The whole reply: a name cut short would be another file.
  const std::string reply = sink_.ReadReply();
  console.HideCursor();
  if (reply.find_first_not_of(' ') == std::string::npos) return kCatalogDone;

  const std::int16_t status = LoadCatalog(reply);
  if (status == kCatalogOpenFailed || status == kCatalogBadHeader) return status;
  console.ShowCursor();
  sink_.ToScreen(prompt, {" Display list of all objects in catalog? [Yes / No]: "});
  const std::string answer = sink_.ReadReply();
  console.HideCursor();
  if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) return status;
  ListCatalog(shownName_);
  sink_.EndOfReportPause();
  return status;
}

std::int16_t CatalogFiles::LoadCatalog(const std::string& reply) {
  static const shell::RecordLayout idAndCount("(A,A,/,A,I5)");
  static const shell::RecordLayout loaded("(A,I3,A,/)");
  failedRecord_ = 0;
  const std::int16_t number = ParseShortInteger(reply);
  memory_.catalogNumber = number > 9 ? std::int16_t{10} : number;
  std::string name;
  if (memory_.catalogNumber >= 1) {
    name = kCatalogFileNames[static_cast<std::size_t>(memory_.catalogNumber)];
  } else {
    memory_.catalogNumber = 99;
    name = TrimRight(reply);
  }
  // Shown in a field of 16 columns, a longer name whole; a typed character takes the columns the
  // screen shows it in.
  const std::size_t columns = platform::TypedTextColumns(
      name, sink_.HasScreen() ? sink_.console().Charset() : platform::ScreenCharset::kUtf8);
  const std::string shownName = name + std::string(columns < 16 ? 16 - columns : 0, ' ');
  name_ = name;
  shownName_ = shownName;

  Close();
  if (!Open(name, memory_.catalogNumber != 99)) {
    sink_.ToScreen(AsteriskLine());
    sink_.Message({"     Error opening catalog file: ", platform::Typed(shownName)});
    sink_.ToScreen(AsteriskLine());
    PauseAtTerminal();
    return kCatalogOpenFailed;
  }
  sink_.Message({"Successfully opened catalog file: ", platform::Typed(shownName)});

  std::array<unsigned char, kCatalogRecordBytes> bytes{};
  const bool headerRead = ReadRecord(1, bytes.data());
  const CatalogHeader header = DecodeCatalogHeader(bytes.data());
  int count = CatalogHeaderCount(header);
  if (!headerRead || count < 1 || !CatalogIdPresent(header)) {
    sink_.ToScreen(AsteriskLine());
    sink_.Message({"     Error in header record in catalog file: ", platform::Typed(shownName)});
    sink_.ToScreen(AsteriskLine());
    PauseAtTerminal();
    return kCatalogBadHeader;
  }
  if (memory_.catalogNumber == 1) count = kCatalogBlockSize;
  sink_.ToScreen(idAndCount, {" Catalog ID is: ", std::string_view(header.catalogId.data(), header.catalogId.size()),
                              " Number of data records to be processed is: ", std::int64_t{count}});

  std::int16_t status = kCatalogDone;
  const int wanted = std::min(count, kCatalogBlockSize);
  int k = 1;
  for (; k <= wanted; ++k) {
    if (!ReadRecord(k + 1, bytes.data())) break;
    memory_.Slot(k) = DecodeCatalogRecord(bytes.data());
  }
  memory_.firstRecord = 1;
  memory_.lastRecord = static_cast<std::int16_t>(count);
  memory_.firstInMemory = 1;
  if (k > wanted) {
    memory_.lastInMemory = static_cast<std::int16_t>(wanted);
    sink_.ToScreen(loaded, {" Data for ", std::int64_t{memory_.lastInMemory}, " objects now in memory."});
  } else {
    sink_.ToScreen(AsteriskLine());
    char record[12];
    std::snprintf(record, sizeof record, "%3d", k + 1);  // I3: k + 1 is at most 201
    sink_.Message({"     Error at record ", record, " in catalog file ", platform::Typed(shownName)});
    sink_.ToScreen(AsteriskLine());
    failedRecord_ = k + 1;
    memory_.lastInMemory = static_cast<std::int16_t>(std::max(k - 1, 1));
    sink_.ToScreen(loaded, {" Data for ", std::int64_t{memory_.lastInMemory}, " Objects now in memory."});
    status = kCatalogReadFailed;
  }
  return status;
}

void CatalogFiles::ListCatalog(const std::string& shownName) {
  // The heading "(23X,'Catalog File ',A16,/,/,1X,'Number',...,/)", its first record with the
  // name as typed.
  static const shell::RecordLayout heading(
      "(/,1X,'Number',3X,'Name 1',5X,'Name 2',5X,'Name 3',6X,'RA (J2000.0)',3X,'DEC (J2000.0)',/)");
  static const shell::RecordLayout row("(I6,3(3X,A),2A)");
  sink_.Message({"                      Catalog File ", platform::Typed(shownName)});
  sink_.ToScreen(heading);
  std::array<unsigned char, kCatalogRecordBytes> bytes{};
  const int count = memory_.lastRecord - memory_.firstRecord + 1;
  for (int i = 1; i <= count; ++i) {
    // The listing ends where the file does, whatever its header claims.
    if (!ReadRecord(i + 1, bytes.data())) break;
    const CatalogStar star = DecodeCatalogRecord(bytes.data());
    const std::string raText = shell::FormatSexagesimal(star.ra, 3, 0, 2, 4, 16);
    std::string decText = shell::FormatSexagesimal(star.dec, 4, 2, 2, 3, 16);
    // A declination that cannot be written keeps the blank that parts it from the RA column.
    if (decText.front() == '*') decText.front() = ' ';
    sink_.ToScreen(row, {std::int64_t{i}, View(star.name1), View(star.name2), View(star.name3), raText, decText});
  }
}

void CatalogFiles::PauseAtTerminal() {
  // Else the menu drawn next scrolls the message away before it can be read; a script reads
  // nothing and keeps its steps.
  if (sink_.HasScreen() && sink_.console().InputIsTerminal()) sink_.EndOfReportPause();
}

std::int16_t CatalogFiles::LoadNextCatalogBlock() {
  static const shell::RecordLayout readError(
      "(15('****'),/,5X,'Error at record ',I5,' in catalog file',/,15('****'))");
  if (memory_.lastRecord - memory_.firstRecord + 1 <= kCatalogBlockSize) return kCatalogDone;
  // After a failed Change Catalog no file (or another file) may be open: the block in memory
  // then stays as it is.
  if (fileDescriptor_ < 0) return kCatalogDone;
  int n = memory_.lastRecord - memory_.lastInMemory;
  int previousEnd = memory_.lastInMemory;
  if (n > kCatalogBlockSize) n = kCatalogBlockSize;
  // After the last block, and after the block at which the file itself ended, comes the first.
  if (n <= 0 || fileEndMet_) {
    n = kCatalogBlockSize;
    previousEnd = 0;
  }
  fileEndMet_ = false;
  std::array<unsigned char, kCatalogRecordBytes> bytes{};
  for (int k = 1; k <= n; ++k) {
    if (!ReadRecord(previousEnd + k + 1, bytes.data())) {
      sink_.ToScreen(readError, {std::int64_t{previousEnd + k + 1}});
      if (k == 1) {
        // Not one record of the block is in the file: the block in memory stays as it was (its
        // slots hold no record of the new numbers), and the next block read starts over at the
        // first record, so that a header promising more than the file holds never makes a record
        // appear under a number it does not have.
        fileEndMet_ = true;
        return kCatalogReadFailed;
      }
      memory_.firstInMemory = static_cast<std::int16_t>(previousEnd + 1);
      memory_.lastInMemory = static_cast<std::int16_t>(std::max(previousEnd + k - 1, previousEnd + 1));
      return kCatalogReadFailed;
    }
    memory_.Slot(k) = DecodeCatalogRecord(bytes.data());
  }
  memory_.firstInMemory = static_cast<std::int16_t>(previousEnd + 1);
  memory_.lastInMemory = static_cast<std::int16_t>(previousEnd + n);
  return kCatalogDone;
}

}  // namespace deskeph::catalog
