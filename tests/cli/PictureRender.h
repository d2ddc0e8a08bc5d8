// The pictures as a reader gets them: the program run in a directory of the test's own, its SVG
// checked with xmllint (well formed, queried by XPath) and rendered with rsvg-convert into pixels.
// Needs rsvg-convert (librsvg2-bin), xmllint (libxml2-utils) and python3
// (tests/install_test_packages.sh installs them); without them the tests fail.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ProcessInDirectory.h"

namespace deskeph::testing {

struct Rgb {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline Rgb FromHex(std::string_view hex) {
  const unsigned long value = std::stoul(std::string(hex.substr(1)), nullptr, 16);
  return Rgb{static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
             static_cast<unsigned char>(value)};
}

inline std::string HexOf(Rgb pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", pixel.r, pixel.g, pixel.b);
  return text;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb At(int x, int y) const {
    if (!Inside(x, y)) return Rgb{};
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

class PictureTest : public ProcessInDirectory {
 protected:
  void SetUp() override {
    for (const char* tool : {"rsvg-convert", "xmllint", "python3"}) {
      ASSERT_EQ(Run(std::string("command -v ") + tool).status, 0)
          << tool << " is missing: the picture tests need librsvg2-bin, libxml2-utils and python3";
    }
  }

  // The program with these arguments; its standard output kept as picture.svg.
  Process Program(const std::string& arguments) const {
    Process p = Run("'" DESKEPH_BINARY "' " + arguments);
    std::ofstream(directory_ / "picture.svg", std::ios::binary) << p.out;
    return p;
  }

  // xmllint's answer to an XPath expression on picture.svg, without a trailing line end;
  // "(failed)" when xmllint fails. The elements are in the SVG namespace: name them by
  // local-name(), or by their id.
  std::string Query(const std::string& xpath) const {
    const Process p = Run("xmllint --xpath \"" + xpath + "\" picture.svg");
    std::string out = p.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return p.status == 0 ? out : "(failed)";
  }
  bool WellFormed(std::string& message) const {
    const Process p = Run("xmllint --noout picture.svg");
    message = p.errors;
    return p.status == 0;
  }

  // picture.svg rendered at dpi (rsvg-convert's dots per inch: 254 gives 10 pixels a millimetre).
  Picture Render(double dpi) const {
    const std::string d = std::to_string(dpi);
    const Process r = Run("rsvg-convert -f png -d " + d + " -p " + d + " -o picture.png picture.svg");
    EXPECT_EQ(r.status, 0) << "rsvg-convert failed: " << r.errors;
    const Process c =
        Run("python3 '" DESKEPH_SOURCE_DIR "/tests/cli/png_to_ppm.py' picture.png picture.ppm");
    EXPECT_EQ(c.status, 0) << c.errors;
    std::ifstream in(directory_ / "picture.ppm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    EXPECT_EQ(magic, "P6");
    picture.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    return picture;
  }
};

// The fields of a csv line.
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r' && c != '\n') {
      fields.back() += c;
    }
  }
  return fields;
}

// The lines of a text.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

}  // namespace deskeph::testing
