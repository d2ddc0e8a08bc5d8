#!/usr/bin/python3
"""Writes src/catalog/BuiltInStars.cpp, the built-in list of 200 bright stars.

Inputs (Debian packages; install with `apt-get install -y astronomical-almanac swe-basic-data`):
  /usr/share/aa/star.cat               astronomical-almanac: J2000 FK5 places of the 57
                                       navigational stars and a few more
  /usr/share/libswe/ephe/sefstars.txt  swe-basic-data: ICRS places of about 1100 stars with
                                       their Durchmusterung numbers

Run from anywhere:  /usr/bin/python3 tools/make_star_list.py [--output PATH]

The order and the names of the 200 records are fixed by STAR_LIST below (records 1 to 57 are the
navigational stars in increasing right ascension). For each record the star is found by its
nomenclature (alAnd, th-1Eri, pi-3Ori, ...): its place and motions come from star.cat when star.cat
has it, else from sefstars.txt; name3, the Durchmusterung zone and number, comes from
sefstars.txt. Seven records (TELLING_ROWS) are written exactly as given there, whatever the
sources say; the tool reports where the sources differ from them. The tool prints, per record,
the source lines it used, and exits with status 1 if a star cannot be found.

Units written (those of CatalogStar): ra hours, dec degrees (J2000.0), pmRa seconds of time per
Julian century, pmDec arcseconds per Julian century, parallax arcseconds, radial velocity km/s,
V magnitude. From sefstars.txt (pmRA already multiplied by cos dec, mas/yr):
  pmRa = pmRA* / cos(dec) / 15 / 10,  pmDec = pmDec / 10,  parallax = mas / 1000.
"""

import argparse
import math
import os
import sys
from fractions import Fraction

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalog_format  # noqa: E402

STAR_CAT = '/usr/share/aa/star.cat'
SEFSTARS = '/usr/share/libswe/ephe/sefstars.txt'
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(REPO, 'src', 'catalog', 'BuiltInStars.cpp')

