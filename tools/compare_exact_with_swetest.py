#!/usr/bin/python3
"""Compares `deskeph riseset BODY --exact` with `swetest -rise` (Debian packages swetest and
swe-basic-data): the upper limb of the Sun and the Moon, each program with its own refraction and
ephemeris. Prints, per body and latitude, the events matched within 30 minutes, the largest and
mean differences (minutes) and the events that only one of the two has; writes nothing.

  /usr/bin/python3 tools/compare_exact_with_swetest.py [BINARY [LATITUDE ...]]

BINARY defaults to build/deskeph, the latitudes to 60 and 70; longitude 20 E, zone 0, 360 days
from 1991 Jan 1.
"""
import datetime
import os
import re
import subprocess
import sys

EPHE = "-edir/usr/share/libswe/ephe"
DAYS = 360


def ours(binary, body, latitude):
    out = subprocess.run([os.path.abspath(binary), "riseset", body, "--exact", "--lat", str(latitude), "--lon", "20",
                          "--zone", "0", "--start", "1991-01-01", "--lines", str(DAYS), "--format", "csv"],
                         capture_output=True, text=True, check=True, cwd="/tmp").stdout.splitlines()
    header = out[0].strip().split(",")
    events = []
    for line in out[1:]:
        f = dict(zip(header, line.strip().split(",")))
        for key, kind in (("rise", "rise"), ("set", "set"), ("rise_2", "rise"), ("set_2", "set")):
            if f.get(key):
                events.append((kind, datetime.datetime.fromisoformat(f[key]).replace(tzinfo=None)))
    return events


def theirs(body, latitude):
    number = {"SUN": 0, "MOON": 1}[body]
    out = subprocess.run(["swetest", "-rise", "-b1.1.1991", "-p%d" % number, "-n%d" % (DAYS + 5),
                          "-geopos20,%s,0" % latitude, EPHE], capture_output=True, text=True).stdout
    events = []
    pattern = re.compile(r"(rise|set)\s+(\d+)\.(\d+)\.(\d+)\s+(\d+):(\d+):([\d.]+)")
    for m in pattern.finditer(out):
        t = datetime.datetime(int(m[4]), int(m[3]), int(m[2]), int(m[5]), int(m[6])) + \
            datetime.timedelta(seconds=float(m[7]))
        # swetest's times are UT; ours are zone 0 = UT.
        events.append((m[1], t))
    end = datetime.datetime(1991, 1, 1) + datetime.timedelta(days=DAYS)
    return sorted({e for e in events if datetime.datetime(1991, 1, 1) <= e[1] < end})


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/deskeph"
    latitudes = [float(x) for x in sys.argv[2:]] or [60.0, 70.0]
    for body in ("SUN", "MOON"):
        for latitude in latitudes:
            a = ours(binary, body, latitude)
            b = theirs(body, latitude)
            used = set()
            differences = []
            only_ours = 0
            for kind, t in a:
                best = None
                for j, (k2, t2) in enumerate(b):
                    if k2 != kind or j in used:
                        continue
                    d = abs((t - t2).total_seconds()) / 60.0
                    if d <= 30 and (best is None or d < best[0]):
                        best = (d, j)
                if best is None:
                    only_ours += 1
                else:
                    used.add(best[1])
                    differences.append(best[0])
            only_theirs = len(b) - len(used)
            big = sum(1 for d in differences if d > 2.0)
            print("%-4s %5.1f N: %d matched, largest %.2f min, mean %.2f min, %d over 2 min; only deskeph %d, "
                  "only swetest %d" % (body, latitude, len(differences), max(differences or [0]),
                                       sum(differences) / max(len(differences), 1), big, only_ours, only_theirs))


main()
