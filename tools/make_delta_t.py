#!/usr/bin/python3
"""Writes data/ephemeris/delta-t.txt, the TDT - UT value of every year of deskeph's year files.

Source: the Swiss Ephemeris command-line tool (Debian package swetest, version printed in the
output header), with its ephemeris files from swe-basic-data:
    apt-get install -y swetest swe-basic-data
    /usr/bin/python3 tools/make_delta_t.py

One value per year, TDT - UT in seconds at July 1, 0h UT, the middle of the year: the navigation
report converts every UT date of the year with it. swetest follows the observed values up to its
release (version 2.10.03) and its own prediction after: 69.10 s at 2024.0, 68.80 s at 2027.0
and 2028.0, then a slow rise (69.28 s at 2030.0, 74.43 s at 2049 July 1, 77.48 s at 2059 July 1),
which stays close to the last observed values and does not run away as the older polynomial
extrapolations do. The file names the predicted years as such: 2023 and after, 2050 to
2059 more than thirty years past the last observed value.

1991 is not taken from swetest (57.93 s): the built-in tables of 1991 carry 57.62 s, and the
1991 year file holds the built-in tables unchanged.
"""

import os
import re
import subprocess
import sys

FIRST_YEAR = 1960
LAST_YEAR = 2059
# The first year after the observed values of swetest's release; its values are predictions.
PREDICTED_FROM = 2023
BUILT_IN_YEAR = 1991
BUILT_IN_DELTA_T = 57.62
EPHEMERIS_FILES = "/usr/share/libswe/ephe"


def swetest_delta_t(year):
    """TDT - UT in seconds that swetest gives for July 1 of the year, 0h UT."""
    output = subprocess.run(
        ["swetest", "-b1.7.%d" % year, "-ut0:00", "-p0", "-edir" + EPHEMERIS_FILES],
        check=True, capture_output=True, text=True).stdout
    match = re.search(r"delta t: (-?[0-9.]+) sec", output)
    if match is None:
        sys.exit("swetest printed no delta t for %d:\n%s" % (year, output))
    return float(match.group(1))


def swetest_version():
    output = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "swetest"],
                            capture_output=True, text=True).stdout.strip()
    return output or "unknown"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "data", "ephemeris", "delta-t.txt")
    lines = [
        "# Written by tools/make_delta_t.py. TDT - UT in seconds, one value per year, at July 1 0h UT.",
        "# Source: Swiss Ephemeris, swetest (Debian package swetest %s, ephemeris files %s):"
        % (swetest_version(), EPHEMERIS_FILES),
        "# observed values up to its release, its prediction after.",
        "# %d: %.2f s, the value of the built-in 1991 tables (swetest gives %.2f s)."
        % (BUILT_IN_YEAR, BUILT_IN_DELTA_T, swetest_delta_t(BUILT_IN_YEAR)),
        "# Columns: year, TDT - UT (s).",
    ]
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        if year == PREDICTED_FROM:
            lines.append("# %d to %d: swetest's prediction, not observed values." % (PREDICTED_FROM, LAST_YEAR))
        value = BUILT_IN_DELTA_T if year == BUILT_IN_YEAR else round(swetest_delta_t(year), 2)
        lines.append("%d %.2f" % (year, value))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
    print("wrote %s" % path)


if __name__ == "__main__":
    main()
