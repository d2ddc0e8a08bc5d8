#!/usr/bin/python3
"""Writes the phenomena of a year found independently of deskeph: DE200 itself (not the program's
Chebyshev fits) with the reductions done by ERFA, and roots found by bisection here, for the events
tests (tests/events/PhenomenaTest.cpp).

Needs the Debian packages casacore-data-jpl-de200 and python3-casacore (the DE200 table, read as
tools/fit_ephemeris.py reads it), python3-erfa and python3-numpy.

    tools/events_reference.py YEAR[:DT] ...     writes tests/fixtures/events_YEAR.txt

    tools/events_reference.py --edges YEAR[:DT] ...
                                                writes tests/fixtures/events_edges_YEAR.txt: the
                                                two windows of the span the year's file leaves
                                                out, from its first day to January 1 and from
                                                January 1 of YEAR + 1 to its last day (UT)

    tools/events_reference.py --check PROGRAM YEAR ...
                                                compares `PROGRAM events --year YEAR --format csv`
                                                with the roots found here, writing nothing

DT is the TDT - UT (seconds) of the year's tables, as `deskeph --year YEAR --version` names it
(the header of its year file); for 1991 it is read from src/ephemeris/TimeAndVectors.h.

The reductions, as the program's apparent places make them (geocentric, true equator and
equinox of date):
  - TDB = TDT + erfa.dtdb at the geocentre (the program uses a two-term series; they differ by
    microseconds);
  - the Earth from DE200's Earth-Moon barycentre and geocentric Moon with DE200's EMRAT; the body
    at the time its light left it (light time iterated to 1e-12 day), the geometric distance at the
    instant;
  - deflection of light by the Sun (erfa.ld), annual aberration (erfa.ab, relativistic),
    IAU 1976 precession (erfa.pmat76), IAU 1980 nutation (erfa.nut80, erfa.numat);
  - the ecliptic longitude and latitude from the apparent right ascension and declination with the
    true obliquity erfa.obl80 + the nutation in obliquity; separation from the Sun by erfa.seps.
The event definitions are those of man/deskeph.1 (events). Each function is sampled every
quarter day over the window, each sign change (of the function, or of its rate by central
differences for a turn) bisected to 1e-7 day. What remains between this and the program is the fit
of its tables (under 0.002 arcsecond in direction), its single-precision nutation terms and its
TDB series: a few milliseconds of time for phases, seasons and conjunctions, far less than the 1 s
the tests allow; the tolerances of the turns (1 minute for the Moon's apsides, 10 minutes for
perihelion, aphelion and the elongations, 30 minutes for stations) are set by how flat the
functions are at their turns, not by these differences.

Window: January 1 0h UT of YEAR to January 1 0h UT of YEAR + 1, with the year's TDT - UT from
DT, written in TDT on the window line. With --edges, two windows, each line followed by the
events in it: the span's first day 0h UT (December 15 of YEAR - 1) to January 1 0h UT of YEAR,
and January 1 0h UT of YEAR + 1 to the span's last day 0h UT (January 19), the span's days as
the program's --version names them; DE200 is read past the span for the samples beyond them.
Output lines: event object jd_tdt value (value '-' where the event has none).
"""
import os
import struct
import sys

for _variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_variable, "1")

import numpy as np  # noqa: E402
import erfa  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fit_ephemeris as fe  # noqa: E402

