#!/usr/bin/python3
"""Finds the transits of Mercury and Venus of 1960-2059 independently of deskeph: JPL DE200 itself
(not the program's fitted tables) with ERFA's reductions, as tools/events_reference.py makes them
(light time, deflection, aberration, IAU 1976 precession, IAU 1980 nutation), roots found by
bisection here.

Needs the Debian packages casacore-data-jpl-de200, python3-casacore, python3-erfa, python3-numpy.

    tools/transits_reference.py fixture PROGRAM
        writes tests/fixtures/transits_reference.txt: every transit of 1960-2059 seen from the
        Earth's centre, and the local circumstances of two of them at the places of PLACES.
        PROGRAM is asked only for each year's TDT - UT (`--year YEAR --version`).

    tools/transits_reference.py check PROGRAM [FIRST LAST]
        compares `PROGRAM transits --year YEAR --format csv` (with and without a place) with the
        transits found here for the years FIRST..LAST (default 1960 2059): the same transits, and
        the largest differences of the contacts (seconds) and the least separation (arcseconds).

Definitions (those of the program's transits report): contacts I and IV where the discs are
externally tangent, II and III internally; greatest transit the least separation of the centres.
Radii: the Sun 696,000 km (IAU 1976, the eclipses' value); the planets the place computation's
semidiameters at 1 AU (Mercury 3.3629", Venus 8.3445", 2439.0 and 6052.0 km). The observer on the
WGS84 ellipsoid (erfa.gd2gc), turned by the Greenwich apparent sidereal time erfa.gst94 of
UT = TDT - the year's TDT - UT; topocentric vectors are the geocentric apparent ones (direction
times geometric distance) less the observer's. Output lines:
    transit PLANET greatest_tdt least_separation_arcsec c1 c2 c3 c4       (TDT Julian dates; - none)
    local PLACE PLANET greatest_tdt least_separation c1 c2 c3 c4 sun_altitude_c1 .. c4 sun_altitude_max
"""
import os
import subprocess
import sys

for _variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_variable, "1")

import numpy as np  # noqa: E402
import erfa  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fit_ephemeris as fe  # noqa: E402
import events_reference as er  # noqa: E402

TOOL_NAME = "tools/transits_reference.py"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE = os.path.join(ROOT, "tests/fixtures/transits_reference.txt")
KM_PER_AU = 149597870.0
SUN_RADIUS_KM = 696000.0
ARCSEC = 180.0 * 3600.0 / np.pi
PLANET_RADIUS_KM = {er.MERCURY: 3.3629 / ARCSEC * KM_PER_AU, er.VENUS: 8.3445 / ARCSEC * KM_PER_AU}
PLANET_NAMES = {er.MERCURY: "MERCURY", er.VENUS: "VENUS"}
# Places of the fixture's local circumstances: name, latitude, longitude (degrees), height (m).
# On 1999 Nov 15 Mercury's disc lies wholly inside the Sun's from the Earth's centre but not from
# southern Australia: there the transit has no second and third contacts.
PLACES = [("frankfurt", 50.11, 8.68, 100.0), ("honolulu", 21.31, -157.86, 0.0), ("australia", -30.0, 140.0, 0.0)]
LOCAL_TRANSITS = [(er.MERCURY, 2019), (er.VENUS, 2012), (er.MERCURY, 1999)]
REACH = 0.4  # days from the greatest transit to any contact


def crossings(f, times):
    """Zeros of f (array function) between the samples, bisected to 1e-8 day."""
    values = f(times)
    pick = np.sign(values[:-1]) != np.sign(values[1:])
    a, b, fa = times[:-1][pick], times[1:][pick], values[:-1][pick]
    while len(a) and np.max(b - a) > 1e-8:
        m = 0.5 * (a + b)
        fm = f(m)
        left = np.sign(fm) == np.sign(fa)
        a, fa, b = np.where(left, m, a), np.where(left, fm, fa), np.where(left, b, m)
    return 0.5 * (a + b)


def minima(f, times, h):
    """The minima of f: rising zeros of its rate by central differences over h days."""
    rate = lambda t: f(t + h) - f(t - h)  # noqa: E731
    return [r for r in crossings(rate, times) if rate(np.array([r + 1e-4]))[0] > 0.0]


def delta_t(program, year):
    version = subprocess.run([program, "--year", str(year), "--version"], capture_output=True, text=True).stdout
    return float(version.split("TDT - UT ")[1].split(" s")[0])


