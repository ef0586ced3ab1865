"""Reading and writing barcodes with the Ormix library.

    import ormix
    from PIL import Image
    for r in ormix.read_barcodes(Image.open("photo.jpg"), formats="QRCode|EAN-13"):
        print(r.format, r.text, r.position)
    img = ormix.write_barcode("QRCode", "Hello", width=200, height=200)  # numpy uint8, 0 black / 255 white
"""

from ._ormix import (
    BarcodeFormat,
    BarcodeFormats,
    Binarizer,
    CharacterSet,
    ContentType,
    EanAddOnMode,
    Error,
    ErrorType,
    Point,
    Position,
    Result,
    TextMode,
    __version__,
    read_barcode,
    read_barcodes,
    to_svg,
    to_text,
    write_barcode,
)

__all__ = [
    "BarcodeFormat",
    "BarcodeFormats",
    "Binarizer",
    "CharacterSet",
    "ContentType",
    "EanAddOnMode",
    "Error",
    "ErrorType",
    "Point",
    "Position",
    "Result",
    "TextMode",
    "__version__",
    "read_barcode",
    "read_barcodes",
    "to_svg",
    "to_text",
    "write_barcode",
]
