"""Build backend for `pip install .`: configures the project with ORMIX_BUILD_PYTHON, builds the module and packs
it, the package files and libormix (beside the module, found through its $ORIGIN run path) into a wheel.

Standard library only, so that pip's isolated build environment needs nothing from a package index. The build
directory is build/python-<interpreter tag> in the source tree, reused by later builds. Environment:
ORMIX_CMAKE_ARGS adds configure arguments (split at spaces), ORMIX_BUILD_JOBS sets the parallel jobs (default 4).
"""

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def _version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"project\(Ormix\s+VERSION\s+([0-9.]+)", f.read())
    if not m:
        raise RuntimeError("no project version in CMakeLists.txt")
    return m.group(1)


def _tag():
    py = f"cp{sys.version_info.major}{sys.version_info.minor}"
    plat = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{py}-{py}-{plat}"


def _metadata(version):
    return (
        "Metadata-Version: 2.1\n"
        "Name: ormix\n"
        f"Version: {version}\n"
        "Summary: Reading and writing barcodes with the Ormix library\n"
        "Requires-Python: >=3.9\n"
        "Requires-Dist: numpy\n"
    )


def _build(build_dir):
    args = [
        "cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
        "-DORMIX_BUILD_PYTHON=ON", "-DORMIX_BUILD_TESTS=OFF", "-DORMIX_BUILD_CLI=OFF", "-DORMIX_INSTALL=OFF",
        # Warnings of a newer compiler must not stop a user's build.
        "-DORMIX_WERROR=OFF",
        f"-DPython_EXECUTABLE={sys.executable}",
        # The module finds libormix beside itself ($ORIGIN) once packed.
        "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON",
    ]
    if shutil.which("ninja") and not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        args += ["-G", "Ninja"]
    args += os.environ.get("ORMIX_CMAKE_ARGS", "").split()
    subprocess.check_call(args, stdout=sys.stderr)
    jobs = os.environ.get("ORMIX_BUILD_JOBS", "4")
    subprocess.check_call(["cmake", "--build", build_dir, "--target", "OrmixPython", "-j", jobs], stdout=sys.stderr)


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    tag = _tag()
    build_dir = os.path.join(ROOT, "build", "python-" + tag.split("-")[0])
    _build(build_dir)

    package_dir = os.path.join(build_dir, "python", "ormix")
    files = {}
    for name in sorted(os.listdir(package_dir)):
        path = os.path.join(package_dir, name)
        if os.path.isfile(path) and (name.endswith((".py", ".pyi", ".so")) or name == "py.typed"):
            with open(path, "rb") as f:
                files["ormix/" + name] = f.read()
    if not any(n.startswith("ormix/_ormix") and n.endswith(".so") for n in files):
        raise RuntimeError(f"the module was not built in {package_dir}")
    # The library under its soname, the name the module's dynamic section asks for.
    lib_dir = os.path.join(build_dir, "src")
    sonames = [n for n in os.listdir(lib_dir) if re.fullmatch(r"libormix\.so\.\d+", n)]
    if len(sonames) != 1:
        raise RuntimeError(f"expected one libormix.so.<major> in {lib_dir}, found {sonames}")
    with open(os.path.join(lib_dir, sonames[0]), "rb") as f:
        files["ormix/" + sonames[0]] = f.read()

    dist_info = f"ormix-{version}.dist-info"
    files[f"{dist_info}/METADATA"] = _metadata(version).encode()
    files[f"{dist_info}/WHEEL"] = (
        f"Wheel-Version: 1.0\nGenerator: ormix_build\nRoot-Is-Purelib: false\nTag: {tag}\n"
    ).encode()
    record = [_record_line(n, d) for n, d in files.items()] + [f"{dist_info}/RECORD,,"]
    files[f"{dist_info}/RECORD"] = ("\n".join(record) + "\n").encode()

    wheel_name = f"ormix-{version}-{tag}.whl"
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w", zipfile.ZIP_DEFLATED) as whl:
        for name, data in files.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.external_attr = (0o755 if name.endswith(".so") or ".so." in name else 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            whl.writestr(info, data)
    return wheel_name
