#!/bin/sh
# The wheel as a user meets it: installed into a fresh venv with pip --no-index,
# imported, a user's script type-checked by mypy --strict against its stubs,
# python -m orvalen run, then uninstalled, leaving nothing of it behind. A wheel
# for another machine is tested in a CPython of that machine (PYTHON) under its
# emulator (EMULATOR), which runs no program that the emulated one starts: so its
# venv is made without pip, pip runs from Debian's own wheel of it, and the
# venv's scripts are run by the venv's python; the README's lines and pipx,
# which are this machine's, are left out.
# Usage: wheel_test.sh PYTHON BUILD-DIR TYPED-USER.py [EMULATOR]
set -eu
python=$1
wheel=$(ls "$2"/orvalen-*.whl)
user=$3
emulator=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "wheel: $*" >&2; exit 1; }
venv=$work/venv/bin
in_venv() { ${emulator:+"$emulator"} "$venv/python" "$@"; }
# One of the venv's scripts, as a user runs it: by its own first line, or else by
# the venv's python under the emulator.
script() {
  name=$1
  shift
  if [ -n "$emulator" ]; then in_venv "$venv/$name" "$@"; else "$venv/$name" "$@"; fi
}

if [ -n "$emulator" ]; then
  "$emulator" "$python" -m venv --without-pip "$work/venv"
  pip_wheel=$(ls /usr/share/python-wheels/pip-*.whl)
  pip() { in_venv "$pip_wheel/pip" "$@"; }
else
  "$python" -m venv "$work/venv"
  pip() { "$venv/pip" "$@"; }
fi
pip install --no-index --quiet "$wheel"
[ "$(in_venv -c 'import orvalen; print(orvalen.lookup("212")[1])')" = "212 - Morocco" ] ||
  fail "the installed module answers wrongly"
summary=$(in_venv -c 'import importlib.metadata as m; print(m.metadata("orvalen")["Summary"])')
[ "$summary" = "Where a telephone dialling code, a whole number or a place leads, from a directory of 303 codes" ] ||
  fail "the summary is not whole: $summary"
[ "$(cd "$work" && in_venv -m orvalen 44 | tr -d '\r' | tail -n 1)" = "44 - United Kingdom" ] ||
  fail "python -m orvalen answers wrongly"
[ "$(cd "$work" && echo 44 | in_venv -m orvalen.find --each --directory)" = \
  '{"input":"44","line":1,"code":"44","place":"United Kingdom","found_by":"code","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]}' ] ||
  fail "python -m orvalen.find answers wrongly"
[ "$(script orvalen-find boston)" = "617 - Far Eastern Massachusetts (Only Boston and surrounding areas)" ] ||
  fail "the wheel's orvalen-find answers wrongly"
site=$(in_venv -c 'import sysconfig; print(sysconfig.get_paths()["platlib"])')
MYPYPATH=$site mypy --strict --no-incremental --cache-dir=/dev/null "$user" || fail "mypy --strict"
printf 'import orvalen\nn: int = orvalen.lookup("212")\n' >"$work/wrong.py"
printf 'import orvalen\norvalen.lookup(code="ny")\n' >"$work/keyword.py"
for wrong in wrong.py keyword.py; do
  if MYPYPATH=$site mypy --strict --no-incremental --cache-dir=/dev/null "$work/$wrong" >/dev/null; then
    fail "mypy takes a wrong use of the stubs ($wrong)"
  fi
done
uninstall_leaves_nothing() {
  pip uninstall --yes --quiet orvalen
  left=$(cd "$work/venv" && find . -path '*orvalen*' | grep -v '^./bin' || true)
  [ -z "$left" ] || fail "uninstalling left: $left"
  echo "wheel: installed, imported, typed, run and removed: $(basename "$wheel")"
}
if [ -n "$emulator" ]; then
  uninstall_leaves_nothing
  exit 0
fi

# The README's own lines, as a new user runs them: Debian's python3 (not one on
# PATH before it), a fresh home, the wheel in the current folder.
readme=$(dirname "$0")/../README.md
mkdir -p "$work/home" "$work/download"
cp "$wheel" "$work/download/"
venv_line="python3 -m venv ~/.venvs/orvalen && ~/.venvs/orvalen/bin/pip install $(basename "$wheel")"
grep -q -x -F -- "$venv_line" "$readme" || fail "the README has no line: $venv_line"
grep -q -x -F -- '~/.venvs/orvalen/bin/python -m orvalen 212' "$readme" || fail "the README does not run it"
(cd "$work/download" && HOME=$work/home PATH=/usr/bin:/bin sh -c "$venv_line" >/dev/null) ||
  fail "the README's install line fails"
[ "$(cd "$work/download" && HOME=$work/home PATH=/usr/bin:/bin sh -c '~/.venvs/orvalen/bin/python -m orvalen 212' |
  tr -d '\r' | tail -n 1)" = "212 - Morocco" ] || fail "the README's run line answers wrongly"

# pipx, for python -m orvalen as a command: the README's lines, where pipx is.
if command -v pipx >/dev/null; then
  pipx_line="pipx install ./$(basename "$wheel")"
  grep -q -x -F -- "$pipx_line" "$readme" || fail "the README has no line: $pipx_line"
  (cd "$work/download" && HOME=$work/home PATH=/usr/bin:/bin sh -c "$pipx_line" >/dev/null 2>&1) ||
    fail "the README's pipx line fails"
  [ "$(HOME=$work/home "$work/home/.local/bin/orvalen" 212 | tr -d '\r' | tail -n 1)" = "212 - Morocco" ] ||
    fail "pipx's orvalen answers wrongly"
  [ "$(HOME=$work/home "$work/home/.local/bin/orvalen-find" --json --directory 44)" = \
    '{"code":"44","place":"United Kingdom","found_by":"code","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]}' ] || fail "pipx's orvalen-find answers wrongly"
  HOME=$work/home PATH=/usr/bin:/bin pipx uninstall orvalen >/dev/null 2>&1 || fail "pipx uninstall"
else
  echo "wheel: pipx is not installed; the README's pipx line is not run"
fi

uninstall_leaves_nothing
