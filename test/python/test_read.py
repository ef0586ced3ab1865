"""Reading: every array layout and Pillow mode gives the same symbol, bad images and option values raise clear
Python exceptions, and the options reach the reader."""

import numpy as np
import pytest
from PIL import Image

import ormix

TEXT = "Ormix 123"


@pytest.fixture(scope="module")
def grey():
    return ormix.write_barcode(ormix.BarcodeFormat.QRCode, TEXT, width=120, height=120)


def rgb(a):
    return np.dstack([a, a, a])


LAYOUTS = {
    "grey": lambda g: g,
    "grey H x W x 1": lambda g: g[:, :, None],
    "grey + alpha": lambda g: np.dstack([g, np.full_like(g, 255)]),
    "RGB": rgb,
    "RGBA": lambda g: np.dstack([g, g, g, np.full_like(g, 255)]),
    "Fortran order": np.asfortranarray,
    "RGB Fortran order (planes)": lambda g: np.asfortranarray(rgb(g)),
    "transposed twice": lambda g: g.T.copy().T,
    "flipped (negative strides)": lambda g: g[::-1, ::-1][::-1, ::-1],
    "every other column of a wider image": lambda g: np.repeat(g, 2, axis=1)[:, ::2],
    "inside a larger buffer": lambda g: np.pad(g, 7, constant_values=255)[7:-7, 7:-7],
    "RGB channels reversed view": lambda g: rgb(g)[:, :, ::-1],
    "read-only": lambda g: np.frombuffer(g.tobytes(), np.uint8).reshape(g.shape),
}


@pytest.mark.parametrize("layout", LAYOUTS.values(), ids=LAYOUTS.keys())
def test_array_layouts(grey, layout):
    r = ormix.read_barcode(layout(grey))
    assert r is not None and r.text == TEXT and r.format == ormix.BarcodeFormat.QRCode


def test_rotated_view_reports_the_position_in_the_view(grey):
    upright = ormix.read_barcode(grey)
    turned = ormix.read_barcode(grey[::-1, ::-1])
    assert turned.text == TEXT
    w, h = grey.shape[1], grey.shape[0]
    # Corners are boundaries between pixels: x in the image is w - x in the view turned by 180 degrees.
    assert {(w - p.x, h - p.y) for p in turned.position} == {tuple(p) for p in upright.position}
    assert abs(turned.orientation) == 180


PILLOW_MODES = ["L", "RGB", "RGBA", "1", "P", "CMYK", "LA", "YCbCr"]


@pytest.mark.parametrize("mode", PILLOW_MODES)
def test_pillow_modes(grey, mode):
    r = ormix.read_barcode(Image.fromarray(grey).convert(mode))
    assert r is not None and r.text == TEXT


def test_pillow_transparent_background_reads_as_white(grey):
    # Black modules on transparent black: without compositing the whole image would be black.
    rgba = np.zeros(grey.shape + (4,), np.uint8)
    rgba[:, :, 3] = 255 - grey
    assert ormix.read_barcode(rgba) is None  # arrays: alpha is ignored, as in the library
    r = ormix.read_barcode(Image.fromarray(rgba, "RGBA"))
    assert r is not None and r.text == TEXT


BAD_IMAGES = [
    (np.zeros((50, 50), np.float32), TypeError, "dtype uint8"),
    (np.zeros((50, 50), np.uint16), TypeError, "dtype uint8"),
    (np.zeros((50, 50), bool), TypeError, "dtype uint8"),
    (np.zeros((50, 50), np.int8), TypeError, "dtype uint8"),
    (np.zeros(50, np.uint8), TypeError, "dimensions"),
    (np.zeros((5, 5, 3, 1), np.uint8), TypeError, "dimensions"),
    (np.zeros((50, 50, 5), np.uint8), TypeError, "channels"),
    (np.zeros((50, 50, 0), np.uint8), TypeError, "channels"),
    (np.zeros((0, 50), np.uint8), ValueError, "ImageView is null/empty"),
    (np.zeros((50, 0, 3), np.uint8), ValueError, "ImageView is null/empty"),
    (np.zeros((1, 70000), np.uint8), ValueError, "Maximum image width/height is 65535"),
    (np.array(3, np.uint8), TypeError, "dimensions"),
    ([[0, 255], [255, 0]], TypeError, "numpy array"),
    ("image.png", TypeError, "numpy array"),
    (None, TypeError, "numpy array"),
    (b"\x00" * 100, TypeError, "dtype uint8"),
    (Image.new("I;16", (20, 20)), TypeError, "mode I;16"),
    (Image.new("F", (20, 20)), TypeError, "mode F"),
]


