#!/usr/bin/python3
"""Writes the shipped catalog files data/STAR1.CAT, data/RADIO1.CAT and data/MESSIER.CAT.

Inputs (Debian packages; install with
`apt-get install -y swe-basic-data casacore-data-sources python3-casacore kstars-data
astronomical-almanac`):
  src/catalog/BuiltInStars.cpp          the built-in list (written by tools/make_star_list.py)
  /usr/share/libswe/ephe/sefstars.txt   swe-basic-data: the further stars of STAR1.CAT
  /usr/share/casacore/data/ephemerides/Sources
                                        casacore-data-sources: ICRF2 radio sources (read with
                                        python3-casacore)
  /usr/share/kstars/OpenNGC.kscat       kstars-data: OpenNGC, SQLite; Messier positions
  /usr/share/aa/messier.cat             astronomical-almanac: Messier objects missing above

Run from anywhere:  /usr/bin/python3 tools/make_catalogs.py [--data-dir DIR]

Every file is a header record (record count, identification) and one 68-byte record per object,
written little-endian with struct; the same inputs always give the same bytes.

STAR1.CAT: the 200 records of the built-in list in their order, read back from BuiltInStars.cpp
so that both agree to the bit, then one record per further star of sefstars.txt in file order
(the first line of a star with several names), so that catalog 2 holds more than one block. A
star within 1" of one already written is the same star listed again and is left out.
name1 is the star's designation (Bayer "ALP  TAU", Flamsteed "80   UMA", letter "q    CAR", or
the nomenclature itself such as "HR4609"), name2 its traditional name cut to 8 characters,
name3 its Durchmusterung zone and number.

RADIO1.CAT: the ICRF2 sources. name1 "HHMM+DDd" from the J2000 name (hours and minutes of right
ascension, sign, degrees and tenths of a degree of declination, truncated, e.g. "0000-323" for
J000020.3-322101), name2 the right ascension part of the name ("000020.3"), name3 its declination
part ("-322101"); J2000 place, no motions, magnitude 0.

MESSIER.CAT: M1 to M110 in name1, the NGC or IC designation in name2 ("NGC 224"), a common name
cut to 8 characters in name3, place and magnitude from OpenNGC. OpenNGC has M102 as NGC 5866
(named M 102 among its other names); an object found in neither way would be taken from
messier.cat (epoch 2000 lines only).
"""

import argparse
import math
import os
import re
import sqlite3
import sys
from fractions import Fraction

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalog_format  # noqa: E402
import make_star_list  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILT_IN_CPP = os.path.join(REPO, 'src', 'catalog', 'BuiltInStars.cpp')
SEFSTARS = make_star_list.SEFSTARS
SOURCES_TABLE = '/usr/share/casacore/data/ephemerides/Sources'
OPEN_NGC = '/usr/share/kstars/OpenNGC.kscat'
MESSIER_CAT = '/usr/share/aa/messier.cat'

STAR1_ID = 'Bright stars J2000: built-in 200, then sefstars.txt (libswe)'
RADIO1_ID = 'ICRF2 radio sources J2000 (casacore-data-sources, Sources)'
MESSIER_ID = 'Messier objects J2000 (OpenNGC of kstars-data)'

# Entries of sefstars.txt that are not stars: galaxies, clusters, nebulae, a supernova, a pulsar
# without a magnitude, and reference points such as the galactic pole.
NOT_STARS = {
    'sgra*', 'ga', 'vc', 'aco3558', 'apex', 'gcliu', 'gpol', 'gp1958', 'gpplan', 'idrag', 'aa11',
    'gcrs00', 'ze200', 'zl200', 'sunpole', 'test', 'sn1987a', 'psrb1257+12',
    'm6', 'm7', 'm22', 'm31', 'm34', 'm42', 'm44', 'm49', 'm87', 'ngc869', 'ngc4194', 'ngc6530',
}

GREEK_RE = re.compile(r'^(ome|omi|al|be|ga|de|ep|ze|et|th|io|ka|la|mu|nu|xi|pi|rh|si|ta|up|ph|'
                      r'ch|ps)(?:-(\d))?([A-Za-z]{3})$')
FLAMSTEED_RE = re.compile(r'^(\d{1,3})([A-Z][A-Za-z]{2})$')
LETTER_RE = re.compile(r'^([A-Za-z])_?0*(\d?)([A-Z][a-z]{2})$')
GREEK_NAMES = {v: k for k, v in make_star_list.GREEK.items()}