# Record number, name1 with its blanks collapsed ("-" for none), and name2 after a slash.
STAR_LIST = """
  1 ALP AND / ALPHERAT
  2 ALP PHE / ANKAA
  3 ALP CAS / SCHEDAR
  4 BET CET / DIPHDA
  5 ALP ERI / ACHERNAR
  6 ALP ARI / HAMAL
  7 THE1 ERI / ACAMAR
  8 ALP CET / MENKAR
  9 ALP PER / MIRFAK
 10 ALP TAU / ALDEBARA
 11 BET ORI / RIGEL
 12 ALP AUR / CAPELLA
 13 GAM ORI / BELLATRI
 14 BET TAU / ELNATH
 15 EPS ORI / ALNILAM
 16 ALP ORI / BETELGEU
 17 ALP CAR / CANOPUS
 18 ALP CMA / SIRIUS
 19 EPS CMA / ADHARA
 20 ALP CMI / PROCYON
 21 BET GEM / POLLUX
 22 EPS CAR / AVIOR
 23 LAM VEL / SUHAIL
 24 BET CAR / MIAPLACI
 25 ALP HYA / ALPHARD
 26 ALP LEO / REGULUS
 27 ALP UMA / DUBHE
 28 BET LEO / DENEBOLA
 29 GAM CRV / GIENAH
 30 ALP1 CRU / ACRUX
 31 GAM CRU / GACRUX
 32 EPS UMA / ALIOTH
 33 ALP VIR / SPICA
 34 ETA UMA / ALKAID
 35 BET CEN / HADAR
 36 THE CEN / MENKENT
 37 ALP BOO / ARCTURUS
 38 ALP CEN / RIGIL KE
 39 ALP2 LIB / ZUBENELG
 40 BET UMI / KOCHAB
 41 ALP CRB / ALPHECCA
 42 ALP SCO / ANTARES
 43 ALP TRA / ATRIA
 44 ETA OPH / SABIK
 45 LAM SCO / SHAULA
 46 ALP OPH / RASALHAG
 47 GAM DRA / ELTANIN
 48 EPS SGR / KAUS AUS
 49 ALP LYR / VEGA
 50 SIG SGR / NUNKI
 51 ALP AQL / ALTAIR
 52 ALP PAV / PEACOCK
 53 ALP CYG / DENEB
 54 EPS PEG / ENIF
 55 ALP GRU / AL NA'IR
 56 ALP PSA / FOMALHAU
 57 ALP PEG / MARKAB
 58 BET CRU / MIMOSA
 59 GAM2 VEL / AL SUHAI
 60 GAM GEM / ALHENA
 61 DEL CMA / WEZEN
 62 BET CMA / MIRZAM
 63 ALP GEM / CASTOR
 64 THE SCO / SARGAS
 65 BET AUR / MENKALIN
 66 ALP UMI / POLARIS
 67 BET PER / ALGOL
 68 KAP ORI / SAIPH
 69 BET GRU
 70 IOT CAR
 71 ZET PUP
 72 GAM1 AND / ALMAAK
 73 GAM CYG
 74 EPS SCO
 75 BET AND / MIRACH
 76 ZET UMA / MIZAR
 77 BET CAS / CAPH
 78 ETA CMA
 79 BET UMA / MERAK
 80 DEL ORI / MINTAKA
 81 KAP SCO
 82 GAM UMA / PHECDA
 83 DEL SCO / DSCHUBBA
 84 EPS CEN
 85 DEL LEO / ZOSMA
 86 ALP CEP / ALDERAMI
 87 BET PEG / SCHEAT
 88 KAP VEL
 89 EPS CYG
 90 ETA CEN
 91 ALP LEP / ARNEB
 92 ZET OPH
 93 BET ARI / SHERATAN
 94 PI PUP
 95 BET LIB
 96 ALP COL / PHACT
 97 ALP SER / UNUKALHA
 98 GAM CAS
 99 DEL CAS / RUCHBAH
100 ETA BOO
101 BET ARA
102 UPS SCO
103 GAM AQL / TARAZED
104 BET LUP
105 BET HER
106 TAU PUP
107 BET CRV
108 DEL SGR
109 GAM PEG / ALGENIB
110 RHO PUP
111 DEL CEN
112 IOT ORI
113 ALP LUP
114 BET HYI
115 IOT AUR
116 ALP2 CVN / COR CARO
117 BET1 SCO / GRAFFIAS
118 ZET PER
119 IOT CEN
120 TAU SCO
121 ALP TUC
122 BET ERI / CURSA
123 ALP MUS
124 BET OPH
125 LAM SGR
126 EPS VIR / VINDEMIA
127 ETA TAU / ALCYONE
128 EPS PER
129 BET LEP / NIHAL
130 ALP ARA
131 DEL CAP
132 BET DRA
133 ZET TAU
134 GAM BOO
135 PI SCO
136 ALP HYI
137 ZET AQL
138 PI SGR
139 THE CAR
140 DEL OPH
141 -
142 BET TRA
143 ZET CEN
144 GAM TRA
145 ZET ARA
146 GAM2 SGR
147 BET AQR / SADALSUU
148 BET TRI
149 GAM PER
150 DEL CRU
151 BET CMI
152 MU 1 SCO
153 DEL PER
154 EPS AUR
155 ZET CMA
156 SIG SCO
157 ETA PEG
158 DEL CRV
159 OMI2 CMA
160 IOT UMA
161 EPS LEO
162 GAM UMI
163 IOT1 SCO
164 PSI UMA
165 DEL HER
166 ETA SGR
167 GAM GRU
168 GAM HYI
169 NU PUP
170 EPS GEM
171 GAM ERI / ZAURAK
172 MU GEM
173 ALP AQR / SADALMEL
174 MU UMA
175 EPS CRV
176 ALP IND
177 BET COL
178 ZET DRA
179 DEL DRA
180 BET1 CYG / ALBIREO
181 -
182 BET CAP
183 THE UMA
184 ETA AUR
185 SIG PUP
186 EPS LEP
187 RHO PER
188 MU LEP
189 ALP PIC
190 ZET HYA
191 ALP LYN
192 PHI SGR
193 GAM LYR
194 PI 3 ORI
195 NU HYA
196 MU CEN
197 GAM HYA
198 BET CEP
199 LAM CEN
200 EPS OPH
"""

