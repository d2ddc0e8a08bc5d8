#!/usr/bin/python3
"""Measures deskeph's eclipse magnitudes and lunar greatest eclipses against this tool's own
computation of the canons' definitions from JPL DE200 with ERFA's reductions (the apparent places
of tools/events_reference.py), independent of the program's code.

    /usr/bin/python3 tools/eclipse_canon_reference.py PROGRAM FIRST LAST
    /usr/bin/python3 tools/eclipse_canon_reference.py --fixture PROGRAM FIRST LAST
        writes tests/fixtures/eclipses_canon.txt: this tool's greatest eclipses and magnitudes
        (the program's output only says near which instants to look)

For each eclipse of `PROGRAM eclipses --year Y --format csv`, Y = FIRST..LAST, found again here
near the program's instant:
  - a total, annular or hybrid solar eclipse: greatest eclipse is the least distance of the
    shadow axis (the line through the Moon's and the Sun's centres) from the Earth's centre; where
    the axis meets the ellipsoid (6378.137 km, flattening 1/298.257) the magnitude is the ratio of
    the Moon's apparent diameter to the Sun's there, the Moon's radius k = 0.272281 Earth radii
    and the Sun's 696,000 km; where it misses (non-central), the point of the surface nearest the
    axis is found by a two-angle search and the magnitude is the fraction of the Sun's diameter
    covered there, (s + m - d) / 2s, with the same radii;
  - a lunar eclipse: greatest eclipse is the least angle between the Moon's apparent geocentric
    direction and the point opposite the Sun's.
Prints the largest differences (magnitude; seconds) and any beyond 0.0002 or 2 s. Exit status 1 then.
"""
import csv
import io
import math
import os
import subprocess
import sys

for _variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_variable, "1")

import numpy as np  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import events_reference as er  # noqa: E402
import fit_ephemeris as fe  # noqa: E402

EARTH_KM = 6378.137
FLATTENING = 1.0 / 298.257
K_CANON = 0.272281
SUN_KM = 696000.0
KM_PER_AU = 149597870.0
GOLDEN = (math.sqrt(5.0) - 1.0) / 2.0


def vectors(places, t):
    """The apparent geocentric Sun and Moon (km, true equator and equinox of date) at TDT t."""
    out = []
    for body in (er.SUN, er.MOON):
        _, _, distance, ra, dec = places.place(body, np.array([t]))
        r = distance[0] * KM_PER_AU
        out.append(np.array([math.cos(dec[0]) * math.cos(ra[0]), math.cos(dec[0]) * math.sin(ra[0]),
                             math.sin(dec[0])]) * r)
    return out


def minimum(f, a, b, tolerance=1e-7):
    """Golden-section search for the least value of f on [a, b]."""
    c, d = b - GOLDEN * (b - a), a + GOLDEN * (b - a)
    fc, fd = f(c), f(d)
    while b - a > tolerance:
        if fc < fd:
            b, d, fd = d, c, fc
            c = b - GOLDEN * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + GOLDEN * (b - a)
            fd = f(d)
    return 0.5 * (a + b)


def axis_distance(sun, moon):
    u = (sun - moon) / np.linalg.norm(sun - moon)
    return np.linalg.norm(moon - np.dot(moon, u) * u), u


def on_ellipsoid(direction):
    """The point of the ellipsoid's surface in the given direction from the centre (km)."""
    d = direction / np.linalg.norm(direction)
    scale = EARTH_KM / math.sqrt(d[0] ** 2 + d[1] ** 2 + (d[2] / (1.0 - FLATTENING)) ** 2)
    return d * scale


def axis_meets(moon, u):
    """Where the line moon + s u first meets the ellipsoid from the Moon's side, or None."""
    w = np.array([1.0, 1.0, 1.0 / (1.0 - FLATTENING) ** 2])
    a = np.sum(w * u * u)
    b = 2.0 * np.sum(w * u * moon)
    c = np.sum(w * moon * moon) - EARTH_KM ** 2
    disc = b * b - 4.0 * a * c
    if disc < 0.0:
        return None
    return moon + ((-b + math.sqrt(disc)) / (2.0 * a)) * u


def nearest_to_axis(moon, u):
    """The surface point nearest the axis: two angles about the foot of the perpendicular."""
    foot = moon - np.dot(moon, u) * u
    w = foot / np.linalg.norm(foot)
    v = np.cross(u, w)

    def point(a, b):
        return on_ellipsoid(w * math.cos(b) * math.cos(a) + v * math.cos(b) * math.sin(a) + u * math.sin(b))

    def distance(a, b):
        p = point(a, b) - moon
        return np.linalg.norm(p - np.dot(p, u) * u)
    a = b = 0.0
    for _ in range(6):
        a = minimum(lambda x: distance(x, b), a - 0.05, a + 0.05, 1e-10)
        b = minimum(lambda y: distance(a, y), b - 0.05, b + 0.05, 1e-10)
    return point(a, b)


