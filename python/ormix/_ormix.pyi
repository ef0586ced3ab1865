"""Type stub of the compiled module ormix._ormix (re-exported by the package ormix)."""

import enum
from typing import Iterable, Iterator, Optional, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

class BarcodeFormat(enum.Enum):
    Aztec = 0x1
    Codabar = 0x2
    Code39 = 0x4
    Code93 = 0x8
    Code128 = 0x10
    DataBar = 0x20
    DataBarExpanded = 0x40
    DataMatrix = 0x80
    EAN8 = 0x100
    EAN13 = 0x200
    ITF = 0x400
    MaxiCode = 0x800
    PDF417 = 0x1000
    QRCode = 0x2000
    UPCA = 0x4000
    UPCE = 0x8000
    MicroQRCode = 0x10000
    rMQRCode = 0x20000
    DXFilmEdge = 0x40000
    DataBarLimited = 0x80000
    NONE = 0
    LinearCodes = 0xCC77E
    MatrixCodes = 0x33881
    AllFormats = 0xFFFFF
    @property
    def display_name(self) -> str: ...
    def __or__(self, other: FormatsLike) -> BarcodeFormats: ...
    def __ror__(self, other: FormatsLike) -> BarcodeFormats: ...
    def __int__(self) -> int: ...

class BarcodeFormats:
    def __init__(self, formats: FormatsLike = ...) -> None: ...
    def __or__(self, other: FormatsLike) -> BarcodeFormats: ...
    def __ror__(self, other: FormatsLike) -> BarcodeFormats: ...
    def __and__(self, other: FormatsLike) -> BarcodeFormats: ...
    def __rand__(self, other: FormatsLike) -> BarcodeFormats: ...
    def __contains__(self, other: FormatsLike) -> bool: ...
    def __len__(self) -> int: ...
    def __bool__(self) -> bool: ...
    def __iter__(self) -> Iterator[BarcodeFormat]: ...
    def __int__(self) -> int: ...
    def __hash__(self) -> int: ...

FormatsLike = Union[BarcodeFormat, BarcodeFormats, str, Iterable[Union[BarcodeFormat, BarcodeFormats, str]], None]

class Binarizer(enum.Enum):
    Hybrid = 0
    GlobalHistogram = 1
    Threshold127 = 2
    ThresholdZero = 3

class EanAddOnMode(enum.Enum):
    Off = 0
    Optional = 1
    Mandatory = 2

class TextMode(enum.Enum):
    Plain = 0
    WithECI = 1
    HumanReadable = 2
    Hex = 3
    Escaped = 4

class ContentType(enum.Enum):
    Text = 0
    Binary = 1
    Mixed = 2
    GS1 = 3
    ISO15434 = 4
    UnknownECI = 5

class ErrorType(enum.Enum):
    NONE = 0
    Format = 1
    Checksum = 2
    Unsupported = 3

class CharacterSet(enum.Enum):
    Unknown = 0
    ASCII = 1
    ISO_8859_1 = 2
    ISO_8859_2 = 3
    ISO_8859_3 = 4
    ISO_8859_4 = 5
    ISO_8859_5 = 6
    ISO_8859_6 = 7
    ISO_8859_7 = 8
    ISO_8859_8 = 9
    ISO_8859_9 = 10
    ISO_8859_10 = 11
    ISO_8859_11 = 12
    ISO_8859_13 = 13
    ISO_8859_14 = 14
    ISO_8859_15 = 15
    ISO_8859_16 = 16
    Cp437 = 17
    Cp1250 = 18
    Cp1251 = 19
    Cp1252 = 20
    Cp1256 = 21
    SJIS = 22
    Big5 = 23
    GB2312 = 24
    GB18030 = 25
    EUC_KR = 27
    UTF_16BE = 28
    UTF_8 = 29
    UTF_16LE = 30
    UTF_32BE = 31
    UTF_32LE = 32
    BINARY = 33

class Point:
    x: int
    y: int
    def __init__(self, x: int, y: int) -> None: ...
    def __iter__(self) -> Iterator[int]: ...

class Position:
    """The four corners: top-left, top-right, bottom-right, bottom-left."""
    @property
    def top_left(self) -> Point: ...
    @property
    def top_right(self) -> Point: ...
    @property
    def bottom_right(self) -> Point: ...
    @property
    def bottom_left(self) -> Point: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Point: ...
    def __iter__(self) -> Iterator[Point]: ...

