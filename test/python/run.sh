#!/usr/bin/env bash
# The Python module's check: installs it with `pip install .` from this checkout into a fresh virtual environment
# over Debian's /usr/bin/python3 (the interpreter that Debian's python3-numpy, python3-pil and python3-pytest are
# for; --system-site-packages makes them visible, and nothing is installed into the system), runs the tests
# against the release build's command-line tool, then builds the module through the CMake option
# ORMIX_BUILD_PYTHON in build/release (with -Werror) and imports it from there.
# Usage: test/python/run.sh [PYTEST_ARG...]   (after the release build; ORMIX_CORPUS as in conftest.py)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
python=/usr/bin/python3
venv=$root/build/python-venv

rm -rf "$venv"
"$python" -m venv --system-site-packages "$venv"
# --no-index: the build needs nothing from a package index (the backend is python/ormix_build.py).
"$venv/bin/pip" install --no-index --quiet "$root"

# Outside the source tree, so that `import ormix` is the installed package. No skips: a missing corpus or
# command-line tool fails the check instead of hiding its tests.
status=0
(cd "$root/build" && ORMIX_NO_SKIP=1 ORMIX_CLI="$root/build/release/cli/ormix" \
    "$venv/bin/python" -m pytest -q -p no:cacheprovider "$root/test/python" "$@") || status=$?
# pytest: 0 all passed, 1 failures, 2 interrupted, 3 internal error, 4 usage error, 5 no tests collected.
if [ "$status" -ne 0 ]; then
    echo "test/python/run.sh: pytest failed with exit code $status" >&2
    exit "$status"
fi

cmake -S "$root" -B "$root/build/release" -DORMIX_BUILD_PYTHON=ON -DPython_EXECUTABLE="$python" >/dev/null
cmake --build "$root/build/release" --target OrmixPython
PYTHONPATH="$root/build/release/python" "$python" -c \
    'import ormix; assert ormix.read_barcode(ormix.write_barcode("QRCode", "cmake", width=90, height=90)).text == "cmake"'
echo "test/python/run.sh: OK"
