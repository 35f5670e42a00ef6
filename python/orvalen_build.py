"""The build backend that pyproject.toml names (PEP 517), in the source tree, with
nothing to install first: a wheel is the CMake project's python_wheel target, an
sdist the sources that target needs.

Reproducible: an sdist's entries are sorted, owned by 0, and stamped with
SOURCE_DATE_EPOCH (or the last commit's time), as every release file is.
"""

import gzip
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

from make_wheel import metadata

ROOT = Path(__file__).resolve().parent.parent
# The version lives in CMakeLists.txt alone, as for every other package.
VERSION = re.search(r"^  VERSION ([0-9.]+)$", (ROOT / "CMakeLists.txt").read_text(), re.M).group(1)
# What building the module needs of the tree: not the JavaScript package, the
# page or the fuzz targets.
LEFT_OUT = ("js/", "web/", "fuzz/", ".ci/", ".gitignore", ".clang-format", ".clang-tidy")


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    with tempfile.TemporaryDirectory() as build:
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(["cmake", "-S", str(ROOT), "-B", build, *generator, "-DCMAKE_BUILD_TYPE=Release",
                        "-DORVALEN_PYTHON=ON", "-DORVALEN_BUILD_TESTS=OFF", "-DORVALEN_PYTHON_TESTS=OFF",
                        "-DORVALEN_STATIC=OFF",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True, stdout=sys.stderr)
        subprocess.run(["cmake", "--build", build, "--target", "python_wheel"], check=True, stdout=sys.stderr)
        (wheel,) = Path(build).glob("orvalen-*.whl")
        shutil.copy(wheel, wheel_directory)
        return wheel.name


def sources():
    """The tracked files where git knows them, else every file of this tree but
    what builds leave in it."""
    try:
        listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], check=True,
                                capture_output=True).stdout.decode().split("\0")
    except (OSError, subprocess.CalledProcessError):
        listed = [p.relative_to(ROOT).as_posix() for p in ROOT.rglob("*") if p.is_file()]
        listed = [name for name in listed if not name.startswith(("build/", "dist/")) and
                  "__pycache__" not in name and name != "PKG-INFO"]
    return sorted(name for name in listed if name and not name.startswith(LEFT_OUT))


def source_date():
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        return int(subprocess.run(["git", "-C", str(ROOT), "log", "-1", "--format=%ct"], check=True,
                                  capture_output=True, text=True).stdout)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return 315532800


def build_sdist(sdist_directory, config_settings=None):
    top = f"orvalen-{VERSION}"
    date = source_date()
    pkg_info = metadata(VERSION, ">=3.8", str(ROOT / "python" / "README.md"))
    members = [(name, (ROOT / name).read_bytes(), (ROOT / name).stat().st_mode & 0o111) for name in sources()]
    members.append(("PKG-INFO", pkg_info, 0))
    archive = io.BytesIO()
    with tarfile.open(fileobj=archive, mode="w", format=tarfile.PAX_FORMAT) as tar:
        for name, data, executable in sorted(members):
            entry = tarfile.TarInfo(f"{top}/{name}")
            entry.size = len(data)
            entry.mtime = date
            entry.mode = 0o755 if executable else 0o644
            entry.uid = entry.gid = 0
            entry.uname = entry.gname = ""
            tar.addfile(entry, io.BytesIO(data))
    name = f"{top}.tar.gz"
    with open(Path(sdist_directory, name), "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as zipped:
            zipped.write(archive.getvalue())
    return name
