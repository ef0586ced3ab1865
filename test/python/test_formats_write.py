"""Format sets, writing (round trips through the reader, the writers' errors), the text and SVG renderings, and
the type stub against the compiled module."""

import ast
import pathlib
import re

import numpy as np
import pytest

import ormix

F = ormix.BarcodeFormat


def test_format_sets():
    s = F.QRCode | F.EAN13
    assert isinstance(s, ormix.BarcodeFormats)
    assert s == ormix.BarcodeFormats("EAN-13, QRCode") and s == "QRCode|EAN-13" and s == [F.EAN13, "QRCode"]
    assert s == [ormix.BarcodeFormats("QRCode"), "EAN-13"]
    assert list(s) == [F.EAN13, F.QRCode] and len(s) == 2 and F.QRCode in s and "EAN13" in s
    assert F.Aztec not in s and not (s & F.Aztec) and (s & "qrcode") == F.QRCode
    assert (s | F.Aztec) == (F.Aztec | s) == ("Aztec" | s)
    assert len(ormix.BarcodeFormats(F.LinearCodes)) == 13 and F.EAN8 in ormix.BarcodeFormats("Linear-Codes")
    assert not ormix.BarcodeFormats() and ormix.BarcodeFormats() == []
    assert str(s) == "EAN-13|QRCode" and repr(s) == 'BarcodeFormats("EAN-13|QRCode")'
    assert {s: 1}[ormix.BarcodeFormats("QRCode|EAN-13")] == 1
    assert s != "Aztec" and s != object()
    assert str(F.UPCA) == F.UPCA.display_name == "UPC-A" and F.UPCA.name == "UPCA"


@pytest.mark.parametrize(
    "arg, error, message",
    [
        ("QR", ValueError, "(?i)not a valid barcode format: QR"),
        ("none", ValueError, "(?i)not a valid barcode format"),
        (3.5, TypeError, "formats must be"),
    ],
)
def test_format_set_errors(arg, error, message):
    with pytest.raises(error, match=message):
        ormix.BarcodeFormats(arg)


ROUND_TRIPS = [
    ("QRCode", "Grüße 123", "Grüße 123"),
    (F.Aztec, "HELLO aztec", "HELLO aztec"),
    ("DataMatrix", "Data Matrix 1", "Data Matrix 1"),
    ("EAN-13", "400638133393", "4006381333931"),
    ("EAN-8", "9638507", "96385074"),
    ("UPC-A", "03600029145", "036000291452"),
    ("UPC-E", "0123456", "01234565"),
    ("Code128", "Code 128!", "Code 128!"),
    ("Code39", "CODE39", "CODE39"),
    ("Code93", "CODE93", "CODE93"),
    ("Codabar", "A40156B", "A40156B"),
    ("ITF", "12345678", "12345678"),
]


@pytest.mark.parametrize("format, text, read", ROUND_TRIPS, ids=[str(f) for f, _, _ in ROUND_TRIPS])
def test_write_then_read(format, text, read):
    img = ormix.write_barcode(format, text, width=300, height=120, margin=10)
    assert img.dtype == np.uint8 and img.ndim == 2 and img.shape[1] >= 300 and img.shape[0] >= 120
    assert set(np.unique(img)) <= {0, 255}
    r = ormix.read_barcode(img)
    assert r is not None and r.text == read and str(r.format) == str(ormix.BarcodeFormats(format))


def test_natural_size_and_margin():
    small = ormix.write_barcode("QRCode", "A", margin=0)
    assert small.shape == (21, 21) and small[0, 0] == 0  # a finder pattern's corner module
    assert ormix.write_barcode("QRCode", "A", margin=4).shape == (29, 29)


