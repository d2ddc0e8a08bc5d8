#!/usr/bin/python3
"""Measures deskeph's eclipses report against the Swiss Ephemeris command-line tool, swetest 2.10
(Debian packages swetest and swe-basic-data; its own ephemeris files from -edir/usr/share/libswe/ephe,
sepl_18/semo_18, i.e. SWISSEPH, not Moshier).

  /usr/bin/python3 tools/compare_eclipses_with_swetest.py compare [BINARY [FIRST LAST]]
      Every solar and lunar eclipse of the years FIRST..LAST (1960..2049): the same eclipses and
      types, and the largest differences of greatest eclipse, magnitudes, contacts and the point
      of greatest eclipse; then local circumstances of the solar eclipses at a set of places.
  /usr/bin/python3 tools/compare_eclipses_with_swetest.py fixture [BINARY]
      Writes tests/fixtures/eclipses_swetest.txt: swetest's figures for the eclipses the tests
      check (no deskeph output goes into it).

Times are UT. swetest applies its own TDT - UT; deskeph uses the one of its year tables; the
difference (below a second in these years) is part of the figures.
"""

import math
import os
import re
import subprocess
import sys

EPHE = "-edir/usr/share/libswe/ephe"
TYPES_SOLAR = {"partial solar": "partial", "annular solar": "annular", "total solar": "total",
               "ann-tot solar": "hybrid", "annular non-central solar": "annular",
               "total non-central solar": "total"}
TYPES_LUNAR = {"penumb. lunar eclipse": "penumbral", "partial lunar eclipse": "partial",
               "total lunar eclipse": "total"}
# Places for the local circumstances: inside total or annular paths, at an edge, and outside.
PLACES = [("Dallas", 32.78, -96.80), ("Carbondale", 37.73, -89.22), ("Munich", 48.14, 11.58),
          ("Antalya", 36.88, 30.70), ("Madrid", 40.42, -3.70), ("Sydney", -33.87, 151.21),
          ("Tokyo", 35.68, 139.69), ("Cairo", 30.04, 31.24), ("Reykjavik", 64.15, -21.94),
          ("Santiago", -33.45, -70.67), ("Nairobi", -1.29, 36.82), ("Honolulu", 21.31, -157.86)]


def jd_of(day, month, year, seconds):
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return jdn - 0.5 + seconds / 86400.0


def hms(text):
    text = text.replace(" ", "")
    h, m, s = text.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


def near(reference_jd, seconds_of_day):
    """The Julian date within half a day of reference_jd with that UT time of day."""
    day0 = math.floor(reference_jd + 0.5) - 0.5
    best = None
    for offset in (-1, 0, 1):
        jd = day0 + offset + seconds_of_day / 86400.0
        if best is None or abs(jd - reference_jd) < abs(best - reference_jd):
            best = jd
    return best


def dms(text):
    m = re.match(r"\s*(-?)\s*(\d+)°\s*(\d+)'\s*(\d+)\"", text)
    value = int(m[2]) + int(m[3]) / 60 + int(m[4]) / 3600
    return -value if m[1] or text.strip().startswith("-") else value


def swetest(args):
    return subprocess.run(["swetest"] + args + [EPHE], capture_output=True, text=True).stdout.splitlines()


def head_line(line):
    fields = line.split("\t")
    date = fields[1].strip().split(".")
    t = hms(fields[2])
    return fields[0].strip(), jd_of(int(date[0]), int(date[1]), int(date[2]), t), fields


def times_of(line, greatest):
    out = []
    for token in re.findall(r"-(?=\s|$)|\d+:\s*\d+:\s*\d+(?:\.\d+)?", line.split("dt=")[0]):
        out.append(None if token == "-" else near(greatest, hms(token)))
    return out


def saros_of(fields):
    """The series of swetest's "saros 139/30" field."""
    for field in fields:
        m = re.match(r"\s*saros (\d+)/(\d+)", field)
        if m:
            return int(m[1])
    return None