class Sky:
    def __init__(self, de, year, dt):
        self.places = er.Places(de, year)
        self.dt = dt

    def vectors(self, body, t):
        """Apparent geocentric vector (AU, true equator and equinox of date)."""
        _, _, distance, ra, dec = self.places.place(body, t)
        return erfa.s2c(ra, dec) * distance[:, None]

    def observer(self, place, t):
        """The observer (AU) on the true equator of date, and the unit vertical."""
        _, lat, lon, height = place
        itrs = erfa.gd2gc(1, np.radians(lon), np.radians(lat), height) / 1000.0 / KM_PER_AU
        t = np.atleast_1d(t)
        gast = erfa.gst94(t - self.dt / 86400.0, 0.0)
        c, s = np.cos(gast), np.sin(gast)
        position = np.stack([c * itrs[0] - s * itrs[1], s * itrs[0] + c * itrs[1], np.full_like(c, itrs[2])], axis=1)
        phi, lam = np.radians(lat), np.radians(lon) + gast
        up = np.stack([np.cos(phi) * np.cos(lam), np.cos(phi) * np.sin(lam), np.full_like(lam, np.sin(phi))], axis=1)
        return position, up

    def discs(self, planet, t, place=None):
        """Separation, Sun's and planet's semidiameters (arcseconds), the Sun's altitude (degrees)."""
        t = np.atleast_1d(np.asarray(t, dtype=np.float64))
        sun = self.vectors(er.SUN, t)
        body = self.vectors(planet, t)
        altitude = np.zeros(len(t))
        if place is not None:
            observer, up = self.observer(place, t)
            sun = sun - observer
            body = body - observer
            altitude = np.degrees(np.arcsin(np.sum(sun * up, axis=1) / np.linalg.norm(sun, axis=1)))
        ds, dp = np.linalg.norm(sun, axis=1), np.linalg.norm(body, axis=1)
        separation = np.arccos(np.clip(np.sum(sun * body, axis=1) / (ds * dp), -1.0, 1.0))
        # The arccos loses digits near zero: the cross product form there.
        cross = np.linalg.norm(np.cross(sun, body), axis=1) / (ds * dp)
        separation = np.where(separation < 0.1, np.arcsin(np.clip(cross, 0.0, 1.0)), separation)
        return (separation * ARCSEC, np.arcsin(SUN_RADIUS_KM / (ds * KM_PER_AU)) * ARCSEC,
                np.arcsin(PLANET_RADIUS_KM[planet] / (dp * KM_PER_AU)) * ARCSEC, altitude)

    def transit(self, planet, near, place=None):
        """The transit whose least separation is within a day of near: greatest, separation, contacts."""
        fine = np.arange(near - 1.0, near + 1.0, 0.01)
        least = minima(lambda t: self.discs(planet, t, place)[0], fine, 1.0 / 1440.0)
        if not least:
            return None
        greatest = min(least, key=lambda r: abs(r - near))
        separation, sun, body, altitude = [v[0] for v in self.discs(planet, greatest, place)]
        nearer = self.places.place(planet, greatest)[2][0] < self.places.place(er.SUN, greatest)[2][0]
        if separation >= sun + body or not nearer:
            return None
        times = np.arange(greatest - REACH, greatest + REACH + 0.005, 0.005)
        contacts = []
        for size in (1.0, -1.0):
            roots = crossings(lambda t: (lambda d: d[0] - (d[1] + size * d[2]))(self.discs(planet, t, place)), times)
            before = [r for r in roots if r < greatest]
            after = [r for r in roots if r > greatest]
            contacts.append((before[-1] if before else None, after[0] if after else None))
        c = [contacts[0][0], contacts[1][0], contacts[1][1], contacts[0][1]]
        altitudes = [None if x is None else self.discs(planet, x, place)[3][0] for x in c]
        return greatest, separation, c, altitudes, altitude


def find_transits(de, year, dt):
    """The transits with the greatest in the calendar year (TDT of the window from 0h UT)."""
    sky = Sky(de, year, dt)
    start = fe.julian_day_number(year, 1, 1) + 0.5 + dt / 86400.0
    end = fe.julian_day_number(year + 1, 1, 1) + 0.5 + dt / 86400.0
    times = np.arange(start - 1.0, end + 1.0, 0.25)
    found = []
    for planet in (er.MERCURY, er.VENUS):
        separation = sky.discs(planet, times)[0]
        for i in range(1, len(times) - 1):
            if separation[i] <= separation[i - 1] and separation[i] < separation[i + 1] and separation[i] < 3600.0:
                result = sky.transit(planet, times[i])
                if result and start <= result[0] < end:
                    found.append((planet, result))
    return sky, found


def text(x, form="%.8f"):
    return "-" if x is None else form % x


