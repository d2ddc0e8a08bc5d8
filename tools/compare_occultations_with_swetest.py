#!/usr/bin/python3
"""Measures deskeph's occultations report against the Swiss Ephemeris command-line tool, swetest 2.10
(Debian packages swetest and swe-basic-data: its ephemeris files and its star catalog sefstars.txt
from -edir/usr/share/libswe/ephe).

  /usr/bin/python3 tools/compare_occultations_with_swetest.py compare [BINARY [FIRST LAST]]
      Every occultation of the planets Mercury to Neptune and of the first-magnitude stars of the
      years FIRST..LAST (default 1960..2059): the same occultations (none missing or extra), and
      the largest differences of greatest occultation, begin and end on the Earth and the point
      under the axis; then the local circumstances at a set of places (disappearance,
      reappearance, the Moon's altitude) of the occultations swetest finds seen there.
  /usr/bin/python3 tools/compare_occultations_with_swetest.py fixture
      Writes tests/fixtures/occultations_swetest.txt: swetest's figures for the occultations the
      tests check (no deskeph output goes into it).

Times are UT. swetest applies its own TDT - UT; deskeph uses the one of its year tables.
swetest -occult -local lists only occultations of which some part is above the horizon at the place.
"""

import csv
import io
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_eclipses_with_swetest import dms, hms, jd_of, near  # noqa: E402

EPHE = "-edir/usr/share/libswe/ephe"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE = os.path.join(ROOT, "tests/fixtures/occultations_swetest.txt")
PLANETS = {"MERCURY": "2", "VENUS": "3", "MARS": "4", "JUPITER": "5", "SATURN": "6", "URANUS": "7", "NEPTUNE": "8"}
# The first-magnitude stars the Moon can reach, by the built-in catalog's names.
STARS = {"ALDEBARA": "Aldebaran", "REGULUS": "Regulus", "SPICA": "Spica", "ANTARES": "Antares"}
PLACES = [("Frankfurt", 50.11, 8.68), ("Dallas", 32.78, -96.80), ("Sydney", -33.87, 151.21),
          ("Tokyo", 35.68, 139.69), ("Santiago", -33.45, -70.67), ("Nairobi", -1.29, 36.82)]


def swetest(args):
    return subprocess.run(["swetest"] + args + [EPHE], capture_output=True, text=True).stdout.splitlines()


def body_args(name):
    return ["-p" + PLANETS[name]] if name in PLANETS else ["-pf", "-xf" + STARS[name]]


def times_of(line, greatest):
    return [None if t == "-" else near(greatest, hms(t))
            for t in re.findall(r"(?<!\S)-(?=\s|$)|\d+:\s*\d+:\s*\d+(?:\.\d+)?", line.split("dt=")[0])]


def swetest_global(name, first, last):
    """swetest -occult: type, greatest, begin, end (UT JD), longitude, latitude."""
    lines = swetest(body_args(name) + ["-occult", "-b1.1.%d" % first, "-n%d" % ((last - first + 1) * 14)])
    out = []
    for i, line in enumerate(lines):
        m = re.match(r"(total|partial|annular)\s+(non-central\s+)?(\d+)\.(\d+)\.(\d+)\s+(\d+:\s*\d+:\s*[\d.]+)", line)
        if not m:
            continue
        greatest = jd_of(int(m[3]), int(m[4]), int(m[5]), hms(m[6]))
        if not jd_of(1, 1, first, 0) <= greatest < jd_of(1, 1, last + 1, 0):
            continue
        contacts = times_of(lines[i + 1], greatest)
        position = lines[i + 2].split("\t")
        out.append({"type": m[1], "central": not m[2], "jd": greatest, "begin": contacts[0], "end": contacts[-1],
                    "longitude": dms(position[1] + '0"'), "latitude": dms(position[2] + '0"')})
    return out


def swetest_local(name, place, first, last):
    lines = swetest(body_args(name) + ["-occult", "-local", "-geopos%g,%g,0" % (place[2], place[1]),
                                       "-b1.1.%d" % first, "-n%d" % ((last - first + 1) * 3 + 3)])
    out = []
    for i, line in enumerate(lines):
        m = re.match(r"(total|partial|annular)(\S*)\s+(\d+)\.(\d+)\.(\d+)\s+(\d+:\s*\d+:\s*[\d.]+)", line)
        if not m:
            continue
        greatest = jd_of(int(m[3]), int(m[4]), int(m[5]), hms(m[6]))
        if not jd_of(1, 1, first, 0) <= greatest < jd_of(1, 1, last + 1, 0):
            continue
        contacts = times_of(lines[i + 1].split("sec", 1)[1], greatest)
        out.append({"type": m[1] + m[2], "jd": greatest, "c1": contacts[0], "c4": contacts[3]})
    return out


MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def ours_disappearances(binary, year, place):
    """From the text: (body, disappearance UT JD) -> the Moon's altitude there (degrees)."""
    run = subprocess.run([binary, "occultations", "--year", str(year), "--mag", "1.5", "--lat", str(place[1]),
                          "--lon", str(place[2])], capture_output=True, text=True)
    out, body = {}, None
    for line in run.stdout.splitlines():
        m = re.match(r"\d{4} \w{3} [ \d]\d \d\d:\d\d  Occultation of (.+), (total|partial)$", line)
        if m:
            body = m[1]
            continue
        m = re.match(r"  Disappearance  (\d{4}) (\w{3}) ([ \d]\d) (\d\d:\d\d:\d\d)  Moon\s+(-?[\d.]+)", line)
        if m and body:
            jd = jd_of(int(m[3]), MONTHS.index(m[2]) + 1, int(m[1]), hms(m[4]))
            out[(body, round(jd * 86400))] = float(m[5])
    return out


def moon_altitude(jd_ut, place):
    """The Moon's true topocentric altitude from swetest (degrees)."""
    lines = swetest(["-p1", "-j%.8f" % jd_ut, "-ut", "-geopos%g,%g,0" % (place[2], place[1]),
                     "-topo%g,%g,0" % (place[2], place[1]), "-fh", "-head"])
    return float(lines[0].split()[0]) if lines and lines[0].strip() else None


def csv_jd(text):
    if not text:
        return None
    date, clock = text.rstrip("Z").split("T")
    y, mo, d = (int(v) for v in date.split("-"))
    return jd_of(d, mo, y, hms(clock))


def ours(binary, year, place=None):
    args = [binary, "occultations", "--year", str(year), "--mag", "1.5", "--format", "csv"]
    if place:
        args += ["--lat", str(place[1]), "--lon", str(place[2])]
    run = subprocess.run(args, capture_output=True, text=True)
    return list(csv.DictReader(io.StringIO(run.stdout)))


class Worst:
    def __init__(self):
        self.items = {}

    def add(self, key, value, what):
        if key not in self.items or abs(value) > abs(self.items[key][0]):
            self.items[key] = (value, what)

    def report(self):
        for key in sorted(self.items):
            value, what = self.items[key]
            print("  %-28s %10.3f  %s" % (key, value, what))


def match(reference, mine, tolerance=0.1):
    pairs, extra = [], list(mine)
    missing = []
    for e in reference:
        best = min(extra, key=lambda r: abs(r["jd"] - e["jd"]), default=None)
        if best is not None and abs(best["jd"] - e["jd"]) < tolerance:
            pairs.append((e, best))
            extra.remove(best)
        else:
            missing.append(e)
    return pairs, missing, extra


def compare(binary, first, last):
    rows = {}
    for year in range(first, last + 1):
        for r in ours(binary, year):
            r["jd"] = csv_jd(r["date_time_ut"])
            rows.setdefault(r["body"], []).append(r)
    worst = Worst()
    total = 0
    for name in list(PLANETS) + list(STARS):
        reference = swetest_global(name, first, last)
        pairs, missing, extra = match(reference, rows.get(name, []))
        total += len(pairs)
        print("%s: swetest %d, deskeph %d, matched %d" % (name, len(reference), len(rows.get(name, [])), len(pairs)),
              flush=True)
        for e in missing:
            print("  swetest only: %.5f %s" % (e["jd"], e["type"]))
        for r in extra:
            print("  deskeph only: %s least distance %s" % (r["date_time_ut"], r["least_distance"]))
        for e, r in pairs:
            what = "%s %s" % (name, r["date_time_ut"][:10])
            worst.add("greatest (s)", (r["jd"] - e["jd"]) * 86400, what)
            if e["type"] != r["type"]:
                print("  type differs at %s: swetest %s, deskeph %s" % (what, e["type"], r["type"]))
            margin = 1.0 - abs(float(r["least_distance"]))
            key = "" if margin > 0.05 else " (barely touching)"
            for k in ("begin", "end"):
                if e[k] is not None and r[k + "_ut"]:
                    worst.add(k + " (s)" + key, (csv_jd(r[k + "_ut"]) - e[k]) * 86400, what)
            if e["central"] and margin > 0.05:
                worst.add("latitude (deg)", float(r["latitude"]) - e["latitude"], what)
                dlon = (float(r["longitude"]) - e["longitude"] + 180.0) % 360.0 - 180.0
                worst.add("longitude (deg)", dlon * math.cos(math.radians(e["latitude"])), what)
    print("global: %d occultations matched" % total)
    local(binary, first, last, worst)
    print("worst differences (deskeph - swetest):")
    worst.report()