# Records exactly as they must be stored: name1, name2, name3, ra, dec, pmRa, pmDec, parallax,
# radialVelocity, magnitude (numbers as decimal texts, converted once by the compiler).
TELLING_ROWS = {
    1: ('ALP  AND', 'ALPHERAT', '+28    4', '0.1397958333', '29.0904388889', '1.039', '-16.33',
        '0.024', '-12', '2.06'),
    5: ('ALP  ERI', 'ACHERNAR', '-57  334', '1.62857', '-57.2367166667', '1.173', '-3.47',
        '0.023', '16', '0.46'),
    11: ('BET  ORI', 'RIGEL', '- 8 1063', '5.2422966667', '-8.2016611111', '0.003', '-0.13',
         '0.013', '21', '0.12'),
    30: ('ALP1 CRU', 'ACRUX', '-62 2745', '12.4432975', '-63.09905', '-0.524', '-1.21', '0',
         '-11', '1.58'),
    55: ('ALP  GRU', "AL NA'IR", '-4714063', '22.1372222222', '-46.9609972222', '1.259', '-15.1',
         '0.051', '12', '1.74'),
    66: ('ALP  UMI', 'POLARIS', '+88    8', '2.5301955556', '89.2640888889', '19.877', '-1.52',
         '0.007', '-17', '2.02'),
    200: ('EPS  OPH', '', '- 4 4086', '16.3053583333', '-4.6924972222', '0.566', '4.1', '0.036',
          '-10', '3.24'),
}

# sefstars.txt lists Acrux as the whole system, alCru (its line for al-1Cru is commented out);
# only its Durchmusterung number is taken from there, the place comes from star.cat.
SEFSTARS_ALIASES = {30: 'alCru'}

# The two records without a Bayer designation.
# Record 141, N Velorum (HR 3803, CP-56 2270), is not in sefstars.txt: published Hipparcos values
# in the sefstars.txt layout (RA h m s, Dec d m s, pmRA* and pmDec mas/yr, radial velocity km/s,
# parallax mas, V).
N_VELORUM = ('09', '31', '13.31891', '-57', '02', '03.7578', '-32.54', '5.87', '-13.9', '13.65',
             '3.16')
# Record 181, G Scorpii, is HR6630 in sefstars.txt, which gives no Durchmusterung number for it
# (it is CD-37 11907).
UNNAMED = {
    141: {'name3': '-56 2270', 'source': 'N_VELORUM'},
    181: {'name3': '-3711907', 'source': 'HR6630'},
}

GREEK = {
    'ALP': 'al', 'BET': 'be', 'GAM': 'ga', 'DEL': 'de', 'EPS': 'ep', 'ZET': 'ze', 'ETA': 'et',
    'THE': 'th', 'IOT': 'io', 'KAP': 'ka', 'LAM': 'la', 'MU': 'mu', 'NU': 'nu', 'XI': 'xi',
    'OMI': 'omi', 'PI': 'pi', 'RHO': 'rh', 'SIG': 'si', 'TAU': 'ta', 'UPS': 'up', 'PHI': 'ph',
    'CHI': 'ch', 'PSI': 'ps', 'OME': 'ome',
}


class SourceError(Exception):
    pass


def parse_star_list():
    """[(record, name1 collapsed or '', name2 or '')] for records 1 to 200."""
    out = []
    for line in STAR_LIST.strip('\n').split('\n'):
        number, rest = line.split(None, 1)
        name1, _, name2 = rest.partition(' / ')
        out.append((int(number), '' if name1 == '-' else name1, name2))
    if [r[0] for r in out] != list(range(1, 201)):
        raise SourceError('STAR_LIST must hold records 1 to 200 in order')
    return out


