#!/usr/bin/python3
"""Measures deskeph against the Swiss Ephemeris command-line tool (Debian packages swetest and
swe-basic-data: `apt-get install -y swetest swe-basic-data`). Prints the largest differences that
the known limits of docs/accuracy.md quote; writes nothing.

  /usr/bin/python3 tools/compare_with_swetest.py places [BINARY [STEP [LINES]]]
      Apparent (F3 F1) and astrometric (F3 F2) places of the Sun, Moon and planets from 1991 Jan 1,
      every STEP days (5), LINES lines (73), against swetest at the same TT dates (astrometric:
      -j2000 -noaberr -nodefl). Differences in arcseconds, RA times cos Dec.
  /usr/bin/python3 tools/compare_with_swetest.py riseset LATITUDE LONGITUDE [BODY [BINARY]]
      Rise and set of the Moon (or SUN) in F6, 360 lines from 1991 Jan 1 at time zone 0, against
      swetest -rise at the same place (times of day in UT), to the minute deskeph prints.

BINARY defaults to build/deskeph. The program is driven through a pipe with LC_ALL=C, in a
temporary directory holding its own DE.DFT.
"""

import datetime
import math
import os
import re
import subprocess
import sys
import tempfile

EPHE = "-edir/usr/share/libswe/ephe"
BODIES = [("SUN", 0), ("MOON", 1), ("MERCURY", 2), ("VENUS", 3), ("MARS", 4), ("JUPITER", 5),
          ("SATURN", 6), ("URANUS", 7), ("NEPTUNE", 8), ("PLUTO", 9)]


def run_program(binary, keys, start, latitude, longitude, interval, lines, zone):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "DE.DFT"), "w") as f:
            f.write("Start date         %13.6f\nLatitude           %13.5f\nLongitude          %13.5f\n"
                    "Interval           %13.6f\nNumber of lines     %6d\nTime zone           %6d\n"
                    % (start, latitude, longitude, interval, lines, zone))
        out = subprocess.run([os.path.abspath(binary)], input=keys.encode(), cwd=work, capture_output=True,
                             env={"LC_ALL": "C"}).stdout
    return out.decode("ascii").split("\r\n")


def places(binary, step, count):
    start = 2448257.5
    row = re.compile(r"^(24\d{5}\.\d+)\s+\d{4} \w{3}\s+\d+\s+\d+ \d\d \d\d\s+(\d+) (\d\d) (\d\d\.\d+)\s+"
                     r"([+-])\s*(\d+) (\d\d) (\d\d\.\d+)")
    for kind, label, flags in (("P", "apparent", []),
                               ("Q", "astrometric J2000", ["-j2000", "-noaberr", "-nodefl"])):
        print(label)
        for name, number in BODIES:
            ours = []
            for line in run_program(binary, "\033OR\033O%s%s\n\n\033[21~" % (kind, name),
                                    start, 40, -90, step, count, -6):
                m = row.match(line)
                if m:
                    ra = (int(m[2]) + int(m[3]) / 60 + float(m[4]) / 3600) * 15
                    dec = (int(m[6]) + int(m[7]) / 60 + float(m[8]) / 3600) * (-1 if m[5] == "-" else 1)
                    ours.append((ra, dec))
            out = subprocess.run(["swetest", "-bj%.1f" % start, "-n%d" % count, "-s%g" % step,
                                  "-p%d" % number, "-fJad", "-head", "-ep", EPHE] + flags,
                                 capture_output=True, text=True).stdout
            theirs = [tuple(float(x) for x in l.split()[1:3]) for l in out.splitlines() if l.strip()]
            assert len(ours) == count and len(theirs) == count, (name, len(ours), len(theirs))
            dra = max(abs(((o[0] - t[0] + 180) % 360 - 180) * math.cos(math.radians(t[1])))
                      for o, t in zip(ours, theirs)) * 3600
            ddec = max(abs(o[1] - t[1]) for o, t in zip(ours, theirs)) * 3600
            print("  %-8s largest |dRA cos Dec| %.3f\"  |dDec| %.3f\"" % (name, dra, ddec))


def riseset(binary, latitude, longitude, body):
    lines = 360
    months = {m: i + 1 for i, m in enumerate("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split())}
    row = re.compile(r"^(\d{4}) (\w{3}) ([ \d]\d)  \d+\.\d+\s+\d+ \d\d \d\d\.\d  (.{6}) \(...\) (.{6}) "
                     r"\(...\) (.{6}) \(...\)")
    shift = {"p": -1, "f": 1, "<": -2, ">": 2, " ": 0}
    ours = {"rise": [], "set": []}
    days = []
    for line in run_program(binary, "\033[17~%s\n\n\033[21~" % body, 910101.0, latitude, longitude,
                            1, lines, 0):
        m = row.match(line)
        if not m:
            continue
        day = datetime.datetime(int(m[1]), months[m[2]], int(m[3]))
        days.append(day)
        for kind, text in (("rise", m[4]), ("set", m[6])):
            if text[1:3].strip().isdigit():
                ours[kind].append(day + datetime.timedelta(days=shift[text[0]], hours=int(text[1:3]),
                                                           minutes=int(text[4:6])))
    out = subprocess.run(["swetest", "-b1.1.1991", "-ut0", "-p%d" % (1 if body == "MOON" else 0), "-rise",
                          "-geopos%g,%g,0" % (longitude, latitude), "-n%d" % (lines + 30), EPHE],
                         capture_output=True, text=True).stdout
    theirs = {"rise": [], "set": []}
    for kind, d, t in re.findall(r"(rise|set)\s+(\d+\.\d+\.\d{4})\s+(\d+:\d+:\d+\.\d)", out):
        dd, mm, yy = (int(x) for x in d.split("."))
        h, mi, s = t.split(":")
        theirs[kind].append(datetime.datetime(yy, mm, dd) +
                            datetime.timedelta(hours=int(h), minutes=int(mi), seconds=float(s)))
    first, last = days[0], days[-1] + datetime.timedelta(days=1)
    for kind in ("rise", "set"):
        true = [t for t in theirs[kind] if first <= t < last]
        diffs = [min(abs((u - t).total_seconds()) for u in theirs[kind]) / 60 for t in ours[kind]]
        close = sorted(d for d in diffs if d < 180)
        missed = [t for t in true if not any(abs((t - o).total_seconds()) < 1800 for o in ours[kind])]
        print("latitude %g %-4s: %d events; %d times listed, largest difference %.1f min, %d over 5 min; "
              "%d times 3 h or more from any event; %d events with no time listed within 30 min"
              % (latitude, kind, len(true), len(diffs), close[-1], sum(1 for d in close if d > 5),
                 len(diffs) - len(close), len(missed)))


def main():
    args = sys.argv[1:]
    if args[:1] == ["places"]:
        places(args[1] if len(args) > 1 else "build/deskeph", float(args[2]) if len(args) > 2 else 5.0,
               int(args[3]) if len(args) > 3 else 73)
    elif args[:1] == ["riseset"] and len(args) >= 3:
        riseset(args[4] if len(args) > 4 else "build/deskeph", float(args[1]), float(args[2]),
                args[3].upper() if len(args) > 3 else "MOON")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
