#!/usr/bin/python3
"""Fits the stored ephemeris of deskeph to JPL DE200: the built-in 1991 tables and a year file
for every year from 1960 to 2059.

Needs the Debian packages casacore-data-jpl-de200 (the ephemeris), python3-casacore (its reader)
and python3-numpy:
    apt-get install -y casacore-data-jpl-de200 python3-casacore python3-numpy
Run with the system interpreter, from anywhere:
    /usr/bin/python3 tools/fit_ephemeris.py [--jobs N] [--years FIRST-LAST] [--built-in]

Input:   /usr/share/casacore/data/ephemerides/DE200 (a casacore table of the DE200 records), and
         data/ephemeris/delta-t.txt (TDT - UT per year, written by tools/make_delta_t.py).
Outputs (paths relative to the repository root):
    data/ephemeris/YYYY.eph             one year file per year (format: docs/ephemeris-fit.md);
                                        1991.eph holds the built-in tables of
                                        src/ephemeris/EphemerisTables.cpp unchanged
    tests/fixtures/de200_vectors_YYYY.txt  DE200 vectors at 51 dates of the test years
With --built-in only (the 1991 tables compiled into the program):
    src/ephemeris/EphemerisTables.cpp   the twelve Chebyshev tables, as C++ constants
    tests/fixtures/de200_vectors.txt    DE200 vectors at 51 dates, for the unit tests
Prints the largest error of every table against DE200 at full and reduced accuracy, over all the
years fitted, and the largest jump between consecutive sub-intervals of the Earth and Moon tables;
exits with status 1 when the geocentric direction of a body from the fitted tables of a year is
0.002 arcsecond or more from DE200's, or when the 1991 tables pass their own figures.

Each year's span is the 400 days from December 15 of the year before, 0h TDB: 1991's is 1990
Dec 15 to 1992 Jan 19; in a leap year it ends on January 18 (same length, same sub-intervals).

Each series is the Chebyshev interpolant of DE200 at the N Chebyshev-Lobatto points (the extrema
of T_(N-1), both ends of the sub-interval included; N the coefficient count of the table). The
ends make consecutive Earth and Moon sub-intervals continuous; the coefficients follow from DE200
alone (their last bit may depend on the numpy build).
"""

import argparse
import math
import multiprocessing
import os
import re
import struct
import sys
import zlib

# One BLAS thread per process: the years are fitted in forked processes, and a BLAS thread pool
# does not survive a fork (the children wait on it for ever).
for _variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_variable, "1")

import numpy as np  # noqa: E402 (after the thread settings)
from casacore.tables import table  # noqa: E402

DE200_PATH = "/usr/share/casacore/data/ephemerides/DE200"
TOOL_NAME = "tools/fit_ephemeris.py"

BUILT_IN_YEAR = 1991
FIRST_YEAR = 1960
LAST_YEAR = 2059
# The years whose DE200 vectors the unit tests compare with their year files.
FIXTURE_YEARS = (1960, 2000, 2024, 2027, 2049, 2059)
HALF_SPAN = 200.0
MJD_OFFSET = 2400000.5

# Largest full-accuracy error (AU; Earth velocity AU/day) of the built-in 1991 tables, table by
# table: the figures of docs/accuracy.md, rounded up in their second digit. The same series
# lengths cannot hold them in every year (Saturn's six terms, for one, follow its motion less well
# when Jupiter pulls it harder), so they are printed beside each table's worst year for
# comparison, and enforced for 1991 only.
LIMITS_1991 = [2.4e-9, 6.5e-10, 6.2e-10, 2.1e-10, 4.7e-10, 4.7e-10, 2.4e-9, 2.8e-11, 5.7e-12,
               4.7e-12, 1.1e-11, 1.5e-7]
# What a user sees of a table's error: the direction from the Earth's centre to the body (the Sun,
# the Moon, a planet), fitted tables against DE200. Every year must keep it below this, a fifth of
# the last digit of the printed declinations (0.01 arcsecond); 1991 reaches 0.0008 (the Moon).
DIRECTION_LIMIT_ARCSEC = 0.002
ARCSEC_PER_RADIAN = 206264.8062470964