def split_bayer(collapsed):
    """'ALP1 CRU' or 'MU 1 SCO' -> ('ALP', '1', 'CRU'); 'ALP AND' -> ('ALP', '', 'AND')."""
    tokens = collapsed.split()
    if len(tokens) == 3:
        greek, digit, const = tokens
    elif len(tokens) == 2:
        greek, const = tokens
        digit = ''
        if greek[-1].isdigit():
            greek, digit = greek[:-1], greek[-1]
    else:
        raise SourceError('not a Bayer designation: %r' % collapsed)
    if greek not in GREEK or len(digit) > 1 or len(const) != 3:
        raise SourceError('not a Bayer designation: %r' % collapsed)
    return greek, digit, const


def format_name1(collapsed):
    """Greek letter in columns 1-3, component digit or blank in 4, blank 5, constellation 6-8."""
    greek, digit, const = split_bayer(collapsed)
    return greek.ljust(3) + (digit or ' ') + ' ' + const


def nomenclature(collapsed):
    """The nomenclature of both source files: 'ALP1 CRU' -> 'al-1CRU' (compared ignoring case)."""
    greek, digit, const = split_bayer(collapsed)
    return GREEK[greek] + ('-' + digit if digit else '') + const


def format_dm(zone_text, number_text):
    """Durchmusterung name: sign, zone in 2 columns, number right-aligned in columns 4 to 8."""
    zone_text = zone_text.strip()
    number = int(number_text)
    sign = '-' if zone_text.startswith('-') else '+'
    zone = abs(int(zone_text))
    if zone > 99 or not 0 < number <= 99999:
        raise SourceError('bad Durchmusterung number %r %r' % (zone_text, number_text))
    return '%s%2d%5d' % (sign, zone, number)


def sexagesimal(sign_and_degrees, minutes, seconds):
    """Exact value of a d m s (or h m s) text triple; the sign is that of the first text."""
    value = Fraction(sign_and_degrees.strip().lstrip('+-')) + Fraction(minutes) / 60 + \
        Fraction(seconds) / 3600
    return -value if sign_and_degrees.strip().startswith('-') else value


def read_star_cat(path):
    """{nomenclature lower case: (line number, fields)} of the epoch 2000 lines of star.cat."""
    stars = {}
    with open(path, encoding='ascii') as f:
        for number, line in enumerate(f, 1):
            fields = line.split()
            if len(fields) < 14 or fields[0] != '2000':
                continue
            key = fields[12].split('(')[0].lower()
            stars.setdefault(key, (number, fields, line.rstrip('\n')))
    return stars


def read_sefstars(path):
    """{nomenclature lower case: [(line number, fields, text)]}, comment lines and tails dropped."""
    stars = {}
    with open(path, encoding='latin-1') as f:
        for number, line in enumerate(f, 1):
            text = line.split('#', 1)[0].strip()
            if not text:
                continue
            fields = [x.strip() for x in text.split(',')]
            if len(fields) != 16:
                raise SourceError('%s:%d: %d fields' % (path, number, len(fields)))
            stars.setdefault(fields[1].lower(), []).append((number, fields, line.rstrip('\n')))
    return stars


def from_star_cat(fields):
    """Place and motions from a star.cat line (its units are those of CatalogStar)."""
    return {
        'ra': sexagesimal(fields[1], fields[2], fields[3]),
        'dec': sexagesimal(fields[4], fields[5], fields[6]),
        'pmRa': Fraction(fields[7]), 'pmDec': Fraction(fields[8]),
        'radialVelocity': Fraction(fields[9]), 'parallax': Fraction(fields[10]),
        'magnitude': Fraction(fields[11]),
    }


def from_sefstars_values(rah, ram, ras, decd, decm, decs, pmra_star, pmdec, rv, plx_mas, vmag):
    """Place and motions from sefstars.txt values, converted to the units of CatalogStar."""
    dec = sexagesimal(decd, decm, decs)
    cos_dec = math.cos(math.radians(float(dec)))
    return {
        'ra': sexagesimal(rah, ram, ras), 'dec': dec,
        'pmRa': Fraction(float(Fraction(pmra_star)) / cos_dec / 150.0),
        'pmDec': Fraction(pmdec) / 10,
        'radialVelocity': Fraction(rv), 'parallax': Fraction(plx_mas) / 1000,
        'magnitude': Fraction(vmag),
    }


