#!/usr/bin/env python3
"""Generate the character-set tables of the ECI conversion engine (src/eci/zueci_*.h).

Source: the glibc locale charmaps that Debian's `locales` package installs under
/usr/share/i18n/charmaps (gzip-compressed POSIX charmap files). Python 3 standard library only.

    tools/gen_eci_tables.py [--charmaps DIR] [--out DIR]

The generated headers are committed; the build never runs this script. Run it again only when a
mapping decision below changes, and commit its output together with the change.

Storage layout (see src/eci/zueci_table_types.h):
- Single-byte sets: a 96-bit map of the bytes 0xA0..0xFF that equal their ISO/IEC 8859-1 code point,
  the remaining code points of 0x80..0xFF as a sorted table with a parallel byte table (binary search
  when encoding), and a byte-to-index table for decoding.
- Double-byte sets: a direct look-up table lead x trail -> code point for decoding (0 = unmapped);
  for encoding, the CJK Unified Ideographs U+4E00..U+9FFF as a bitmap of 16 code points per 16-bit
  word with a running index per word and a packed code array (position = population count of the
  lower bits), everything else as a sorted code point table with a parallel code table.

Deviations from the charmap files, and why (each one is asserted below, so that a changed charmap
cannot slip through unnoticed):

 1. ISO/IEC 8859 parts: the charmaps map 0x80..0x9F to the C1 controls U+0080..U+009F. ISO/IEC 8859
    defines only the graphic set 0xA0..0xFF; the engine leaves 0x80..0x9F unmapped (decoding takes them
    straight through only with the single-byte straight-through flag) and does not encode U+0080..U+009F.
 2. ASCII (ECI 27) uses ANSI_X3.4-1968, identical to ISO/IEC 646:1991 IRV. The ISO_646.IRV charmap is
    the 1983 edition (0x24 = U+00A4, 0x7E = U+203E) and is not used. ECI 170 is ASCII without the
    twelve ISO/IEC 646 variant characters; the INVARIANT charmap is checked to be exactly that.
 3. Shift JIS: 0x815F maps to U+005C REVERSE SOLIDUS (JIS X 0208 row 1 cell 32) instead of the charmap's
    U+FF3C. Single byte 0x5C is U+00A5 and 0x7E is U+203E (JIS X 0201 Roman), so U+005C needs a two-byte
    form; the engine encodes it as 0x81 0x5F and decodes 0x81 0x5F back to it. U+FF3C and U+007E are not
    representable. glibc's iconv additionally encodes U+005C and U+007E as single bytes and U+FFE0,
    U+FFE1, U+FFE2 one-way; the engine keeps the mapping one-to-one.
    The user-defined area (lead bytes 0xF0..0xF9 <-> U+E000..U+E757) is computed by formula in the
    engine; it is not in the charmap.
 4. Big5: the charmap is CP950 plus the ETEN/Arphic extensions. Lead bytes are restricted to
    0xA1..0xF9 without 0xC8 (the charmap's row 0xC8 holds private-use code points) and trail bytes to
    0x40..0x7E and 0xA1..0xFE. The ten %IRREVERSIBLE% lines (0xA2CC, 0xA2CE, 0xF9E9..0xF9EB,
    0xF9F9..0xF9FD) are decoded but never produced: their code points encode to the primary code.
 5. GBK: the charmap's single byte 0x80 = U+20AC is a Windows code page 936 addition, not GBK; it is
    dropped (GB 18030 reuses the GBK tables and encodes the euro sign as 0xA2 0xE3). The charmap
    already maps U+2015 to 0xA8 0x44 and has no U+30FB, which is what GBK requires.
 6. GB 18030: the engine implements GB 18030-2022. glibc's charmap is GB 18030-2005 with 24 private-use
    mappings replaced by standard code points. GB 18030-2022 replaces 18 of these (the vertical forms
    0xA6D9.. -> U+FE10..U+FE19 and 0xFE59.. -> U+9FB4..U+9FBB, as in the charmap) and keeps the other
    six as private use:
        0xFE51 U+E816, 0xFE52 U+E817, 0xFE53 U+E818, 0xFE6C U+E831, 0xFE76 U+E83B, 0xFE91 U+E855
    (the charmap has U+20087, U+20089, U+200CC, U+215D7, U+2298F, U+241FE there; in the engine those
    take their four-byte codes from the supplementary-plane formula). The four-byte codes that the 18
    replaced characters held in 2005 go, as in GB 18030-2022, to the private-use code points they
    replaced: 0x82359037.. -> U+E81E U+E826 U+E82B U+E82C U+E832 U+E843 U+E854 U+E864 and
    0x84318236.. -> U+E78D..U+E796 (the charmap leaves these codes unmapped).
    The two-byte user-defined areas 0xAAA1..0xAFFE, 0xF8A1..0xFEFE and 0xA140..0xA7A0 (U+E000..U+E765)
    and the supplementary planes (0x90308130 + n <-> U+10000 + n) are computed by formula in the engine;
    the four-byte BMP codes are stored as ranges of consecutive codes.
 7. Big5 and EUC-KR: the charmaps (and iconv) take the single byte 0x80 (Big5) and 0x80..0x9F (EUC-KR) as
    C1 control characters. Neither standard defines them; the engine takes only ASCII as single bytes.
"""

