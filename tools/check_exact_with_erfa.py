#!/usr/bin/python3
"""Checks `deskeph riseset SUN|MOON --exact` against rises and sets computed here from ERFA alone
(Debian package python3-erfa), a model independent of the program's: the Sun from erfa.epv00,
the Moon from erfa.moon98 (light time applied), the annual aberration of erfa.ab, the observer
on the WGS84 ellipsoid (erfa.gd2gc) turned into the celestial frame with erfa.c2t06a (UT1 = TT -
57.62 s, polar motion 0), the upper limb (radius 696000 km, 1737.4 km) at -34' without
refraction, sampled every two minutes and each crossing interpolated linearly. Prints, per body and latitude,
the events matched within 10 minutes, the largest difference of the csv (second) times, and the
events that only one of the two has; writes nothing.

  /usr/bin/python3 tools/check_exact_with_erfa.py [BINARY [LATITUDE ...]]

BINARY defaults to build/deskeph; latitudes -80 to 80 every 20 degrees; longitude 20 E, zone 0,
360 days from 1991 Jan 1.
"""
import datetime
import math
import os
import subprocess
import sys

import erfa
import numpy as np

DAYS = 360
FIRST_UT = 2448257.5
DT = 57.62 / 86400.0
C_AU_DAY = 173.1446326846693
AU_KM = 149597870.7
LEVEL = -34.0 / 60.0 * math.pi / 180.0
RADIUS_KM = {"SUN": 696000.0, "MOON": 1737.4}
LONGITUDE = 20.0


def geocentric(body, tt):
    """GCRS geocentric vectors (AU) of the body, light time applied, and the Earth's barycentric
    velocity (AU/day) and heliocentric distance."""
    pvh, pvb = erfa.epv00(tt, np.zeros_like(tt))
    earth_helio = pvh["p"]
    velocity = pvb["v"]
    if body == "SUN":
        p = -earth_helio
    else:
        pv = erfa.moon98(tt, np.zeros_like(tt))
        p = pv["p"]
        lt = np.linalg.norm(p, axis=-1) / C_AU_DAY
        p = p - pv["v"] * lt[..., None]
    return p, velocity, np.linalg.norm(earth_helio, axis=-1)


CACHE = {}


def altitude_of_limb(body, latitude, ut):
    tt = ut + DT
    if body not in CACHE:
        CACHE[body] = geocentric(body, tt)
    if "c2t" not in CACHE:
        CACHE["c2t"] = erfa.c2t06a(tt, np.zeros_like(tt), ut, np.zeros_like(ut), 0.0, 0.0)
    p, v, sun_distance = CACHE[body]
    # The observer in the celestial frame.
    rc2t = CACHE["c2t"]
    itrs = erfa.gd2gc(1, LONGITUDE * math.pi / 180, latitude * math.pi / 180, 0.0) / (AU_KM * 1000.0)
    observer = np.einsum("...ji,j->...i", rc2t, itrs)
    topo = p - observer
    distance = np.linalg.norm(topo, axis=-1)
    unit = topo / distance[..., None]
    vc = v / C_AU_DAY
    bm1 = np.sqrt(1.0 - np.sum(vc * vc, axis=-1))
    aberrated = erfa.ab(unit, vc, sun_distance, bm1)
    local = np.einsum("...ij,...j->...i", rc2t, aberrated)  # terrestrial frame
    lam, phi = LONGITUDE * math.pi / 180, latitude * math.pi / 180
    # The ellipsoid normal at the observer: the geodetic zenith.
    up = np.array([math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)])
    altitude = np.arcsin(np.clip(local @ up, -1, 1))
    semidiameter = np.arcsin(RADIUS_KM[body] / (distance * AU_KM))
    return altitude + semidiameter - LEVEL


def truth(body, latitude):
    ut = FIRST_UT + np.arange(DAYS * 720 + 1) / 720.0  # every two minutes
    f = altitude_of_limb(body, latitude, ut)
    events = []
    for i in np.nonzero(np.sign(f[1:]) != np.sign(f[:-1]))[0]:
        t = ut[i] + (ut[i + 1] - ut[i]) * f[i] / (f[i] - f[i + 1])
        events.append(("rise" if f[i + 1] > 0 else "set", t))
    return events


def exact(binary, body, latitude):
    out = subprocess.run([binary, "riseset", body, "--exact", "--lat", str(latitude), "--lon", str(LONGITUDE), "--zone",
                          "0", "--start", "1991-01-01", "--lines", str(DAYS), "--format", "csv"], capture_output=True,
                         text=True, check=True, cwd="/tmp").stdout.splitlines()
    header = out[0].strip().split(",")
    events = []
    for line in out[1:]:
        f = dict(zip(header, line.strip().split(",")))
        for key, kind in (("rise", "rise"), ("set", "set"), ("rise_2", "rise"), ("set_2", "set")):
            if f.get(key):
                t = datetime.datetime.fromisoformat(f[key]).replace(tzinfo=None)
                events.append((kind, FIRST_UT + (t - datetime.datetime(1991, 1, 1)).total_seconds() / 86400.0))
    return events


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/deskeph")
    latitudes = [float(x) for x in sys.argv[2:]] or [-80.0, -60.0, -40.0, -20.0, 0.0, 20.0, 40.0, 60.0, 80.0]
    for body in ("SUN", "MOON"):
        for latitude in latitudes:
            ours = exact(binary, body, latitude)
            theirs = truth(body, latitude)
            used = set()
            worst = 0.0
            over_minute = 0
            only_ours = 0
            for kind, jd in ours:
                best = None
                for j, (k2, t2) in enumerate(theirs):
                    if k2 == kind and j not in used and abs(t2 - jd) * 1440 < 10:
                        if best is None or abs(t2 - jd) < best[0]:
                            best = (abs(t2 - jd), j)
                if best is None:
                    only_ours += 1
                    continue
                used.add(best[1])
                worst = max(worst, best[0] * 86400)
                over_minute += best[0] * 1440 > 1.0
            print("%-4s %6.1f: %4d events, %4d from ERFA; largest difference %.1f s, %d over a minute; only deskeph %d, "
                  "only ERFA %d" % (body, latitude, len(ours), len(theirs), worst, over_minute, only_ours,
                                    len(theirs) - len(used)), flush=True)


main()
