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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the program in `directory` with `input` on a pipe; returns its output and exit status.
struct ProcessResult {
  std::string output;
  int status = -1;
};

// The locale the screen tests expect: a UTF-8 one that every Debian system has, whatever the
// test runner's own locale (none at all, often, on a build machine).
const char* const kUtf8Locale = "LC_ALL=C.UTF-8";

// `output` is the shell redirection of standard output; `locale` the locale variables of the
// program (the runner's own are removed).
ProcessResult RunWithPipes(const std::string& input, const std::filesystem::path& directory,
                           const std::string& output = "> screen.out", const std::string& locale = kUtf8Locale) {
  const std::filesystem::path in = directory / "keys.in";
  const std::filesystem::path out = directory / "screen.out";
  std::ofstream(in, std::ios::binary) << input;
  const std::string command = "cd '" + directory.string() + "' && env -u LC_ALL -u LC_CTYPE -u LANG " + locale +
                              " '" DESKEPH_BINARY "' < keys.in " + output;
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

// Starts the program on a pseudo-terminal in the kernel's default (cooked) modes, with a UTF-8
// locale and TERM as given (nullptr: unset).
pid_t StartOnTerminal(int& master, const std::filesystem::path& directory, const char* term = "xterm") {
  struct winsize size {25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
    setenv("LC_ALL", "C.UTF-8", 1);
    if (term != nullptr) {
      setenv("TERM", term, 1);
    } else {
      unsetenv("TERM");
    }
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

// The screen's lines, split at CR LF.
std::vector<std::string> ScreenLines(const std::string& screen) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = screen.find("\r\n"); end != std::string::npos; end = screen.find("\r\n", start)) {
    lines.push_back(screen.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(screen.substr(start));
  return lines;
}

// The screen columns of a UTF-8 text: its characters, not its bytes.
std::size_t Columns(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(ProgramProcess, TheScreenFollowsTheLocalesCharacterSetAndTheFileStaysCodePage437) {
  // The menu's boxes, and the degree sign of Mars' apparent places, with the output file open.
  const std::string keys = "\x1bOQout.txt\n\n\x1bOR\x1bOPMARS\n\n\x1bOQ\n\x1b[21~";
  const ProcessResult utf8 = RunWithPipes(keys, directory_, "> screen.out", "LC_ALL=C.UTF-8");
  const std::string utf8File = ReadBytes(directory_ / "out.txt");
  ASSERT_NE(utf8File.find("\xf8  '  \""), std::string::npos);
  const std::vector<std::string> utf8Lines = ScreenLines(utf8.output);
  ASSERT_NE(utf8.output.find("\xc2\xb0  '  \""), std::string::npos);

  struct Case {
    const char* locale;
    bool utf8;
  };
  const Case cases[] = {
      {"LC_ALL=C", false},
      {"LC_ALL=POSIX", false},
      {"LANG=C", false},
      {"", false},                            // no locale at all
      {"LC_ALL=C LANG=C.UTF-8", false},       // LC_ALL decides
      {"LANG=C.UTF-8", true},
      {"LC_CTYPE=C.utf8 LANG=C", true},       // the character type category decides
      {"LANG=xx_YY.UTF-8", true},             // named but not installed: the name says UTF-8
      {"LANG=xx_YY.ISO-8859-1", false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(directory_ / "out.txt");
    const ProcessResult result = RunWithPipes(keys, directory_, "> screen.out", c.locale);
    ASSERT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << c.locale;
    EXPECT_EQ(ReadBytes(directory_ / "out.txt"), utf8File) << c.locale;
    if (c.utf8) {
      EXPECT_EQ(result.output, utf8.output) << c.locale;
      continue;
    }
    // Plain ASCII, every character in the column it has on a UTF-8 screen.
    const std::vector<std::string> lines = ScreenLines(result.output);
    ASSERT_EQ(lines.size(), utf8Lines.size()) << c.locale;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].size(), Columns(utf8Lines[i])) << c.locale << " line " << i << ": " << lines[i];
      for (const char ch : lines[i]) {
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << c.locale << " line " << i << ": " << lines[i];
      }
    }
    const auto shows = [&](const std::string& line) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(shows("          +====+=====================+====+=====================+")) << c.locale;
    EXPECT_TRUE(shows("          +----+---------------------+----+---------------------+")) << c.locale;
    EXPECT_TRUE(shows("          | F9 | Change Catalog      | F10| Quit                |")) << c.locale;
    EXPECT_TRUE(shows(" Julian Date   Year Mon Da  h  m  s    h  m  s         d  '  \"        AU")) << c.locale;
  }
}

TEST_F(ProgramProcess, ADumbOrUnnamedTerminalGetsNoCursorSequences) {
  for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
    const std::string how = term == nullptr ? "TERM unset" : "TERM=" + std::string(term);
    int master = -1;
    const pid_t pid = StartOnTerminal(master, directory_, term);
    ASSERT_GT(pid, 0);
    std::string seen = ReadUntil(master, "Quit                ║");
    ASSERT_NE(seen.find("Quit"), std::string::npos) << how;
    EXPECT_FALSE(CookedWithEcho(master)) << how << ": keys are still read without echo";
    // A report, a typed command at its pause, and F10.
    const std::string keys = "\x1b[15~echo typed\n\x1b[21~";
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    seen += ReadToEnd(master);
    const int status = WaitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << how;
    EXPECT_NE(seen.find("Sidereal Times"), std::string::npos) << how;
    EXPECT_NE(seen.find("Stop - Program terminated."), std::string::npos) << how;
    EXPECT_EQ(seen.find('\x1b'), std::string::npos) << how;
    EXPECT_TRUE(CookedWithEcho(master)) << how;
    close(master);
  }
}

}  // namespace
