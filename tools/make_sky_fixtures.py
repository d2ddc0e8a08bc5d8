#!/usr/bin/python3
"""Writes the fixtures of the sky from a place, with ERFA (Debian package python3-erfa).

  tools/make_sky_fixtures.py build/deskeph tests/fixtures

topocentric_places.txt: the Moon's (and the Sun's and Venus') geocentric apparent places as the
program prints them (deskeph apparent --format csv, TDT), reduced here by the observer's WGS84
vector (erfa.gd2gc) turned with the apparent sidereal time (erfa.gst94, UT = TDT - 57.62 s), to
topocentric right ascension, declination and distance; and from them the azimuth and altitude
(erfa.hd2ae, hour angle = GAST + longitude - RA).

star_altaz.txt: azimuth and altitude of catalog stars from their J2000.0 catalog data by
erfa.atco13 (no refraction: pressure 0), at UTC = TDT - 58.184 s and UT1 - UTC = 0.564 s, so that
UT1 = TDT - 57.62 s as the program takes it; polar motion 0.
"""
import math
import subprocess
import sys

import erfa

TDT_MINUS_UT = 57.62  # seconds, the 1991 tables
TDT_MINUS_UTC = 58.184  # 32.184 + 26 leap seconds
HOURS = math.pi / 12.0
DEG = math.pi / 180.0
AU_M = 149597870000.0

PLACES = [  # latitude, longitude, height m
    (52.5, 13.4, 0.0),
    (80.0, 15.0, 0.0),
    (-35.0, 149.1, 3000.0),
    (0.0, -78.5, 2850.0),
    (-80.0, -60.0, 100.0),
]
ALTAZ_PLACES = PLACES[:4]

STARS = {  # name: ra h, dec deg, pmRa s/century, pmDec "/century, parallax ", rv km/s
    "SIRIUS": (6.752464166666667, -16.716108333333334, -3.847, -120.53, 0.3751, -7.6),
    "VEGA": (18.615647777777777, 38.783658333333335, 1.726, 28.61, 0.123, -14.0),
}


def apparent_places(program, body, start, step, lines):
    out = subprocess.run([program, "apparent", body, "--start", repr(start), "--interval", repr(step), "--lines",
                          str(lines), "--format", "csv"], check=True, capture_output=True, text=True, cwd="/tmp").stdout
    rows = []
    for line in out.splitlines()[1:]:
        f = line.strip().split(",")
        rows.append((float(f[0]), float(f[2]), float(f[3]), float(f[4])))
    return rows


def topocentric(jd, ra, dec, dist, lat, lon, height):
    ut = jd - TDT_MINUS_UT / 86400.0
    gast = erfa.gst94(ut, 0.0)
    xyz = erfa.gd2gc(1, lon * DEG, lat * DEG, height) / AU_M
    c, s = math.cos(gast), math.sin(gast)
    obs = (c * xyz[0] - s * xyz[1], s * xyz[0] + c * xyz[1], xyz[2])
    a, d = ra * HOURS, dec * DEG
    v = [dist * math.cos(d) * math.cos(a) - obs[0], dist * math.cos(d) * math.sin(a) - obs[1],
         dist * math.sin(d) - obs[2]]
    r = math.sqrt(sum(x * x for x in v))
    tra = math.atan2(v[1], v[0]) % (2 * math.pi)
    tdec = math.asin(v[2] / r)
    ha = gast + lon * DEG - tra
    az, el = erfa.hd2ae(ha, tdec, lat * DEG)
    return tra / HOURS, tdec / DEG, r, az / DEG, el / DEG


def main():
    import os
    program, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(folder + "/topocentric_places.txt", "w") as out:
        out.write("# Written by tools/make_sky_fixtures.py (python3-erfa): geocentric apparent places of the program\n"
                  "# reduced by the WGS84 observer (erfa.gd2gc, erfa.gst94 at UT = TDT - 57.62 s); azimuth and\n"
                  "# altitude by erfa.hd2ae. Columns: body (BodyId), TDT JD, latitude, longitude (deg), height (m),\n"
                  "# topocentric RA (h), Dec (deg), distance (AU), azimuth (deg, N through E), altitude (deg).\n")
        for body, code, step in (("MOON", 10, 7.3), ("SUN", 0, 18.1), ("VENUS", 2, 18.1)):
            for k, (lat, lon, h) in enumerate(PLACES):
                lines = 48
                if body != "MOON" and (lat, lon, h) not in ALTAZ_PLACES:
                    continue
                # A year of dates at hours that move through the day.
                start = 2448257.5 + 0.137 * (k + 1)
                for jd, ra, dec, dist in apparent_places(program, body, start, step + 0.29, lines if body == "MOON" else 20):
                    tra, tdec, r, az, el = topocentric(jd, ra, dec, dist, lat, lon, h)
                    out.write("%d %.9f %.4f %.4f %.1f %.12f %.11f %.14e %.9f %.9f\n"
                              % (code, jd, lat, lon, h, tra, tdec, r, az, el))
    with open(folder + "/star_altaz.txt", "w") as out:
        out.write("# Written by tools/make_sky_fixtures.py (python3-erfa): erfa.atco13 of the catalog data, no\n"
                  "# refraction, UTC = TDT - 58.184 s, UT1 - UTC = 0.564 s, polar motion 0. Columns: star, TDT JD,\n"
                  "# latitude, longitude (deg), height (m), azimuth (deg, N through E), altitude (deg).\n")
        for name, (ra, dec, pmra, pmdec, px, rv) in STARS.items():
            for k, (lat, lon, h) in enumerate(ALTAZ_PLACES):
                for i in range(24):
                    jd = 2448257.5 + 15.3 * i + 0.11 * (k + 1) + 0.071 * i
                    utc = jd - TDT_MINUS_UTC / 86400.0
                    pr = pmra * 15.0 / 3600.0 * DEG / 100.0
                    pd = pmdec / 3600.0 * DEG / 100.0
                    aob, zob, hob, dob, rob, eo = erfa.atco13(ra * HOURS, dec * DEG, pr, pd, px, rv, utc, 0.0,
                                                              TDT_MINUS_UTC - TDT_MINUS_UT, lon * DEG, lat * DEG, h,
                                                              0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
                    out.write("%s %.9f %.4f %.4f %.1f %.9f %.9f\n" % (name, jd, lat, lon, h, aob / DEG, 90.0 - zob / DEG))


main()