def local(binary, first, last, worst):
    counted = 0
    grazes = 0
    for place in PLACES:
        mine = {}
        altitudes = {}
        for year in range(first, last + 1):
            altitudes.update(ours_disappearances(binary, year, place))
            for r in ours(binary, year, place):
                if r["local_type"] in ("total", "partial", "graze") and r["local_visible"] != "below-horizon":
                    r["jd"] = csv_jd(r["local_disappearance"] or r["date_time_ut"])
                    mine.setdefault(r["body"], []).append(r)
        for name in list(PLANETS) + list(STARS):
            reference = swetest_local(name, place, first, last)
            for e in reference:
                e["jd"] = e["c1"] if e["c1"] is not None else e["jd"]
            pairs, missing, extra = match(reference, mine.get(name, []), 0.2)
            counted += len(pairs)
            for e in missing:
                print("  %s %s: seen by swetest only: %.5f %s" % (place[0], name, e["jd"], e["type"]))
            for r in extra:
                if r["local_type"] == "graze" and not r["local_disappearance"]:
                    grazes += 1  # passes the limb unhidden: swetest lists only what is hidden
                    continue
                print("  %s %s: seen by deskeph only: %s %s %s (Moon %s)" % (
                    place[0], name, r["local_disappearance"] or r["date_time_ut"], r["local_type"],
                    r["local_visible"], r["local_moon_altitude"]))
            for e, r in pairs:
                what = "%s %s %s" % (place[0], name, r["date_time_ut"][:10])
                if e["c1"] is not None and e["c4"] is not None and e["c4"] < e["c1"]:
                    print("  %s: swetest's contacts out of order (c4 before c1), c4 not compared" % what)
                    e["c4"] = None
                # Near the limit of a graze the chord is short and its ends move fast with the
                # least distance from the limb: those are counted apart.
                d, r4 = csv_jd(r["local_disappearance"]), csv_jd(r["local_reappearance"])
                short = " (chord under 5 min)" if d is not None and r4 is not None and (r4 - d) * 86400 < 300 else ""
                for key, column in (("c1", "local_disappearance"), ("c4", "local_reappearance")):
                    if e[key] is not None and r[column]:
                        worst.add("local %s (s)%s" % (key, short), (csv_jd(r[column]) - e[key]) * 86400, what)
                if r["local_disappearance"]:
                    jd = csv_jd(r["local_disappearance"])
                    mine_altitude = altitudes.get((name, round(jd * 86400)))
                    theirs = moon_altitude(jd, place)
                    if mine_altitude is not None and theirs is not None:
                        worst.add("local Moon altitude (deg)", mine_altitude - theirs, what)
    print("local: %d occultations matched at %d places; %d grazes without a contact (not in swetest)" % (
        counted, len(PLACES), grazes))


def fixture():
    """swetest's figures for the occultations of the tests."""
    cases = [("SATURN", 2024, None), ("ANTARES", 2024, None), ("REGULUS", 2007, None), ("VENUS", 2024, None)]
    lines = ["# Written by tools/compare_occultations_with_swetest.py from swetest 2.10 (SWISSEPH); do not edit.",
             "# global BODY YEAR type greatest_ut begin_ut end_ut longitude latitude   (UT Julian dates, degrees)",
             "# local PLACE LAT LON BODY type c1_ut c4_ut"]
    for name, year, _ in cases:
        for e in swetest_global(name, year, year):
            lines.append("global %s %d %s %.6f %.6f %.6f %.3f %.3f" % (
                name, year, e["type"], e["jd"], e["begin"], e["end"], e["longitude"], e["latitude"]))
    for name, year, place in [("SATURN", 2024, ("Santiago", -33.45, -70.67)), ("ANTARES", 2024, ("Tokyo", 35.68, 139.69)),
                              ("SPICA", 2024, ("Sydney", -33.87, 151.21))]:
        for e in swetest_local(name, place, year, year):
            lines.append("local %s %.2f %.2f %s %s %s %s" % (
                place[0], place[1], place[2], name, e["type"],
                "-" if e["c1"] is None else "%.6f" % e["c1"], "-" if e["c4"] is None else "%.6f" % e["c4"]))
    with open(FIXTURE, "w") as out:
        out.write("\n".join(lines) + "\n")
    print("%s: %d lines" % (FIXTURE, len(lines)))


def main():
    args = sys.argv[1:]
    if args and args[0] == "compare":
        binary = args[1] if len(args) > 1 else os.path.join(ROOT, "build/deskeph")
        first, last = (int(args[2]), int(args[3])) if len(args) > 3 else (1960, 2059)
        compare(binary, first, last)
    elif args and args[0] == "fixture":
        fixture()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