import argparse
import gzip
import os
import re
import sys

CJK_FIRST = 0x4E00
CJK_LAST = 0x9FFF


def parse_charmap(directory, name):
    """Returns (mapping bytes -> code point, set of irreversible byte strings)."""
    mapping = {}
    irreversible = set()
    line_re = re.compile(r'(%IRREVERSIBLE%)?<U([0-9A-Fa-f]+)>(?:\.\.<U([0-9A-Fa-f]+)>)?\s+((?:/x[0-9a-fA-F]{2})+)')
    with gzip.open(os.path.join(directory, name + '.gz'), 'rt', encoding='latin-1') as f:
        in_map = False
        for line in f:
            if line.startswith('CHARMAP'):
                in_map = True
                continue
            if line.startswith('END CHARMAP'):
                break
            if not in_map:
                continue
            m = line_re.match(line)
            if not m:
                if line.strip() and not line.startswith('%'):
                    raise SystemExit('%s: cannot parse %r' % (name, line))
                continue
            first = int(m.group(2), 16)
            last = int(m.group(3), 16) if m.group(3) else first
            code = bytes(int(x, 16) for x in m.group(4).split('/x')[1:])
            for cp in range(first, last + 1):
                seq = code if cp == first else increment(code, cp - first)
                if seq in mapping and mapping[seq] != cp:  # identical repeated lines occur (GB18030)
                    raise SystemExit('%s: %s mapped twice' % (name, seq.hex()))
                mapping[seq] = cp
                if m.group(1):
                    irreversible.add(seq)
    return mapping, irreversible


def gb_linear(seq):
    return (((seq[0] - 0x81) * 10 + (seq[1] - 0x30)) * 126 + (seq[2] - 0x81)) * 10 + (seq[3] - 0x30)


