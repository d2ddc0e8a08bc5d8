#!/usr/bin/python3
"""The Moon day by day found independently of deskeph, for the `moon` report: JPL DE200 itself
(not the program's fits) and ERFA, the librations and the Sun's colongitude from the body-frame
matrix of the IAU (1982) elements of the Moon's rotation, the axis' position angle from the pole
carried to the true equator of date by ERFA's precession-nutation matrix.

    /usr/bin/python3 tools/moon_reference.py --check PROGRAM YEAR:START:STEP:COUNT ...
        compares `PROGRAM moon --year YEAR --start START --interval STEP --lines COUNT --format csv`
        (START a Julian date, TDT) with the figures here; the largest differences, status 1 when
        an angle is 0.01 degree or more apart
    /usr/bin/python3 tools/moon_reference.py --fixture YEAR:START:STEP:COUNT ...
        writes tests/fixtures/moon_day_by_day.txt

The geometry is the physical ephemeris' (the program's README): the Earth and the Moon both at the
date less the light time, heliocentric (their difference holds the light time and, to first order,
the aberration; the Sun's light time to the Moon is not applied); the rotation elements at that
date. With the ICRF-to-body matrix R = Rz(W) Rx(90 - dec0) Rz(90 + ra0):
  - libration in longitude and latitude: the east longitude and the latitude of R (-u), u the
    unit vector from the Earth to the Moon;
  - colongitude: 90 degrees less the east longitude of R (-h), h from the Sun to the Moon;
  - the axis' position angle: the pole of date, N p, against the north and east of the Moon's
    direction of date N u, N = erfa.pnm80 (IAU 1976 precession, 1980 nutation);
  - illuminated fraction (1 + cos i) / 2, i the angle between u and h;
  - distance: the geometric distance at the date (km of 149597870 per AU), the semi-diameter
    asin(1738.0 km / distance);
  - age: from the last new Moon, the rising zero of the apparent longitude of the Moon less the
    Sun's (tools/events_reference.py), searched from the first date of the year's tables on, as
    the program does (NaN before the first new Moon there).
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
import erfa  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import events_reference as er  # noqa: E402
import fit_ephemeris as fe  # noqa: E402

KM_PER_AU = 149597870.0
C_KM_S = 299792.458
MOON_RADIUS_KM = 1738.0
LIMIT = 0.01


def iau_moon(d):
    """The IAU (1982) elements of the Moon's rotation d days from J2000.0: ra0, dec0, W (deg)."""
    e1 = math.radians(125.045 - 0.052992 * d)
    e2 = math.radians(249.390 - 0.105984 * d)
    e3 = math.radians(196.694 + 13.012 * d)
    e4 = math.radians(176.630 + 13.340716 * d)
    e5 = math.radians(358.219 + 0.9856 * d)
    ra0 = 270.000 - 3.878 * math.sin(e1) - 0.120 * math.sin(e2) + 0.070 * math.sin(e3) - 0.017 * math.sin(e4)
    dec0 = 66.534 + 1.543 * math.cos(e1) + 0.024 * math.cos(e2) - 0.028 * math.cos(e3) + 0.007 * math.cos(e4)
    w = (38.314 + 13.1763581 * d + 3.558 * math.sin(e1) + 0.121 * math.sin(e2) - 0.064 * math.sin(e3)
         + 0.016 * math.sin(e4) + 0.025 * math.sin(e5))
    return ra0, dec0, w


def body_matrix(ra0, dec0, w):
    r = np.identity(3)
    r = erfa.rz(math.radians(90.0 + ra0), r)
    r = erfa.rx(math.radians(90.0 - dec0), r)
    return erfa.rz(math.radians(w), r)


def longitude_latitude(v):
    v = v / np.linalg.norm(v)
    return math.degrees(math.atan2(v[1], v[0])), math.degrees(math.asin(v[2]))


def new_moons(places, start, end):
    times = np.append(np.arange(start, end, er.STEP), end)
    f = lambda t: er.signed(places.place(er.MOON, t)[0] - places.place(er.SUN, t)[0])
    roots, _ = er.crossings(f, times, True)
    return sorted(roots)


