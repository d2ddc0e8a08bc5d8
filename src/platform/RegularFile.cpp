#include "platform/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace deskeph::platform {

int OpenRegularFileForReading(const std::string& path, struct stat* info) {
  // O_NONBLOCK makes opening a FIFO return at once, so that it is refused rather than waited on.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return kCannotOpen;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return kNotRegularFile;
  }
  if (info != nullptr) *info = status;
  return descriptor;
}

}  // namespace deskeph::platform