def gb_four(linear):
    d = linear % 10
    linear //= 10
    c = linear % 126
    linear //= 126
    return bytes([linear // 10 + 0x81, linear % 10 + 0x30, c + 0x81, d + 0x30])


def increment(code, n):
    if len(code) == 4:
        return gb_four(gb_linear(code) + n)
    if code[-1] + n > 0xFF:
        raise SystemExit('range crosses a lead byte: %s + %d' % (code.hex(), n))
    return code[:-1] + bytes([code[-1] + n])


def check(cond, what):
    if not cond:
        raise SystemExit('charmap check failed: ' + what)


class Writer:
    def __init__(self, path, title, sources):
        self.path = path
        self.parts = []
        self.size = 0
        self.parts.append('// Generated by tools/gen_eci_tables.py from the glibc charmap%s %s; do not edit.\n'
                          % ('s' if len(sources) > 1 else '', ', '.join(sources)))
        self.parts.append('// %s\n#pragma once\n\n#include "eci/zueci_table_types.h"\n\nnamespace Ormix::Zueci {\n' % title)

    def array(self, ctype, name, values, per_line=12, fmt='0x%04X'):
        width = {'uint8_t': 1, 'uint16_t': 2, 'uint32_t': 4}[ctype]
        self.size += width * len(values)
        out = ['\nconstexpr %s %s[%d] = {\n' % (ctype, name, len(values))]
        for i in range(0, len(values), per_line):
            out.append('    ' + ', '.join(fmt % v for v in values[i:i + per_line]) + ',\n')
        out.append('};\n')
        self.parts.append(''.join(out))

    def raw(self, text):
        self.parts.append(text)

    def close(self):
        self.parts.append('\n} // namespace Ormix::Zueci\n')
        text = ''.join(self.parts)
        text = text.replace('#pragma once\n', '// Table data: %d bytes.\n#pragma once\n' % self.size, 1)
        with open(self.path, 'w') as f:
            f.write(text)
        return self.size


# ---------------------------------------------------------------------------------------------------------
# Single-byte sets

SINGLE_BYTE = [  # (ECI, charmap, kind)
    (0, 'IBM437', 'cp'), (4, 'ISO-8859-2', 'iso'), (5, 'ISO-8859-3', 'iso'), (6, 'ISO-8859-4', 'iso'),
    (7, 'ISO-8859-5', 'iso'), (8, 'ISO-8859-6', 'iso'), (9, 'ISO-8859-7', 'iso'), (10, 'ISO-8859-8', 'iso'),
    (11, 'ISO-8859-9', 'iso'), (12, 'ISO-8859-10', 'iso'), (13, 'ISO-8859-11', 'iso'), (15, 'ISO-8859-13', 'iso'),
    (16, 'ISO-8859-14', 'iso'), (17, 'ISO-8859-15', 'iso'), (18, 'ISO-8859-16', 'iso'), (21, 'CP1250', 'cp'),
    (22, 'CP1251', 'cp'), (23, 'CP1252', 'cp'), (24, 'CP1256', 'cp'),
]


def gen_single_byte(charmaps, out):
    w = Writer(os.path.join(out, 'zueci_sb.h'), 'Single-byte character sets: code page 437, ISO/IEC 8859 parts '
               '2..16, Windows-1250/1251/1252/1256.', [c for _, c, _ in SINGLE_BYTE] + ['ANSI_X3.4-1968', 'INVARIANT',
                                                                                       'ISO-8859-1'])
    ascii_map, _ = parse_charmap(charmaps, 'ANSI_X3.4-1968')
    check(ascii_map == {bytes([i]): i for i in range(128)}, 'ANSI_X3.4-1968 is ASCII')
    invariant, _ = parse_charmap(charmaps, 'INVARIANT')
    check(invariant == {bytes([i]): i for i in range(128) if chr(i) not in '#$@[\\]^`{|}~'},
          'INVARIANT is ASCII without the twelve ISO/IEC 646 variant characters')
    latin1, _ = parse_charmap(charmaps, 'ISO-8859-1')
    check(latin1 == {bytes([i]): i for i in range(256)}, 'ISO-8859-1 is the identity')
    entries = []
    for eci, name, kind in SINGLE_BYTE:
        m, irr = parse_charmap(charmaps, name)
        check(not irr and all(len(k) == 1 for k in m), name + ' is single-byte')
        check(all(m.get(bytes([i])) == i for i in range(128)), name + ' has ASCII in 0x00..0x7F')
        if kind == 'iso':
            check(all(m.get(bytes([i])) == i for i in range(0x80, 0xA0)), name + ' has C1 controls')
            first = 0xA0  # deviation 1: C1 controls are not part of ISO/IEC 8859
        else:
            first = 0x80
        same = [0, 0, 0]
        others = []
        for b in range(first, 0x100):
            cp = m.get(bytes([b]))
            if cp is None:
                continue
            if b >= 0xA0 and cp == b:
                same[(b - 0xA0) >> 5] |= 1 << ((b - 0xA0) & 31)
            else:
                others.append((cp, b))
        others.sort()
        check(len(set(cp for cp, _ in others)) == len(others) and all(cp >= 0x80 for cp, _ in others),
              name + ' one-to-one')
        index = [0xFF] * 128
        for i, (cp, b) in enumerate(others):
            index[b - 0x80] = i
        ident = name.replace('-', '_').replace('ISO_8859', 'Iso8859').replace('IBM', 'Cp').replace('CP', 'Cp')
        w.array('uint16_t', 'k%sCodePoints' % ident, [cp for cp, _ in others])
        w.array('uint8_t', 'k%sBytes' % ident, [b for _, b in others], 16, '0x%02X')
        w.size += 12 + 128 + 4
        entries.append((eci, ident, same, index, len(others), name))
    w.raw('\n// Indexed by ECI; ECIs without a single-byte table are null.\n')
    by_eci = {e[0]: e for e in entries}
    for eci, ident, same, index, count, name in entries:
        w.raw('\nconstexpr SingleByteTable k%sTable = {\n    {0x%08X, 0x%08X, 0x%08X},\n    k%sCodePoints,\n'
              '    k%sBytes,\n    %d,\n    {\n' % (ident, same[0], same[1], same[2], ident, ident, count))
        for i in range(0, 128, 16):
            w.raw('        ' + ', '.join('0x%02X' % v for v in index[i:i + 16]) + ',\n')
        w.raw('    },\n};\n')
    w.raw('\nconstexpr const SingleByteTable* kSingleByteTables[25] = {\n')
    for eci in range(25):
        src = 0 if eci == 2 else eci
        w.raw('    %s, // ECI %d\n' % ('&k%sTable' % by_eci[src][1] if src in by_eci else 'nullptr', eci))
    w.raw('};\n')
    return w.close()


# ---------------------------------------------------------------------------------------------------------
# Double-byte sets

def encoder_arrays(w, prefix, cp_to_code):
    """Writes the CJK bitmap, running index, packed codes and the sorted other tables; returns C++ text of
    the DoubleByteEncoder aggregate."""
    cjk = sorted(cp for cp in cp_to_code if CJK_FIRST <= cp <= CJK_LAST)
    others = sorted(cp for cp in cp_to_code if not CJK_FIRST <= cp <= CJK_LAST)
    check(all(cp <= 0xFFFF for cp in others), prefix + ' is BMP only')
    words = ((cjk[-1] - CJK_FIRST) >> 4) + 1 if cjk else 0
    bits = [0] * words
    for cp in cjk:
        bits[(cp - CJK_FIRST) >> 4] |= 1 << ((cp - CJK_FIRST) & 15)
    index = []
    running = 0
    for word in bits:
        index.append(running)
        running += bin(word).count('1')
    w.array('uint16_t', 'k%sCjkBits' % prefix, bits)
    w.array('uint16_t', 'k%sCjkIndex' % prefix, index)
    w.array('uint16_t', 'k%sCjkCodes' % prefix, [cp_to_code[cp] for cp in cjk])
    w.array('uint16_t', 'k%sOtherCodePoints' % prefix, others)
    w.array('uint16_t', 'k%sOtherCodes' % prefix, [cp_to_code[cp] for cp in others])
    return ('\nconstexpr DoubleByteEncoder k%sEncoder = {\n    k%sCjkBits, k%sCjkIndex, k%sCjkCodes, %d,\n'
            '    k%sOtherCodePoints, k%sOtherCodes, %d,\n};\n'
            % (prefix, prefix, prefix, prefix, words, prefix, prefix, len(others)))


def double_byte(m, irreversible, leads, trails, name):
    """Splits a charmap into the decoding table (rows = leads, columns = trails) and the encoding map."""
    lead_pos = {b: i for i, b in enumerate(leads)}
    trail_pos = {b: i for i, b in enumerate(trails)}
    table = [0] * (len(leads) * len(trails))
    cp_to_code = {}
    for seq, cp in m.items():
        if len(seq) == 1:
            continue
        check(len(seq) == 2, name + ' two-byte')
        if seq[0] not in lead_pos or seq[1] not in trail_pos:
            continue
        check(0 < cp <= 0xFFFF, name + ' BMP')
        table[lead_pos[seq[0]] * len(trails) + trail_pos[seq[1]]] = cp
        code = (seq[0] << 8) | seq[1]
        if seq in irreversible:
            continue
        check(cp not in cp_to_code, name + ' one-to-one')
        cp_to_code[cp] = code
    for seq in irreversible:
        check(m[seq] in cp_to_code, name + ' irreversible code point has a primary code')
    return table, cp_to_code


def single_bytes_ascii(m, name, extra=None, dropped=()):
    expect = {bytes([i]): i for i in range(128)}
    expect.update(extra or {})
    expect.update({bytes([b]): b for b in dropped})  # deviation 7
    got = {k: v for k, v in m.items() if len(k) == 1}
    check(got == expect, name + ' single bytes')


def gen_sjis(charmaps, out):
    m, irr = parse_charmap(charmaps, 'SHIFT_JIS')
    extra = {bytes([b]): 0xFF61 + b - 0xA1 for b in range(0xA1, 0xE0)}
    extra[b'\x5c'] = 0xA5
    extra[b'\x7e'] = 0x203E
    single_bytes_ascii(m, 'SHIFT_JIS', extra)
    check(m[b'\x81\x5f'] == 0xFF3C and 0x5C not in m.values(), 'SHIFT_JIS 0x815F')
    m = dict(m)
    m[b'\x81\x5f'] = 0x5C  # deviation 3
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xEB))
    trails = [t for t in range(0x40, 0xFD) if t != 0x7F]
    check(all(s[0] in leads and s[1] in trails for s in m if len(s) == 2), 'SHIFT_JIS lead/trail ranges')
    table, enc = double_byte(m, irr, leads, trails, 'SHIFT_JIS')
    w = Writer(os.path.join(out, 'zueci_sjis.h'), 'Shift JIS (JIS X 0208), lead bytes 0x81..0x9F and 0xE0..0xEA.',
               ['SHIFT_JIS'])
    w.array('uint16_t', 'kSjisDecode', table)
    w.raw(encoder_arrays(w, 'Sjis', enc))
    return w.close()