def julian_day_number(year, month, day):
    """Day number of a calendar date, the integer formula of the program's date input."""
    def div(a, b):
        return int(a / b)  # truncating, as the program's 32-bit divisions
    return (367 * year - div(7 * (year + div(month + 9, 12)), 4) + div(275 * month, 9) + day
            + 1721013)


class Span:
    """The 400 days of a year's tables, from December 15 of the year before, 0h TDB."""

    def __init__(self, year):
        self.year = year
        self.first = julian_day_number(year - 1, 12, 15) + 0.5
        self.last = self.first + 2.0 * HALF_SPAN
        self.mid = self.first + HALF_SPAN
        # Times inside the tool are days since first, which keeps the node dates exact to 1e-13 day.
        self.first_mjd = self.first - MJD_OFFSET


BUILT_IN_SPAN = Span(BUILT_IN_YEAR)

# DE200 items, in the order of the Description keyword of column x.
DE_MERCURY, DE_VENUS, DE_EMB, DE_MARS, DE_JUPITER, DE_SATURN, DE_URANUS, DE_NEPTUNE, DE_PLUTO, \
    DE_MOON, DE_SUN = range(11)

# name, sub-intervals S, coefficients N, reduced count; table index = position in this list.
TABLES = [
    ("Sun", 1, 40, 16),
    ("Mercury", 1, 200, 120),
    ("Venus", 1, 40, 20),
    ("Earth", 5, 50, 20),
    ("Mars", 1, 24, 14),
    ("Jupiter", 1, 10, 6),
    ("Saturn", 1, 6, 4),
    ("Uranus", 1, 6, 4),
    ("Neptune", 1, 6, 4),
    ("Pluto", 1, 6, 4),
    ("Moon", 5, 80, 50),
    ("EarthVelocity", 1, 120, 10),
]

# Saturn's table is not fitted: the program carries this reference series, given to ten
# significant digits, as it stands. The fit agrees with it to within 3e-9 AU per coefficient
# (the rounding to ten digits of the largest ones).
SATURN_INDEX = 6
SATURN_SERIES = [
    [10.79272782, 0.8750602782, -0.01617453983, -0.0004608532361, 2.448058798e-06, 5.217965904e-08],
    [-15.2527596, 0.5708262401, 0.02285856144, -0.0002500402537, -5.510586547e-06, 1.415341511e-09],
    [-6.763558379, 0.1981128787, 0.01013624774, -8.343249966e-05, -2.381290221e-06, -1.679890893e-09],
]

ERROR_CHECK_STEP = 400.0 / 4096.0  # 4097 dates, each exactly representable
FIXTURE_DATE_COUNT = 50


