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
The event definitions are those of man/deskeph.1 (events) and docs/phenomena.md: the Moon's
node passages (latitude zero) and extreme declinations, Venus' greatest brilliancy (the physical
ephemeris' magnitude, both bodies at the date less the light time, at a minimum nearer than
1 AU), the planets' perihelia and aphelia (the geometric heliocentric distance, rate steps of
0.05 day to Mars, 2 days beyond), the conjunctions with the zodiac's bright stars (their
catalog data read from src/catalog/BuiltInStars.cpp, moved linearly, seen from the barycentric
Earth, then deflection, aberration, precession and nutation; under 5 degrees of latitude). Each function is sampled every
quarter day over the window, each sign change (of the function, or of its rate by central
differences for a turn) bisected to 1e-7 day. What remains between this and the program is the fit
of its tables (under 0.002 arcsecond in direction), its single-precision nutation terms and its
TDB series: a few milliseconds of time for phases, seasons and conjunctions, far less than the 1 s
the tests allow; the tolerances of the turns (1 minute for the Moon's apsides and declinations
and the inner planets' apsides, 10 minutes for the Earth's perihelion and aphelion and the
elongations, 30 minutes for stations, 1 hour for the outer planets' apsides and greatest
brilliancy) are set by how flat the functions are at their turns, not by these differences.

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

    def heliocentric(self, body, t):
        """The body's geometric heliocentric vector (AU) at the ephemeris date t."""
        if body == EARTH:
            return self.earth(t)[0] - self._vector(fe.DE_SUN, t)
        return self.barycentric(body, t) - self._vector(fe.DE_SUN, t)

    def venus_magnitude(self, tdt):
        """Venus' visual magnitude as the physical ephemeris defines it: both bodies at the date less
        the geometric light time (so that their difference holds light time and aberration), the
        Astronomical Almanac's V(1,0) = -4.40 and phase polynomial."""
        t = np.atleast_1d(np.asarray(tdt, dtype=np.float64))
        v0, e0 = self.heliocentric(VENUS, t), self.heliocentric(EARTH, t)
        tau = np.linalg.norm(v0 - e0, axis=1) * KM_PER_AU / 299792.458 / 86400.0
        v, e = self.heliocentric(VENUS, t - tau), self.heliocentric(EARTH, t - tau)
        r = np.linalg.norm(v, axis=1)
        g = v - e
        delta = np.linalg.norm(g, axis=1)
        i = np.degrees(np.arccos(np.clip(np.sum(v * g, axis=1) / (r * delta), -1.0, 1.0)))
        x = i / 100.0
        return -4.40 + 5.0 * np.log10(r * delta) + ((-0.65 * x + 2.39) * x + 0.09) * x, delta

    def star_place(self, star, tdt):
        """lon, lat (deg, true ecliptic of date) of a catalog star: its J2000.0 place and space
        motion moved linearly to the date, seen from the barycentric Earth (parallax), then
        deflection, aberration, precession and nutation as for the bodies."""
        ra, dec, pm_ra, pm_dec, parallax, rv = star
        tdt = np.atleast_1d(np.asarray(tdt, dtype=np.float64))
        tdb = tdt + erfa.dtdb(tdt, 0.0, 0.0, 0.0, 0.0, 0.0) / 86400.0
        r = 206264.80624709636 / parallax
        a, d = np.radians(ra * 15.0), np.radians(dec)
        unit = np.array([np.cos(d) * np.cos(a), np.cos(d) * np.sin(a), np.sin(d)])
        east = np.array([-np.sin(a), np.cos(a), 0.0])
        north = np.array([-np.sin(d) * np.cos(a), -np.sin(d) * np.sin(a), np.cos(d)])
        # Proper motions in seconds of time and arcseconds per Julian century.
        per_day = r / 206264.80624709636 / 36525.0
        velocity = (pm_ra * 15.0 * np.cos(d) * per_day * east + pm_dec * per_day * north
                    + rv * 86400.0 / KM_PER_AU * unit)
        star_at = r * unit[None, :] + velocity[None, :] * (tdt - 2451545.0)[:, None]
        e, ev = self.earth(tdb)
        sun = self._vector(fe.DE_SUN, tdb)
        p = star_at - e
        pn = p / np.linalg.norm(p, axis=1)[:, None]
        eh = e - sun
        em = np.linalg.norm(eh, axis=1)
        q = star_at - sun
        qn = q / np.linalg.norm(q, axis=1)[:, None]
        pn = erfa.ld(1.0, pn, qn, eh / em[:, None], em, 1e-9)
        v = ev / C_AU_PER_DAY
        pn = erfa.ab(pn, v, em, np.sqrt(1.0 - np.sum(v * v, axis=1)))
        return self._ecliptic(pn, tdb)[:2]

    def _ecliptic(self, pn, tdb):
        precession = erfa.pmat76(tdb, 0.0)
        dpsi, deps = erfa.nut80(tdb, 0.0)
        epsa = erfa.obl80(tdb, 0.0)
        x = np.einsum("nij,njk,nk->ni", erfa.numat(epsa, dpsi, deps), precession, pn)
        eps = epsa + deps
        ye = x[:, 1] * np.cos(eps) + x[:, 2] * np.sin(eps)
        ze = x[:, 2] * np.cos(eps) - x[:, 1] * np.sin(eps)
        ra, dec = erfa.c2s(x)
        return (np.degrees(np.arctan2(ye, x[:, 0])) % 360.0, np.degrees(np.arctan2(ze, np.hypot(x[:, 0], ye))),
                ra, dec)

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
    almanac_phenomena(places, times, wide, at, lon, add)
    return sorted(events)


