// Opening a file for reading only when it is a regular file, without ever waiting on it: a FIFO, a
// terminal or a device such as /dev/zero named as a data file could otherwise hold the program for
// ever.
#pragma once

#include <sys/stat.h>

#include <string>

namespace deskeph::platform {

inline constexpr int kCannotOpen = -1;      // errno tells why
inline constexpr int kNotRegularFile = -2;  // opened, but not a regular file (or fstat failed)

// A read-only descriptor (non-blocking, closed on exec) of a regular file, or one of the two
// values above. `info`, when given, receives the file's status.
int OpenRegularFileForReading(const std::string& path, struct stat* info = nullptr);

}  // namespace deskeph::platform