class De200:
    """Reader of the DE200 table: positions (km) and velocities (km/day) of its items."""

    def __init__(self, path):
        t = table(path, ack=False)
        self.record_mjd = np.array(t.getcol("MJD"), dtype=np.float64)
        self.coefficients = np.array(t.getcol("x"), dtype=np.float64)
        keywords = t.getkeywords()
        self.au = float(keywords["AU"])
        self.emrat = float(keywords["EMRAT"])
        description = np.array(t.getcoldesc("x")["keywords"]["Description"]).reshape(3, 13)
        t.close()
        # The casacore rows lack the two date words that open a JPL record.
        self.item_start = description[0] - 3
        self.item_count = description[1]
        self.item_subintervals = description[2]
        self.record_length = float(self.record_mjd[1] - self.record_mjd[0])
        steps = np.diff(self.record_mjd)
        if not np.all(steps == self.record_length):
            sys.exit("DE200 records are not equally spaced")

    def evaluate(self, span, item, days, derivative=False):
        """Item at days since span.first (array): (n, 3) km, or km/day with derivative."""
        days = np.asarray(days, dtype=np.float64)
        # Offset of span.first from the first record, exact: both are whole or half days.
        base = span.first_mjd - self.record_mjd[0]
        record = np.floor((base + days) / self.record_length).astype(np.int64)
        inside = (base - record * self.record_length) + days
        # The quotient may round across a record boundary; the offset inside the record decides.
        before = inside < 0.0
        record[before] -= 1
        inside[before] += self.record_length
        if np.any(inside < 0.0) or np.any(inside > self.record_length):
            sys.exit("DE200 record selection failed")
        count = int(self.item_count[item])
        subintervals = int(self.item_subintervals[item])
        length = self.record_length / subintervals
        sub = np.minimum(np.floor(inside / length).astype(np.int64), subintervals - 1)
        tau = 2.0 * (inside - sub * length) / length - 1.0
        t_poly = np.zeros((len(days), count))
        t_poly[:, 0] = 1.0
        t_poly[:, 1] = tau
        for j in range(2, count):
            t_poly[:, j] = 2.0 * tau * t_poly[:, j - 1] - t_poly[:, j - 2]
        if derivative:
            d_poly = np.zeros((len(days), count))
            d_poly[:, 1] = 1.0
            for j in range(2, count):
                d_poly[:, j] = 2.0 * t_poly[:, j - 1] + 2.0 * tau * d_poly[:, j - 1] - d_poly[:, j - 2]
            basis = d_poly * (2.0 / length)
        else:
            basis = t_poly
        result = np.zeros((len(days), 3))
        for coordinate in range(3):
            first = self.item_start[item] + sub * 3 * count + coordinate * count
            columns = first[:, None] + np.arange(count)[None, :]
            values = self.coefficients[record[:, None], columns]
            result[:, coordinate] = np.sum(values * basis, axis=1)
        return result


def series_values(de, span, index, days):
    """The quantity of table index at days since span.first: (n, 3) AU or AU/day."""
    au = de.au
    if index == 0:
        return de.evaluate(span, DE_SUN, days) / au
    if index == 3:
        return (de.evaluate(span, DE_EMB, days)
                - de.evaluate(span, DE_MOON, days) / (1.0 + de.emrat)) / au
    if index == 10:
        return de.evaluate(span, DE_MOON, days) / au
    if index == 11:
        return (de.evaluate(span, DE_EMB, days, True)
                - de.evaluate(span, DE_MOON, days, True) / (1.0 + de.emrat)) / au
    item = {1: DE_MERCURY, 2: DE_VENUS, 4: DE_MARS, 5: DE_JUPITER, 6: DE_SATURN,
            7: DE_URANUS, 8: DE_NEPTUNE, 9: DE_PLUTO}[index]
    return de.evaluate(span, item, days) / au


def fit_table(de, span, index, subintervals, count):
    """Chebyshev interpolation at the Chebyshev-Lobatto points of each sub-interval.

    The N points are the extrema cos(pi m / (N - 1)) of T_(N-1), both ends included, so the
    series of neighbouring sub-intervals meet DE200, and each other, at their common boundary.
    Returns the array [coordinate][sub-interval][coefficient] in the a(0)/2 convention.
    """
    length = 2.0 * HALF_SPAN / subintervals
    half = length / 2.0
    m = np.arange(count)
    nodes = np.cos(math.pi * m / (count - 1))
    weights = np.ones(count)
    weights[0] = weights[-1] = 0.5
    cosines = np.cos(math.pi * np.outer(np.arange(count), m) / (count - 1)) * weights[None, :]
    coefficients = np.zeros((3, subintervals, count))
    for k in range(subintervals):
        centre = k * length + half
        values = series_values(de, span, index, centre + half * nodes)
        for coordinate in range(3):
            series = (2.0 / (count - 1)) * (cosines @ values[:, coordinate])
            # The interpolant carries the highest term with half weight, like a(0).
            series[-1] /= 2.0
            coefficients[coordinate, k, :] = series
    return coefficients


def clenshaw(a, tau):
    """a(0)/2 + sum a(j) T_j(tau) for coefficient rows a (n, N) at tau (n)."""
    b1 = a[:, -1].copy()
    b2 = np.zeros_like(tau)
    b3 = np.zeros_like(tau)
    x2 = 2.0 * tau
    for j in range(a.shape[1] - 2, -1, -1):
        following = a[:, j] + x2 * b1 - b2
        b3, b2, b1 = b2, b1, following
    return (b1 - b3) / 2.0


