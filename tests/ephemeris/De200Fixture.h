// The DE200 vectors that tools/fit_ephemeris.py writes beside the tables it fits: one line a
// date and table, "tdb table x y z" (AU; AU/day for the Earth's velocity), '#' starts a comment.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/Vector3.h"

namespace deskeph::testing {

struct De200Vector {
  double tdb;
  int table;
  ephemeris::Vector3 value;
};

// Reads tests/fixtures/<fileName>; empty when the file is missing.
inline std::vector<De200Vector> ReadDe200Fixture(const std::string& fileName) {
  std::ifstream in(std::string(DESKEPH_FIXTURE_DIR) + "/" + fileName);
  std::vector<De200Vector> vectors;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    De200Vector v{};
    fields >> v.tdb >> v.table >> v.value[0] >> v.value[1] >> v.value[2];
    if (fields) vectors.push_back(v);
  }
  return vectors;
}

}  // namespace deskeph::testing