def from_sefstars(fields):
    return from_sefstars_values(*fields[3:14])


NUMBER_FIELDS = ('ra', 'dec', 'pmRa', 'pmDec', 'parallax', 'radialVelocity', 'magnitude')
FLOAT_FIELDS = ('parallax', 'radialVelocity', 'magnitude')


def stored(values):
    """The numbers as stored: 64-bit reals for the first four, 32-bit reals for the last three."""
    out = {}
    for key in NUMBER_FIELDS:
        exact = Fraction(values[key])
        out[key] = catalog_format.nearest_float32(exact) if key in FLOAT_FIELDS else float(exact)
    return out


def compare_with_telling(record, star, row):
    """Lines describing where the sources differ from a telling row beyond its printed digits."""
    notes = []
    for label, got, want in (('name1', star['name1'], row[0]), ('name2', star['name2'], row[1]),
                             ('name3', star['name3'], row[2])):
        if got.ljust(8) != want.ljust(8):
            notes.append('%s %r in the sources, %r in the list' % (label, got, want))
    for key, text in zip(NUMBER_FIELDS, row[3:]):
        decimals = len(text.split('.')[1]) if '.' in text else 0
        source = float(star['exact'][key])
        if abs(source - float(text)) > 0.5 * 10.0 ** -decimals + 1e-12:
            notes.append('%s %.10g in the sources, %s in the list' % (key, source, text))
    return notes


def short_origin(sources):
    """'star.cat:18' or 'sefstars.txt:538' for the comment beside a record."""
    first = sources[0]
    if first.startswith('/'):
        return os.path.basename(first.split(': ', 1)[0].split(' ', 1)[0])
    return 'Hipparcos values in the tool'


def build_records():
    """The 200 records as dicts, with a list of source notes per record; raises SourceError."""
    star_cat = read_star_cat(STAR_CAT)
    sefstars = read_sefstars(SEFSTARS)
    records = []
    missing = []
    for number, collapsed1, name2 in parse_star_list():
        star = {'number': number, 'name2': name2, 'sources': [], 'notes': []}
        if number in UNNAMED:
            info = UNNAMED[number]
            star['name1'] = ''
            star['name3'] = info['name3']
            if info['source'] == 'N_VELORUM':
                star['exact'] = from_sefstars_values(*N_VELORUM)
                star['sources'].append('Hipparcos values of N Velorum (HR 3803) in this tool')
            else:
                lines = sefstars.get(info['source'].lower())
                if not lines:
                    missing.append('%d %s' % (number, info['source']))
                    continue
                star['exact'] = from_sefstars(lines[0][1])
                star['sources'].append('%s:%d: %s' % (SEFSTARS, lines[0][0], lines[0][2]))
        else:
            star['name1'] = format_name1(collapsed1)
            nom = nomenclature(collapsed1)
            sef_key = SEFSTARS_ALIASES.get(number, nom).lower()
            lines = sefstars.get(sef_key)
            if not lines:
                missing.append('%d %s (%s)' % (number, collapsed1, nom))
                continue
            sef_number, sef_fields, sef_text = lines[0]
            if len({tuple(f[2:]) for _, f, _ in lines}) > 1:
                star['notes'].append('sefstars.txt has %d differing lines for %s; the first used'
                                     % (len(lines), nom))
            star['name3'] = format_dm(sef_fields[14], sef_fields[15])
            cat = star_cat.get(nom.lower())
            if cat:
                cat_number, cat_fields, cat_text = cat
                star['exact'] = from_star_cat(cat_fields)
                star['sources'].append('%s:%d: %s' % (STAR_CAT, cat_number, cat_text))
                star['sources'].append('%s:%d (name3): %s' % (SEFSTARS, sef_number, sef_text))
                if int(cat_fields[13]) != int(sef_fields[15]):
                    star['notes'].append('Durchmusterung number %s in star.cat, %s in sefstars.txt'
                                         % (cat_fields[13], sef_fields[15]))
            else:
                star['exact'] = from_sefstars(sef_fields)
                star['sources'].append('%s:%d: %s' % (SEFSTARS, sef_number, sef_text))
        star['origin'] = short_origin(star['sources'])
        row = TELLING_ROWS.get(number)
        if row:
            star['origin'] = 'as listed in TELLING_ROWS'
            star['notes'] += compare_with_telling(number, star, row)
            star['name1'], star['name2'], star['name3'] = row[0], row[1], row[2]
            star['texts'] = dict(zip(NUMBER_FIELDS, row[3:]))
            star['values'] = stored({k: Fraction(v) for k, v in star['texts'].items()})
            star['sources'].append('numbers and names as in TELLING_ROWS of this tool')
        else:
            star['values'] = stored(star['exact'])
        records.append(star)
    if missing:
        raise SourceError('not found in the sources: ' + '; '.join(missing))
    return records