def evaluate_fit(span, coefficients, dates, n):
    """Fitted table at TDB Julian dates, with the first n coefficients: (len, 3)."""
    subintervals = coefficients.shape[1]
    dates = np.asarray(dates, dtype=np.float64)
    if subintervals == 1:
        sub = np.zeros(len(dates), dtype=np.int64)
        tau = (dates - span.mid) / HALF_SPAN
    else:
        half = HALF_SPAN / subintervals
        sub = np.minimum(np.trunc((dates - span.first) / (2.0 * half)).astype(np.int64),
                         subintervals - 1)
        tau = (dates - (span.first + 2.0 * half * sub + half)) / half
    result = np.zeros((len(dates), 3))
    for coordinate in range(3):
        result[:, coordinate] = clenshaw(coefficients[coordinate, sub, :n], tau)
    return result


def format_double(value):
    return "%.16e" % value


def write_tables(path, fits):
    lines = [
        "// Generated by tools/fit_ephemeris.py from JPL DE200",
        "// (" + DE200_PATH + ", Debian package casacore-data-jpl-de200). Do not edit;",
        "// rerun the tool instead.",
        "//",
        "// Chebyshev series over TDB 2448240.5 .. 2448640.5, J2000.0 mean equator and equinox,",
        "// AU (Earth velocity AU/day); Earth = EMB - Moon / (1 + EMRAT), Moon geocentric.",
        "// Each series interpolates DE200 at the Chebyshev-Lobatto points of its sub-interval.",
        "#include \"ephemeris/EphemerisTables.h\"",
        "",
        "namespace deskeph::ephemeris {",
        "",
        "namespace {",
        "",
    ]
    for (name, subintervals, count, _), coefficients in zip(TABLES, fits):
        total = 3 * subintervals * count
        lines.append("// %s: %d sub-interval(s) x %d coefficients, x then y then z." % (name, subintervals, count))
        lines.append("constexpr double k%sCoefficients[%d] = {" % (name, total))
        flat = coefficients.reshape(-1)
        for start in range(0, total, 3):
            lines.append("    " + " ".join(format_double(v) + "," for v in flat[start:start + 3]))
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace")
    lines.append("")
    lines.append("constexpr EphemerisTable kEphemerisTables[kEphemerisTableCount] = {")
    for name, subintervals, count, reduced in TABLES:
        lines.append("    {%d, %d, %d, k%sCoefficients}," % (subintervals, count, reduced, name))
    lines.append("};")
    lines.append("")
    lines.append("}  // namespace deskeph::ephemeris")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def fixture_days():
    """Days since the first date: every 8 days with a varying binary fraction, the Earth and Moon
    sub-interval boundaries exactly, and the last date."""
    days = []
    for i in range(FIXTURE_DATE_COUNT):
        fraction = 0.0 if i % 10 == 0 else ((i * 37) % 64) / 64.0
        days.append(8.0 * i + fraction)
    days.append(2.0 * HALF_SPAN)
    return np.array(days)