class Error:
    @property
    def type(self) -> ErrorType: ...
    @property
    def message(self) -> str: ...
    @property
    def location(self) -> str: ...

class Result:
    @property
    def valid(self) -> bool: ...
    def __bool__(self) -> bool: ...
    @property
    def text(self) -> str: ...
    def text_in(self, mode: Union[TextMode, str]) -> str: ...
    @property
    def bytes(self) -> bytes: ...
    @property
    def bytes_eci(self) -> bytes: ...
    @property
    def format(self) -> BarcodeFormat: ...
    @property
    def content_type(self) -> ContentType: ...
    @property
    def has_eci(self) -> bool: ...
    @property
    def position(self) -> Position: ...
    @property
    def orientation(self) -> int: ...
    @property
    def ec_level(self) -> str: ...
    @property
    def version(self) -> str: ...
    @property
    def symbology_identifier(self) -> str: ...
    @property
    def is_mirrored(self) -> bool: ...
    @property
    def is_inverted(self) -> bool: ...
    @property
    def reader_init(self) -> bool: ...
    @property
    def line_count(self) -> int: ...
    @property
    def sequence_index(self) -> int: ...
    @property
    def sequence_size(self) -> int: ...
    @property
    def sequence_id(self) -> str: ...
    @property
    def error(self) -> Optional[Error]: ...

# A uint8 numpy array (H x W, H x W x 1/2/3/4, any strides) or a Pillow image.
ImageLike = object

def read_barcodes(
    image: ImageLike,
    *,
    formats: FormatsLike = None,
    try_harder: bool = True,
    try_rotate: bool = True,
    try_invert: bool = True,
    try_downscale: bool = True,
    pure_symbol: bool = False,
    binarizer: Union[Binarizer, str] = Binarizer.Hybrid,
    text_mode: Union[TextMode, str] = TextMode.HumanReadable,
    max_number_of_symbols: int = 255,
    ean_add_on: Union[EanAddOnMode, str] = EanAddOnMode.Off,
    report_errors: bool = False,
    downscale_factor: int = 3,
    downscale_limit: int = 500,
    min_line_matches: int = 2,
    character_set: Union[CharacterSet, str] = CharacterSet.Unknown,
    code39_full_ascii: bool = True,
    code39_check_digit: bool = False,
    itf_check_digit: bool = False,
    codabar_start_stop: bool = True,
) -> list[Result]:
    """All symbols in the image (uint8 array H x W, H x W x 1/2/3/4, or a Pillow image); the GIL is released."""
def read_barcode(
    image: ImageLike,
    *,
    formats: FormatsLike = None,
    try_harder: bool = True,
    try_rotate: bool = True,
    try_invert: bool = True,
    try_downscale: bool = True,
    pure_symbol: bool = False,
    binarizer: Union[Binarizer, str] = Binarizer.Hybrid,
    text_mode: Union[TextMode, str] = TextMode.HumanReadable,
    max_number_of_symbols: int = 255,
    ean_add_on: Union[EanAddOnMode, str] = EanAddOnMode.Off,
    report_errors: bool = False,
    downscale_factor: int = 3,
    downscale_limit: int = 500,
    min_line_matches: int = 2,
    character_set: Union[CharacterSet, str] = CharacterSet.Unknown,
    code39_full_ascii: bool = True,
    code39_check_digit: bool = False,
    itf_check_digit: bool = False,
    codabar_start_stop: bool = True,
) -> Optional[Result]:
    """The first symbol found, or None."""
def write_barcode(
    format: Union[BarcodeFormat, str],
    text: str,
    *,
    width: int = 0,
    height: int = 0,
    margin: int = -1,
    ecc_level: int = -1,
    encoding: Union[CharacterSet, str] = CharacterSet.Unknown,
) -> npt.NDArray[np.uint8]:
    """The symbol as a uint8 array (0 black, 255 white), at least width x height pixels (0: natural size)."""
def to_svg(matrix: npt.NDArray[Union[np.uint8, np.bool_]]) -> str: ...
def to_text(matrix: npt.NDArray[Union[np.uint8, np.bool_]], *, inverted: bool = False) -> str: ...