class InputError(Exception):
    pass


def read_built_in(path):
    """The 200 records of BuiltInStars.cpp as pack_record arguments, in order."""
    with open(path, encoding='ascii') as f:
        text = f.read()
    pattern = re.compile(
        r'\{MakeName8\("(.{8})"\), MakeName8\("(.{8})"\), MakeName8\("(.{8})"\),\s*'
        r'([^,{}]+), ([^,{}]+), ([^,{}]+), ([^,{}]+), ([^,{}]+)f, ([^,{}]+)f, ([^,{}]+)f\},')
    records = []
    for m in pattern.finditer(text):
        names = [m.group(i) for i in (1, 2, 3)]
        doubles = [float(m.group(i)) for i in (4, 5, 6, 7)]
        floats = [catalog_format.nearest_float32(Fraction(m.group(i))) for i in (8, 9, 10)]
        records.append(tuple(names + doubles + floats))
    if len(records) != 200:
        raise InputError('%s: %d records found, 200 expected' % (path, len(records)))
    return records


def star_name1(nomenclature):
    """name1 of a sefstars.txt star from its nomenclature."""
    m = GREEK_RE.match(nomenclature)
    if m:
        return GREEK_NAMES[m.group(1)].ljust(3) + (m.group(2) or ' ') + ' ' + m.group(3).upper()
    m = FLAMSTEED_RE.match(nomenclature)
    if m:
        return m.group(1).ljust(5) + m.group(2).upper()
    m = LETTER_RE.match(nomenclature)
    if m:
        # Latin letters keep their case: p Pup and P Pup are different stars.
        return m.group(1).ljust(3) + (m.group(2) or ' ') + ' ' + m.group(3).upper()
    return nomenclature.upper()[:8]


def separation_arcsec(a, b):
    """Angle between two records' places, arcseconds (a, b: pack_record tuples)."""
    ra1, dec1, ra2, dec2 = (math.radians(a[3] * 15), math.radians(a[4]),
                            math.radians(b[3] * 15), math.radians(b[4]))
    c = (math.sin(dec1) * math.sin(dec2) +
         math.cos(dec1) * math.cos(dec2) * math.cos(ra1 - ra2))
    return math.degrees(math.acos(max(-1.0, min(1.0, c)))) * 3600


def further_stars(used_nomenclatures, built_in):
    """Records of the sefstars.txt stars that are not in the built-in list, in file order.

    A star listed a second time under another nomenclature (beCap and be-1Cap) is recognised by
    its Durchmusterung number and place and left out; a Durchmusterung number that another star
    at a different place already carries is an error of the source and is not written.
    """
    by_name = make_star_list.read_sefstars(SEFSTARS)
    order = []
    seen = set()
    with open(SEFSTARS, encoding='latin-1') as f:
        for line in f:
            text = line.split('#', 1)[0].strip()
            if not text:
                continue
            key = text.split(',')[1].strip().lower()
            if key not in seen:
                seen.add(key)
                order.append(key)
    records = []
    taken_name1 = set()
    by_dm = {r[2]: r for r in built_in}
    position = {}  # name3 -> index in records, for the further stars
    grid = {}  # every record written so far, built-in ones too, by place
    for r in built_in:
        add_to_grid(grid, r)
    fallback_name1 = []  # per record: name1 is the nomenclature itself
    for key in order:
        if key in used_nomenclatures or key in NOT_STARS:
            continue
        lines = by_name[key]
        fields = lines[0][1]
        if fields[2] != 'ICRS' or float(fields[13]) > 99:
            raise InputError('%s:%d: not an ICRS star with a magnitude; list it in NOT_STARS'
                             % (SEFSTARS, lines[0][0]))
        name1 = star_name1(fields[1])
        if name1 in taken_name1:
            name1 = fields[1].upper()[:8]
        proper = next((f[0] for _, f, _ in lines if f[0]), '')
        name2 = ' '.join(proper.upper().split())[:8]
        zone, number = fields[14], fields[15]
        name3 = make_star_list.format_dm(zone, number) if int(number) != 0 else ''
        v = make_star_list.stored(make_star_list.from_sefstars(fields))
        # A negative measured parallax (THE1 ORI's -0.013") says only that the star is too far to
        # measure: it is written as 0, unknown, which the catalog format and its tool take.
        parallax = v['parallax'] if v['parallax'] >= 0.0 else 0.0
        record = (name1, name2, name3, v['ra'], v['dec'], v['pmRa'], v['pmDec'],
                  parallax, v['radialVelocity'], v['magnitude'])
        if name3:
            other = by_dm.get(make_star_list.format_dm(zone, number))
            if other and separation_arcsec(record, other) < 1.0:
                print('%s:%d: %s left out: the same star as %r' %
                      (SEFSTARS, lines[0][0], fields[1], other[0]))
                index = position.get(other[2])
                if index is not None and fallback_name1[index] and name1 not in taken_name1:
                    # The star kept had no designation of the usual form; give it this one.
                    records[index] = (name1,) + records[index][1:]
                    fallback_name1[index] = False
                    taken_name1.add(name1)
                continue
            if other:
                print('%s:%d: %s: Durchmusterung number %r is that of %r, %.0f" away; name3 blank'
                      % (SEFSTARS, lines[0][0], fields[1], name3, other[0],
                         separation_arcsec(record, other)))
                record = record[:2] + ('',) + record[3:]
            else:
                by_dm[name3] = record
                position[name3] = len(records)
        twin = next((r for r in nearby(grid, record) if separation_arcsec(record, r) < 1.0), None)
        if twin is not None:
            # The same star under another nomenclature, without the same Durchmusterung number
            # (al-1Her after alHer, 32Dra given the place of xiDra, epVolA after epVol).
            print('%s:%d: %s left out: at the place of %r' % (SEFSTARS, lines[0][0], fields[1], twin[0]))
            continue
        fallback_name1.append(name1 == fields[1].upper()[:8])
        records.append(record)
        taken_name1.add(name1)
        add_to_grid(grid, record)
    return records