def write_fixture(path, de, span):
    days = fixture_days()
    lines = [
        "# Written by tools/fit_ephemeris.py from JPL DE200 (" + DE200_PATH + ").",
        "# Vectors taken from DE200 itself, not from the fitted tables.",
        "# Columns: TDB Julian date, table (0 Sun .. 9 Pluto barycentric, 3 Earth = EMB - Moon/(1+EMRAT),",
        "# 10 Moon geocentric, 11 Earth barycentric velocity), x, y, z in AU (11: AU/day),",
        "# J2000.0 mean equator and equinox.",
    ]
    if span.year != BUILT_IN_YEAR:
        lines.append("# Year %d: span TDB %.1f .. %.1f." % (span.year, span.first, span.last))
    vectors = [series_values(de, span, index, days) for index in range(len(TABLES))]
    for row, day in enumerate(days):
        date = span.first + day
        for index in range(len(TABLES)):
            v = vectors[index][row]
            lines.append("%.9f %2d %s %s %s" % (date, index, format_double(v[0]),
                                                format_double(v[1]), format_double(v[2])))
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def fit_errors(de, span, fits):
    """Per table: largest error at full accuracy, at reduced accuracy (both at 4097 dates), at
    full accuracy at the fixture dates; then the largest Earth and Moon boundary jumps, full and
    reduced."""
    days = np.arange(4097) * ERROR_CHECK_STEP
    dates = span.first + days
    fixture = fixture_days()
    errors = []
    for index, ((_, _, count, reduced), coefficients) in enumerate(zip(TABLES, fits)):
        reference = series_values(de, span, index, days)
        full_error = np.max(np.linalg.norm(evaluate_fit(span, coefficients, dates, count) - reference,
                                           axis=1))
        reduced_error = np.max(np.linalg.norm(evaluate_fit(span, coefficients, dates, reduced)
                                              - reference, axis=1))
        fixture_error = np.max(np.linalg.norm(
            evaluate_fit(span, coefficients, span.first + fixture, count)
            - series_values(de, span, index, fixture), axis=1))
        errors.append((float(full_error), float(reduced_error), float(fixture_error)))
    jumps = []
    for index in (3, 10):
        _, subintervals, count, reduced = TABLES[index]
        coefficients = fits[index]
        for n in (count, reduced):
            jump = 0.0
            for k in range(subintervals - 1):
                left = np.array([clenshaw(coefficients[c, k:k + 1, :n], np.array([1.0]))[0]
                                 for c in range(3)])
                right = np.array([clenshaw(coefficients[c, k + 1:k + 2, :n], np.array([-1.0]))[0]
                                  for c in range(3)])
                jump = max(jump, float(np.linalg.norm(left - right)))
            jumps.append(jump)
    return errors, jumps, direction_errors(de, span, fits, days)


def direction_errors(de, span, fits, days):
    """Per body table (0 to 10, the Earth's entry 0): the largest angle, arcseconds, between the
    geocentric direction from the fitted tables and that from DE200."""
    dates = span.first + days
    earth_fit = evaluate_fit(span, fits[3], dates, TABLES[3][2])
    earth_de = series_values(de, span, 3, days)
    angles = []
    for index in range(11):
        if index == 3:
            angles.append(0.0)
            continue
        fitted = evaluate_fit(span, fits[index], dates, TABLES[index][2])
        reference = series_values(de, span, index, days)
        if index != 10:  # the Moon's table is geocentric already
            fitted = fitted - earth_fit
            reference = reference - earth_de
        cross = np.linalg.norm(np.cross(fitted, reference), axis=1)
        sine = cross / (np.linalg.norm(fitted, axis=1) * np.linalg.norm(reference, axis=1))
        angles.append(float(np.max(np.arcsin(np.minimum(sine, 1.0)))) * ARCSEC_PER_RADIAN)
    return angles


def fit_year(de, span):
    """The twelve fitted tables of the span; for 1991 Saturn is the published series."""
    fits = [fit_table(de, span, index, subintervals, count)
            for index, (_, subintervals, count, _) in enumerate(TABLES)]
    if span.year == BUILT_IN_YEAR:
        fitted_saturn = fits[SATURN_INDEX]
        fits[SATURN_INDEX] = np.array(SATURN_SERIES, dtype=np.float64).reshape(fitted_saturn.shape)
        print("Saturn: largest difference between the reference series and the fit: %.3e"
              % np.max(np.abs(fits[SATURN_INDEX] - fitted_saturn)))
    return fits


def read_built_in_tables(path):
    """The coefficients of the compiled 1991 tables, read back from their generated source, so that
    the 1991 year file holds exactly what the program carries."""
    with open(path, encoding="ascii") as source:
        text = source.read()
    fits = []
    for name, subintervals, count, _ in TABLES:
        match = re.search(r"constexpr double k%sCoefficients\[(\d+)\] = \{(.*?)\};" % name, text, re.S)
        if match is None:
            sys.exit("%s: no table %s" % (path, name))
        values = [float(v) for v in match.group(2).replace("\n", " ").split(",") if v.strip()]
        if len(values) != 3 * subintervals * count or int(match.group(1)) != len(values):
            sys.exit("%s: table %s has %d coefficients" % (path, name, len(values)))
        fits.append(np.array(values, dtype=np.float64).reshape(3, subintervals, count))
    return fits


