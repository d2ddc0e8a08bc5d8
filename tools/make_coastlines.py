#!/usr/bin/python3
"""Writes data/coastlines/coastlines.txt, the coastlines of the eclipse map, from GSHHG.

    tools/make_coastlines.py [GSHHG_BINNED_FILE] [OUTPUT]

Reads the crude resolution of GSHHG 2.3.7 (Wessel and Smith, Global Self-consistent Hierarchical
High-resolution Geography, LGPL-3+) as Debian's package gmt-gshhg-low ships it,
/usr/share/gmt-gshhg/binned_GSHHS_c.nc, with python3-netcdf4. The file holds the shorelines cut
into bins of 20 degrees; each piece of shoreline is a run of points relative to its bin's
south-west corner in units of 1/65535 of the bin. Kept: the shorelines between land and ocean
(level 1; Antarctica by its ice front, the pieces the file flags as Antarctic) and the shores of lakes (level 2) of at least 10,000 km2.
Each run is thinned by the Douglas-Peucker rule to 0.08 degree and written as one line of
longitude latitude pairs in hundredths of a degree (east and north positive, longitudes -180 to
180), so that the program reads whole numbers only.
"""
import os
import sys

import netCDF4
import numpy as np

TOOL = "tools/make_coastlines.py"
SOURCE = "/usr/share/gmt-gshhg/binned_GSHHS_c.nc"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "data", "coastlines", "coastlines.txt")
TOLERANCE = 0.08  # degrees
LAKE_AREA = 10000.0  # km2


def thin(points, tolerance):
    """Douglas-Peucker on (lon, lat) pairs, keeping the ends."""
    if len(points) < 3:
        return points
    keep = np.zeros(len(points), dtype=bool)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        if b <= a + 1:
            continue
        p, q = points[a], points[b]
        d = q - p
        length = np.hypot(d[0], d[1])
        seg = points[a + 1:b] - p
        if length == 0.0:
            dist = np.hypot(seg[:, 0], seg[:, 1])
        else:
            dist = np.abs(seg[:, 0] * d[1] - seg[:, 1] * d[0]) / length
        k = int(np.argmax(dist))
        if dist[k] > tolerance:
            keep[a + 1 + k] = True
            stack.append((a, a + 1 + k))
            stack.append((a + 1 + k, b))
    return points[keep]


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else OUTPUT
    d = netCDF4.Dataset(source)
    v = d.variables
    bin_degrees = int(v["Bin_size_in_minutes"][0]) / 60.0
    columns = int(v["N_bins_in_360_longitude_range"][0])
    first_segment = v["Id_of_first_segment_in_a_bin"][:].astype(np.int64)
    segments_in_bin = v["N_segments_in_a_bin"][:].astype(np.int64)
    info = v["Embedded_npts_levels_exit_entry_for_a_segment"][:].astype(np.int64)
    first_point = v["Id_of_first_point_in_a_segment"][:].astype(np.int64)
    polygon = v["Id_of_GSHHS_ID"][:].astype(np.int64)
    area = v["The_km_squared_area_of_polygons"][:]
    dx = v["Relative_longitude_from_SW_corner_of_bin"][:].astype(np.int64) & 0xFFFF
    dy = v["Relative_latitude_from_SW_corner_of_bin"][:].astype(np.int64) & 0xFFFF
    lines = []
    kept_points = 0
    for b in range(len(first_segment)):
        row, column = divmod(b, columns)
        west = column * bin_degrees
        south = 90.0 - (row + 1) * bin_degrees
        for s in range(first_segment[b], first_segment[b] + segments_in_bin[b]):
            n = info[s] >> 9
            level = (info[s] >> 6) & 7
            if level not in (1, 2):
                continue
            if level == 2 and area[polygon[s]] < LAKE_AREA:
                continue
            k = first_point[s]
            lon = west + dx[k:k + n] * bin_degrees / 65535.0
            lat = south + dy[k:k + n] * bin_degrees / 65535.0
            lon = np.where(lon > 180.0, lon - 360.0, lon)
            # A bin that starts at 180 east holds longitudes from -180 on; its west edge is -180.
            if west >= 180.0:
                lon = np.where(lon > 179.9999, lon - 360.0, lon)
            points = thin(np.column_stack([lon, lat]), TOLERANCE)
            if len(points) < 2:
                continue
            kept_points += len(points)
            lines.append(" ".join("%d %d" % (round(x * 100), round(y * 100)) for x, y in points))
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w") as out:
        out.write("# deskeph coastlines 1: written by %s from GSHHG %s (%s), crude resolution,\n"
                  % (TOOL, d.getncattr("version"), os.path.basename(source)))
        out.write("# Debian package gmt-gshhg-low; %s. GSHHG by Paul Wessel and Walter H. F. Smith, LGPL-3+\n"
                  % d.getncattr("title"))
        out.write("# (data/coastlines/README). Shorelines (level 1) and lake shores of at least %d km2, thinned\n"
                  % LAKE_AREA)
        out.write("# to %.2f degree. One line a run: longitude latitude pairs, hundredths of a degree.\n" % TOLERANCE)
        for line in lines:
            out.write(line + "\n")
    print("%d runs, %d points" % (len(lines), kept_points))


if __name__ == "__main__":
    main()
