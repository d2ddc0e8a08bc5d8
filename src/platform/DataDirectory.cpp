/*
 * Tries the override, then the install layout, then the build-time path, and keeps the answer in a
 * static, so later changes to the environment or the disk have no effect.
 */
#include "platform/DataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#ifndef DESKEPH_DATA_DIR
#define DESKEPH_DATA_DIR "data"
#endif
#ifndef DESKEPH_RELATIVE_DATA_DIR
#define DESKEPH_RELATIVE_DATA_DIR "../share/deskeph"
#endif

namespace deskeph::platform {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a directory counts; a failed stat counts as no
  // directory.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The running program's own path, through the link Linux keeps for it.
std::string ProgramPath() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a completely filled buffer is treated as
  // unknown.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

}  // namespace

std::string ChooseDataDirectory(const char* environment, const std::string& programPath,
                                const std::string& relativeToProgram, const std::string& buildTime) {
  if (environment != nullptr && *environment != '\0') return environment;
  const std::size_t slash = programPath.rfind('/');
  if (slash != std::string::npos && !relativeToProgram.empty()) {
    // The slash is kept: /opt/bin/prog with ../share/deskeph gives /opt/bin/../share/deskeph.
    const std::string beside = programPath.substr(0, slash + 1) + relativeToProgram;
    if (IsDirectory(beside)) return beside;
  }
  return buildTime;
}

const std::string& DataDirectory() {
  static const std::string directory =
      ChooseDataDirectory(std::getenv("DESKEPH_DATA_DIR"), ProgramPath(), DESKEPH_RELATIVE_DATA_DIR, DESKEPH_DATA_DIR);
  return directory;
}

}  // namespace deskeph::platform
