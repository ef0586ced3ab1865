"""Shared fixtures: the corpus beside the project (ORMIX_CORPUS overrides) and the command-line tool of the
release build (ORMIX_CLI overrides), whose results the binding must reproduce."""

import json
import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def _missing(reason):
    # ORMIX_NO_SKIP (set by run.sh for CI): what is missing fails the tests that need it.
    if os.environ.get("ORMIX_NO_SKIP"):
        pytest.fail(reason, pytrace=False)
    pytest.skip(reason)


def _corpus_dir():
    env = os.environ.get("ORMIX_CORPUS")
    return pathlib.Path(env) if env else ROOT.parent / "shared" / "corpus"


@pytest.fixture(scope="session")
def corpus():
    """(corpus folder, manifest records) or a skip when there is no corpus. Every fourth image of the manifest
    (all symbologies, clean and hard) unless ORMIX_CORPUS_STRIDE says otherwise (1: all)."""
    folder = _corpus_dir()
    manifest = folder / "manifest.jsonl"
    if not manifest.is_file():
        _missing(f"no corpus at {folder} (set ORMIX_CORPUS)")
    with open(manifest, encoding="utf-8") as f:
        records = [json.loads(line) for line in f if line.strip()]
    stride = int(os.environ.get("ORMIX_CORPUS_STRIDE", "4"))
    return folder, records[::stride]


@pytest.fixture(scope="session")
def cli():
    path = pathlib.Path(os.environ.get("ORMIX_CLI", ROOT / "build" / "release" / "cli" / "ormix"))
    if not path.is_file():
        _missing(f"no command-line tool at {path} (set ORMIX_CLI)")
    return path
