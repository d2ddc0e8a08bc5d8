#!/usr/bin/python3
"""Writes where the Moon's shadow axis meets the Earth during a solar eclipse, found independently
of deskeph: the apparent geocentric Sun and Moon from JPL DE200 itself with ERFA's reductions (the
places of tools/events_reference.py: light time, deflection, aberration, IAU 1976 precession and
IAU 1980 nutation), the axis the line from the Sun's centre through the Moon's, met with the
ellipsoid of equatorial radius 6378.137 km and flattening 1/298.257 on the Sun's side, and turned
to the Earth by the apparent sidereal time (erfa.gst94 at UT). For the eclipse map's tests
(tests/cli/EclipseMapRenderTest.cpp).

Needs the Debian packages casacore-data-jpl-de200, python3-casacore, python3-erfa, python3-numpy.

    tools/eclipse_axis_reference.py YEAR MONTH DAY FROM_UT TO_UT DT OUTPUT

FROM_UT and TO_UT are UT hours of the day (whole minutes between them are written); DT is the
TDT - UT (seconds) of the year's tables, as `deskeph --year YEAR --version` names it.
Output lines: ut_julian_date geodetic_latitude east_longitude (degrees), where the axis meets the
ellipsoid; minutes where it misses are left out.
"""
import math
import os
import sys

for _variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_variable, "1")

import numpy as np  # noqa: E402
import erfa  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import events_reference as er  # noqa: E402
import fit_ephemeris as fe  # noqa: E402

TOOL = "tools/eclipse_axis_reference.py"
KM_PER_AU = 149597870.0
A = 6378.137
F = 1.0 / 298.257


def vector(ra, dec, distance):
    return np.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)]) * distance * KM_PER_AU


def axis_point(places, ut, dt):
    tdt = ut + dt / 86400.0
    _, _, sun_distance, sun_ra, sun_dec = places.place(er.SUN, tdt)
    _, _, moon_distance, moon_ra, moon_dec = places.place(er.MOON, tdt)
    sun = vector(sun_ra[0], sun_dec[0], sun_distance[0])
    moon = vector(moon_ra[0], moon_dec[0], moon_distance[0])
    d = (sun - moon) / np.linalg.norm(sun - moon)
    # |moon + s d| on the ellipsoid: x^2 + y^2 + (z / (1 - f))^2 = a^2.
    w = np.array([1.0, 1.0, 1.0 / (1.0 - F) ** 2])
    qa = np.sum(w * d * d)
    qb = 2.0 * np.sum(w * moon * d)
    qc = np.sum(w * moon * moon) - A * A
    disc = qb * qb - 4.0 * qa * qc
    if disc < 0.0:
        return None
    s = (-qb + math.sqrt(disc)) / (2.0 * qa)  # the nearer root to the Moon: the Sun's side
    p = moon + s * d
    gast = erfa.gst94(ut, 0.0)
    longitude = math.degrees(math.atan2(p[1], p[0]) - gast)
    longitude = (longitude + 180.0) % 360.0 - 180.0
    latitude = math.degrees(math.atan2(p[2], (1.0 - F) ** 2 * math.hypot(p[0], p[1])))
    return latitude, longitude


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    year, month, day = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    first, last, dt, output = float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]), sys.argv[7]
    places = er.Places(fe.De200(fe.DE200_PATH), year)
    midnight = fe.julian_day_number(year, month, day) + 0.5  # its day numbers are those of 0h
    with open(output, "w") as out:
        out.write("# Written by %s from JPL DE200 with ERFA's reductions; do not edit.\n" % TOOL)
        out.write("# The shadow axis on the ellipsoid (a 6378.137 km, f 1/298.257), %04d-%02d-%02d, TDT - UT %.2f s.\n"
                  % (year, month, day, dt))
        out.write("# ut_julian_date latitude longitude (degrees, geodetic, east positive)\n")
        minute = int(math.ceil(first * 60.0))
        while minute <= last * 60.0:
            ut = midnight + minute / 1440.0
            point = axis_point(places, ut, dt)
            if point is not None:
                out.write("%.8f %.5f %.5f\n" % (ut, point[0], point[1]))
            minute += 1


if __name__ == "__main__":
    main()
