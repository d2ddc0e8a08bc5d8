// Where the shipped data files (catalogs and the per-year ephemeris files) are found.
#pragma once

#include <string>

namespace deskeph::platform {

// The data directory, decided once per run: the environment variable DESKEPH_DATA_DIR when set
// and not empty; else the install layout beside the running program (<bindir>/../share/deskeph,
// so an installed copy works wherever it was installed to) when that directory exists; else the
// directory fixed at build time (the checkout's data/, for the build tree and the tests).
const std::string& DataDirectory();

// The same decision from its inputs: the environment value (null when unset), the path of the
// running program (empty when unknown), the install layout's data directory relative to the
// program's directory, and the build-time directory.
std::string ChooseDataDirectory(const char* environment, const std::string& programPath,
                                const std::string& relativeToProgram, const std::string& buildTime);

}  // namespace deskeph::platform
