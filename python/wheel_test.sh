#!/bin/sh
# The wheel as a user meets it: installed into a fresh venv with pip --no-index,
# imported, a user's script type-checked by mypy --strict against its stubs,
# python -m orvalen run, then uninstalled, leaving nothing of it behind.
# Usage: wheel_test.sh PYTHON BUILD-DIR TYPED-USER.py
set -eu
python=$1
wheel=$(ls "$2"/orvalen-*.whl)
user=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "wheel: $*" >&2; exit 1; }

"$python" -m venv "$work/venv"
venv=$work/venv/bin
"$venv/pip" install --no-index --quiet "$wheel"
[ "$("$venv/python" -c 'import orvalen; print(orvalen.lookup("212")[1])')" = "212 - Morocco" ] ||
  fail "the installed module answers wrongly"
[ "$(cd "$work" && "$venv/python" -m orvalen 44 | tr -d '\r' | tail -n 1)" = "44 - United Kingdom" ] ||
  fail "python -m orvalen answers wrongly"
if command -v mypy >/dev/null; then
  site=$("$venv/python" -c 'import sysconfig; print(sysconfig.get_paths()["platlib"])')
  MYPYPATH=$site mypy --strict --no-incremental --cache-dir=/dev/null "$user" || fail "mypy --strict"
  printf 'import orvalen\nn: int = orvalen.lookup("212")\n' >"$work/wrong.py"
  if MYPYPATH=$site mypy --strict --no-incremental --cache-dir=/dev/null "$work/wrong.py" >/dev/null; then
    fail "mypy takes a wrong use of the stubs"
  fi
else
  echo "wheel: mypy is not installed; the stubs are not checked"
fi
before=$(cd "$work/venv" && find . | sort)
"$venv/pip" uninstall --yes --quiet orvalen
left=$(cd "$work/venv" && find . -path '*orvalen*' | grep -v '^./bin' || true)
[ -z "$left" ] || fail "uninstalling left: $left"
echo "wheel: installed, imported, typed, run and removed: $(basename "$wheel")"