@pytest.mark.parametrize("image, error, message", BAD_IMAGES, ids=[m + "-" + str(i) for i, (_, _, m) in enumerate(BAD_IMAGES)])
def test_bad_images(image, error, message):
    with pytest.raises(error, match=message):
        ormix.read_barcodes(image)


def test_unusual_strides_do_not_crash():
    # Zero strides (broadcast rows) and strides beyond the int range (a copy is made) are read safely.
    row = np.tile(np.array([0, 0, 255, 255], np.uint8), 40)
    assert isinstance(ormix.read_barcodes(np.broadcast_to(row, (60, row.size))), list)
    # 4 GiB of untouched zero pages, viewed as 2 x 3 pixels with rows 2 GiB apart.
    big = np.zeros((2, 2**31 + 2), np.uint8)[:, :: 2**30]
    assert big.strides[0] > 2**31 - 1
    assert ormix.read_barcodes(big) == []


BAD_OPTIONS = [
    (dict(formats="NoSuchCode"), ValueError, "(?i)This is not a valid barcode format: NoSuchCode"),
    (dict(formats=42), TypeError, "formats must be"),
    (dict(formats=[["QRCode"]]), TypeError, "nest"),
    (dict(text_mode="Fancy"), ValueError, "Unknown text_mode: Fancy"),
    (dict(text_mode=3), TypeError, "text_mode must be a TextMode"),
    (dict(binarizer=ormix.TextMode.Hex), TypeError, "binarizer must be a Binarizer"),
    (dict(ean_add_on="sometimes"), ValueError, "Unknown ean_add_on"),
    (dict(character_set="Klingon"), ValueError, "Unknown character_set: Klingon"),
    (dict(downscale_factor=1), ValueError, "downscale_factor must be in 2..4"),
    (dict(downscale_factor=10), ValueError, "downscale_factor must be in 2..4"),
    (dict(max_number_of_symbols=256), ValueError, "max_number_of_symbols must be in 0..255"),
    (dict(max_number_of_symbols=-1), ValueError, "max_number_of_symbols"),
    (dict(downscale_limit=70000), ValueError, "downscale_limit"),
    (dict(min_line_matches=300), ValueError, "min_line_matches"),
    (dict(try_harder="yes"), TypeError, ""),
    (dict(no_such_option=True), TypeError, ""),
]


@pytest.mark.parametrize("options, error, message", BAD_OPTIONS, ids=[str(o) for o, _, _ in BAD_OPTIONS])
def test_bad_options(grey, options, error, message):
    with pytest.raises(error, match=message):
        ormix.read_barcodes(grey, **options)


def test_options_by_enum_and_by_name(grey):
    for mode in (ormix.TextMode.Hex, "Hex", "hex"):
        assert ormix.read_barcode(grey, text_mode=mode).text == " ".join(f"{b:02X}" for b in TEXT.encode())
    for cs in (ormix.CharacterSet.ISO_8859_1, "ISO-8859-1", "iso8859_1"):
        assert ormix.read_barcode(grey, character_set=cs).text == TEXT
    assert ormix.read_barcode(grey, binarizer="GlobalHistogram", ean_add_on="Optional").text == TEXT


