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

  // Reads the block after the one in memory (wrapping to record 1). With no catalog file open
  // the block in memory stays as it is and nothing is read.
  std::int16_t LoadNextCatalogBlock() override;

 private:
  void Close();
  // Opens a catalog by the name the user or the table gave; false when it cannot be opened.
  bool Open(const std::string& name, bool numbered);
  // Reads file record n (1 is the header) into 68 bytes; false when it is not all there.
  bool ReadRecord(long n, unsigned char* bytes) const;
  void ListCatalog(const std::string& shownName);

  CatalogMemory& memory_;
  shell::ReportSink& sink_;
  std::string dataDirectory_;
  int fileDescriptor_ = -1;
};

}  // namespace deskeph::catalog
