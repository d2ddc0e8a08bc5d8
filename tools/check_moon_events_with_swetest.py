#!/usr/bin/python3
"""Checks the Moon's node passages and extreme declinations of `deskeph events` against the Moon
of another ephemeris: the Swiss Ephemeris command-line tool, swetest (Debian packages swetest and
swe-basic-data; its own files from -edir/usr/share/libswe/ephe, semo_18, not DE200).

    /usr/bin/python3 tools/check_moon_events_with_swetest.py PROGRAM YEAR ...

For each year swetest gives the Moon's apparent geocentric ecliptic latitude of date and its
apparent declination every hour of TT from a day before January 1 0h UT to a day after the end of
the year; the zeros of the latitude (ascending: going north) and the turns of the declination are
found on the interpolating polynomial through the four (zeros) or five (turns) nearest samples,
bisected to 0.01 s. Each is paired with the program's row of the same kind nearest it; the figures
are the largest differences in seconds, and a count of rows found on one side only. Exit status 1
when anything is missing or extra or a difference exceeds 60 s.
"""
import csv
import io
import subprocess
import sys

EPHE = "-edir/usr/share/libswe/ephe"
STEP = 1.0 / 24.0
LIMIT = 60.0


def julian_day_number(year, month, day):
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    return day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045


def moon_samples(start, count):
    """Latitude and declination (degrees) of the Moon at start + i STEP (TT Julian dates)."""
    day = start + 0.5
    jdn = int(day)
    # The calendar date of the day number (Fliegel and Van Flandern).
    l = jdn + 68569
    n = 4 * l // 146097
    l -= (146097 * n + 3) // 4
    i = 4000 * (l + 1) // 1461001
    l = l - 1461 * i // 4 + 31
    j = 80 * l // 2447
    d = l - 2447 * j // 80
    l = j // 11
    month = j + 2 - 12 * l
    year = 100 * (n - 49) + i + l
    seconds = round((day - jdn) * 86400.0)
    clock = "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)
    out = subprocess.run(["swetest", "-b%d.%d.%d" % (d, month, year), "-t" + clock, "-p1", "-n%d" % count,
                          "-s%.12f" % STEP, "-fbd", "-head", EPHE], capture_output=True, text=True, check=True)
    rows = [line.split() for line in out.stdout.splitlines() if line.strip()]
    return [float(r[0]) for r in rows], [float(r[1]) for r in rows]


def interpolant(values, first, count, start):
    """The Lagrange polynomial through values[first:first+count] at their dates, as a function."""
    xs = [start + (first + k) * STEP for k in range(count)]
    ys = values[first:first + count]

    def f(t):
        total = 0.0
        for a in range(count):
            term = ys[a]
            for b in range(count):
                if b != a:
                    term *= (t - xs[b]) / (xs[a] - xs[b])
            total += term
        return total
    return f


def bisect(f, a, b):
    fa = f(a)
    while b - a > 0.01 / 86400.0:
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm > 0.0) == (fa > 0.0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def reference_events(start, count):
    latitude, declination = moon_samples(start, count)
    events = []
    for i in range(1, count - 2):
        if (latitude[i] > 0.0) != (latitude[i + 1] > 0.0):
            f = interpolant(latitude, i - 1, 4, start)
            name = "moon-ascending-node" if latitude[i + 1] > latitude[i] else "moon-descending-node"
            events.append((name, bisect(f, start + i * STEP, start + (i + 1) * STEP)))
    for i in range(2, count - 3):
        before, after = declination[i] - declination[i - 1], declination[i + 1] - declination[i]
        if (before > 0.0) != (after > 0.0):
            f = interpolant(declination, i - 2, 5, start)
            h = 1e-4
            rate = lambda t: f(t + h) - f(t - h)
            name = "moon-north-declination" if before > 0.0 else "moon-south-declination"
            events.append((name, bisect(rate, start + (i - 1) * STEP, start + (i + 1) * STEP)))
    return events


def check(program, year):
    version = subprocess.run([program, "--year", str(year), "--version"], capture_output=True, text=True).stdout
    dt = float(version.split("TDT - UT ")[1].split(" s")[0]) / 86400.0
    first = julian_day_number(year, 1, 1) - 0.5 + dt
    last = julian_day_number(year + 1, 1, 1) - 0.5 + dt
    start = first - 1.0
    count = int(round((last - first + 2.0) / STEP)) + 1
    reference = [(n, t) for n, t in reference_events(start, count) if first <= t <= last]
    output = subprocess.run([program, "events", "--year", str(year), "--only", "moon", "--format", "csv"],
                            capture_output=True, text=True, check=True).stdout
    ours = [(row["event"], float(row["julian_date_tdt"])) for row in csv.DictReader(io.StringIO(output))
            if row["event"].startswith("moon-") and row["event"] != "moon-conjunction"]
    problems = 0
    worst = {}
    if len(ours) != len(reference):
        print("%d: %d in the reference, %d from the program" % (year, len(reference), len(ours)))
        problems += 1
    for name, t in reference:
        same = [u for n, u in ours if n == name]
        if not same:
            problems += 1
            continue
        seconds = min(abs(u - t) for u in same) * 86400.0
        worst[name] = max(worst.get(name, 0.0), seconds)
        if seconds > LIMIT:
            print("%d %s at %.6f: %.1f s apart" % (year, name, t, seconds))
            problems += 1
    return problems, worst


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    program = sys.argv[1]
    problems = 0
    worst = {}
    for year in (int(a) for a in sys.argv[2:]):
        p, w = check(program, year)
        problems += p
        for name, seconds in w.items():
            worst[name] = max(worst.get(name, 0.0), seconds)
    for name in sorted(worst):
        print("worst %-24s %7.2f s" % (name, worst[name]))
    print("problems: %d" % problems)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