def gen_big5(charmaps, out):
    m, irr = parse_charmap(charmaps, 'BIG5')
    single_bytes_ascii(m, 'BIG5', dropped=[0x80])
    leads = [b for b in range(0xA1, 0xFA) if b != 0xC8]  # deviation 4
    trails = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))
    dropped = [s for s in m if len(s) == 2 and (s[0] not in leads or s[1] not in trails)]
    check(all(s[0] == 0xC8 and 0xE000 <= m[s] <= 0xF8FF for s in dropped), 'BIG5 only row 0xC8 (private use) dropped')
    table, enc = double_byte(m, irr, leads, trails, 'BIG5')
    w = Writer(os.path.join(out, 'zueci_big5.h'), 'Big5, lead bytes 0xA1..0xF9 without 0xC8, trail bytes 0x40..0x7E '
               'and 0xA1..0xFE.', ['BIG5'])
    w.array('uint16_t', 'kBig5Decode', table)
    w.raw(encoder_arrays(w, 'Big5', enc))
    return w.close()


def gen_gb2312(charmaps, out):
    m, irr = parse_charmap(charmaps, 'GB2312')
    single_bytes_ascii(m, 'GB2312')
    leads = [b for b in range(0xA1, 0xF8) if not 0xAA <= b <= 0xAF]
    trails = list(range(0xA1, 0xFF))
    check(all(s[0] in leads and s[1] in trails for s in m if len(s) == 2), 'GB2312 ranges')
    table, enc = double_byte(m, irr, leads, trails, 'GB2312')
    w = Writer(os.path.join(out, 'zueci_gb2312.h'), 'GB 2312 in EUC-CN form, lead bytes 0xA1..0xA9 and 0xB0..0xF7.',
               ['GB2312'])
    w.array('uint16_t', 'kGb2312Decode', table)
    w.raw(encoder_arrays(w, 'Gb2312', enc))
    return w.close()