@pytest.mark.parametrize(
    "args, kwargs, error, message",
    [
        (("DXFilmEdge", "x"), {}, ValueError, "Unsupported format: DXFilmEdge"),
        (("EAN-13", "abc"), {}, ValueError, "Invalid input string length"),
        (("QRCode", "x" * 8000), {}, ValueError, "Data too big"),
        (("NoSuch", "x"), {}, ValueError, "This is not a valid barcode format: NoSuch"),
        ((F.QRCode | F.Aztec, "x"), {}, TypeError, "format must be a BarcodeFormat"),
        ((F.LinearCodes, "x"), {}, ValueError, "single barcode format"),
        ((F.NONE, "x"), {}, ValueError, "single barcode format"),
        (("QRCode", "x"), {"width": -1}, ValueError, "negative"),
        (("QRCode", "x"), {"ecc_level": 9}, ValueError, "ecc_level must be in 0..8"),
        (("QRCode", "x"), {"encoding": "Klingon"}, ValueError, "Unknown encoding: Klingon"),
        (("QRCode", None), {}, TypeError, ""),
    ],
)
def test_write_errors(args, kwargs, error, message):
    with pytest.raises(error, match=message):
        ormix.write_barcode(*args, **kwargs)


def test_write_encoding():
    img = ormix.write_barcode("QRCode", "Grüße", encoding="ISO-8859-1", width=100, height=100)
    r = ormix.read_barcode(img)
    assert r.text == "Grüße" and r.bytes == "Grüße".encode("latin-1")


def test_to_text_and_svg():
    m = np.array([[0, 255], [255, 0]], np.uint8)
    assert ormix.to_text(m) == "▀▄\n" and ormix.to_text(m, inverted=True) == "▄▀\n"
    assert ormix.to_text(m == 0) == ormix.to_text(m)  # bool: True is dark
    svg = ormix.to_svg(ormix.write_barcode("QRCode", "svg"))
    assert svg.startswith("<?xml") and 'viewBox="0 0 29 29"' in svg and svg.rstrip().endswith("</svg>")
    assert ormix.to_text(m.T.copy()) == ormix.to_text(np.ascontiguousarray(m[::-1, ::-1]))
    with pytest.raises(TypeError, match="2 dimensions"):
        ormix.to_svg(np.zeros((2, 2, 3), np.uint8))
    with pytest.raises(TypeError, match="dtype uint8 or bool"):
        ormix.to_text(np.zeros((2, 2), np.float64))
    with pytest.raises(TypeError, match="numpy array"):
        ormix.to_text([[0]])


# --- the type stub ---

STUB = ast.parse((pathlib.Path(ormix.__file__).parent / "_ormix.pyi").read_text(encoding="utf-8"))
STUB_CLASSES = {n.name: n for n in STUB.body if isinstance(n, ast.ClassDef)}
STUB_FUNCTIONS = {n.name: n for n in STUB.body if isinstance(n, ast.FunctionDef)}


def stub_members(cls):
    return {t.id for n in cls.body if isinstance(n, ast.Assign) for t in n.targets}


def test_stub_names_everything_exported():
    stubbed = set(STUB_CLASSES) | set(STUB_FUNCTIONS) | {"__version__"}
    assert set(ormix.__all__) - stubbed == set()


@pytest.mark.parametrize("name", ["BarcodeFormat", "Binarizer", "EanAddOnMode", "TextMode", "ContentType", "ErrorType", "CharacterSet"])
def test_stub_enums_match(name):
    cls = STUB_CLASSES[name]
    values = {t.id: ast.literal_eval(n.value) for n in cls.body if isinstance(n, ast.Assign) for t in n.targets}
    assert values == {k: int(v) for k, v in getattr(ormix, name).__members__.items()}


@pytest.mark.parametrize("name", ["read_barcodes", "read_barcode", "write_barcode", "to_svg", "to_text"])
def test_stub_signatures_match(name):
    stub = STUB_FUNCTIONS[name].args
    stub_names = [a.arg for a in stub.args + stub.kwonlyargs]
    signature = getattr(ormix, name).__doc__.splitlines()[0]
    inner = signature[signature.index("(") + 1 :].split(") -> ")[0]
    assert stub_names == re.findall(r"(?:^|, )(\w+): ", inner)


def test_stub_result_properties_match():
    stubbed = {n.name for n in STUB_CLASSES["Result"].body if isinstance(n, ast.FunctionDef)}
    actual = {n for n in dir(ormix.Result) if not n.startswith("_")} | {"__bool__"}
    assert stubbed == actual