def grid_cell(record):
    """Cell of a record's place in a one-degree grid of declination and right ascension."""
    return (math.floor(record[4]), math.floor(record[3] * 15) % 360)


def add_to_grid(grid, record):
    grid.setdefault(grid_cell(record), []).append(record)


def nearby(grid, record):
    """The records of the grid in the cell of record and the cells around it."""
    dec, ra = grid_cell(record)
    for d in (dec - 1, dec, dec + 1):
        # Near the poles a degree of right ascension is small: look all the way round.
        ras = range(360) if abs(d) >= 85 else ((ra - 1) % 360, ra, (ra + 1) % 360)
        for r in ras:
            yield from grid.get((d, r), [])


def built_in_nomenclatures():
    """Lower-case sefstars.txt keys of the stars that the built-in list already holds."""
    keys = {info['source'].lower() for info in make_star_list.UNNAMED.values()}
    for number, collapsed, _ in make_star_list.parse_star_list():
        if collapsed:
            keys.add(make_star_list.SEFSTARS_ALIASES.get(number,
                                                         make_star_list.nomenclature(collapsed))
                     .lower())
    return keys


def radio_sources():
    from casacore.tables import table  # python3-casacore
    t = table(SOURCES_TABLE, ack=False)
    names, ras, decs = t.getcol('Name'), t.getcol('Long'), t.getcol('Lat')
    types = t.getcol('Type')
    t.close()
    records = []
    for name, ra, dec, kind in zip(names, ras, decs, types):
        m = re.fullmatch(r'J(\d{4})(\d{2}\.\d)([+-])(\d{2})(\d{2})(\d{2})', name)
        if not m or kind != 'ICRS':
            raise InputError('%s: unexpected source %r (%s)' % (SOURCES_TABLE, name, kind))
        tenths = int(m.group(5)) // 6
        name1 = m.group(1) + m.group(3) + m.group(4) + str(tenths)
        name2 = m.group(1) + m.group(2)
        name3 = m.group(3) + m.group(4) + m.group(5) + m.group(6)
        # The table gives the right ascension as a longitude from -180 to +180 degrees.
        ra_deg = float(ra) % 360.0
        ra_hours = ra_deg / 15.0
        name_hours = (int(m.group(1)[:2]) + int(m.group(1)[2:]) / 60.0 +
                      float(m.group(2)) / 3600.0)
        gap = abs(ra_hours - name_hours)
        if min(gap, 24.0 - gap) > 0.2 / 3600.0 or not -90.0 <= float(dec) <= 90.0:
            raise InputError('%s: %s place does not match its name' % (SOURCES_TABLE, name))
        records.append((name1, name2, name3, ra_hours, float(dec), 0.0, 0.0, 0.0, 0.0, 0.0))
    return records