@pytest.mark.parametrize(
    "formats, found",
    [
        (None, True),
        ("QRCode", True),
        ("EAN-13, QRCode", True),
        (ormix.BarcodeFormat.QRCode | ormix.BarcodeFormat.Aztec, True),
        (["EAN-13", ormix.BarcodeFormat.QRCode], True),
        (ormix.BarcodeFormat.MatrixCodes, True),
        ("EAN-13", False),
        (ormix.BarcodeFormat.LinearCodes, False),
        ([], True),  # the empty set means all
    ],
)
def test_formats_filter(grey, formats, found):
    assert (ormix.read_barcode(grey, formats=formats) is not None) == found


def test_inverted_symbol_needs_try_invert(grey):
    inverted = 255 - grey
    assert ormix.read_barcode(inverted, try_invert=False) is None
    r = ormix.read_barcode(inverted)
    assert r.text == TEXT and r.is_inverted


def test_max_number_of_symbols_and_read_barcode():
    a = ormix.write_barcode("QRCode", "left", width=100, height=100)
    b = ormix.write_barcode("QRCode", "right", width=100, height=100)
    two = np.hstack([a, b])
    assert sorted(r.text for r in ormix.read_barcodes(two)) == ["left", "right"]
    assert len(ormix.read_barcodes(two, max_number_of_symbols=1)) == 1
    assert ormix.read_barcode(two, max_number_of_symbols=0).text in ("left", "right")


def test_result_attributes(grey):
    r = ormix.read_barcode(grey)
    assert r and r.valid and r.error is None
    assert r.bytes == TEXT.encode() and isinstance(r.bytes, bytes)
    assert r.content_type == ormix.ContentType.Text
    assert r.symbology_identifier == "]Q1" and r.ec_level in "LMQH" and r.version.isdigit()
    assert (r.sequence_index, r.sequence_size, r.sequence_id) == (-1, -1, "")
    assert not r.is_mirrored and not r.is_inverted and r.orientation == 0
    assert len(r.position) == 4 and r.position[0] == r.position.top_left == r.position[-4]
    x, y = r.position.bottom_right
    assert 0 < x < grey.shape[1] and 0 < y < grey.shape[0]
    with pytest.raises(IndexError):
        r.position[4]
    assert r.position[0] != tuple(r.position[0]) and list(r.position) == [r.position[i] for i in range(4)]
    assert r.text_in("Plain") == TEXT
    assert repr(r).startswith("Result(format=QRCode, text='Ormix 123', position=Position(Point(")


def test_report_errors_gives_results_with_an_error(grey):
    # A band of inverted modules across the middle: the finder patterns remain, the error correction fails.
    damaged = grey.copy()
    mid = damaged.shape[0] // 2
    damaged[mid - 10 : mid + 10, :] = 255 - damaged[mid - 10 : mid + 10, :]
    assert ormix.read_barcodes(damaged) == []
    results = ormix.read_barcodes(damaged, report_errors=True)
    assert results and all(not r and r.error is not None for r in results)
    qr = [r for r in results if r.format == ormix.BarcodeFormat.QRCode]
    assert len(qr) == 1 and qr[0].error.type == ormix.ErrorType.Checksum
    assert str(qr[0].error).startswith("ChecksumError") and qr[0].error.location.startswith("QRDecoder.cpp:")
    assert "error='ChecksumError" in repr(qr[0])


def test_reading_releases_the_gil():
    # With a switch interval of minutes, another thread runs Python code during the call only when the call
    # releases the GIL; the other thread gives the GIL back after every step (time.sleep releases it).
    import sys
    import threading
    import time

    image = np.full((1500, 1500), 255, np.uint8)  # nothing to find, but every pyramid layer is searched
    steps = [0]
    done = threading.Event()

    def count():
        while not done.is_set():
            steps[0] += 1
            time.sleep(0)

    old = sys.getswitchinterval()
    worker = threading.Thread(target=count)
    worker.start()
    try:
        while steps[0] == 0:
            time.sleep(0.001)
        sys.setswitchinterval(300)
        before = steps[0]
        ormix.read_barcodes(image)
        during = steps[0] - before
    finally:
        sys.setswitchinterval(old)
        done.set()
        worker.join()
    assert during > 0