# The stars of the star conjunctions: the built-in list's proper name and its catalog data, read
# from the list the program is built with (src/catalog/BuiltInStars.cpp, written from public
# catalogs by tools/make_star_list.py).
ZODIAC_STARS = ["ALCYONE", "ALDEBARA", "POLLUX", "REGULUS", "SPICA", "ANTARES"]
STAR_LIMIT = 5.0  # degrees of latitude difference


def zodiac_stars():
    stars = {}
    lines = open(os.path.join(ROOT, "src/catalog/BuiltInStars.cpp")).read().split("\n")
    for i, line in enumerate(lines):
        if "MakeName8(" not in line:
            continue
        name2 = line.split("MakeName8(")[2].split(")")[0].strip('"').strip()
        if name2 in ZODIAC_STARS:
            fields = [f.strip().rstrip("f") for f in lines[i + 1].strip().rstrip("},").split(",")]
            ra, dec, pm_ra, pm_dec, parallax, rv = (float(f) for f in fields[:6])
            stars[name2] = (ra, dec, pm_ra, pm_dec, parallax, rv)
    return [(name, stars[name]) for name in ZODIAC_STARS]


def almanac_phenomena(places, times, wide, at, lon, add):
    """The Moon's nodes and extreme declinations, Venus' greatest brilliancy, the planets'
    perihelia and aphelia, the star conjunctions."""
    roots, rising = crossings(lambda t: at(MOON, t)[1], times)
    for r, up in zip(roots, rising):
        add("moon-ascending-node" if up else "moon-descending-node", "MOON", [r], [at(MOON, r)[0][0]])
    roots, maximum = turns(lambda t: np.degrees(at(MOON, t)[4]), wide, 0.01)
    for r, m in zip(roots, maximum):
        add("moon-north-declination" if m else "moon-south-declination", "MOON", [r], [np.degrees(at(MOON, r)[4][0])])
    roots, maximum = turns(lambda t: places.venus_magnitude(t)[0], wide, 0.05)
    for r, m in zip(roots, maximum):
        magnitude, delta = places.venus_magnitude(r)
        if not m and delta[0] < 1.0:
            add("greatest-brilliancy", "VENUS", [r], [magnitude[0]])
    for planet in (MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, PLUTO):
        h = 0.05 if planet <= MARS else 2.0
        distance = lambda t, planet=planet: np.linalg.norm(places.heliocentric(planet, np.atleast_1d(t)), axis=1)
        roots, maximum = turns(distance, wide, h)
        for r, m in zip(roots, maximum):
            add("aphelion" if m else "perihelion", NAMES[planet], [r], [distance(r)[0]])
    for name, star in zodiac_stars():
        for body in (MOON, MERCURY, VENUS, MARS, JUPITER, SATURN):
            roots, _ = crossings(lambda t: signed(lon(body)(t) - places.star_place(star, t)[0]), times, body == MOON)
            for r in roots:
                difference = at(body, r)[1][0] - places.star_place(star, r)[1][0]
                if abs(difference) < STAR_LIMIT:
                    add("star-conjunction", NAMES[body] + "/" + name, [r], [difference])


def year_delta_t(year):
    """TDT - UT (s) of the year's tables: the deskeph year file's header field, or 1991's built-in."""
    if year == 1991:
        for line in open(os.path.join(ROOT, "src/ephemeris/TimeAndVectors.h")):
            if "deltaT" in line and "constexpr" in line:
                return float(line.split("=")[1].split(";")[0])
    sys.exit("give the year's TDT - UT with --delta-t")


# How closely the program's instants must agree, seconds (the events tests use the same).
def tolerance(name, body=""):
    if name in ("perihelion", "aphelion") and body in ("MERCURY", "VENUS", "MARS"):
        return 60.0
    if name in ("perihelion", "aphelion") and body not in ("", "EARTH"):
        return 3600.0
    if name == "greatest-brilliancy":
        return 3600.0
    if name in ("perigee", "apogee") or name.startswith("moon-") and name.endswith("-declination"):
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
            # Occultations and transits have their own checks (compare_occultations_with_swetest.py,
            # transits_reference.py).
            if row["event"] in ("occultation", "transit"):
                continue
            ours.setdefault((row["event"], row["object"]), []).append(float(row["julian_date_tdt"]))
        # The eclipses are checked against swetest (tools/compare_eclipses_with_swetest.py).
        for key in sorted(k for k in set(reference) | set(ours) if not k[0].endswith("-eclipse")):
            a, b = sorted(reference.get(key, [])), sorted(ours.get(key, []))
            if len(a) != len(b):
                print("%d %s %s: %d in the reference, %d from the program" % (year, key[0], key[1], len(a), len(b)))
                problems += 1
                continue
            for x, y in zip(a, b):
                seconds = abs(x - y) * 86400.0
                label = key[0]
                if key[0] in ("perihelion", "aphelion"):
                    label += " " + key[1]
                elif key[0] == "star-conjunction":
                    label += " MOON" if key[1].startswith("MOON/") else " planets"
                worst[label] = max(worst.get(label, 0.0), seconds)
                if seconds > tolerance(key[0], key[1]):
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