def day(places, t, moons):
    m0, e0 = places.heliocentric(er.MOON, np.array([t]))[0], places.heliocentric(er.EARTH, np.array([t]))[0]
    tau = np.linalg.norm(m0 - e0) * KM_PER_AU / C_KM_S / 86400.0
    m, e = places.heliocentric(er.MOON, np.array([t - tau]))[0], places.heliocentric(er.EARTH, np.array([t - tau]))[0]
    u = m - e
    light = np.linalg.norm(u) * KM_PER_AU / C_KM_S / 86400.0
    ra0, dec0, w = iau_moon(t - light - 2451545.0)
    r = body_matrix(ra0, dec0, w)
    l, b = longitude_latitude(r @ -u)
    ls, _ = longitude_latitude(r @ -m)
    # The pole and the Moon's direction of date; east and north there.
    n = erfa.pnm80(t, 0.0)
    pole = n @ np.array([math.cos(math.radians(dec0)) * math.cos(math.radians(ra0)),
                         math.cos(math.radians(dec0)) * math.sin(math.radians(ra0)), math.sin(math.radians(dec0))])
    ud = n @ (u / np.linalg.norm(u))
    east = np.cross([0.0, 0.0, 1.0], ud)
    east /= np.linalg.norm(east)
    north = np.cross(ud, east)
    p = math.degrees(math.atan2(np.dot(pole, east), np.dot(pole, north))) % 360.0
    cos_i = np.dot(u, m) / (np.linalg.norm(u) * np.linalg.norm(m))
    distance = places.place(er.MOON, np.array([t]))[2][0] * KM_PER_AU
    before = [x for x in moons if x <= t]
    return {"libration_longitude_deg": l, "libration_latitude_deg": b, "colongitude_deg": (90.0 - ls) % 360.0,
            "axis_position_angle_deg": p, "illuminated_fraction": (1.0 + cos_i) / 2.0,
            "age_days": t - before[-1] if before else float("nan"), "distance_km": distance,
            "semidiameter_arcmin": math.degrees(math.asin(MOON_RADIUS_KM / distance)) * 60.0}


COLUMNS = ["libration_longitude_deg", "libration_latitude_deg", "colongitude_deg", "axis_position_angle_deg",
           "illuminated_fraction", "age_days", "distance_km", "semidiameter_arcmin"]
ANGLES = COLUMNS[:4]


def windows(args):
    for arg in args:
        year, start, step, count = arg.split(":")
        yield int(year), float(start), float(step), int(count)


def reference_rows(de, year, start, step, count):
    places = er.Places(de, year)
    dates = [start + i * step for i in range(count)]
    # The program's year tables begin on December 15 of the year before (their first places a
    # quarter of a day later): a new Moon before that is not searched, and the age is then unknown.
    moons = new_moons(places, max(min(dates) - 31.0, places.span.first + 0.25), max(dates))
    return [(t, day(places, t, moons)) for t in dates]


def check(program, args, de):
    worst = {}
    problems = 0
    for year, start, step, count in windows(args):
        out = subprocess.run([program, "moon", "--year", str(year), "--start", repr(start), "--interval", repr(step),
                              "--lines", str(count), "--format", "csv"], capture_output=True, text=True).stdout
        ours = list(csv.DictReader(io.StringIO(out)))
        reference = reference_rows(de, year, start, step, count)
        if len(ours) != len(reference):
            print("%d: %d rows from the program, %d here" % (year, len(ours), len(reference)))
            problems += 1
            continue
        for row, (t, ref) in zip(ours, reference):
            for column in COLUMNS:
                a = float(row[column]) if row[column] else float("nan")
                difference = a - ref[column]
                if column == "colongitude_deg" or column == "axis_position_angle_deg":
                    difference = (difference + 180.0) % 360.0 - 180.0
                if math.isnan(a) and math.isnan(ref[column]):
                    continue
                if math.isnan(a) != math.isnan(ref[column]):
                    print("%.5f %s: %s here, %s from the program" % (t, column, ref[column], row[column]))
                    problems += 1
                    continue
                if not abs(difference) <= worst.get(column, (0.0, 0.0))[0]:
                    worst[column] = (abs(difference), t)
                if column in ANGLES and not abs(difference) < LIMIT:
                    print("%.5f %s: %.5f here, %.5f from the program" % (t, column, ref[column], a))
                    problems += 1
    for column in COLUMNS:
        if column in worst:
            print("worst %-26s %.2e  (JD %.5f)" % (column, worst[column][0], worst[column][1]))
    print("problems: %d" % problems)
    return 1 if problems else 0


def fixture(args, de):
    path = os.path.join(er.ROOT, "tests/fixtures/moon_day_by_day.txt")
    with open(path, "w") as out:
        out.write("# Written by tools/moon_reference.py from JPL DE200 with ERFA (the IAU 1982 elements of the\n")
        out.write("# Moon's rotation by the body-frame matrix); do not edit.\n")
        out.write("# window year start_jd_tdt step_days count, then per date: jd_tdt %s\n" % " ".join(COLUMNS))
        for year, start, step, count in windows(args):
            out.write("window %d %.6f %.6f %d\n" % (year, start, step, count))
            for t, ref in reference_rows(de, year, start, step, count):
                out.write("%.6f %s\n" % (t, " ".join("%.9f" % ref[c] for c in COLUMNS)))
    print(path)


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] not in ("--check", "--fixture"):
        sys.exit(__doc__)
    de = fe.De200(fe.DE200_PATH)
    if args[0] == "--check":
        sys.exit(check(args[1], args[2:], de))
    fixture(args[1:], de)


if __name__ == "__main__":
    main()