def messier_cat_fallback():
    """{M number: (ra h, dec deg, magnitude)} from the epoch 2000 lines of messier.cat."""
    out = {}
    with open(MESSIER_CAT, encoding='ascii') as f:
        for line in f:
            fields = line.split()
            m = re.match(r'M(\d+)_', fields[-1] + '_') if fields else None
            if not m or fields[0] != '2000' or len(fields) < 13:
                continue
            ra = Fraction(fields[1]) + Fraction(fields[2]) / 60 + Fraction(fields[3]) / 3600
            # Near the equator the sign stands on the minutes: "00 -49" is -0 49'.
            negative = fields[4].startswith('-') or fields[5].startswith('-')
            dec = Fraction(fields[4].lstrip('+-')) + Fraction(fields[5].lstrip('+-')) / 60
            dec = -dec if negative else dec
            if ra == 0 and dec == 0:
                continue  # a placeholder line ("There_is_no_M102")
            out[int(m.group(1))] = (float(ra), float(dec), float(fields[11]))
    return out


def designation(identifier):
    """'NGC0224' -> 'NGC 224', 'IC4715' -> 'IC 4715'; '' for anything else."""
    m = re.fullmatch(r'(NGC|IC)0*(\d+)', identifier or '')
    return '%s %s' % (m.group(1), m.group(2)) if m else ''


def common_name(long_name):
    """First piece of OpenNGC's long name that is not a catalog designation, cut to 8."""
    for piece in (long_name or '').split(','):
        piece = ' '.join(piece.split())
        if piece and not re.match(r'^(NGC|IC|PGC|UGC|MCG|M) ?[A0-9]', piece):
            return piece.upper()[:8]
    return ''


def messier_objects():
    db = sqlite3.connect('file:%s?mode=ro' % OPEN_NGC, uri=True)
    rows = db.execute('SELECT name, long_name, catalog_identifier, ra, dec, magnitude FROM cat '
                      'ORDER BY name, catalog_identifier').fetchall()
    db.close()
    found = {}
    for row in rows:
        m = re.fullmatch(r'M (\d+)', row[0] or '')
        if m:
            found.setdefault(int(m.group(1)), row)
    for row in rows:
        # An object listed under its NGC name whose other names include "M n".
        for m in re.finditer(r'(?:^|, )M (\d+)(?=,|$)', row[1] or ''):
            found.setdefault(int(m.group(1)), row)
    fallback = None
    records = []
    for n in range(1, 111):
        row = found.get(n)
        if row:
            name, long_name, ident, ra, dec, mag = row
            name2 = designation(ident) or designation(name.replace(' ', ''))
            name3 = common_name(long_name)
            place = (float(ra) / 15.0, float(dec), float(mag) if mag is not None else 0.0)
            print('M%-3d OpenNGC %-9s %-9s %-8s %-8s' % (n, name, ident, name2, name3))
        else:
            if fallback is None:
                fallback = messier_cat_fallback()
            if n not in fallback:
                raise InputError('M%d is in neither %s nor %s' % (n, OPEN_NGC, MESSIER_CAT))
            name2 = name3 = ''
            place = fallback[n]
            print('M%-3d messier.cat' % n)
        mag32 = catalog_format.nearest_float32(Fraction(place[2]))
        records.append(('M%d' % n, name2, name3, place[0], place[1], 0.0, 0.0, 0.0, 0.0, mag32))
    return records


def write_catalog(path, catalog_id, records):
    data = bytearray(catalog_format.pack_header(len(records), catalog_id))
    for r in records:
        data += catalog_format.pack_record(*r)
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)
    print('wrote %s: %d records, %d bytes' % (path, len(records), len(data)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--data-dir', default=os.path.join(REPO, 'data'))
    args = parser.parse_args()
    try:
        built_in = read_built_in(BUILT_IN_CPP)
        further = further_stars(built_in_nomenclatures(), built_in)
        radio = radio_sources()
        messier = messier_objects()
        write_catalog(os.path.join(args.data_dir, 'STAR1.CAT'), STAR1_ID, built_in + further)
        write_catalog(os.path.join(args.data_dir, 'RADIO1.CAT'), RADIO1_ID, radio)
        write_catalog(os.path.join(args.data_dir, 'MESSIER.CAT'), MESSIER_ID, messier)
    except (InputError, make_star_list.SourceError, OSError, ValueError) as e:
        print('make_catalogs.py: error: %s' % e, file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