def gen_ksx1001(charmaps, out):
    m, irr = parse_charmap(charmaps, 'EUC-KR')
    single_bytes_ascii(m, 'EUC-KR', dropped=range(0x80, 0xA0))
    leads = [b for b in range(0xA1, 0xFE) if b not in (0xAD, 0xAE, 0xAF, 0xC9)]
    trails = list(range(0xA1, 0xFF))
    check(all(s[0] in leads and s[1] in trails for s in m if len(s) == 2), 'EUC-KR ranges')
    table, enc = double_byte(m, irr, leads, trails, 'EUC-KR')
    w = Writer(os.path.join(out, 'zueci_ksx1001.h'), 'KS X 1001 in EUC-KR form, lead bytes 0xA1..0xFD without '
               '0xAD..0xAF and 0xC9.', ['EUC-KR'])
    w.array('uint16_t', 'kKsx1001Decode', table)
    w.raw(encoder_arrays(w, 'Ksx1001', enc))
    return w.close()


GBK_TRAILS = [t for t in range(0x40, 0xFF) if t != 0x7F]
GBK_LEADS = list(range(0x81, 0xFF))


def gb18030_user_defined():
    """The two-byte user-defined areas of GB 18030 in private-use order (the engine computes them)."""
    seqs = []
    for lead in range(0xAA, 0xB0):
        seqs += [bytes([lead, t]) for t in range(0xA1, 0xFF)]
    for lead in range(0xF8, 0xFF):
        seqs += [bytes([lead, t]) for t in range(0xA1, 0xFF)]
    for lead in range(0xA1, 0xA8):
        seqs += [bytes([lead, t]) for t in range(0x40, 0xA1) if t != 0x7F]
    return {s: 0xE000 + i for i, s in enumerate(seqs)}


