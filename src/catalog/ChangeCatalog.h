// Menu key F9: choosing a catalog file by number or name, loading its first block, listing it;
// and the block loader through which lookups page through catalogs of more than 200 records.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/CatalogMemory.h"
#include "platform/DataDirectory.h"
#include "shell/ReportSink.h"

namespace deskeph::catalog {

// Statuses of ChangeCatalog and LoadNextCatalogBlock.
inline constexpr std::int16_t kCatalogDone = 0;
inline constexpr std::int16_t kCatalogOpenFailed = 5;
inline constexpr std::int16_t kCatalogBadHeader = 7;
inline constexpr std::int16_t kCatalogReadFailed = 8;

class CatalogFiles final : public CatalogPager {
 public:
  // Numbered catalogs not found in the current directory are looked for in dataDirectory.
  CatalogFiles(CatalogMemory& memory, shell::ReportSink& sink, std::string dataDirectory = platform::DataDirectory())
      : memory_(memory), sink_(sink), dataDirectory_(std::move(dataDirectory)) {}
  ~CatalogFiles() override { Close(); }
  CatalogFiles(const CatalogFiles&) = delete;
  CatalogFiles& operator=(const CatalogFiles&) = delete;

  // The dialogue of F9. Returns 0 (done or cancelled), 5, 7 or 8.
  std::int16_t ChangeCatalog();
  // Its work without the dialogue: the catalog of a number or a file name as F9 takes it,
  // opened and its first block loaded. Returns 0, 5, 7 or 8.
  std::int16_t LoadCatalog(const std::string& numberOrName);
  // Of the last load: the file's name, and the file record that could not be read (status 8).
  const std::string& fileName() const { return name_; }
  int failedRecord() const { return failedRecord_; }

  // Reads the block after the one in memory (wrapping to record 1). With no catalog file open
  // the block in memory stays as it is and nothing is read; so it does when the file ends before
  // the block's first record, and the next call then reads from record 1.
  std::int16_t LoadNextCatalogBlock() override;

 private:
  void Close();
  // Opens a catalog by the name the user or the table gave; false when it cannot be opened.
  bool Open(const std::string& name, bool numbered);
  // Reads file record n (1 is the header) into 68 bytes; false when it is not all there.
  bool ReadRecord(long n, unsigned char* bytes) const;
  void ListCatalog(const std::string& shownName);
  // The end-of-report pause after an error message, when a person reads the screen.
  void PauseAtTerminal();

  CatalogMemory& memory_;
  shell::ReportSink& sink_;
  std::string dataDirectory_;
  int fileDescriptor_ = -1;
  bool fileEndMet_ = false;
  std::string name_;
  std::string shownName_;  // in a field of 16 columns
  int failedRecord_ = 0;  // the last block read found the file ended before its first record
};

}  // namespace deskeph::catalog