def cpp_record(star):
    v = star['values']
    names = ', '.join('MakeName8("%s")' % star[k].ljust(8) for k in ('name1', 'name2', 'name3'))
    doubles = ', '.join(catalog_format.double_literal(v[k]) for k in NUMBER_FIELDS[:4])
    floats = ', '.join(catalog_format.float32_literal(v[k]) + 'f' for k in FLOAT_FIELDS)
    return '    {%s,\n     %s, %s},' % (names, doubles, floats)


def write_cpp(records, path):
    out = [
        '// Generated by tools/make_star_list.py from /usr/share/aa/star.cat (astronomical-almanac)',
        '// and /usr/share/libswe/ephe/sefstars.txt (swe-basic-data), record 141 (N Velorum) from',
        '// Hipparcos values held in the tool. Do not edit: rerun the tool.',
        '//',
        '// The built-in list of 200 bright stars: records 1 to 57 the navigational stars in',
        '// increasing right ascension, then 143 further bright stars. Fields: name1, name2, name3,',
        '// ra (h), dec (deg), pmRa (s/century), pmDec ("/century), parallax ("),',
        '// radialVelocity (km/s), magnitude; places J2000.0.',
        '#include "catalog/BuiltInStars.h"',
        '',
        'namespace deskeph::catalog {',
        '',
        'namespace {',
        '',
        'constexpr std::array<CatalogStar, 200> kBuiltInStars{{',
    ]
    for star in records:
        label = star['name1'] if star['name1'] else '(' + star['name3'] + ')'
        out.append('    // %d %s: %s' % (star['number'], ' '.join(label.split()), star['origin']))
        out.append(cpp_record(star))
    out += [
        '}};',
        '',
        '}  // namespace',
        '',
        'const std::array<CatalogStar, 200>& BuiltInStars() { return kBuiltInStars; }',
        '',
        '}  // namespace deskeph::catalog',
        '',
    ]
    text = '\n'.join(out)
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='ascii', newline='\n') as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--output', default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    try:
        records = build_records()
    except (SourceError, OSError, ValueError) as e:
        print('make_star_list.py: error: %s' % e, file=sys.stderr)
        return 1
    for star in records:
        label = ' '.join((star['name1'] or '(' + star['name3'] + ')').split())
        print('%3d %-8s %-8s %s' % (star['number'], label, star['name2'], star['name3']))
        for s in star['sources']:
            print('      source: ' + s)
        for n in star['notes']:
            print('      NOTE: ' + n)
    mags = [s['values']['magnitude'] for s in records[57:]]
    print('magnitudes of records 58 to 200: %.2f to %.2f' % (min(mags), max(mags)))
    for s in records[57:]:
        if not 1.25 <= s['values']['magnitude'] <= 3.39 + 1e-6:
            print('NOTE: record %d magnitude %.3f outside 1.25 to 3.39'
                  % (s['number'], s['values']['magnitude']))
    write_cpp(records, args.output)
    print('wrote %s' % args.output)
    return 0


if __name__ == '__main__':
    sys.exit(main())
