// The real program as a process: driven through pipes as a script would, and through a
// pseudo-terminal as a user's terminal does.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// Runs the program in `directory` with `input` on a pipe; returns its output and exit status.
struct ProcessResult {
  std::string output;
  int status = -1;
};

// `output` is the shell redirection of standard output.
ProcessResult RunWithPipes(const std::string& input, const std::filesystem::path& directory,
                           const std::string& output = "> screen.out") {
  const std::filesystem::path in = directory / "keys.in";
  const std::filesystem::path out = directory / "screen.out";
  std::ofstream(in, std::ios::binary) << input;
  const std::string command = "cd '" + directory.string() + "' && '" DESKEPH_BINARY "' < keys.in " + output;
  ProcessResult result;
  result.status = std::system(command.c_str());
  std::ifstream screen(out, std::ios::binary);
  result.output.assign(std::istreambuf_iterator<char>(screen), {});
  return result;
}

class ProgramProcess : public ::testing::Test {
 protected:
  ProgramProcess() {
    char pattern[] = "/tmp/deskeph-process-XXXXXX";
    directory_ = mkdtemp(pattern);
  }
  ~ProgramProcess() override { std::filesystem::remove_all(directory_); }
  std::filesystem::path directory_;
};

TEST_F(ProgramProcess, F10FromAPipeShowsTheMenuAndStops) {
  const ProcessResult result = RunWithPipes("\x1b[21~", directory_);
  ASSERT_TRUE(WIFEXITED(result.status));
  EXPECT_EQ(WEXITSTATUS(result.status), 0);
  EXPECT_NE(result.output.find("║ F9 │ Change Catalog      ║ F10│ Quit                ║"), std::string::npos);
  EXPECT_NE(result.output.find("\r\nStop - Program terminated.\r\n"), std::string::npos);
  EXPECT_EQ(result.output.find("\x1b["), std::string::npos);  // no cursor sequences into a pipe
}

TEST_F(ProgramProcess, EndOfInputAnywhereEndsLikeF10AndKeepsTheFile) {
  // Input ends inside the Initial Values dialog, after a report went to the output file.
  const ProcessResult result = RunWithPipes("\x1bOQout.txt\n\n\x1b[15~\n\x1bOP\x1bOQ", directory_);
  ASSERT_TRUE(WIFEXITED(result.status));
  EXPECT_EQ(WEXITSTATUS(result.status), 0);
  EXPECT_NE(result.output.find("Enter latitude"), std::string::npos);
  EXPECT_NE(result.output.find("Stop - Program terminated."), std::string::npos);
  std::ifstream file(directory_ / "out.txt", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10);
}

// Started with standard output closed, the program must not take the output file for the screen.
TEST_F(ProgramProcess, ClosedStandardOutputLeavesTheOutputFileClean) {
  const ProcessResult result = RunWithPipes("\x1bOQout.txt\n\n\x1b[15~\n\x1bOQ\n\x1b[21~", directory_, ">&-");
  ASSERT_TRUE(WIFEXITED(result.status));
  EXPECT_EQ(WEXITSTATUS(result.status), 0);
  std::ifstream file(directory_ / "out.txt", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  EXPECT_EQ(bytes.find("Output file"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("Pause"), std::string::npos) << bytes;
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10) << bytes;
}

// Reads what the terminal shows until `wanted` appears (with no `wanted`, until the program's
// side of the terminal is closed), or ten seconds pass.
std::string ReadUntil(int master, const std::string& wanted) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((wanted.empty() || seen.find(wanted) == std::string::npos) &&
         std::chrono::steady_clock::now() < deadline) {
    struct pollfd poller {master, POLLIN, 0};
    if (poll(&poller, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return seen;
}

std::string ReadToEnd(int master) { return ReadUntil(master, ""); }

// Starts the program on a pseudo-terminal in the kernel's default (cooked) modes.
pid_t StartOnTerminal(int& master, const std::filesystem::path& directory) {
  struct winsize size {25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    execl(DESKEPH_BINARY, "deskeph", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits for the program to end; a program still running after ten seconds is killed, so that a
// fault shows as a failure and never as a hung test.
int WaitFor(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  ADD_FAILURE() << "the program did not end";
  return status;
}

bool CookedWithEcho(int master) {
  struct termios now {};
  if (tcgetattr(master, &now) != 0) return false;
  return (now.c_lflag & ICANON) && (now.c_lflag & ECHO);
}

TEST_F(ProgramProcess, TerminalModesAreRestoredAfterF10CtrlCAndSigterm) {
  struct Case {
    const char* how;
    std::string keys;  // sent once the menu is up
    int signalNumber;  // sent instead of keys when not 0
  };
  const Case cases[] = {
      {"F10", "\x1b[21~", 0},
      {"Esc 0", "\x1b" "0", 0},
      {"Ctrl-C", "\x03", 0},
      {"SIGTERM", "", SIGTERM},
      {"SIGHUP", "", SIGHUP},
  };
  for (const Case& c : cases) {
    int master = -1;
    const pid_t pid = StartOnTerminal(master, directory_);
    ASSERT_GT(pid, 0);
    const std::string menu = ReadUntil(master, "Quit                ║");
    ASSERT_NE(menu.find("Quit"), std::string::npos) << c.how;
    EXPECT_NE(menu.find("\x1b[?25l"), std::string::npos) << c.how << ": the cursor is hidden";
    EXPECT_FALSE(CookedWithEcho(master)) << c.how << ": keys are read without echo";
    if (c.signalNumber != 0) {
      kill(pid, c.signalNumber);
    } else {
      ASSERT_EQ(write(master, c.keys.data(), c.keys.size()), static_cast<ssize_t>(c.keys.size()));
    }
    // Everything the program writes up to its end: the cursor sequence and the stop line can
    // arrive in separate reads.
    const std::string rest = ReadToEnd(master);
    const int status = WaitFor(pid);
    EXPECT_NE(rest.find("\x1b[?25h"), std::string::npos) << c.how << ": the cursor is shown again";
    EXPECT_TRUE(CookedWithEcho(master)) << c.how << ": line editing and echo are back";
    if (c.signalNumber == 0 && c.keys != "\x03") {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.how;
      EXPECT_NE(rest.find("Stop - Program terminated."), std::string::npos) << c.how;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status)) << c.how;
    }
    close(master);
  }
}

TEST_F(ProgramProcess, ACommandAtThePauseRunsWithTheUsersTerminalModes) {
  int master = -1;
  const pid_t pid = StartOnTerminal(master, directory_);
  ASSERT_GT(pid, 0);
  ReadUntil(master, "Quit                ║");
  const std::string keys = "\x1b[15~";
  ASSERT_EQ(write(master, keys.data(), keys.size()), 5);
  ReadUntil(master, "DOS command.");
  const std::string command = "stty -a > modes.txt\n";
  ASSERT_EQ(write(master, command.data(), command.size()), static_cast<ssize_t>(command.size()));
  ReadUntil(master, "Quit                ║");
  ASSERT_EQ(write(master, "\x1b[21~", 5), 5);
  ReadUntil(master, "terminated.");
  WaitFor(pid);
  close(master);
  std::ifstream modes(directory_ / "modes.txt");
  const std::string text(std::istreambuf_iterator<char>(modes), {});
  EXPECT_NE(text.find(" icanon"), std::string::npos) << text;
  EXPECT_NE(text.find(" echo "), std::string::npos) << text;
}

}  // namespace
