// The real program run by the shell in a fresh directory of the test's own: its exit status,
// standard output and standard error.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace deskeph::testing {

struct Process {
  int status = -1;
  std::string out;
  std::string errors;
};

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A test with a fresh working directory, removed after it.
class ProcessInDirectory : public ::testing::Test {
 protected:
  ProcessInDirectory() {
    char pattern[] = "/tmp/deskeph-process-XXXXXX";
    directory_ = mkdtemp(pattern);
  }
  ~ProcessInDirectory() override { std::filesystem::remove_all(directory_); }

  // Runs a shell command line in the test's directory, standard input from /dev/null unless
  // the line says otherwise.
  Process Run(const std::string& commandLine) const {
    const std::string command = "cd '" + directory_.string() + "' && { " + commandLine +
                                "; } < /dev/null > out.txt 2> err.txt";
    Process result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadAll(directory_ / "out.txt");
    result.errors = ReadAll(directory_ / "err.txt");
    return result;
  }

  std::filesystem::path directory_;
};

}  // namespace deskeph::testing
