// Catalog objects as comma-separated text, and whole catalog files read and written, for the
// catalog maintenance tool deskeph-catalog.
//
// One object a line, ten fields: name1, name2, name3, ra (hours), dec (degrees), pmRa (seconds of
// time per Julian century), pmDec (arcseconds per Julian century), parallax (arcseconds),
// radialVelocity (km/s), magnitude. The first line may hold column names instead. A field that
// contains a comma, a quote or leading blanks is written in double quotes, a quote inside it
// doubled. Unquoted fields lose their surrounding blanks; names are blank-filled to 8 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogRecord.h"
#include "catalog/CatalogStar.h"

namespace deskeph::catalog {

// The column names written as the first line by FormatCatalogCsv.
inline constexpr std::string_view kCatalogCsvColumns =
    "name1,name2,name3,ra,dec,pmRa,pmDec,parallax,radialVelocity,magnitude";

// Largest number of data records a catalog file can announce in its header.
inline constexpr int kMaxCatalogRecords = 32767;

// Parses CSV text into objects. text: the whole file; sourceName: the file name for messages.
// Result 0 with stars filled, or 1 with error set to "sourceName:line: what is wrong" (or
// "sourceName: ..." for faults of the whole file) and stars empty. Numbers must be finite and
// read completely, ra within 0 <= h < 24, dec within -90..+90, the proper motion at most
// 2000"/century in each direction on the sky (and pmRa at most 100000 s/century), parallax 0 to 10",
// radial velocity within +-3000 km/s; names may have at most 8 characters, all printable ASCII;
// blank lines are skipped, and a UTF-8 byte-order mark at the start; a file without objects is an
// error.
std::int16_t ParseCatalogCsv(std::string_view text, std::string_view sourceName,
                             std::vector<CatalogStar>& stars, std::string& error);

// One object as a CSV line without line end: names without their trailing blanks, numbers in
// the shortest form that reads back to the same value.
std::string FormatCatalogCsvLine(const CatalogStar& star);

// The column-name line and one line per object, each ended by "\n".
std::string FormatCatalogCsv(const std::vector<CatalogStar>& stars);

// Checks a catalog identification: 1 to 60 characters, not all blank, no control characters.
// Result 0, or 1 with error set.
std::int16_t CheckCatalogId(std::string_view catalogId, std::string& error);

// Writes a catalog file: header record with the count and catalogId, then the objects. The file
// is written under a temporary name in the same directory and renamed over path only when
// complete, so a failure leaves no partial file (and any older file at path untouched). A path
// that is a symbolic link has the file it points to replaced (the link stays); an existing file
// keeps its permission bits. Result 0, or 1 with error set.
std::int16_t WriteCatalogFile(const std::string& path, std::string_view catalogId,
                              const std::vector<CatalogStar>& stars, std::string& error);

// Reads a whole catalog file: its header and the number of data records the header gives.
// Result 0, or 1 with error set (file missing, header unusable, fewer records than announced).
std::int16_t ReadCatalogFile(const std::string& path, CatalogHeader& header,
                             std::vector<CatalogStar>& stars, std::string& error);

// Checks before anything is read that a catalog file can be written to outputPath: it is not the
// same file as inputPath (also through a link), and it either does not exist or is (or links to)
// a regular file (not a directory, a device, a FIFO). Result 0, or 1 with error set.
std::int16_t CheckCatalogOutput(const std::string& inputPath, const std::string& outputPath,
                                std::string& error);

// Reads a whole file as bytes into text. Result 0, or 1 with error set.
std::int16_t ReadWholeFile(const std::string& path, std::string& text, std::string& error);

}  // namespace deskeph::catalog
