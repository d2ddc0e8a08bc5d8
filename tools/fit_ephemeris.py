#!/usr/bin/python3
"""Fits the stored ephemeris of deskeph to JPL DE200 and writes the generated tables.

Needs the Debian packages casacore-data-jpl-de200 (the ephemeris), python3-casacore (its reader)
and python3-numpy:
    apt-get install -y casacore-data-jpl-de200 python3-casacore python3-numpy
Run with the system interpreter, from anywhere:
    /usr/bin/python3 tools/fit_ephemeris.py

Input:   /usr/share/casacore/data/ephemerides/DE200 (a casacore table of the DE200 records).
Outputs (paths relative to the repository root):
    src/ephemeris/EphemerisTables.cpp   the twelve Chebyshev tables, as C++ constants
    tests/fixtures/de200_vectors.txt    DE200 vectors at 51 dates, for the unit tests
Prints the largest error of every table against DE200 at full and reduced accuracy, and the
largest jump between consecutive sub-intervals of the Earth and Moon tables.

Each series is the Chebyshev interpolant of DE200 at the N Chebyshev-Lobatto points (the extrema
of T_(N-1), both ends of the sub-interval included; N the coefficient count of the table). The
ends make consecutive Earth and Moon sub-intervals continuous; the coefficients follow from DE200
alone, so two runs write identical files.
"""

import math
import os
import sys

import numpy as np
from casacore.tables import table

DE200_PATH = "/usr/share/casacore/data/ephemerides/DE200"
TOOL_NAME = "tools/fit_ephemeris.py"

FIRST_DATE = 2448240.5  # TDB Julian dates of the span; the tables cover exactly these 400 days
LAST_DATE = 2448640.5
MID_DATE = 2448440.5
HALF_SPAN = 200.0
MJD_OFFSET = 2400000.5
# Times inside the tool are days since FIRST_DATE, which keeps the node dates exact to 1e-13 day.
FIRST_MJD = FIRST_DATE - MJD_OFFSET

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

    def evaluate(self, item, days, derivative=False):
        """Item at days since FIRST_DATE (array): (n, 3) km, or km/day with derivative."""
        days = np.asarray(days, dtype=np.float64)
        # Offset of FIRST_DATE from the first record, exact: both are whole or half days.
        base = FIRST_MJD - self.record_mjd[0]
        record = np.floor((base + days) / self.record_length).astype(np.int64)
        inside = (base - record * self.record_length) + days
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


def series_values(de, index, days):
    """The quantity of table index at days since FIRST_DATE: (n, 3) AU or AU/day."""
    au = de.au
    if index == 0:
        return de.evaluate(DE_SUN, days) / au
    if index == 3:
        return (de.evaluate(DE_EMB, days) - de.evaluate(DE_MOON, days) / (1.0 + de.emrat)) / au
    if index == 10:
        return de.evaluate(DE_MOON, days) / au
    if index == 11:
        return (de.evaluate(DE_EMB, days, True)
                - de.evaluate(DE_MOON, days, True) / (1.0 + de.emrat)) / au
    item = {1: DE_MERCURY, 2: DE_VENUS, 4: DE_MARS, 5: DE_JUPITER, 6: DE_SATURN,
            7: DE_URANUS, 8: DE_NEPTUNE, 9: DE_PLUTO}[index]
    return de.evaluate(item, days) / au


def fit_table(de, index, subintervals, count):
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
        values = series_values(de, index, centre + half * nodes)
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


def evaluate_fit(coefficients, dates, n):
    """Fitted table at TDB Julian dates, with the first n coefficients: (len, 3)."""
    subintervals = coefficients.shape[1]
    dates = np.asarray(dates, dtype=np.float64)
    if subintervals == 1:
        sub = np.zeros(len(dates), dtype=np.int64)
        tau = (dates - MID_DATE) / HALF_SPAN
    else:
        half = HALF_SPAN / subintervals
        sub = np.minimum(np.trunc((dates - FIRST_DATE) / (2.0 * half)).astype(np.int64),
                         subintervals - 1)
        tau = (dates - (FIRST_DATE + 2.0 * half * sub + half)) / half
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
    """Days since FIRST_DATE: every 8 days with a varying binary fraction, the Earth and Moon
    sub-interval boundaries exactly, and the last date."""
    days = []
    for i in range(FIXTURE_DATE_COUNT):
        fraction = 0.0 if i % 10 == 0 else ((i * 37) % 64) / 64.0
        days.append(8.0 * i + fraction)
    days.append(2.0 * HALF_SPAN)
    return np.array(days)


