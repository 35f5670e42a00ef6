#!/usr/bin/env bash
# Loads one shell's generated completion and checks what it offers. Exits 77, which
# ctest reports as skipped, where that shell is not installed.
# Usage: completion_test.sh bash|zsh|fish FOLDER-OF-GENERATED-COMPLETIONS
set -u
shell=$1
folder=$2
failures=0

if ! command -v "$shell" >/dev/null; then
  echo "$shell is not installed: skipped"
  exit 77
fi

expect() {  # what got expected
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"
    echo "  got:      $2"
    echo "  expected: $3"
    failures=$((failures + 1))
  fi
}

n_regions="NB NC ND NE NF NH NJ NM NS NV NY"
area_21="212 213 214 215 216 217 218 219"

case $shell in
  bash)
    # What _orvalen leaves in COMPREPLY for the word being completed.
    offers() {  # words...
      bash -c '
        source "$1"; shift
        COMP_WORDS=(orvalen "$@"); COMP_CWORD=$#
        _orvalen
        printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' bash "$folder/orvalen.bash" "$@"
    }
    expect "N" "$(offers N)" "$n_regions"
    expect "n: the same keys, in the case typed" "$(offers n)" "$(tr A-Z a-z <<<"$n_regions")"
    expect "21" "$(offers 21)" "$area_21"
    expect "ca" "$(offers ca)" "ca"
    expect "3: two-digit country codes too" "$(offers 3 | tr ' ' '\n' | grep -x '3[0-9]' | xargs)" \
      "30 31 32 33 34 36 37 38 39"
    expect "nothing after the code" "$(offers 212 N)" ""
    expect "all codes" "$(offers '' | wc -w)" "303"
    ;;
  zsh)
    # _describe is the completion system's; this stand-in prints the candidates it
    # is handed, so the generated list and descriptions can be read back.
    candidates() {  # current-word-index
      zsh -f -c '
        CURRENT=$1
        _describe() { print -rl -- "${(@P)4}"; }
        source "$2"' zsh "$1" "$folder/_orvalen"
    }
    expect "303 candidates" "$(candidates 2 | wc -l)" "303"
    expect "212 described by its first line" "$(candidates 2 | grep '^212:')" \
      "212:212 - New York City (Includes Manhattan)"
    expect "NJ described by its area codes" "$(candidates 2 | grep '^NJ:')" "NJ:201 609 908"
    expect "ND by its own line's code" "$(candidates 2 | grep '^ND:')" "ND:701"
    expect "N regions" "$(candidates 2 | grep -o '^N[A-Z]:' | tr -d : | sort | xargs)" "$n_regions"
    expect "nothing after the code" "$(candidates 3)" ""
    ;;
  fish)
    offers() {  # command line
      fish --no-config -c "source '$folder/orvalen.fish'; complete -C '$1'"
    }
    expect "N" "$(offers 'orvalen N' | cut -f1 | sort | xargs)" "$n_regions"
    expect "n (lower case)" "$(offers 'orvalen n' | cut -f1 | sort | xargs)" "$n_regions"
    expect "21" "$(offers 'orvalen 21' | cut -f1 | sort | xargs)" "$area_21"
    expect "33 described by its first line" "$(offers 'orvalen 33' | head -n 1)" \
      "$(printf '33\t33 - France')"
    expect "NJ described by its area codes" "$(offers 'orvalen NJ')" "$(printf 'NJ\t201 609 908')"
    expect "nothing after the code" "$(offers 'orvalen 212 N')" ""
    ;;
  *)
    echo "no such shell: $shell"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "$shell completion: as expected"
exit $((failures > 0))