def swetest_solar(first, last):
    lines = swetest(["-solecl", "-b1.1.%d" % first, "-n%d" % ((last - first + 2) * 3)])
    eclipses = []
    i = 0
    while i < len(lines):
        if lines[i].split("\t")[0].strip() in TYPES_SOLAR:
            name, greatest, fields = head_line(lines[i])
            mags = [float(v) for v in fields[4].split("/")]
            contacts = times_of(lines[i + 1], greatest)
            third = lines[i + 2].split("\t")
            e = {"type": TYPES_SOLAR[name], "jd": greatest, "magnitude": mags[0], "saros": saros_of(fields),
                 "p1": contacts[0],
                 "u1": contacts[1], "u4": contacts[2], "p4": contacts[3], "central": "non-central" not in name
                 and TYPES_SOLAR[name] != "partial"}
            if e["central"]:
                e["longitude"], e["latitude"] = dms(third[1]), dms(third[2])
                m = re.search(r"(\d+) min ([\d.]+) sec", lines[i + 2])
                e["duration"] = int(m[1]) * 60 + float(m[2]) if m else None
            if jd_of(1, 1, first, 0) <= greatest < jd_of(1, 1, last + 1, 0):
                eclipses.append(e)
            i += 3
        else:
            i += 1
    return eclipses


def swetest_lunar(first, last):
    lines = swetest(["-lunecl", "-b1.1.%d" % first, "-n%d" % ((last - first + 2) * 3)])
    eclipses = []
    for i, line in enumerate(lines):
        if line.split("\t")[0].strip() not in TYPES_LUNAR:
            continue
        name, greatest, fields = head_line(line)
        umbral, penumbral = [float(v) for v in fields[3].split("/")]
        contacts = times_of(lines[i + 1], greatest)
        e = {"type": TYPES_LUNAR[name], "jd": greatest, "magnitude": penumbral, "umbral": umbral,
             "saros": saros_of(fields)}
        for key, value in zip(("p1", "u1", "u2", "u3", "u4", "p4"), contacts):
            e[key] = value
        if jd_of(1, 1, first, 0) <= greatest < jd_of(1, 1, last + 1, 0):
            eclipses.append(e)
    return eclipses


def csv_jd(text):
    """A UT timestamp YYYY-MM-DDTHH:MM:SS(.fff)(Z) as a Julian date; None when empty."""
    if not text:
        return None
    m = re.match(r"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):([\d.]+)Z?", text)
    return jd_of(int(m[3]), int(m[2]), int(m[1]), int(m[4]) * 3600 + int(m[5]) * 60 + float(m[6]))


def ours(binary, year, place=None):
    args = [binary, "eclipses", "--year", str(year), "--format", "csv"]
    if place:
        args += ["--lat", str(place[1]), "--lon", str(place[2])]
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("deskeph failed for %d: %s" % (year, result.stderr))
    lines = result.stdout.splitlines()
    header = lines[0].split(",")
    rows = []
    for line in lines[1:]:
        if line:
            row = dict(zip(header, line.split(",")))
            row["jd"] = csv_jd(row["date_time_ut"])
            rows.append(row)
    return rows


class Worst:
    def __init__(self):
        self.figures = {}

    def add(self, name, value, what):
        value = abs(value)
        if name not in self.figures or value > self.figures[name][0]:
            self.figures[name] = (value, what)

    def report(self):
        for name in sorted(self.figures):
            value, what = self.figures[name]
            print("  %-36s %10.4f   (%s)" % (name, value, what))


def match(a_list, b_list):
    pairs, missing, extra = [], [], list(b_list)
    for a in a_list:
        best = min(extra, key=lambda b: abs(b["jd"] - a["jd"]), default=None)
        if best is not None and abs(best["jd"] - a["jd"]) < 0.5:
            pairs.append((a, best))
            extra.remove(best)
        else:
            missing.append(a)
    return pairs, missing, extra


