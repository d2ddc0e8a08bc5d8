// deskeph-catalog: builds catalog files for deskeph from comma-separated text, and lists
// catalog files as such text.
//
//   deskeph-catalog build [--id TEXT] IN.csv OUT.CAT
//   deskeph-catalog list IN.CAT
//   deskeph-catalog --help
//
// Exit status 0 on success, 1 when an input or output file is at fault, 2 for a wrong command.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogCsv.h"

namespace {

using deskeph::catalog::CatalogHeader;
using deskeph::catalog::CatalogStar;

constexpr int kExitFileError = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage:\n"
    "  deskeph-catalog build [--id TEXT] IN.csv OUT.CAT\n"
    "      Writes the catalog file OUT.CAT from the objects of IN.csv.\n"
    "  deskeph-catalog list IN.CAT\n"
    "      Writes the objects of the catalog file IN.CAT to standard output as CSV.\n"
    "  deskeph-catalog --help\n"
    "\n"
    "CSV: one object a line, ten fields:\n"
    "  name1,name2,name3,ra,dec,pmRa,pmDec,parallax,radialVelocity,magnitude\n"
    "names of up to 8 printable ASCII characters (typed at the object prompts of deskeph); ra in\n"
    "hours (0 <= ra < 24) and dec in degrees (-90 to +90), mean place J2000.0; pmRa in seconds of\n"
    "time and pmDec in arcseconds per Julian century, each at most 2000\"/century on the sky\n"
    "(15 pmRa cos dec; and |pmRa| <= 100000); parallax in arcseconds (0 to 10, 0 if unknown);\n"
    "radial velocity in km/s (-3000 to +3000); visual magnitude. Numbers must be finite.\n"
    "A UTF-8 byte-order mark at the start of IN.csv is skipped.\n"
    "The first line may hold column names. Put a name that contains a comma or a quote in\n"
    "double quotes, with each quote inside doubled.\n"
    "\n"
    "--id TEXT  the catalog identification shown when the catalog is loaded (at most 60\n"
    "           characters); by default \"User catalog built by deskeph-catalog from IN.csv\".\n"
    "OUT.CAT is written completely or not at all. It may not be IN.csv itself nor anything but a\n"
    "regular file; an existing OUT.CAT keeps its permissions, and through a symbolic link the\n"
    "file it points to is replaced.\n";

void PrintError(const std::string& message) {
  std::fprintf(stderr, "deskeph-catalog: %s\n", message.c_str());
}

// Returns the usage status itself, so that a caller can report and leave in one statement.
int UsageError(const std::string& message) {
  PrintError(message);
  std::fprintf(stderr, "Try 'deskeph-catalog --help'.\n");
  return kExitUsage;
}

// The default identification names the input file (without its directories), cut to 60.
std::string DefaultCatalogId(const std::string& inputPath) {
  const std::size_t slash = inputPath.find_last_of('/');
  const std::string name = slash == std::string::npos ? inputPath : inputPath.substr(slash + 1);
  // The fixed words take 43 characters, so of the 60 the name of the input file gets the last 17;
  // a longer one loses its end.
  std::string id = "User catalog built by deskeph-catalog from " + name;
  if (id.size() > static_cast<std::size_t>(deskeph::catalog::kCatalogIdChars)) {
    id.resize(static_cast<std::size_t>(deskeph::catalog::kCatalogIdChars));
  }
  // Characters a header cannot hold would make the default refuse itself; blank them.
  for (char& c : id) {
    // Where char is signed, a byte above 0x7F would compare as negative and be blanked; as
    // unsigned it passes unchanged, and CheckCatalogId has the last word on it.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return id;
}

// Options and paths may come in any order, since they are sorted out first. Then each step runs
// only if the one before it succeeded, and the output is written last, so bad arguments, an
// unreadable input or a faulty CSV line end the run before WriteCatalogFile is called.
int Build(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  std::string id;
  bool idGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--id") {
      // The next argument is taken as the text whatever it looks like, even if it begins with a
      // dash; the increment below keeps the loop from reading it again as an option or a path.
      if (i + 1 >= args.size()) return UsageError("--id needs a text");
      id = args[++i];
      idGiven = true;
    } else if (a.rfind("--id=", 0) == 0) {
      id = a.substr(5);
      // A lone dash is no option and goes to the paths.
      idGiven = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return UsageError("unknown option " + a);
    } else {
      paths.push_back(a);
    }
  }
  if (paths.size() != 2) return UsageError("build needs IN.csv and OUT.CAT");
  const std::string& input = paths[0];
  const std::string& output = paths[1];
  std::string error;
  // Waits until the loop is over, because the default is made from the input path. The flag, not
  // an empty id, decides: an empty text given with --id goes to the check as it is.
  if (!idGiven) id = DefaultCatalogId(input);
  // A bad identification is a fault of the command, so it ends with status 2; the file steps below
  // end with 1.
  if (deskeph::catalog::CheckCatalogId(id, error) != 0) return UsageError(error);

  // Comes before the input is read, so that an unacceptable output path is reported without
  // parsing the whole CSV first.
  if (deskeph::catalog::CheckCatalogOutput(input, output, error) != 0) {
    PrintError(error);
    return kExitFileError;
  }
  std::string text;
  if (deskeph::catalog::ReadWholeFile(input, text, error) != 0) {
    PrintError(error);
    return kExitFileError;
  }
  std::vector<CatalogStar> stars;
  if (deskeph::catalog::ParseCatalogCsv(text, input, stars, error) != 0) {
    PrintError(error);
    return kExitFileError;
  }
  if (deskeph::catalog::WriteCatalogFile(output, id, stars, error) != 0) {
    PrintError(error);
    return kExitFileError;
  }
  // Goes to standard error, like the messages of failure, and leaves standard output empty for
  // build.
  std::fprintf(stderr, "deskeph-catalog: wrote %s: %zu %s\n", output.c_str(), stars.size(),
               stars.size() == 1 ? "object" : "objects");
  return 0;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError("list needs IN.CAT");
  CatalogHeader header;
  std::vector<CatalogStar> stars;
  std::string error;
  if (deskeph::catalog::ReadCatalogFile(args[0], header, stars, error) != 0) {
    PrintError(error);
    return kExitFileError;
  }
  const std::string csv = deskeph::catalog::FormatCatalogCsv(stars);
  // fwrite may only fill the buffer of stdout, so a full disk or a closed pipe can first show at
  // the flush; both results count before success is returned.
  if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0) {
    PrintError("cannot write to standard output");
    return kExitFileError;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program name; with argc 0 there is none to leave out, and the range is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.empty()) return UsageError("no command given");
  // A copy, because the erase below destroys the element that front() refers to.
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (command == "build") return Build(args);
  if (command == "list") return List(args);
  return UsageError("unknown command " + command);
}