TOOL_NAME = "tools/events_reference.py"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUN, MERCURY, VENUS, EARTH, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO, MOON = range(11)
NAMES = ["SUN", "MERCURY", "VENUS", "EARTH", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE", "PLUTO", "MOON"]
DE_ITEM = {SUN: fe.DE_SUN, MERCURY: fe.DE_MERCURY, VENUS: fe.DE_VENUS, MARS: fe.DE_MARS, JUPITER: fe.DE_JUPITER,
           SATURN: fe.DE_SATURN, URANUS: fe.DE_URANUS, NEPTUNE: fe.DE_NEPTUNE, PLUTO: fe.DE_PLUTO}
C_AU_PER_DAY = 173.1446326846693
KM_PER_AU = 149597870.0  # the program's kilometres per AU, for the Moon's distances
STEP = 0.25


class Places:
    def __init__(self, de, year):
        self.de = de
        self.span = fe.Span(year)

    def _vector(self, item, tdb, derivative=False):
        return self.de.evaluate(self.span, item, tdb - self.span.first, derivative) / self.de.au

    def earth(self, tdb):
        emb = self._vector(fe.DE_EMB, tdb)
        moon = self._vector(fe.DE_MOON, tdb)
        embv = self._vector(fe.DE_EMB, tdb, True)
        moonv = self._vector(fe.DE_MOON, tdb, True)
        k = 1.0 / (1.0 + self.de.emrat)
        return emb - k * moon, embv - k * moonv

    def barycentric(self, body, tdb):
        if body == MOON:
            emb = self._vector(fe.DE_EMB, tdb)
            moon = self._vector(fe.DE_MOON, tdb)
            return emb + moon * (self.de.emrat / (1.0 + self.de.emrat))
        return self._vector(DE_ITEM[body], tdb)

    def place(self, body, tdt):
        """lon, lat (deg, true ecliptic of date), distance (AU, geometric), ra, dec (rad)."""
        tdt = np.atleast_1d(np.asarray(tdt, dtype=np.float64))
        tdb = tdt + erfa.dtdb(tdt, 0.0, 0.0, 0.0, 0.0, 0.0) / 86400.0
        e, ev = self.earth(tdb)
        sun = self._vector(fe.DE_SUN, tdb)
        b0 = self.barycentric(body, tdb)
        distance = np.linalg.norm(b0 - e, axis=1)
        tau = distance / C_AU_PER_DAY
        for _ in range(10):
            p = self.barycentric(body, tdb - tau) - e
            tau = np.linalg.norm(p, axis=1) / C_AU_PER_DAY
        eh = e - sun
        em = np.linalg.norm(eh, axis=1)
        pn = p / np.linalg.norm(p, axis=1)[:, None]
        if body != SUN:
            q = self.barycentric(body, tdb - tau) - self._vector(fe.DE_SUN, tdb - tau)
            qn = q / np.linalg.norm(q, axis=1)[:, None]
            pn = erfa.ld(1.0, pn, qn, eh / em[:, None], em, 1e-9)
        v = ev / C_AU_PER_DAY
        bm1 = np.sqrt(1.0 - np.sum(v * v, axis=1))
        pn = erfa.ab(pn, v, em, bm1)
        precession = erfa.pmat76(tdb, 0.0)
        dpsi, deps = erfa.nut80(tdb, 0.0)
        epsa = erfa.obl80(tdb, 0.0)
        nutation = erfa.numat(epsa, dpsi, deps)
        r = np.einsum("nij,njk->nik", nutation, precession)
        x = np.einsum("nij,nj->ni", r, pn)
        ra, dec = erfa.c2s(x)
        eps = epsa + deps
        ye = x[:, 1] * np.cos(eps) + x[:, 2] * np.sin(eps)
        ze = x[:, 2] * np.cos(eps) - x[:, 1] * np.sin(eps)
        lon = np.degrees(np.arctan2(ye, x[:, 0])) % 360.0
        lat = np.degrees(np.arctan2(ze, np.hypot(x[:, 0], ye)))
        return lon, lat, distance, ra, dec


def signed(d):
    return (np.asarray(d) + 180.0) % 360.0 - 180.0


def crossings(f, times, rising_only=False):
    """Zeros of f (array function) between the samples: bisection to 1e-7 day."""
    values = f(times)
    a, b = times[:-1], times[1:]
    fa, fb = values[:-1], values[1:]
    pick = (np.sign(fa) != np.sign(fb)) & (np.abs(fb - fa) < 180.0)
    if rising_only:
        pick &= fb > fa
    a, b, fa = a[pick], b[pick], fa[pick]
    rising = (values[1:][pick] > fa)
    for _ in range(60):
        if len(a) == 0 or np.max(b - a) < 1e-7:
            break
        m = 0.5 * (a + b)
        fm = f(m)
        left = np.sign(fm) == np.sign(fa)
        a = np.where(left, m, a)
        fa = np.where(left, fm, fa)
        b = np.where(left, b, m)
    return 0.5 * (a + b), rising


def turns(f, times, h, period=0.0):
    """Turns of f: zeros of its central-difference rate; (jd, is maximum)."""
    def rate(t):
        d = f(t + h) - f(t - h)
        if period:
            d = signed(d)
        return d / (2.0 * h)
    roots, rising = crossings(rate, times)
    return roots, ~rising


def phenomena(places, start, end):
    times = np.append(np.arange(start, end, STEP), end)
    wide = np.append(np.arange(start - 1.0, end + 1.0, STEP), end + 1.0)

    def at(body, t):
        return places.place(body, t)

    def lon(body):
        return lambda t: at(body, t)[0]

    events = []

    def add(name, body, jds, values=None):
        for i, jd in enumerate(np.atleast_1d(jds)):
            if start <= jd <= end:
                events.append((jd, name, body, None if values is None else float(np.atleast_1d(values)[i])))

    for k, name in enumerate(["new-moon", "first-quarter", "full-moon", "last-quarter"]):
        roots, _ = crossings(lambda t: signed(lon(MOON)(t) - lon(SUN)(t) - 90.0 * k), times, True)
        add(name, "MOON", roots)
    for k, name in enumerate(["march-equinox", "june-solstice", "september-equinox", "december-solstice"]):
        roots, _ = crossings(lambda t: signed(lon(SUN)(t) - 90.0 * k), times, True)
        add(name, "SUN", roots)
    roots, maximum = turns(lambda t: at(SUN, t)[2], wide, 0.05)
    for r, m in zip(roots, maximum):
        add("aphelion" if m else "perihelion", "EARTH", [r], [at(SUN, r)[2][0]])
    roots, maximum = turns(lambda t: at(MOON, t)[2], wide, 0.01)
    for r, m in zip(roots, maximum):
        add("apogee" if m else "perigee", "MOON", [r], [at(MOON, r)[2][0] * KM_PER_AU])
    for planet in range(MERCURY, PLUTO + 1):
        if planet == EARTH:
            continue
        inner = planet in (MERCURY, VENUS)
        roots, _ = crossings(lambda t: signed(lon(planet)(t) - lon(SUN)(t)), times)
        for r in roots:
            p, s = at(planet, r), at(SUN, r)
            name = "conjunction" if not inner else ("inferior-conjunction" if p[2][0] < s[2][0]
                                                     else "superior-conjunction")
            add(name, NAMES[planet], [r], [p[1][0] - s[1][0]])
        if not inner:
            roots, _ = crossings(lambda t: signed(lon(planet)(t) - lon(SUN)(t) - 180.0), times)
            for r in roots:
                add("opposition", NAMES[planet], [r], [at(planet, r)[2][0]])
        else:
            def separation(t):
                p, s = at(planet, t), at(SUN, t)
                return np.degrees(erfa.seps(p[3], p[4], s[3], s[4]))
            roots, maximum = turns(separation, wide, 0.05)
            for r, m in zip(roots, maximum):
                if m:
                    east = signed(lon(planet)(r) - lon(SUN)(r))[0] > 0.0
                    add("greatest-elongation-east" if east else "greatest-elongation-west", NAMES[planet], [r],
                        [separation(np.array([r]))[0]])
        roots, maximum = turns(lon(planet), wide, 0.05, 360.0)
        for r, m in zip(roots, maximum):
            add("station-retrograde" if m else "station-direct", NAMES[planet], [r])
    planets = [MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE]
    for planet in planets:
        roots, _ = crossings(lambda t: signed(lon(MOON)(t) - lon(planet)(t)), times, True)
        for r in roots:
            add("moon-conjunction", NAMES[planet], [r], [at(MOON, r)[1][0] - at(planet, r)[1][0]])
    for i, first in enumerate(planets):
        for second in planets[i + 1:]:
            roots, _ = crossings(lambda t: signed(lon(first)(t) - lon(second)(t)), times)
            for r in roots:
                add("planet-conjunction", NAMES[first] + "/" + NAMES[second], [r],
                    [at(first, r)[1][0] - at(second, r)[1][0]])
    return sorted(events)


def year_delta_t(year):
    """TDT - UT (s) of the year's tables: the deskeph year file's header field, or 1991's built-in."""
    if year == 1991:
        for line in open(os.path.join(ROOT, "src/ephemeris/TimeAndVectors.h")):
            if "deltaT" in line and "constexpr" in line:
                return float(line.split("=")[1].split(";")[0])
    sys.exit("give the year's TDT - UT with --delta-t")


# How closely the program's instants must agree, seconds (the events tests use the same).
def tolerance(name):
    if name in ("perigee", "apogee"):
        return 60.0
    if name in ("perihelion", "aphelion") or name.startswith("greatest-elongation"):
        return 600.0
    if name.startswith("station"):
        return 1800.0
    return 1.0


def check(program, years, de):
    """Compares the program's csv of each year with the roots found here; status 1 on a problem."""
    import csv
    import io
    import subprocess
    worst = {}
    problems = 0
    for year in years:
        version = subprocess.run([program, "--year", str(year), "--version"], capture_output=True, text=True).stdout
        dt = float(version.split("TDT - UT ")[1].split(" s")[0])
        start = fe.julian_day_number(year, 1, 1) + 0.5 + dt / 86400.0
        end = fe.julian_day_number(year + 1, 1, 1) + 0.5 + dt / 86400.0
        reference = {}
        for jd, name, body, _ in phenomena(Places(de, year), start, end):
            reference.setdefault((name, body), []).append(jd)
        output = subprocess.run([program, "events", "--year", str(year), "--format", "csv"], capture_output=True,
                                text=True, check=True).stdout
        ours = {}
        for row in csv.DictReader(io.StringIO(output)):
            ours.setdefault((row["event"], row["object"]), []).append(float(row["julian_date_tdt"]))
        for key in sorted(set(reference) | set(ours)):
            a, b = sorted(reference.get(key, [])), sorted(ours.get(key, []))
            if len(a) != len(b):
                print("%d %s %s: %d in the reference, %d from the program" % (year, key[0], key[1], len(a), len(b)))
                problems += 1
                continue
            for x, y in zip(a, b):
                seconds = abs(x - y) * 86400.0
                worst[key[0]] = max(worst.get(key[0], 0.0), seconds)
                if seconds > tolerance(key[0]):
                    print("%d %s %s at %.6f: %.3f s apart" % (year, key[0], key[1], x, seconds))
                    problems += 1
        print("%d: %d events" % (year, sum(len(v) for v in reference.values())), flush=True)
    for name in sorted(worst):
        print("worst %-26s %8.3f s" % (name, worst[name]))
    print("problems: %d" % problems)
    return 1 if problems else 0


def write_edges(arg, de):
    year_text, _, delta = arg.partition(":")
    year = int(year_text)
    dt = float(delta) if delta else year_delta_t(year)
    span = fe.Span(year)
    windows = [(span.first, fe.julian_day_number(year, 1, 1) + 0.5),
               (fe.julian_day_number(year + 1, 1, 1) + 0.5, span.last)]
    path = os.path.join(ROOT, "tests/fixtures/events_edges_%d.txt" % year)
    count = 0
    with open(path, "w") as out:
        out.write("# Written by %s --edges from JPL DE200 with ERFA's reductions; do not edit.\n" % TOOL_NAME)
        out.write("# window year start_tdt end_tdt dt, then its events: event object jd_tdt value\n")
        for start_ut, end_ut in windows:
            start, end = start_ut + dt / 86400.0, end_ut + dt / 86400.0
            out.write("window %d %.10f %.10f %.3f\n" % (year, start, end, dt))
            for jd, name, body, value in phenomena(Places(de, year), start, end):
                out.write("%s %s %.9f %s\n" % (name, body, jd, "-" if value is None else "%.9f" % value))
                count += 1
    print("%s: %d events" % (path, count))


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    de = fe.De200(fe.DE200_PATH)
    if args[0] == "--check":
        sys.exit(check(args[1], [int(a) for a in args[2:]], de))
    if args[0] == "--edges":
        for arg in args[1:]:
            write_edges(arg, de)
        return
    for arg in args:
        year_text, _, delta = arg.partition(":")
        year = int(year_text)
        dt = float(delta) if delta else year_delta_t(year)
        start_ut = fe.julian_day_number(year, 1, 1) + 0.5  # its day numbers are those of 0h
        end_ut = fe.julian_day_number(year + 1, 1, 1) + 0.5
        start, end = start_ut + dt / 86400.0, end_ut + dt / 86400.0
        events = phenomena(Places(de, year), start, end)
        path = os.path.join(ROOT, "tests/fixtures/events_%d.txt" % year)
        with open(path, "w") as out:
            out.write("# Written by %s from JPL DE200 with ERFA's reductions; do not edit.\n" % TOOL_NAME)
            out.write("# event object jd_tdt value (AU, km or degrees as the events report; - for none)\n")
            out.write("window %d %.10f %.10f %.3f\n" % (year, start, end, dt))
            for jd, name, body, value in events:
                out.write("%s %s %.9f %s\n" % (name, body, jd, "-" if value is None else "%.9f" % value))
        print("%s: %d events" % (path, len(events)))


if __name__ == "__main__":
    main()
