#!/usr/bin/env bash
# valgrind memcheck over a few whole runs of the executable: any memory error or
# leak fails, and so does a wrong exit status.
# Usage: memcheck.sh ORVALEN
set -u
orvalen=$1
failures=0

check() {  # expected-status stdout-target arguments...
  local expected=$1 target=$2
  shift 2
  # A run takes a second or two; one that goes on (a write loop that never ends)
  # is stopped, with status 124.
  timeout --kill-after=5 120 valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=all "$orvalen" "$@" >"$target" 2>/tmp/orvalen-memcheck.$$
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "memcheck: orvalen $* >$target: status $status, expected $expected"
    cat /tmp/orvalen-memcheck.$$
    failures=$((failures + 1))
  fi
}

check 0 /dev/null CA
check 0 /dev/null 212
check 0 /dev/null
check 0 /dev/null "   nd"
check 0 /dev/null "$(head -c 100000 /dev/zero | tr '\0' ' ')212"
check 1 /dev/full 212
rm -f /tmp/orvalen-memcheck.$$
[ "$failures" -eq 0 ] && echo "memcheck: clean"
exit $((failures > 0))