def compare(binary, first, last):
    rows = []
    for year in range(first, last + 1):
        rows += ours(binary, year)
    worst = Worst()
    for kind, reference in (("solar", swetest_solar(first, last)), ("lunar", swetest_lunar(first, last))):
        mine = [r for r in rows if r["eclipse"] == kind]
        pairs, missing, extra = match(reference, mine)
        print("%s: swetest %d, deskeph %d, matched %d" % (kind, len(reference), len(mine), len(pairs)))
        for e in missing:
            print("  missing in deskeph: %s %.4f" % (e["type"], e["jd"]))
        for r in extra:
            print("  extra in deskeph: %s %s" % (r["type"], r["date_time_ut"]))
        types_differ = 0
        saros_differ = 0
        for e, r in pairs:
            what = "%s %s" % (kind, r["date_time_ut"][:10])
            if "saros" in r and e["saros"] != int(r["saros"]):
                saros_differ += 1
                print("  Saros differs at %s: swetest %s, deskeph %s" % (what, e["saros"], r["saros"]))
            if e["type"] != r["type"]:
                types_differ += 1
                print("  type differs at %s: swetest %s, deskeph %s" % (what, e["type"], r["type"]))
            worst.add("%s greatest eclipse (s)" % kind, (r["jd"] - e["jd"]) * 86400, what)
            worst.add("%s magnitude" % kind, float(r["magnitude"]) - e["magnitude"], what)
            if kind == "lunar" and e["umbral"] > 0:
                worst.add("lunar umbral magnitude", float(r["umbral_magnitude"]) - e["umbral"], what)
            for key in ("p1", "u1", "u2", "u3", "u4", "p4"):
                if key not in e:
                    continue
                theirs, mine_jd = e[key], csv_jd(r[key])
                if (theirs is None) != (mine_jd is None):
                    print("  %s %s: swetest %s, deskeph %s" % (what, key, theirs, r[key]))
                elif theirs is not None:
                    worst.add("%s %s (s)" % (kind, key), (mine_jd - theirs) * 86400, what)
            if kind == "solar" and e.get("central") and r["latitude"]:
                worst.add("solar latitude of greatest (deg)", float(r["latitude"]) - e["latitude"], what)
                dlon = (float(r["longitude"]) - e["longitude"] + 180) % 360 - 180
                worst.add("solar longitude of greatest (deg)", dlon, what)
                p1, p2 = math.radians(float(r["latitude"])), math.radians(e["latitude"])
                cos_d = (math.sin(p1) * math.sin(p2) + math.cos(p1) * math.cos(p2) * math.cos(math.radians(dlon)))
                arc = math.degrees(math.acos(max(-1.0, min(1.0, cos_d))))
                worst.add("solar point of greatest, arc (deg)", arc, what)
                if arc > 0.5:
                    print("  %s: point of greatest %.2f deg apart (gamma %s)" % (what, arc, r["gamma"]))
                    # Which of the two points swetest's own local circumstances put on the central
                    # line: there the discs are concentric at the maximum, and the fraction of the
                    # diameter covered is (1 + ratio) / 2.
                    for who, lat, lon in (("deskeph", float(r["latitude"]), float(r["longitude"])),
                                          ("swetest", e["latitude"], e["longitude"])):
                        seen = swetest_local((who, lat, lon), int(r["date_time_ut"][:4]), int(r["date_time_ut"][:4]))
                        there = min(seen, key=lambda x: abs(x["jd"] - e["jd"]))
                        print("    swetest -local at %s's point: maximum %+.1f s from greatest, fraction %.4f, "
                              "concentric %.4f" % (who, (there["jd"] - e["jd"]) * 86400, there["fraction"],
                                                   (1 + e["magnitude"]) / 2))
                if e.get("duration") and r["central_duration_s"]:
                    worst.add("solar central duration (s)", float(r["central_duration_s"]) - e["duration"], what)
        print("  %s types that differ: %d, Saros series that differ: %d" % (kind, types_differ, saros_differ))
    local(binary, first, last, worst)
    print("worst differences (deskeph - swetest):")
    worst.report()


def swetest_local(place, first, last):
    lines = swetest(["-solecl", "-local", "-geopos%g,%g,0" % (place[2], place[1]), "-b1.1.%d" % first,
                     "-n%d" % ((last - first + 1) * 2 + 4)])
    eclipses = []
    for i, line in enumerate(lines):
        m = re.match(r"(partial|annular|total|ann-tot)\s+(\d+)\.(\d+)\.(\d+)\s+(\d+:\s*\d+:\s*[\d.]+)\s+"
                     r"([\d.]+)/([\d.]+)/([\d.]+)", line)
        if not m:
            continue
        greatest = jd_of(int(m[2]), int(m[3]), int(m[4]), hms(m[5]))
        contacts = times_of(lines[i + 1].split("sec", 1)[1], greatest)
        if jd_of(1, 1, first, 0) <= greatest < jd_of(1, 1, last + 1, 0):
            eclipses.append({"jd": greatest, "fraction": float(m[7]), "c1": contacts[0], "c2": contacts[1],
                             "c3": contacts[2], "c4": contacts[3]})
    return eclipses


