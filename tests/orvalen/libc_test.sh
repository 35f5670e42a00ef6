#!/bin/sh
# The executable links musl alone: statically linked, and nothing of glibc or of
# the C++ runtime library in it. Fails if the build fell back to glibc.
# Usage: libc_test.sh EXECUTABLE
exe=$1
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

description=$(file -b "$exe")
echo "file: $description"
case $description in
  *"statically linked"*) ;;
  *) fail "not statically linked" ;;
esac
# glibc's start files carry the GNU ABI note that file reports as "for GNU/Linux".
case $description in
  *"GNU/Linux"*) fail "glibc's ABI note" ;;
esac
if readelf --notes "$exe" | grep -q NT_GNU_ABI_TAG; then
  fail "an NT_GNU_ABI_TAG note"
fi
# glibc's version names and messages, and what the C++ runtime library would
# bring: its version names, exception type names and messages.
found=$(strings -a "$exe" | grep -E 'GLIBC|glibc|GNU C Library|libstdc\+\+|St9exception|basic_string|bad_alloc' | sort -u)
[ -z "$found" ] || fail "glibc or C++ runtime strings: $(echo "$found" | head -n 5 | xargs)"
[ "$status" -eq 0 ] && echo "libc: musl alone, statically linked"
exit "$status"
