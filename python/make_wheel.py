"""Makes the wheel from the staged package, with the standard library alone.

Usage: make_wheel.py STAGE OUT-DIR VERSION README LICENSE

STAGE holds orvalen/ as it installs, its compiled module built for the running
CPython. The wheel is tagged for exactly that: this interpreter's version and
ABI (the module uses CPython's full C API, not the limited one), and this
machine's platform as linux_x86_64 and the like, since no manylinux policy was
checked. The same inputs give the same bytes: entries sorted, every time
SOURCE_DATE_EPOCH's (or 1980's, zip's first), every mode 0644.
"""

import base64
import hashlib
import os
import sys
import sysconfig
import time
import zipfile
from pathlib import Path


def tag() -> str:
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{interpreter}-{platform}"


def record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def metadata(version: str, requires_python: str, readme: str) -> bytes:
    """The package's metadata, as a wheel's METADATA and an sdist's PKG-INFO hold it."""
    return (
        "Metadata-Version: 2.1\n"
        "Name: orvalen\n"
        f"Version: {version}\n"
        "Summary: Where a telephone dialling code, a whole number or a place leads, from a directory "
        "of 303 codes\n"
        "License: MIT\n"
        f"Requires-Python: {requires_python}\n"
        "Description-Content-Type: text/markdown\n"
        "\n" + Path(readme).read_text()
    ).encode()


def main() -> None:
    stage, out, version, readme, license_path = sys.argv[1:]
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800)
    date_time = time.gmtime(epoch)[:6]
    dist_info = f"orvalen-{version}.dist-info"
    files: dict[str, bytes] = {}
    for path in sorted(Path(stage, "orvalen").iterdir()):
        if path.name != "__pycache__":
            files[f"orvalen/{path.name}"] = path.read_bytes()
    this_python = f"=={sys.version_info.major}.{sys.version_info.minor}.*"
    files[f"{dist_info}/METADATA"] = metadata(version, this_python, readme)
    files[f"{dist_info}/WHEEL"] = (
        "Wheel-Version: 1.0\nGenerator: orvalen make_wheel.py\nRoot-Is-Purelib: false\n"
        f"Tag: {tag()}\n"
    ).encode()
    files[f"{dist_info}/LICENSE"] = Path(license_path).read_bytes()
    # python -m orvalen as a command of its own, for pipx and the environment's bin.
    files[f"{dist_info}/entry_points.txt"] = b"[console_scripts]\norvalen = orvalen.__main__:main\norvalen-find = orvalen.find:main\n"
    record = [record_line(name, data) for name, data in files.items()]
    files[f"{dist_info}/RECORD"] = ("\n".join(record + [f"{dist_info}/RECORD,,"]) + "\n").encode()

    wheel = Path(out, f"orvalen-{version}-{tag()}.whl")
    partial = wheel.with_suffix(".partial")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, data in files.items():
            entry = zipfile.ZipInfo(name, date_time)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o100644 << 16
            archive.writestr(entry, data)
    partial.replace(wheel)


if __name__ == "__main__":
    main()