def write_fixture(path, de):
    days = fixture_days()
    lines = [
        "# Written by tools/fit_ephemeris.py from JPL DE200 (" + DE200_PATH + ").",
        "# Vectors taken from DE200 itself, not from the fitted tables.",
        "# Columns: TDB Julian date, table (0 Sun .. 9 Pluto barycentric, 3 Earth = EMB - Moon/(1+EMRAT),",
        "# 10 Moon geocentric, 11 Earth barycentric velocity), x, y, z in AU (11: AU/day),",
        "# J2000.0 mean equator and equinox.",
    ]
    vectors = [series_values(de, index, days) for index in range(len(TABLES))]
    for row, day in enumerate(days):
        date = FIRST_DATE + day
        for index in range(len(TABLES)):
            v = vectors[index][row]
            lines.append("%.9f %2d %s %s %s" % (date, index, format_double(v[0]),
                                                format_double(v[1]), format_double(v[2])))
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def report_errors(de, fits):
    days = np.arange(4097) * ERROR_CHECK_STEP
    dates = FIRST_DATE + days
    fixture = fixture_days()
    print("Largest fit error against DE200 (vector length; AU, Earth velocity AU/day),")
    print("at %d dates every %.8f day, and at full accuracy at the %d fixture dates:"
          % (len(days), ERROR_CHECK_STEP, len(fixture)))
    print("  %-14s %2s %4s %11s %4s %11s %11s" % ("table", "S", "N", "full", "red.", "reduced",
                                                 "fixture"))
    for index, ((name, subintervals, count, reduced), coefficients) in enumerate(zip(TABLES, fits)):
        reference = series_values(de, index, days)
        full_error = np.max(np.linalg.norm(evaluate_fit(coefficients, dates, count) - reference, axis=1))
        reduced_error = np.max(np.linalg.norm(evaluate_fit(coefficients, dates, reduced) - reference, axis=1))
        fixture_error = np.max(np.linalg.norm(
            evaluate_fit(coefficients, FIRST_DATE + fixture, count)
            - series_values(de, index, fixture), axis=1))
        print("  %-14s %2d %4d %11.3e %4d %11.3e %11.3e" % (name, subintervals, count, full_error,
                                                            reduced, reduced_error, fixture_error))
    print("Largest jump at the sub-interval boundaries (vector length, AU):")
    for index in (3, 10):
        name, subintervals, count, reduced = TABLES[index]
        coefficients = fits[index]
        for n, label in ((count, "full"), (reduced, "reduced")):
            jump = 0.0
            for k in range(subintervals - 1):
                left = np.array([clenshaw(coefficients[c, k:k + 1, :n], np.array([1.0]))[0]
                                 for c in range(3)])
                right = np.array([clenshaw(coefficients[c, k + 1:k + 2, :n], np.array([-1.0]))[0]
                                  for c in range(3)])
                jump = max(jump, float(np.linalg.norm(left - right)))
            print("  %-8s %-8s %.3e" % (name, label, jump))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    de = De200(DE200_PATH)
    fits = [fit_table(de, index, subintervals, count)
            for index, (_, subintervals, count, _) in enumerate(TABLES)]
    fitted_saturn = fits[SATURN_INDEX]
    fits[SATURN_INDEX] = np.array(SATURN_SERIES, dtype=np.float64).reshape(fitted_saturn.shape)
    print("Saturn: largest difference between the reference series and the fit: %.3e"
          % np.max(np.abs(fits[SATURN_INDEX] - fitted_saturn)))
    write_tables(os.path.join(root, "src", "ephemeris", "EphemerisTables.cpp"), fits)
    write_fixture(os.path.join(root, "tests", "fixtures", "de200_vectors.txt"), de)
    report_errors(de, fits)


if __name__ == "__main__":
    main()
