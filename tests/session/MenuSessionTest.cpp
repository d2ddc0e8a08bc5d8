/*
 * Runs whole sessions from scripted keystrokes and compares the complete screen output byte for
 * byte, so an extra echo, line break or cursor sequence fails a test. The expected output is put
 * together from the same pieces each time: cursor hidden, the menu records, whatever the case
 * adds, then the closing text. The value returned by the run tells a chosen quit (0) from input
 * that simply ran out (-1).
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptedSession.h"

namespace deskeph::testing {
namespace {

// The 25 records of the menu as the screen shows them (UTF-8, without the carriage-control column).
const std::vector<std::string> kMenuScreen = {
    "                      ╔══════════════════════════════════╗",
    "                      ║      Harbor Point Institute      ║",
    "                      ║      Ephemeris Tables Branch     ║",
    "                      ╟──────────────────────────────────╢",
    "                      ║ Desk Ephemeris for the year 1991 ║",
    "                      ╚══════════════════════════════════╝",
    "                                  deskeph 1.0             ",
    "", "", "", "", "", "", "",
    "          ╔════╤═════════════════════╦════╤═════════════════════╗",
    "          ║ F1 │ Initial Values      ║ F2 │ File Output         ║",
    "          ╟────┼─────────────────────╫────┼─────────────────────╢",
    "          ║ F3 │ Positions           ║ F4 │ Physical Ephemeris  ║",
    "          ╟────┼─────────────────────╫────┼─────────────────────╢",
    "          ║ F5 │ Sidereal Time       ║ F6 │ Rise & Set Times    ║",
    "          ╟────┼─────────────────────╫────┼─────────────────────╢",
    "          ║ F7 │ Navigation          ║ F8 │ Daily Configuration ║",
    "          ╟────┼─────────────────────╫────┼─────────────────────╢",
    "          ║ F9 │ Change Catalog      ║ F10│ Quit                ║",
    "          ╚════╧═════════════════════╩════╧═════════════════════╝",
};

// Puts CR LF between records but none after the last, so whatever follows the menu must bring its
// own line break. Three records give two breaks; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Terminal sequences that hide and show the cursor.
const std::string kHide = "\x1b[?25l";
const std::string kShow = "\x1b[?25h";

// The 25 line breaks come before the cursor is shown again, and the closing message then starts
// with one more.
std::string StopLines() {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "\r\n";
  return text + kShow + "\r\nStop - Program terminated.\r\n";
}

TEST(MenuSession, StartsWithTheMenuAndQuitsOnF10) {
  ScriptedSession run;
  EXPECT_EQ(run.Run(F(10)), 0);
  EXPECT_EQ(run.screen(), kHide + Joined(kMenuScreen) + StopLines());
}

TEST(MenuSession, IgnoresOtherKeysAndRedrawsOnAltF1) {
  // Letters, Enter, Esc alone (end of input follows later), Shift+F1, Ctrl+F1, F11, Alt+F1.
  const std::string ignored = std::string("ab\r;") + "\x1b[1;2P" + "\x1b[1;5P" + "\x1b[23~" + "\x1b[11^";
  ScriptedSession run;
  EXPECT_EQ(run.Run(ignored + F(10)), 0);
  EXPECT_EQ(run.screen(), kHide + Joined(kMenuScreen) + StopLines());

  ScriptedSession redraw;
  EXPECT_EQ(redraw.Run("\x1b[1;3P" + F(10)), 0);
  // On a redraw the hide sequence follows the menu, while at the start it precedes it.
  EXPECT_EQ(redraw.screen(), kHide + Joined(kMenuScreen) + "\r\n" + Joined(kMenuScreen) + kHide + StopLines());
}

TEST(MenuSession, EscapeDigitIsAFunctionKeyAndEndOfInputQuits) {
  ScriptedSession run;
  // The literal is split because a hex escape takes in every hex digit after it, so "\x1b0" would
  // be read as one number.
  EXPECT_EQ(run.Run("\x1b" "0"), 0);
  EXPECT_EQ(run.screen(), kHide + Joined(kMenuScreen) + StopLines());

  ScriptedSession ended;
  EXPECT_EQ(ended.Run("x"), -1);  // the input ends: F10's ending
  EXPECT_EQ(ended.screen(), kHide + Joined(kMenuScreen) + StopLines());
}

TEST(MenuSession, DefaultsFileErrorsAppearBelowTheMenu) {
  ScriptedSession run;
  // The expected messages show that this two-entry file is refused and the built-in values stand
  // in.
  run.WriteFile("DE.DFT", "Start              910101.0\nLatitude           40.0\n");
  EXPECT_EQ(run.Run(F(10)), 0);
  EXPECT_EQ(run.screen(), kHide + Joined(kMenuScreen) +
                              "\r\nError reading file DE.DFT!!!\r\nBuilt in default values will be used." +
                              StopLines());
}

}  // namespace
}  // namespace deskeph::testing
