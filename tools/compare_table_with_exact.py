#!/usr/bin/python3
"""Compares the rise-set table (riseset, the day loop of F6) with `riseset --exact` for the Moon
and the Sun over 360 days of 1991 at 20 E, zone 0: for each rise and set time the table gives,
the nearest exact event of the same kind; prints how many differ by more than 2 minutes, the
largest difference, and the table's times with no exact event within an hour. Writes nothing.

  /usr/bin/python3 tools/compare_table_with_exact.py [BINARY [LATITUDE ...]]
"""
import datetime
import os
import subprocess
import sys


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/deskeph")
    latitudes = [float(x) for x in sys.argv[2:]] or [40.0, 60.0, 65.0, 68.0, 70.0, 72.0]

    def run(args):
        return subprocess.run([binary] + args, capture_output=True, text=True, cwd="/tmp", check=True).stdout.splitlines()

    for body in ("MOON", "SUN"):
        for lat in latitudes:
            base = ["--lat", str(lat), "--lon", "20", "--zone", "0", "--start", "1991-01-01", "--lines", "360",
                    "--format", "csv"]
            table, exact = run(["riseset", body] + base), run(["riseset", body, "--exact"] + base)
            header = exact[0].strip().split(",")
            events = []
            for line in exact[1:]:
                f = dict(zip(header, line.strip().split(",")))
                for key, kind in (("rise", "rise"), ("set", "set"), ("rise_2", "rise"), ("set_2", "set")):
                    if f.get(key):
                        t = datetime.datetime.fromisoformat(f[key]).replace(tzinfo=None)
                        events.append((kind, (t - datetime.datetime(1991, 1, 1)).total_seconds() / 3600))
            header = table[0].strip().split(",")
            times = set()
            for line in table[1:]:
                f = dict(zip(header, line.strip().split(",")))
                day = (datetime.date.fromisoformat(f["date"]) - datetime.date(1991, 1, 1)).days
                for key, kind in (("rise_hours", "rise"), ("set_hours", "set")):
                    if f.get(key):
                        times.add((kind, round(day * 24 + float(f[key]), 6)))
            over = unmatched = 0
            worst = 0.0
            for kind, hours in sorted(times):
                if hours < 24 or hours > 24 * 358:  # the first and last days lack their neighbours
                    continue
                nearest = min([abs(hours - h) * 60 for k, h in events if k == kind] or [1e9])
                if nearest > 60:
                    unmatched += 1
                    continue
                worst = max(worst, nearest)
                over += nearest > 2
            print("%-4s %5.1f: %d table times, %d more than 2 min from the exact event, largest %.1f min, %d with "
                  "none within an hour" % (body, lat, len(times), over, worst, unmatched))


main()
