"""The binding against the library itself on the corpus: every image read from Python (Pillow decoding) gives
the results of the command-line tool, field by field, also when 8 threads read at once."""

import concurrent.futures
import json
import subprocess

import numpy as np
import pytest
from PIL import Image

import ormix


def as_record(r):
    """A result in the tool's JSON terms."""
    return {
        "format": str(r.format),
        "text": r.text,
        "bytes": r.bytes.hex(),
        "position": [{"x": p.x, "y": p.y} for p in r.position],
        "orientation": r.orientation,
        "ecLevel": r.ec_level,
        "version": r.version,
        "symbologyIdentifier": r.symbology_identifier,
        "contentType": str(r.content_type).split(".")[-1],
        "hasECI": r.has_eci,
        "isMirrored": r.is_mirrored,
        "isInverted": r.is_inverted,
        "readerInit": r.reader_init,
        "lineCount": r.line_count,
        "sequence": {"index": r.sequence_index, "size": r.sequence_size, "id": r.sequence_id},
        "error": str(r.error) if r.error else None,
    }


KEYS = ["format", "text", "bytes", "position", "orientation", "ecLevel", "version", "symbologyIdentifier",
        "contentType", "hasECI", "isMirrored", "isInverted", "readerInit", "lineCount", "sequence", "error"]


@pytest.fixture(scope="session")
def images(corpus):
    folder, records = corpus
    return [(rec["file"], np.asarray(Image.open(folder / rec["file"]))) for rec in records]


@pytest.fixture(scope="session")
def sequential(images):
    return {name: [as_record(r) for r in ormix.read_barcodes(img)] for name, img in images}


def test_same_results_as_the_tool(corpus, cli, sequential):
    folder, records = corpus
    out = subprocess.run(
        [str(cli), "read", "--json", *[rec["file"] for rec in records]],
        cwd=folder, capture_output=True, text=True, check=False,
    )
    assert out.returncode in (0, 1), out.stderr
    expected = {rec["file"]: [] for rec in records}
    for line in out.stdout.splitlines():
        d = json.loads(line)
        assert "format" in d, d  # a record of an unreadable input
        expected[d["file"]].append({k: d[k] for k in KEYS})
    assert sum(map(len, expected.values())) > 0
    assert sequential == expected


def test_manifest_text_and_bytes_of_clean_qr_codes(corpus, sequential):
    # Non-ASCII text and ECI bytes cross the binding intact.
    _, records = corpus
    checked = 0
    for rec in records:
        if rec["level"] != "clean" or rec["symbols"][0]["format"] != "QRCode" or len(rec["symbols"]) != 1:
            continue
        sym = rec["symbols"][0]
        assert [(r["text"], r["bytes"]) for r in sequential[rec["file"]]] == [(sym["text"], sym["bytes_hex"])]
        checked += 1
    assert checked >= 5


def test_eight_threads_give_the_sequential_results(images, sequential):
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        parallel = dict(pool.map(lambda item: (item[0], [as_record(r) for r in ormix.read_barcodes(item[1])]), images))
    assert parallel == sequential
