"""Shared helpers of the catalog tools: 32-bit real rounding and the 68-byte catalog records.

Used by tools/make_star_list.py and tools/make_catalogs.py; not a program of its own.

A catalog file is a sequence of 68-byte records, little-endian: record 1 is the header
(8-character record count text, 60-character identification), each further record one object
(three 8-character names, four 64-bit reals, three 32-bit reals).
"""

import math
import struct
from decimal import Decimal
from fractions import Fraction

RECORD_BYTES = 68
ID_CHARS = 60


def _float32_neighbours(value):
    """The 32-bit real nearest to value by the machine's rounding, and the two beside it."""
    bits = struct.unpack('<I', struct.pack('<f', value))[0]
    out = [struct.unpack('<f', struct.pack('<I', bits))[0]]
    for step in (-1, 1):
        b = bits + step
        if 0 <= b <= 0xFFFFFFFF:
            v = struct.unpack('<f', struct.pack('<I', b))[0]
            if math.isfinite(v):
                out.append(v)
    return out


def nearest_float32(exact):
    """The 32-bit real nearest to the exact rational number `exact` (ties to even mantissa).

    Rounding a decimal first to a 64-bit real and then to a 32-bit real can, rarely, round twice
    the wrong way; a C++ compiler reading the literal "0.024f" rounds once. This rounds once.
    """
    exact = Fraction(exact)
    best = None
    for cand in _float32_neighbours(float(exact)):
        err = abs(Fraction(cand) - exact)
        bits = struct.unpack('<I', struct.pack('<f', cand))[0]
        key = (err, bits & 1)
        if best is None or key < best[0]:
            best = (key, cand)
    return best[1]


def float32_literal(value32):
    """Shortest decimal text that a correctly rounding reader turns back into value32."""
    for digits in range(1, 10):
        text = '%.*g' % (digits, value32)
        if nearest_float32(Fraction(text)) == value32:
            if 1e-4 <= abs(value32) < 1e7 or value32 == 0:
                text = format(Decimal(text), 'f')  # '-1e+01' -> '-10'
            if not any(c in text for c in '.e'):
                text += '.0'
            return text
    raise ValueError('no 9-digit text for %r' % value32)


def double_literal(value):
    """Shortest decimal text that reads back as the same 64-bit real."""
    text = repr(float(value))
    if not math.isfinite(value):
        raise ValueError('not a finite number: %r' % value)
    return text


def name8(text):
    """An 8-character blank-filled name; longer text or non-ASCII characters are an error."""
    if len(text) > 8:
        raise ValueError('name longer than 8 characters: %r' % text)
    data = text.encode('ascii')
    return data + b' ' * (8 - len(data))


def pack_header(count, catalog_id):
    """Header record: count right-aligned in 8 characters, identification blank-filled to 60."""
    if not 1 <= count <= 32767:
        raise ValueError('record count out of range: %d' % count)
    ident = catalog_id.encode('ascii')
    if len(ident) > ID_CHARS or not ident.strip():
        raise ValueError('bad catalog identification: %r' % catalog_id)
    return ('%8d' % count).encode('ascii') + ident + b' ' * (ID_CHARS - len(ident))


def pack_record(name1, name2, name3, ra, dec, pm_ra, pm_dec, parallax, radial_velocity,
                magnitude):
    """One data record. The last three numbers must already be 32-bit reals (nearest_float32)."""
    for v in (parallax, radial_velocity, magnitude):
        if struct.unpack('<f', struct.pack('<f', v))[0] != v:
            raise ValueError('not a 32-bit real: %r' % v)
    for v in (ra, dec, pm_ra, pm_dec, parallax, radial_velocity, magnitude):
        if not math.isfinite(v):
            raise ValueError('not a finite number: %r' % v)
    data = (name8(name1) + name8(name2) + name8(name3) +
            struct.pack('<4d3f', ra, dec, pm_ra, pm_dec, parallax, radial_velocity, magnitude))
    assert len(data) == RECORD_BYTES
    return data