def gen_gbk(charmaps, out):
    m, irr = parse_charmap(charmaps, 'GBK')
    check(m.get(b'\x80') == 0x20AC, 'GBK 0x80')
    m = {k: v for k, v in m.items() if k != b'\x80'}  # deviation 5
    single_bytes_ascii(m, 'GBK')
    check(m[b'\xa8\x44'] == 0x2015 and 0x30FB not in m.values(), 'GBK U+2015 and U+30FB')
    g2312, _ = parse_charmap(charmaps, 'GB2312')
    diff = {k for k, v in g2312.items() if m.get(k) != v}
    check(diff == {b'\xa1\xa4', b'\xa1\xaa'}, 'GB 2312 is GBK apart from 0xA1A4 and 0xA1AA')
    user = gb18030_user_defined()
    check(not any(s in m for s in user), 'GBK leaves the user-defined areas unmapped')
    table, enc = double_byte(m, irr, GBK_LEADS, GBK_TRAILS, 'GBK')
    w = Writer(os.path.join(out, 'zueci_gbk.h'), 'GBK, lead bytes 0x81..0xFE, trail bytes 0x40..0x7E and 0x80..0xFE.',
               ['GBK', 'GB2312'])
    w.array('uint16_t', 'kGbkDecode', table)
    w.raw(encoder_arrays(w, 'Gbk', enc))
    return w.close(), m


GB18030_2022_KEPT_PUA = {b'\xfe\x51': 0xE816, b'\xfe\x52': 0xE817, b'\xfe\x53': 0xE818, b'\xfe\x6c': 0xE831,
                         b'\xfe\x76': 0xE83B, b'\xfe\x91': 0xE855}
GB18030_2022_MOVED_PUA = [(0x82359037, [0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE832, 0xE843, 0xE854, 0xE864]),
                          (0x84318236, list(range(0xE78D, 0xE797)))]


