#!/usr/bin/env bash
# Loads the generated completions into their shells and checks what they offer.
# bash always; zsh and fish where they are installed.
# Usage: completion_test.sh FOLDER-OF-GENERATED-COMPLETIONS
set -u
folder=$1
failures=0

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

# bash: what _orvalen leaves in COMPREPLY for the word being completed.
bash_offers() {  # words...
  bash -c '
    source "$1"; shift
    COMP_WORDS=(orvalen "$@"); COMP_CWORD=$#
    _orvalen
    printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' bash "$folder/orvalen.bash" "$@"
}
expect "bash: N" "$(bash_offers N)" "$n_regions"
expect "bash: n (lower case)" "$(bash_offers n)" "$n_regions"
expect "bash: 21" "$(bash_offers 21)" "$area_21"
expect "bash: ca" "$(bash_offers ca)" "CA"
expect "bash: 3 (two-digit country codes too)" "$(bash_offers 3 | tr ' ' '\n' | grep -x '3[0-9]' | xargs)" "30 31 32 33 34 36 37 38 39"
expect "bash: nothing after the code" "$(bash_offers 212 N)" ""
expect "bash: all codes" "$(bash_offers '' | wc -w)" "303"

if command -v zsh >/dev/null; then
  # _describe is the completion system's; this stand-in prints the candidates it is
  # handed, so the generated list and descriptions can be read back.
  zsh_candidates() {  # current-word-index
    zsh -c '
      CURRENT=$1
      _describe() { print -rl -- "${(@P)4}"; }
      source "$2"' zsh "$1" "$folder/_orvalen"
  }
  expect "zsh: 303 candidates" "$(zsh_candidates 2 | wc -l)" "303"
  expect "zsh: NY described by its first line" "$(zsh_candidates 2 | grep '^NY:')" \
    "NY:212 - New York City (Includes Manhattan)"
  expect "zsh: N regions" "$(zsh_candidates 2 | grep -o '^N[A-Z]:' | tr -d : | sort | xargs)" "$n_regions"
  expect "zsh: ND keeps its blanks" "$(zsh_candidates 2 | grep '^ND:')" \
    "ND:701 - North Dakota             "
  expect "zsh: nothing after the code" "$(zsh_candidates 3)" ""
else
  echo "zsh not installed: skipped"
fi

if command -v fish >/dev/null; then
  fish_offers() {  # command line
    fish --no-config -c "source '$folder/orvalen.fish'; complete -C '$1'"
  }
  expect "fish: N" "$(fish_offers 'orvalen N' | cut -f1 | sort | xargs)" "$n_regions"
  expect "fish: n (lower case)" "$(fish_offers 'orvalen n' | cut -f1 | sort | xargs)" "$n_regions"
  expect "fish: 21" "$(fish_offers 'orvalen 21' | cut -f1 | sort | xargs)" "$area_21"
  expect "fish: description" "$(fish_offers 'orvalen 33' | head -n 1)" "$(printf '33\t33 - France')"
  expect "fish: nothing after the code" "$(fish_offers 'orvalen 212 N')" ""
else
  echo "fish not installed: skipped"
fi

[ "$failures" -eq 0 ] && echo "completions: as expected"
exit $((failures > 0))
