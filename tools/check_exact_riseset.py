#!/usr/bin/python3
"""Checks `deskeph riseset OBJECT --exact` over a year against a minute-by-minute scan of the
same altitude: the program's own `altaz` table every minute (the topocentric altitude of the
centre, plus the semi-diameter for the Sun and the Moon), whose sign changes against -34' are
the true crossings of the definition, found without the event search. Prints per object and
latitude the events of each, the largest difference of the printed (minute) times and of the
csv (second) times, and the events that only one of the two has; writes nothing.

  /usr/bin/python3 tools/check_exact_riseset.py [BINARY [LATITUDE ...]]

BINARY defaults to build/deskeph; latitudes -80 to 80 every 20 degrees; longitude 20 E, zone 0,
1991 Jan 1 to Dec 31, the Sun, the Moon, Venus, Capella and Sirius.
"""
import datetime
import os
import subprocess
import sys

DAYS = 365
FIRST = 2448257.5  # 1991 Jan 1, 0h UT
CHUNK = 32760      # altaz lines per run (the table's limit is 32767)
LEVEL = -34.0 / 60.0


def run(binary, args):
    return subprocess.run([binary] + args, capture_output=True, text=True, check=True, cwd="/tmp").stdout.splitlines()


def scan(binary, body, latitude):
    """The sign changes of the limb's (or centre's) altitude less LEVEL, every minute."""
    crossings = []
    previous = None
    total = DAYS * 1440 + 1
    done = 0
    while done < total:
        lines = min(CHUNK, total - done)
        start = FIRST + done / 1440.0
        out = run(binary, ["altaz", body, "--start", "%.8f" % start, "--interval", "1m", "--lines", str(lines),
                           "--lat", str(latitude), "--lon", "20", "--format", "csv"])
        header = out[0].strip().split(",")
        limb = "semidiameter_deg" in header
        for line in out[1:]:
            f = line.strip().split(",")
            jd = FIRST + (done) / 1440.0
            value = float(f[3]) + (float(f[5]) if limb else 0.0) - LEVEL
            if previous is not None and (previous[1] < 0) != (value < 0):
                # Linear between the two minutes.
                t = previous[0] + (jd - previous[0]) * previous[1] / (previous[1] - value)
                crossings.append(("rise" if value >= 0 else "set", t))
            previous = (jd, value)
            done += 1
    return crossings


def exact(binary, body, latitude):
    out = run(binary, ["riseset", body, "--exact", "--lat", str(latitude), "--lon", "20", "--zone", "0", "--start",
                       "1991-01-01", "--lines", str(DAYS), "--format", "csv"])
    header = out[0].strip().split(",")
    events = []
    for line in out[1:]:
        f = dict(zip(header, line.strip().split(",")))
        for key, kind in (("rise", "rise"), ("set", "set"), ("rise_2", "rise"), ("set_2", "set")):
            if f.get(key):
                t = datetime.datetime.fromisoformat(f[key])
                jd = FIRST + (t.replace(tzinfo=None) - datetime.datetime(1991, 1, 1)).total_seconds() / 86400.0
                events.append((kind, jd))
    return sorted(events, key=lambda e: e[1])


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/deskeph")
    latitudes = [float(x) for x in sys.argv[2:]] or [-80.0, -60.0, -40.0, -20.0, 0.0, 20.0, 40.0, 60.0, 80.0]
    worst_printed = worst_exact = 0.0
    for body in ("SUN", "MOON", "VENUS", "CAPELLA", "SIRIUS"):
        for latitude in latitudes:
            truth = scan(binary, body, latitude)
            ours = exact(binary, body, latitude)
            used = set()
            printed = seconds = 0.0
            only_ours = 0
            for kind, jd in ours:
                best = None
                for j, (k2, t2) in enumerate(truth):
                    if k2 == kind and j not in used and abs(t2 - jd) * 1440 < 5 and (best is None or abs(t2 - jd) < best[0]):
                        best = (abs(t2 - jd), j)
                if best is None:
                    only_ours += 1
                    continue
                used.add(best[1])
                t2 = truth[best[1]][1]
                seconds = max(seconds, abs(t2 - jd) * 86400)
                minute = round((jd - FIRST) * 1440) / 1440.0 + FIRST
                printed = max(printed, abs(t2 - minute) * 1440)
            only_truth = len(truth) - len(used)
            worst_printed, worst_exact = max(worst_printed, printed), max(worst_exact, seconds)
            print("%-7s %6.1f: %4d events, %4d in the scan; printed time within %.2f min, csv within %.1f s; "
                  "only --exact %d, only the scan %d" % (body, latitude, len(ours), len(truth), printed, seconds,
                                                         only_ours, only_truth), flush=True)
    print("worst: printed %.2f min, csv %.1f s" % (worst_printed, worst_exact))


main()