def read_delta_t(path):
    """Year -> TDT - UT in seconds, from the table that tools/make_delta_t.py writes."""
    values = {}
    with open(path, encoding="ascii") as table_file:
        for line in table_file:
            if line.startswith("#") or not line.strip():
                continue
            year, seconds = line.split()
            values[int(year)] = float(seconds)
    return values


# The year file, version 1, all numbers little-endian:
#   0  8 bytes  magic "DESKEPH\0"
#   8  uint32   format version (1)
#  12  int32    year
#  16  4 double span: lastDate, firstDate, midDate, halfSpan (TDB Julian dates, days)
#  48  double   TDT - UT, seconds
#  56  uint32   number of tables (12)
#  60  12 x 4 int16: sub-intervals, coefficients, reduced count, 0 (the table shapes)
# 156  uint32   number of coefficients that follow (3324)
# 160  32 bytes the writer, "tools/fit_ephemeris.py", zero bytes after
# 192  doubles  the coefficients of the tables in table order, each as the program stores it
#      uint32   CRC-32 (that of zlib) of every byte before it
FILE_MAGIC = b"DESKEPH\0"
FILE_VERSION = 1


def year_file_bytes(span, delta_t, fits):
    header = FILE_MAGIC + struct.pack("<Ii4dd", FILE_VERSION, span.year, span.last, span.first,
                                      span.mid, HALF_SPAN, delta_t)
    header += struct.pack("<I", len(TABLES))
    for _, subintervals, count, reduced in TABLES:
        header += struct.pack("<4h", subintervals, count, reduced, 0)
    coefficients = np.concatenate([f.reshape(-1) for f in fits]).astype("<f8")
    header += struct.pack("<I", len(coefficients))
    header += TOOL_NAME.encode("ascii").ljust(32, b"\0")
    body = header + coefficients.tobytes()
    return body + struct.pack("<I", zlib.crc32(body) & 0xFFFFFFFF)


def year_file_path(root, year):
    return os.path.join(root, "data", "ephemeris", "%d.eph" % year)


# DE200, read once before the worker processes start (they share it; casacore tables opened in
# several processes at once wait on each other's locks).
SHARED_DE200 = None


def process_year(arguments):
    """Fits (or for 1991 reads) one year, writes its file and fixture; returns its errors."""
    root, year, delta_t = arguments
    try:
        return fit_and_write_year(root, year, delta_t, SHARED_DE200)
    except SystemExit as failure:
        # A worker process that exits leaves the pool waiting for it; the parent reports instead.
        raise RuntimeError("%d: %s" % (year, failure)) from None


def fit_and_write_year(root, year, delta_t, de):
    span = Span(year)
    if year == BUILT_IN_YEAR:
        fits = read_built_in_tables(os.path.join(root, "src", "ephemeris", "EphemerisTables.cpp"))
    else:
        fits = fit_year(de, span)
    with open(year_file_path(root, year), "wb") as out:
        out.write(year_file_bytes(span, delta_t, fits))
    if year in FIXTURE_YEARS:
        write_fixture(os.path.join(root, "tests", "fixtures", "de200_vectors_%d.txt" % year), de, span)
    return (year,) + fit_errors(de, span, fits)


