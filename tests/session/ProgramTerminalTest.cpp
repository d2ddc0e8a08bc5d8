// The real program on a pseudo-terminal, run as a shell runs a job: signals that end it, stop
// it or continue it leave the terminal as it should be, whatever the terminal is doing.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

const std::string kMenuEnd = "Quit                ║";
const std::string kShow = "\x1b[?25h";
const std::string kHide = "\x1b[?25l";

// The program on a terminal. Its parent leads the terminal's session as a shell does and puts
// the program into a process group of its own in the foreground; so the group is not orphaned
// and a stop signal really stops it. The leader passes on the program's process id and, at its
// end, its wait status.
class JobOnTerminal {
 public:
  // ignoreHangup starts the program with SIGHUP ignored, as nohup does.
  explicit JobOnTerminal(const std::filesystem::path& directory, bool ignoreHangup = false) {
    int report[2];
    if (pipe(report) != 0) return;
    struct winsize size {25, 80, 0, 0};
    leader_ = forkpty(&master_, nullptr, nullptr, &size);
    if (leader_ == 0) {
      close(report[0]);
      const pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        signal(SIGHUP, ignoreHangup ? SIG_IGN : SIG_DFL);
        const struct rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (chdir(directory.c_str()) != 0) _exit(126);
        // The terminal these tests read is an xterm with a UTF-8 locale, whatever the runner has.
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(DESKEPH_BINARY, "deskeph", static_cast<char*>(nullptr));
        _exit(127);
      }
      setpgid(job, job);
      if (write(report[1], &job, sizeof job) != sizeof job) _exit(1);
      int status = 0;
      while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      if (write(report[1], &status, sizeof status) != sizeof status) _exit(1);
      _exit(0);
    }
    close(report[1]);
    report_ = report[0];
    if (leader_ > 0 && read(report_, &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
  }
  ~JobOnTerminal() {
    if (pid_ > 0 && !ended_) kill(pid_, SIGKILL);
    if (leader_ > 0) waitpid(leader_, nullptr, 0);
    if (report_ >= 0) close(report_);
    if (master_ >= 0) close(master_);
  }

  pid_t pid() const { return pid_; }

  void Type(const std::string& keys) const {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // What the terminal shows until `wanted` appears (with no `wanted`, until the terminal is
  // closed by the program's end), or ten seconds pass.
  std::string ReadUntil(const std::string& wanted) const {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((wanted.empty() || seen.find(wanted) == std::string::npos) && std::chrono::steady_clock::now() < deadline) {
      struct pollfd poller {master_, POLLIN, 0};
      if (poll(&poller, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    return seen;
  }

  // What the terminal has shown by now, up to a pause of a tenth of a second.
  std::string ReadAvailable() const {
    std::string seen;
    struct pollfd poller {master_, POLLIN, 0};
    char buffer[4096];
    while (poll(&poller, 1, 100) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    return seen;
  }

  // Waits up to `seconds` for the program to end and returns its wait status; a program still
  // running then is killed, and the failure says so.
  int WaitForEnd(int seconds) {
    struct pollfd poller {report_, POLLIN, 0};
    if (poll(&poller, 1, seconds * 1000) <= 0) {
      ADD_FAILURE() << "the program did not end within " << seconds << " s";
      kill(pid_, SIGKILL);
    }
    int status = -1;
    if (read(report_, &status, sizeof status) != sizeof status) ADD_FAILURE() << "no status";
    ended_ = true;
    return status;
  }

  // The process state letter (T: stopped), from the system's process table.
  char State() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    const std::string text(std::istreambuf_iterator<char>(stat), {});
    const std::size_t end = text.rfind(')');
    return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
  }

  bool WaitForState(char wanted) const {
    for (int i = 0; i < 500; ++i) {
      if (State() == wanted) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  bool CookedWithEcho() const {
    struct termios now {};
    if (tcgetattr(master_, &now) != 0) return false;
    return (now.c_lflag & ICANON) && (now.c_lflag & ECHO);
  }
  bool RawWithoutEcho() const {
    struct termios now {};
    if (tcgetattr(master_, &now) != 0) return false;
    return !(now.c_lflag & ICANON) && !(now.c_lflag & ECHO);
  }

 private:
  pid_t leader_ = -1;
  pid_t pid_ = -1;
  int master_ = -1;
  int report_ = -1;
  bool ended_ = false;
};

class ProgramTerminal : public ::testing::Test {
 protected:
  ProgramTerminal() {
    char pattern[] = "/tmp/deskeph-terminal-XXXXXX";
    directory_ = mkdtemp(pattern);
  }
  ~ProgramTerminal() override { std::filesystem::remove_all(directory_); }
  std::filesystem::path directory_;
};

TEST_F(ProgramTerminal, EveryEndingSignalPutsTheTerminalBack) {
  struct Case {
    const char* how;
    std::string keys;  // typed at the menu; with none, the signal is sent
    int signalNumber;
  };
  const Case cases[] = {
      {"Ctrl-\\", "\x1c", SIGQUIT}, {"SIGUSR1", "", SIGUSR1}, {"SIGUSR2", "", SIGUSR2},
      {"SIGALRM", "", SIGALRM},     {"SIGABRT", "", SIGABRT}, {"a real-time signal", "", SIGRTMIN + 1},
  };
  for (const Case& c : cases) {
    JobOnTerminal job(directory_);
    ASSERT_GT(job.pid(), 0);
    ASSERT_NE(job.ReadUntil(kMenuEnd).find(kHide), std::string::npos) << c.how;
    ASSERT_TRUE(job.RawWithoutEcho()) << c.how;
    if (c.keys.empty()) {
      kill(job.pid(), c.signalNumber);
    } else {
      job.Type(c.keys);
    }
    const std::string rest = job.ReadUntil(kShow);
    const int status = job.WaitForEnd(5);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << c.how << ": status " << status;
    EXPECT_NE(rest.find(kShow), std::string::npos) << c.how << ": the cursor is shown again";
    EXPECT_TRUE(job.CookedWithEcho()) << c.how << ": line editing and echo are back";
  }
}

// A write past the file-size limit fails and is reported; the signal for it must not end the
// program.
// SIGXFSZ is ignored by the program, so that a write past the size limit fails instead; a SIGHUP
// ignored from the start (nohup) stays ignored.
TEST_F(ProgramTerminal, IgnoredSignalsLeaveTheProgramRunning) {
  struct Case {
    int signalNumber;
    bool ignoredAtStart;
  };
  for (const Case c : {Case{SIGXFSZ, false}, Case{SIGHUP, true}}) {
    JobOnTerminal job(directory_, c.ignoredAtStart);
    ASSERT_GT(job.pid(), 0);
    job.ReadUntil(kMenuEnd);
    kill(job.pid(), c.signalNumber);
    job.Type("\x1b[21~");
    EXPECT_NE(job.ReadUntil("terminated.").find("Stop - Program terminated."), std::string::npos) << c.signalNumber;
    const int status = job.WaitForEnd(5);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.signalNumber << ": status " << status;
  }
}

// Nobody reads the terminal while a long report is written: the program is held in its write.
// A signal must still end it at once, with the terminal's modes put back.
TEST_F(ProgramTerminal, AStalledTerminalDoesNotHoldTheProgramOnASignal) {
  // Defaults of 999 lines a thousandth of a day apart: some 80 kB of table.
  char defaults[400];
  std::snprintf(defaults, sizeof defaults,
                "Start date         %13.6f\nLatitude           %13.5f\nLongitude          %13.5f\n"
                "Interval           %13.6f\nNumber of lines     %6d\nTime zone           %6d\n",
                910101.0, 40.0, -90.0, 0.001, 999, -6);
  std::ofstream(directory_ / "DE.DFT") << defaults;
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    JobOnTerminal job(directory_);
    ASSERT_GT(job.pid(), 0);
    job.ReadUntil(kMenuEnd);
    job.Type("\x1b[15~");
    // The report fills the terminal's buffers within this time; then the program waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(job.pid(), signalNumber);
    const int status = job.WaitForEnd(5);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber << ": status " << status;
    EXPECT_TRUE(job.CookedWithEcho()) << signalNumber;
  }
}

TEST_F(ProgramTerminal, StopAndContinuePutBackTheModesOfTheMoment) {
  // Ctrl-Z at the menu: the shell gets the user's modes and a visible cursor; after `fg` the
  // next key acts at once again, unechoed.
  {
    JobOnTerminal job(directory_);
    ASSERT_GT(job.pid(), 0);
    job.ReadUntil(kMenuEnd);
    job.Type("\x1a");
    ASSERT_TRUE(job.WaitForState('T')) << "the program did not stop";
    EXPECT_NE(job.ReadUntil(kShow).find(kShow), std::string::npos) << "the cursor is shown while stopped";
    EXPECT_TRUE(job.CookedWithEcho()) << "the shell has the user's modes";
    kill(job.pid(), SIGCONT);
    EXPECT_NE(job.ReadUntil(kHide).find(kHide), std::string::npos) << "the cursor is hidden again";
    EXPECT_TRUE(job.RawWithoutEcho()) << "keys are read one by one again";
    job.Type("\x1b[15~");
    const std::string report = job.ReadUntil("DOS command.");
    EXPECT_NE(report.find("Sidereal Times for Longitude"), std::string::npos) << report;
    EXPECT_EQ(report.find("^[[15~"), std::string::npos) << "the key was echoed";
    job.Type("\n\x1b[21~");
    job.ReadUntil("terminated.");
    EXPECT_EQ(job.WaitForEnd(5), 0);
  }
  // Ctrl-Z at a prompt: continued, the reply is typed with line editing and echo as before.
  {
    JobOnTerminal job(directory_);
    ASSERT_GT(job.pid(), 0);
    job.ReadUntil(kMenuEnd);
    job.Type("\x1bOQ");
    job.ReadUntil("output file: ");
    job.Type("\x1a");
    ASSERT_TRUE(job.WaitForState('T')) << "the program did not stop";
    kill(job.pid(), SIGCONT);
    ASSERT_TRUE(job.WaitForState('S'));
    EXPECT_EQ(job.ReadAvailable().find(kHide), std::string::npos) << "the cursor stays visible at the prompt";
    job.Type("out.txt\n");
    const std::string shown = job.ReadUntil("DOS command.");
    EXPECT_NE(shown.find("out.txt\r\n"), std::string::npos) << "the reply is echoed: " << shown;
    EXPECT_NE(shown.find("Output file out.txt created."), std::string::npos) << shown;
    EXPECT_TRUE(job.CookedWithEcho());
    job.Type("\n\x1b[21~");
    job.ReadUntil("terminated.");
    EXPECT_EQ(job.WaitForEnd(5), 0);
  }
}

// At a terminal an error of Change Catalog stays on the screen until the user has read it.
TEST_F(ProgramTerminal, ChangeCatalogErrorsWaitForThePause) {
  std::ofstream(directory_ / "BAD.CAT") << std::string(30, 'x');
  JobOnTerminal job(directory_);
  ASSERT_GT(job.pid(), 0);
  job.ReadUntil(kMenuEnd);
  for (const char* name : {"NOSUCH.CAT", "BAD.CAT"}) {
    job.Type("\x1b[20~");
    job.ReadUntil("file name of catalog: ");
    job.Type(std::string(name) + "\n");
    const std::string shown = job.ReadUntil("DOS command.");
    EXPECT_NE(shown.find("Pause - Please enter a blank line"), std::string::npos) << name << "\n" << shown;
    EXPECT_EQ(shown.find("Quit"), std::string::npos) << name << ": the menu came before the pause";
    job.Type("\n");
    job.ReadUntil(kMenuEnd);
  }
  job.Type("\x1b[21~");
  job.ReadUntil("terminated.");
  EXPECT_EQ(job.WaitForEnd(5), 0);
}

}  // namespace

namespace {

// After Ctrl-Z and fg the shell has had the terminal: a menu that waits for its key is drawn
// again, whole; at a prompt nothing is redrawn (the typed reply goes on as before).
TEST_F(ProgramTerminal, AWaitingMenuIsDrawnAgainAfterAStop) {
  JobOnTerminal job(directory_);
  ASSERT_GT(job.pid(), 0);
  const std::string first = job.ReadUntil(kMenuEnd);
  ASSERT_NE(first.find(kMenuEnd), std::string::npos);
  for (int stop = 0; stop < 2; ++stop) {
    job.Type("\x1a");
    ASSERT_TRUE(job.WaitForState('T')) << "the program did not stop";
    job.ReadUntil(kShow);
    kill(job.pid(), SIGCONT);
    const std::string again = job.ReadUntil(kMenuEnd);
    EXPECT_NE(again.find(kMenuEnd), std::string::npos) << "the menu is not drawn again: " << again;
    EXPECT_NE(again.find("Desk Ephemeris for the year 1991"), std::string::npos) << again;
    EXPECT_NE(again.find("F1 \xe2\x94\x82 Initial Values"), std::string::npos) << again;
  }
  // The menu still takes its keys.
  job.Type("\x1b[15~");
  EXPECT_NE(job.ReadUntil("DOS command.").find("Sidereal Times for Longitude"), std::string::npos);
  job.Type("\n\x1b[21~");
  job.ReadUntil("terminated.");
  EXPECT_EQ(job.WaitForEnd(5), 0);
}

}  // namespace
