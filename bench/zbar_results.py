"""ZBar's result conventions, undone so that its results compare with a manifest's expected texts.

UPC-A comes as EAN-13 with a leading 0, Code 39 full-ASCII pairs stay raw, GS1 data has no parentheses.
"""
import re


def code39_full_ascii(raw):
    pct = [27, 28, 29, 30, 31, 59, 60, 61, 62, 63, 91, 92, 93, 94, 95, 123, 124, 125, 126, 127, 0, 64, 96, 127,
           127, 127]
    out, i = "", 0
    while i < len(raw):
        c = raw[i]
        if c in "$%/+":
            if i + 1 >= len(raw) or not "A" <= raw[i + 1] <= "Z":
                return None
            n = raw[i + 1]
            out += {"$": chr(ord(n) - 64), "%": chr(pct[ord(n) - 65]), "/": chr(ord(n) - 32),
                    "+": chr(ord(n) | 0x20)}[c]
            i += 2
        else:
            out += c
            i += 1
    return out


CONTROL_NAMES = ["NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF", "VT", "FF", "CR", "SO",
                 "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS",
                 "GS", "RS", "US"]


def escaped(s):
    return "".join("<%s>" % CONTROL_NAMES[ord(c)] if ord(c) < 32 else "<DEL>" if ord(c) == 127 else c for c in s)


ZBAR_FORMATS = {"EAN-13": "EAN-13", "EAN-8": "EAN-8", "UPC-A": "UPC-A", "UPC-E": "UPC-E", "CODE-128": "Code128",
                "CODE-39": "Code39", "CODE-93": "Code93", "Codabar": "Codabar", "I2/5": "ITF",
                "DataBar": "DataBar", "DataBar-Exp": "DataBarExpanded"}


def zbar_candidates(zformat, text):
    """(format, text) pairs that the expected symbol may have for one zbar result."""
    fmt = ZBAR_FORMATS.get(zformat, zformat)
    cands = {(fmt, text), (fmt, escaped(text))}
    if fmt == "DataBar" and text.startswith("01"):  # zbar prefixes the GTIN with its AI
        cands.add((fmt, text[2:]))
    if fmt == "EAN-13" and text.startswith("0"):
        cands.add(("UPC-A", text[1:]))
    if fmt == "Code39":
        for t in (text, text[:-1]):
            fa = code39_full_ascii(t)
            if fa is not None:
                cands.add((fmt, fa + text[len(t):]))
                cands.add((fmt, escaped(fa + text[len(t):])))
    return cands


def gs1_plain(text):
    # "(01)123(10)AB" -> "01123" GS? zbar prints GS1 data without parentheses and without separators
    return re.sub(r"[()]", "", text)