def print_errors(results):
    """The largest error of every table over the years given, with the year where it occurs;
    returns the failures: a year's direction error past the limit, or 1991 past its own figures."""
    years = [r[0] for r in results]
    print("Largest fit error against DE200 (vector length; AU, Earth velocity AU/day) over %d "
          "year(s) %d..%d, at 4097 dates every %.8f day of each span, and at full accuracy at "
          "the %d fixture dates; the geocentric direction error (arcseconds) at full accuracy:"
          % (len(years), min(years), max(years), ERROR_CHECK_STEP, len(fixture_days())))
    print("  %-14s %2s %4s %10s %4s %8s %4s %10s %4s %10s %9s %4s" % (
        "table", "S", "N", "full", "year", "1991", "red.", "reduced", "year", "fixture",
        "direction", "year"))
    failures = []
    for index, (name, subintervals, count, reduced) in enumerate(TABLES):
        full = max(results, key=lambda r: r[1][index][0])
        red = max(results, key=lambda r: r[1][index][1])
        fixture = max(r[1][index][2] for r in results)
        for year, errors, _, _ in results:
            if year == BUILT_IN_YEAR and errors[index][0] > LIMITS_1991[index]:
                failures.append("%s of 1991 at %.3e AU" % (name, errors[index][0]))
        direction = ""
        if index <= 10 and index != 3:
            worst = max(results, key=lambda r: r[3][index])
            direction = "%9.2e %4d" % (worst[3][index], worst[0])
            for year, _, _, angles in results:
                if angles[index] > DIRECTION_LIMIT_ARCSEC:
                    failures.append("%s of %d at %.2e arcsecond" % (name, year, angles[index]))
        print("  %-14s %2d %4d %10.3e %4d %8.1e %4d %10.3e %4d %10.3e %s" % (
            name, subintervals, count, full[1][index][0], full[0], LIMITS_1991[index], reduced,
            red[1][index][1], red[0], fixture, direction))
    print("Largest jump at the sub-interval boundaries (vector length, AU):")
    labels = ["Earth    full", "Earth    reduced", "Moon     full", "Moon     reduced"]
    for position, label in enumerate(labels):
        worst = max(results, key=lambda r: r[2][position])
        print("  %s %.3e (%d)" % (label, worst[2][position], worst[0]))
    return failures


def parse_years(text):
    first, _, last = text.partition("-")
    first = int(first)
    last = int(last) if last else first
    if first < FIRST_YEAR or last > LAST_YEAR or first > last:
        raise argparse.ArgumentTypeError("years must lie within %d-%d" % (FIRST_YEAR, LAST_YEAR))
    return range(first, last + 1)


def main():
    parser = argparse.ArgumentParser(description="Fits deskeph's stored ephemeris to DE200.")
    parser.add_argument("--jobs", type=int, default=1, help="years fitted side by side")
    parser.add_argument("--years", type=parse_years, default=range(FIRST_YEAR, LAST_YEAR + 1),
                        help="FIRST-LAST or one year (default %d-%d)" % (FIRST_YEAR, LAST_YEAR))
    parser.add_argument("--built-in", action="store_true",
                        help="write the compiled 1991 tables and their fixture instead")
    options = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    if options.built_in:
        de = De200(DE200_PATH)
        fits = fit_year(de, BUILT_IN_SPAN)
        write_tables(os.path.join(root, "src", "ephemeris", "EphemerisTables.cpp"), fits)
        write_fixture(os.path.join(root, "tests", "fixtures", "de200_vectors.txt"), de, BUILT_IN_SPAN)
        failures = print_errors([(BUILT_IN_YEAR,) + fit_errors(de, BUILT_IN_SPAN, fits)])
        sys.exit(1 if failures else 0)

    delta_t = read_delta_t(os.path.join(root, "data", "ephemeris", "delta-t.txt"))
    years = list(options.years)
    missing = [y for y in years if y not in delta_t]
    if missing:
        sys.exit("data/ephemeris/delta-t.txt has no TDT - UT for %s" % missing)
    work = [(root, year, delta_t[year]) for year in years]
    global SHARED_DE200
    SHARED_DE200 = De200(DE200_PATH)
    if options.jobs > 1:
        with multiprocessing.get_context("fork").Pool(options.jobs) as pool:
            results = pool.map(process_year, work)
    else:
        results = [process_year(w) for w in work]
    total = sum(os.path.getsize(year_file_path(root, y)) for y in years)
    print("Wrote %d year files, %d bytes in all." % (len(years), total))
    failures = print_errors(results)
    if failures:
        print("Past the limits: %s" % "; ".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
