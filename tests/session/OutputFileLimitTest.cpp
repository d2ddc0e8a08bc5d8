// The real program writing its output file past the file-size limit (as on a disk that fills
// up): the file keeps whole records only, and the program goes on.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ProgramRun {
  int status = -1;
  std::string screen;
};

const std::string kF2 = "\x1bOQ";
const std::string kF5 = "\x1b[15~";
const std::string kF10 = "\x1b[21~";

// Runs the program in `directory` with `keys` as its input and the screen on a pipe, in a child
// whose files may grow to `limit` bytes (0: no limit). SIGXFSZ has its default action, as a
// shell leaves it: a program that does not ignore it is killed at the limit.
ProgramRun RunUnderLimit(const std::string& keys, const std::filesystem::path& directory, rlim_t limit) {
  std::ofstream(directory / "keys.in", std::ios::binary) << keys;
  int screen[2];
  if (pipe(screen) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(screen[0]);
    const int input = open((directory / "keys.in").c_str(), O_RDONLY);
    if (input < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(input, STDIN_FILENO);
    dup2(screen[1], STDOUT_FILENO);
    signal(SIGXFSZ, SIG_DFL);
    if (limit > 0) {
      const struct rlimit size {limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(125);
    }
    execl(DESKEPH_BINARY, "deskeph", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(screen[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(screen[0], buffer, sizeof buffer)) > 0;) run.screen.append(buffer, static_cast<std::size_t>(n));
  close(screen[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The longest part of `bytes` that ends with a whole record (a CR LF) and has at most `size` bytes.
std::string WholeRecords(const std::string& bytes, std::size_t size) {
  const std::size_t end = bytes.rfind("\r\n", size < 2 ? 0 : size - 2);
  return end == std::string::npos || size < 2 ? std::string() : bytes.substr(0, end + 2);
}

class OutputFileLimit : public ::testing::Test {
 protected:
  OutputFileLimit() {
    char pattern[] = "/tmp/deskeph-limit-XXXXXX";
    directory_ = mkdtemp(pattern);
  }
  ~OutputFileLimit() override { std::filesystem::remove_all(directory_); }
  std::filesystem::path directory_;
};

TEST_F(OutputFileLimit, TheFileKeepsWholeRecordsAndCanBeReopened) {
  const std::string report = kF2 + "out.txt\n\n" + kF5 + "\n" + kF10;
  // What the sidereal time report writes into a new file, with no limit.
  ASSERT_EQ(RunUnderLimit(report, directory_, 0).status, 0);
  const std::string full = ReadFile(directory_ / "out.txt");
  ASSERT_GT(full.size(), 600u);
  std::filesystem::remove(directory_ / "out.txt");

  struct Case {
    const char* what;
    std::string old;   // the file before the run; "-": none
    std::size_t limit;
    std::string kept;  // the file after the failed write
  };
  const std::string oldLine = "old line\r\n";
  const std::string oldWithoutBreak = "old line without break";
  const Case cases[] = {
      {"a new file, full inside a record", "-", 300, WholeRecords(full, 300)},
      {"a new file, full inside the second record of one write", "-", 75, WholeRecords(full, 75)},
      {"an appended file", oldLine, oldLine.size() + 250, oldLine + WholeRecords(full, 250)},
      // Only the CR of the line break that would end the old line fits: the old bytes stay alone.
      {"the old last line's break cut", oldWithoutBreak, oldWithoutBreak.size() + 1, oldWithoutBreak},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = directory_ / "out.txt";
    std::filesystem::remove(file);
    if (c.old != "-") std::ofstream(file, std::ios::binary) << c.old;
    const ProgramRun limited = RunUnderLimit(report, directory_, c.limit);
    EXPECT_TRUE(WIFEXITED(limited.status) && WEXITSTATUS(limited.status) == 0)
        << c.what << ": status " << limited.status;
    EXPECT_NE(limited.screen.find("Output file out.txt could not be written: File too large"), std::string::npos)
        << c.what;
    EXPECT_NE(limited.screen.find("Stop - Program terminated."), std::string::npos) << c.what;
    const std::string kept = ReadFile(file);
    EXPECT_EQ(kept, c.kept) << c.what;
    // Re-opened without a limit, the file takes the next report after its whole records.
    ASSERT_EQ(RunUnderLimit(report, directory_, 0).status, 0) << c.what;
    const std::string lineBreak = !kept.empty() && kept.back() != '\n' ? "\r\n" : "";
    EXPECT_EQ(ReadFile(file), kept + lineBreak + full) << c.what;
  }
}

}  // namespace