def local(binary, first, last, worst):
    counted = 0
    for place in PLACES:
        reference = swetest_local(place, first, last)
        mine = []
        for year in range(first, last + 1):
            for r in ours(binary, year, place):
                if r["eclipse"] == "solar" and r["local_visible"] == "yes":
                    r["jd"] = csv_jd(r["local_max"])
                    mine.append(r)
        pairs, missing, extra = match(reference, mine)
        counted += len(pairs)
        for e in missing:
            print("  %s: seen by swetest only: %.4f" % (place[0], e["jd"]))
        for r in extra:
            print("  %s: seen by deskeph only: %s (max %s, altitude %s)" % (place[0], r["date_time_ut"],
                                                                           r["local_max"], r["local_altitude_max"]))
        for e, r in pairs:
            what = "%s %s" % (place[0], r["local_max"][:10])
            # swetest gives the largest eclipse seen: at sunrise or sunset when the maximum itself
            # is below the horizon; deskeph gives the maximum and marks it below the horizon.
            if float(r["local_altitude_max"]) > 0:
                worst.add("local maximum (s)", (r["jd"] - e["jd"]) * 86400, what)
                worst.add("local magnitude", float(r["local_magnitude"]) - e["fraction"], what)
            if e["c1"] is not None and e["c4"] is not None and e["c4"] < e["c1"]:
                print("  %s: swetest's contacts out of order (c1 after c4), not compared" % what)
                continue
            for key in ("c1", "c2", "c3", "c4"):
                theirs, mine_jd = e[key], csv_jd(r["local_" + key])
                if theirs is not None and mine_jd is not None:
                    worst.add("local %s (s)" % key, (mine_jd - theirs) * 86400, what)
                elif theirs is not None:
                    print("  %s %s: swetest %.5f, deskeph none" % (what, key, theirs))
    print("local: %d solar eclipses seen at %d places matched" % (counted, len(PLACES)))
    lunar_local(binary, first, last)


def lunar_local(binary, first, last):
    """swetest -lunecl -local lists the lunar eclipses of which some part is seen at the place."""
    counted = 0
    for place in PLACES:
        lines = swetest(["-lunecl", "-local", "-geopos%g,%g,0" % (place[2], place[1]), "-b1.1.%d" % first,
                         "-n%d" % ((last - first + 1) * 3)])
        reference = []
        for line in lines:
            if line.split("\t")[0].strip().replace("total   lunar", "total lunar") in TYPES_LUNAR:
                name, greatest, fields = head_line(line.replace("total   lunar", "total lunar"))
                if jd_of(1, 1, first, 0) <= greatest < jd_of(1, 1, last + 1, 0):
                    reference.append({"jd": greatest})
        mine = []
        for year in range(first, last + 1):
            mine += [r for r in ours(binary, year, place) if r["eclipse"] == "lunar" and r["local_visible"] == "yes"]
        pairs, missing, extra = match(reference, mine)
        counted += len(pairs)
        for e in missing:
            print("  %s: lunar eclipse seen by swetest only: %.4f" % (place[0], e["jd"]))
        for r in extra:
            print("  %s: lunar eclipse seen by deskeph only: %s (Moon at greatest %s)" % (
                place[0], r["date_time_ut"], r["local_altitude_max"]))
    print("local: %d lunar eclipses seen at %d places matched" % (counted, len(PLACES)))


# The eclipses the tests check: one of each type and a hybrid, two in the edge days of a year's
# tables (1992 January 4 in 1991's, 2009 December 31 in 2010's), and a place inside a total path.
FIXTURE_SOLAR = [(2024, "total"), (2024, "annular"), (2023, "hybrid"), (2022, "partial"), (2014, "annular"),
                 (1961, "total"), (2048, "annular"), (2049, "hybrid"), (1992, "annular")]