def fixture(program):
    de = fe.De200(fe.DE200_PATH)
    lines = []
    for year in range(1960, 2060):
        dt = delta_t(program, year)
        sky, found = find_transits(de, year, dt)
        for planet, (greatest, separation, c, _, _) in found:
            lines.append("transit %s %.8f %.4f %s" % (PLANET_NAMES[planet], greatest, separation,
                                                      " ".join(text(x) for x in c)))
            if (planet, year) in LOCAL_TRANSITS:
                for place in PLACES:
                    local = sky.transit(planet, greatest, place)
                    if local is None:
                        lines.append("local %s %s none" % (place[0], PLANET_NAMES[planet]))
                        continue
                    g, s, lc, alts, alt = local
                    lines.append("local %s %s %.8f %.4f %s %s %.3f" % (
                        place[0], PLANET_NAMES[planet], g, s, " ".join(text(x) for x in lc),
                        " ".join(text(a, "%.3f") for a in alts), alt))
        print(year, len(found), flush=True)
    with open(FIXTURE, "w") as out:
        out.write("# Written by %s from JPL DE200 with ERFA's reductions; do not edit.\n" % TOOL_NAME)
        out.write("# transit PLANET greatest_tdt least_separation_arcsec c1 c2 c3 c4 (TDT Julian dates)\n")
        out.write("# local PLACE PLANET greatest_tdt least_separation c1 c2 c3 c4 sun_alt_c1..c4 sun_alt_max\n")
        for place in PLACES:
            out.write("place %s %.4f %.4f %.1f\n" % place)
        for line in lines:
            out.write(line + "\n")
    print("%s: %d transits" % (FIXTURE, sum(1 for x in lines if x.startswith("transit"))))


def iso_to_jd(text_value, dt):
    if not text_value:
        return None
    date, clock = text_value.rstrip("Z").split("T")
    y, m, d = (int(v) for v in date.split("-"))
    hh, mm, ss = (int(v) for v in clock.split(":"))
    return fe.julian_day_number(y, m, d) + 0.5 + (hh * 3600 + mm * 60 + ss) / 86400.0 + dt / 86400.0


def check(program, first, last):
    import csv
    import io
    de = fe.De200(fe.DE200_PATH)
    worst = {"contact": (0.0, ""), "separation": (0.0, ""), "local contact": (0.0, ""), "altitude": (0.0, "")}
    problems = 0
    count = 0

    def note(key, value, what):
        if value > worst[key][0]:
            worst[key] = (value, what)

    for year in range(first, last + 1):
        dt = delta_t(program, year)
        sky, found = find_transits(de, year, dt)
        place = PLACES[0]
        rows = list(csv.DictReader(io.StringIO(subprocess.run(
            [program, "transits", "--year", str(year), "--format", "csv", "--lat", str(place[1]), "--lon",
             str(place[2]), "--height", str(place[3])], capture_output=True, text=True, check=True).stdout)))
        if len(rows) != len(found):
            print("%d: %d transits here, %d from the program" % (year, len(found), len(rows)))
            problems += 1
            continue
        for (planet, (greatest, separation, c, _, _)), row in zip(found, rows):
            count += 1
            what = "%s %d" % (PLANET_NAMES[planet], year)
            if row["planet"] != PLANET_NAMES[planet]:
                print("%s: the program says %s" % (what, row["planet"]))
                problems += 1
            note("contact", abs(float(row["julian_date_tdt"]) - greatest) * 86400.0, what + " greatest")
            note("separation", abs(float(row["least_separation_arcsec"]) - separation), what)
            for key, x in zip(("c1", "c2", "c3", "c4"), c):
                y = iso_to_jd(row[key], dt)
                if (x is None) != (y is None):
                    print("%s %s: here %s, program %s" % (what, key, x, row[key]))
                    problems += 1
                elif x is not None:
                    note("contact", abs(x - y) * 86400.0, what + " " + key)
            local = sky.transit(planet, greatest, place)
            if local is None:
                if row["local_max"]:
                    print("%s: a local transit from the program only" % what)
                    problems += 1
                continue
            g, s, lc, alts, alt = local
            note("local contact", abs(iso_to_jd(row["local_max"], dt) - g) * 86400.0, what + " local max")
            note("altitude", abs(float(row["local_sun_altitude_max"]) - alt), what)
            for key, x in zip(("local_c1", "local_c2", "local_c3", "local_c4"), lc):
                y = iso_to_jd(row[key], dt)
                if (x is None) != (y is None):
                    print("%s %s: here %s, program %s" % (what, key, x, row[key]))
                    problems += 1
                elif x is not None:
                    note("local contact", abs(x - y) * 86400.0, what + " " + key)
    print("transits compared: %d" % count)
    for key, (value, what) in worst.items():
        print("worst %-14s %10.5f  (%s)" % (key, value, what))
    print("problems: %d" % problems)
    return 1 if problems else 0


def main():
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == "fixture":
        fixture(args[1])
    elif len(args) >= 2 and args[0] == "check":
        first, last = (int(args[2]), int(args[3])) if len(args) >= 4 else (1960, 2059)
        sys.exit(check(args[1], first, last))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
