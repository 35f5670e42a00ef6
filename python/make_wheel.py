"""Makes the wheel from the staged package, with the standard library alone.

Usage: make_wheel.py STAGE OUT-DIR VERSION README LICENSE MODULE-NAME

STAGE holds orvalen/ as it installs, its compiled module (MODULE-NAME, the one
this build made: any other compiled module in STAGE is left out) built for the
running CPython. The wheel is tagged for exactly that: this interpreter's version, the
stable ABI (abi3) where the module is built on the limited API (its name ends
in .abi3.so), or else this interpreter's own ABI, and the platform that the module itself shows (PEP 600), read from it with readelf:
manylinux_2_17 (and manylinux2014, its older name, for older pip) where it
needs no library beyond glibc's own (libc, libm, libpthread, libdl, librt, the
loader) and no symbol version above GLIBC_2.17; otherwise linux_x86_64 and the
like. The machine is the module's own, from its ELF header, so that a cross
build's wheel is tagged for its target. The same inputs give the same bytes:
entries sorted, every time SOURCE_DATE_EPOCH's (or 1980's, zip's first), every
mode 0644.
"""

import base64
import hashlib
import os
import re
import subprocess
import sys
import sysconfig
import time
import zipfile
from pathlib import Path


GLIBC_LIBRARIES = {"libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "librt.so.1",
                   "ld-linux-x86-64.so.2", "ld-linux-aarch64.so.1"}
MANYLINUX_GLIBC = (2, 17)


# The ELF machines of the platforms a module is built for here, by the names that
# readelf gives them, and their names in a platform tag.
ELF_MACHINES = {"Advanced Micro Devices X86-64": "x86_64", "AArch64": "aarch64"}


def readelf(option: str, module: Path) -> str:
    return subprocess.run(["readelf", "--wide", option, str(module)], check=True,
                          capture_output=True, text=True).stdout


def platform_tags(module: Path) -> list[str]:
    """The module's platform tags, most specific first: for the machine that the
    module was built for, which a cross build's is not this interpreter's."""
    plain = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    try:
        machine = re.search(r"Machine:\s*(.+)", readelf("--file-header", module))
        dynamic = readelf("--dynamic", module)
        versions = readelf("--version-info", module)
    except (OSError, subprocess.CalledProcessError):
        return [plain]
    if machine is None or machine[1].strip() not in ELF_MACHINES:
        return [plain]
    arch = ELF_MACHINES[machine[1].strip()]
    plain = f"linux_{arch}"
    needed = set(re.findall(r"\(NEEDED\).*\[(.+)\]", dynamic))
    named = re.findall(r"Name: ([A-Z_]+)_([0-9.]+)", versions.split("Version needs", 1)[-1])
    glibc = [tuple(int(part) for part in number.split(".")) for name, number in named if name == "GLIBC"]
    only_glibc = all(name == "GLIBC" for name, _ in named)
    if (needed - GLIBC_LIBRARIES or not only_glibc
            or max(glibc, default=(2, 0)) > MANYLINUX_GLIBC):
        return [plain]
    return [f"manylinux_2_17_{arch}", f"manylinux2014_{arch}"]


def tags(module: Path) -> list[str]:
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    abi = "abi3" if module.name.endswith(".abi3.so") else interpreter
    return [f"{interpreter}-{abi}-{platform}" for platform in platform_tags(module)]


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
    stage, out, version, readme, license_path, module_name = sys.argv[1:]
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800)
    date_time = time.gmtime(epoch)[:6]
    dist_info = f"orvalen-{version}.dist-info"
    files: dict[str, bytes] = {}
    module = Path(stage, "orvalen", module_name)
    wheel_tags = tags(module)
    for path in sorted(Path(stage, "orvalen").iterdir()):
        other_module = path.name.startswith("_core") and path.name != module_name
        if path.name != "__pycache__" and not other_module:
            files[f"orvalen/{path.name}"] = path.read_bytes()
    # abi3 serves this CPython and every later one; another module, this one alone.
    minor = f"{sys.version_info.major}.{sys.version_info.minor}"
    this_python = f">={minor}" if module.name.endswith(".abi3.so") else f"=={minor}.*"
    files[f"{dist_info}/METADATA"] = metadata(version, this_python, readme)
    files[f"{dist_info}/WHEEL"] = (
        "Wheel-Version: 1.0\nGenerator: orvalen make_wheel.py\nRoot-Is-Purelib: false\n"
        + "".join(f"Tag: {wheel_tag}\n" for wheel_tag in wheel_tags)
    ).encode()
    files[f"{dist_info}/LICENSE"] = Path(license_path).read_bytes()
    # Beside the licence: the sources of today's plan, which the module holds.
    files[f"{dist_info}/NOTICE"] = Path(license_path).with_name("NOTICE").read_bytes()
    # python -m orvalen as a command of its own, for pipx and the environment's bin.
    files[f"{dist_info}/entry_points.txt"] = b"[console_scripts]\norvalen = orvalen.__main__:main\norvalen-find = orvalen.find:main\n"
    record = [record_line(name, data) for name, data in files.items()]
    files[f"{dist_info}/RECORD"] = ("\n".join(record + [f"{dist_info}/RECORD,,"]) + "\n").encode()

    # A compressed tag set: the interpreter and ABI once, the platforms joined by dots.
    interpreter_abi = wheel_tags[0].rsplit("-", 1)[0]
    platforms = ".".join(wheel_tag.rsplit("-", 1)[1] for wheel_tag in wheel_tags)
    wheel = Path(out, f"orvalen-{version}-{interpreter_abi}-{platforms}.whl")
    # A wheel of another tag left by an earlier build would be taken for this one.
    for old in Path(out).glob(f"orvalen-{version}-*.whl"):
        if old != wheel:
            old.unlink()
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