def disks(sun, moon, p):
    s, m = sun - p, moon - p
    separation = math.acos(max(-1.0, min(1.0, np.dot(s, m) / (np.linalg.norm(s) * np.linalg.norm(m)))))
    return separation, math.asin(SUN_KM / np.linalg.norm(s)), math.asin(K_CANON * EARTH_KM / np.linalg.norm(m))


def solar(places, jd):
    def f(t):
        sun, moon = vectors(places, t)
        return axis_distance(sun, moon)[0]
    greatest = minimum(f, jd - 0.02, jd + 0.02)
    sun, moon = vectors(places, greatest)
    _, u = axis_distance(sun, moon)
    p = axis_meets(moon, u)
    central = p is not None
    if central:
        _, s, m = disks(sun, moon, p)
        return greatest, m / s, central
    separation, s, m = disks(sun, moon, nearest_to_axis(moon, u))
    return greatest, (s + m - separation) / (2.0 * s), central


def lunar(places, jd):
    def f(t):
        sun, moon = vectors(places, t)
        return math.acos(max(-1.0, min(1.0, -np.dot(sun, moon) / (np.linalg.norm(sun) * np.linalg.norm(moon)))))
    return minimum(f, jd - 0.02, jd + 0.02, 1e-8)


def main():
    args = sys.argv[1:]
    fixture = args[:1] == ["--fixture"]
    if fixture:
        args = args[1:]
    if len(args) != 3:
        sys.exit(__doc__)
    program, first, last = args[0], int(args[1]), int(args[2])
    lines = []
    de = fe.De200(fe.DE200_PATH)
    worst = {}
    problems = 0
    counts = {}
    for year in range(first, last + 1):
        places = er.Places(de, year)
        out = subprocess.run([program, "eclipses", "--year", str(year), "--format", "csv"], capture_output=True,
                             text=True, check=True).stdout
        for row in csv.DictReader(io.StringIO(out)):
            jd = float(row["julian_date_tdt"])
            what = "%s %s %s" % (row["date_time_ut"][:10], row["eclipse"], row["type"])
            if row["eclipse"] == "solar" and row["type"] != "partial":
                greatest, magnitude, central = solar(places, jd)
                label = "central" if central else "non-central"
                counts[label] = counts.get(label, 0) + 1
                difference = float(row["magnitude"]) - magnitude
                key = "solar magnitude, %s" % label
                print("%s  %-11s magnitude %.5f here, %.5f deskeph" % (what, label, magnitude,
                                                                     float(row["magnitude"])))
                lines.append("solar %s %s %.7f %.6f" % (row["date_time_ut"][:10], label, greatest, magnitude))
                if abs(difference) > worst.get(key, (0.0, ""))[0]:
                    worst[key] = (abs(difference), what)
                if abs(difference) > 0.0002:
                    problems += 1
                    print("  magnitude %.5f apart" % difference)
            elif row["eclipse"] == "lunar":
                greatest = lunar(places, jd)
                counts["lunar"] = counts.get("lunar", 0) + 1
                lines.append("lunar %s - %.7f -" % (row["date_time_ut"][:10], greatest))
                seconds = (jd - greatest) * 86400.0
                key = "lunar greatest eclipse (s)"
                if abs(seconds) > worst.get(key, (0.0, ""))[0]:
                    worst[key] = (abs(seconds), what)
                if abs(seconds) > 2.0:
                    problems += 1
                    print("%s: greatest eclipse %.2f s apart" % (what, seconds))
    print("eclipses: %s" % ", ".join("%s %d" % kv for kv in sorted(counts.items())))
    for key in sorted(worst):
        print("worst %-30s %.2e  (%s)" % (key, worst[key][0], worst[key][1]))
    print("problems: %d" % problems)
    if fixture:
        path = os.path.join(er.ROOT, "tests/fixtures/eclipses_canon.txt")
        with open(path, "w") as out:
            out.write("# Written by tools/eclipse_canon_reference.py --fixture from JPL DE200 with ERFA's reductions;\n")
            out.write("# do not edit. The canons' definitions (k = 0.272281): solar total, annular and hybrid\n")
            out.write("# eclipses: date central|non-central greatest_jd_tdt magnitude; lunar: date - greatest_jd_tdt -\n")
            out.write("# (the least angle of the Moon from the shadow axis).\n")
            for line in lines:
                out.write(line + "\n")
        print("%s: %d eclipses" % (path, len(lines)))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