FIXTURE_LUNAR = [(2024, "penumbral"), (2024, "partial"), (2022, "total"), (1960, "total"), (2049, "penumbral"),
                 (2009, "partial")]


def fixture():
    out = ["# Eclipses as swetest 2.10 gives them (SWISSEPH files from /usr/share/libswe/ephe), UT.",
           "# Written by tools/compare_eclipses_with_swetest.py fixture; not edited by hand.",
           "# solar: year type greatest_jd_ut magnitude p1 u1 u4 p4 latitude longitude duration_s",
           "# lunar: year type greatest_jd_ut penumbral umbral p1 u1 u2 u3 u4 p4",
           "# local: place latitude longitude max_jd_ut fraction c1 c2 c3 c4 (- where swetest gives none),",
           "#        the solar eclipses of 2024 seen there; 'none' when there is none",
           "# lunarlocal: place latitude longitude visible_max_jd_ut p1 u1 u2 u3 u4 p4, the lunar eclipses",
           "#        of 2025 seen there, with the contacts seen (- where the Moon is down or there is none)"]

    def f(value, digits=6):
        return "-" if value is None else "%.*f" % (digits, value)

    for year, kind in FIXTURE_SOLAR:
        for e in swetest_solar(year, year):
            if e["type"] == kind:
                out.append("solar %d %s %s %.4f %s %s %s %s %s %s %s" % (
                    year, kind, f(e["jd"]), e["magnitude"], f(e["p1"]), f(e["u1"]), f(e["u4"]), f(e["p4"]),
                    f(e.get("latitude"), 4), f(e.get("longitude"), 4), f(e.get("duration"), 2)))
                break
    for year, kind in FIXTURE_LUNAR:
        for e in swetest_lunar(year, year):
            if e["type"] == kind:
                out.append("lunar %d %s %s %.4f %.4f %s" % (
                    year, kind, f(e["jd"]), e["magnitude"], e["umbral"],
                    " ".join(f(e[k]) for k in ("p1", "u1", "u2", "u3", "u4", "p4"))))
                break
    # Dallas inside the total path of 2024 April 8, two places on either side of its southern
    # edge near San Antonio, and Sydney, which sees no solar eclipse in 2024.
    for name, latitude, longitude in (("Dallas", 32.78, -96.80), ("EdgeInside", 29.50, -98.50),
                                      ("EdgeOutside", 29.45, -98.50), ("Sydney", -33.87, 151.21)):
        seen = swetest_local((name, latitude, longitude), 2024, 2024)
        if not seen:
            out.append("local %s %.2f %.2f none" % (name, latitude, longitude))
        for e in seen:
            out.append("local %s %.2f %.2f %s %.4f %s" % (name, latitude, longitude, f(e["jd"]), e["fraction"],
                                                          " ".join(f(e[k]) for k in ("c1", "c2", "c3", "c4"))))
    # The lunar eclipses of 2025 seen at Sydney and Dallas, with the contacts swetest gives
    # because the Moon is up at them.
    for name, latitude, longitude in (("Sydney", -33.87, 151.21), ("Dallas", 32.78, -96.80)):
        lines = swetest(["-lunecl", "-local", "-geopos%g,%g,0" % (longitude, latitude), "-b1.1.2025", "-n4"])
        for i, line in enumerate(lines):
            line = line.replace("total   lunar", "total lunar")
            if line.split("\t")[0].strip() in TYPES_LUNAR:
                kind, greatest, fields = head_line(line)
                if greatest < jd_of(1, 1, 2026, 0):
                    out.append("lunarlocal %s %.2f %.2f %s %s" % (
                        name, latitude, longitude, f(greatest), " ".join(f(t) for t in times_of(lines[i + 1], greatest))))
    path = os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures", "eclipses_swetest.txt")
    with open(path, "w") as file:
        file.write("\n".join(out) + "\n")
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    mode = sys.argv[1] if len(sys.argv) > 1 else "compare"
    binary = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.abspath("build/deskeph")
    if mode == "fixture":
        fixture()
    else:
        first = int(sys.argv[3]) if len(sys.argv) > 3 else 1960
        last = int(sys.argv[4]) if len(sys.argv) > 4 else 2049
        compare(binary, first, last)