def gen_gb18030(charmaps, out, gbk):
    m, irr = parse_charmap(charmaps, 'GB18030')
    check(not irr, 'GB18030 reversible')
    single_bytes_ascii(m, 'GB18030')
    two = {k: v for k, v in m.items() if len(k) == 2}
    four = {k: v for k, v in m.items() if len(k) == 4}
    check(all(two.get(k) == v for k, v in gbk.items() if len(k) == 2), 'GB 18030 contains GBK')
    user = gb18030_user_defined()
    check(all(two.get(k) == v for k, v in user.items()), 'GB 18030 user-defined areas follow the formula')
    # Deviation 6: GB 18030-2022 keeps six private-use mappings.
    expect_sup = {b'\xfe\x51': 0x20087, b'\xfe\x52': 0x20089, b'\xfe\x53': 0x200CC, b'\xfe\x6c': 0x215D7,
                  b'\xfe\x76': 0x2298F, b'\xfe\x91': 0x241FE}
    check(all(two[k] == v for k, v in expect_sup.items()), 'GB18030 supplementary two-byte codes')
    two.update(GB18030_2022_KEPT_PUA)
    extras = sorted((cp, (s[0] << 8) | s[1]) for s, cp in two.items() if s not in gbk and s not in user)
    check(all(cp <= 0xFFFF for cp, _ in extras), 'GB18030 two-byte BMP')
    # Supplementary planes: the formula, apart from the six two-byte codes above.
    base = gb_linear(b'\x90\x30\x81\x30')
    check(all(gb_linear(s) - base == cp - 0x10000 for s, cp in four.items() if cp > 0xFFFF),
          'GB18030 supplementary planes follow the formula')
    bmp = sorted((gb_linear(s), cp) for s, cp in four.items() if cp <= 0xFFFF)
    check(bmp[0] == (0, 0x80) and bmp[-1] == (39419, 0xFFFF) and len(bmp) == 39420 - 18,
          'GB18030 four-byte BMP codes 0x81308130..0x8431A439 with 18 holes')
    have = set(l for l, _ in bmp)
    for start, cps in GB18030_2022_MOVED_PUA:
        lin = gb_linear(start.to_bytes(4, 'big'))
        for i, cp in enumerate(cps):
            check(lin + i not in have and cp not in m.values(), 'GB18030 hole for U+%04X' % cp)
            bmp.append((lin + i, cp))
    bmp.sort()
    check([l for l, _ in bmp] == list(range(39420)), 'GB18030 four-byte BMP complete')
    ranges = []
    for lin, cp in bmp:
        if ranges and ranges[-1][0] + ranges[-1][2] == lin and ranges[-1][1] + ranges[-1][2] == cp:
            ranges[-1][2] += 1
        else:
            ranges.append([lin, cp, 1])
    by_cp = sorted(range(len(ranges)), key=lambda i: ranges[i][1])
    check(len(ranges) < 256, 'GB18030 range count fits a byte index')
    all_cps = [cp for cp, _ in extras] + [r[1] + i for r in ranges for i in range(r[2])] + list(user.values()) + \
        [cp for k, cp in gbk.items() if len(k) == 2]
    check(len(all_cps) == len(set(all_cps)), 'GB18030 one-to-one')
    w = Writer(os.path.join(out, 'zueci_gb18030.h'), 'GB 18030-2022: the two-byte codes beyond GBK and the four-byte '
               'ranges of the BMP.', ['GB18030', 'GBK'])
    w.raw('\n// Two-byte codes that GBK lacks (without the user-defined areas), sorted by code point and by code.\n')
    w.array('uint16_t', 'kGb18030ExtraCodePoints', [cp for cp, _ in extras])
    w.array('uint16_t', 'kGb18030ExtraCodes', [c for _, c in extras])
    by_code = sorted((c, cp) for cp, c in extras)
    w.array('uint16_t', 'kGb18030ExtraByCode', [c for c, _ in by_code])
    w.array('uint16_t', 'kGb18030ExtraByCodeCodePoints', [cp for _, cp in by_code])
    w.raw('\n// Four-byte BMP codes as runs: linear index (0 = 0x81308130) of the first code, its code point and the\n'
          '// run length; sorted by linear index, with kGb18030RangeByCodePoint ordering them by code point.\n')
    w.array('uint16_t', 'kGb18030RangeLinear', [r[0] for r in ranges])
    w.array('uint16_t', 'kGb18030RangeCodePoint', [r[1] for r in ranges])
    w.array('uint16_t', 'kGb18030RangeLength', [r[2] for r in ranges])
    w.array('uint8_t', 'kGb18030RangeByCodePoint', by_cp, 16, '%d')
    return w.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--charmaps', default='/usr/share/i18n/charmaps')
    ap.add_argument('--out', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'eci'))
    args = ap.parse_args()
    sizes = {}
    sizes['single-byte'] = gen_single_byte(args.charmaps, args.out)
    sizes['Shift JIS'] = gen_sjis(args.charmaps, args.out)
    sizes['Big5'] = gen_big5(args.charmaps, args.out)
    sizes['GB 2312'] = gen_gb2312(args.charmaps, args.out)
    sizes['KS X 1001'] = gen_ksx1001(args.charmaps, args.out)
    sizes['GBK'], gbk = gen_gbk(args.charmaps, args.out)
    sizes['GB 18030'] = gen_gb18030(args.charmaps, args.out, gbk)
    for k, v in sizes.items():
        print('%-12s %7d bytes' % (k, v))
    print('%-12s %7d bytes' % ('total', sum(sizes.values())))


if __name__ == '__main__':
    sys.exit(main())
