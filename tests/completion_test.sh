#!/usr/bin/env bash
# Loads one shell's generated completion and checks what it offers. Exits 77, which
# ctest reports as skipped, where that shell is not installed.
# Usage: completion_test.sh bash|zsh|fish FOLDER-OF-GENERATED-COMPLETIONS [README.md]
set -u
shell=$1
folder=$2
readme=${3:-}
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
    # orvalen-find's options, before its text and never after.
    find_offers() {  # words...
      bash -c '
        source "$1"; shift
        COMP_WORDS=(orvalen-find "$@"); COMP_CWORD=$#
        _orvalen_find
        printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' bash "$folder/orvalen-find.bash" "$@"
    }
    expect "orvalen-find --" "$(find_offers --)" "-- --all --csv --directory --each --help --json --separator --today --version"
    expect "orvalen-find --j" "$(find_offers --j)" "--json"
    expect "orvalen-find --json --a" "$(find_offers --json --a)" "--all"
    expect "orvalen-find: after the text too" "$(find_offers boston --j)" "--json"
    expect "orvalen-find: none for --csv's column" "$(find_offers --each --csv --)" ""
    expect "orvalen-find: none for --separator's character" "$(find_offers --each --csv a --separator --)" ""
    expect "orvalen-find: none after --" "$(find_offers -- --)" ""
    ;;
  zsh)
    # _describe is the completion system's; this stand-in prints the candidates it
    # is handed, so the generated list and descriptions can be read back.
    candidates() {  # current-word-index [word-typed-so-far]
      zsh -f -c '
        CURRENT=$1 PREFIX=$2
        _describe() { print -rl -- "${(@P)4}"; }
        source "$3"' zsh "$1" "${2:-}" "$folder/_orvalen"
    }
    expect "303 candidates" "$(candidates 2 | wc -l)" "303"
    expect "201 described by its place alone" "$(candidates 2 | grep '^201:')" "201:Northern New Jersey"
    expect "212 by both its places" "$(candidates 2 | grep '^212:')" \
      "212:New York City (Includes Manhattan); Morocco"
    expect "NJ described by its area codes" "$(candidates 2 | grep '^NJ:')" "NJ:201 609 908"
    expect "ND by its own line's code" "$(candidates 2 | grep '^ND:')" "ND:701"
    expect "N regions" "$(candidates 2 N | grep -o '^N[A-Z]:' | tr -d : | sort | xargs)" "$n_regions"
    expect "n: the keys in the case typed" "$(candidates 2 n | grep -o '^n[a-z]:' | tr -d : | sort | xargs)" \
      "$(tr A-Z a-z <<<"$n_regions")"
    expect "n: descriptions as they are" "$(candidates 2 n | grep '^nj:')" "nj:201 609 908"
    expect "nothing after the code" "$(candidates 3)" ""
    # The real completion system in an interactive zsh under tmux: a first Tab on a
    # lower-case word lists the keys as typed and leaves the word as it is.
    if command -v tmux >/dev/null; then
      home=$(mktemp -d)
      cp "$folder/_orvalen" "$home/"
      printf '%s\n' "fpath=($home \$fpath)" 'autoload -Uz compinit && compinit -u -D' \
        "PROMPT='$ '" 'orvalen() { :; }' >"$home/.zshrc"
      socket=$home/tmux
      screen() { tmux -S "$socket" capture-pane -p -t zsh; }
      wait_for() {  # pattern: up to 30 seconds, for a machine loaded by tests side by side
        for _ in $(seq 300); do screen | grep -q -- "$1" && return 0; sleep 0.1; done
        return 1
      }
      ZDOTDIR=$home tmux -S "$socket" new-session -d -s zsh -x 100 -y 30 "zsh -i"
      type_line() {  # text: the prompt's line holds it, and nothing after it
        # zsh drops what is typed before its line editor is up: type until it shows.
        for _ in $(seq 20); do
          tmux -S "$socket" send-keys -t zsh C-u "$1"
          wait_for "^\\$ $1\$" && break
        done
      }
      first_tab() {  # word key: the prompt's line and the key's row after one Tab
        tmux -S "$socket" send-keys -t zsh C-u C-l
        type_line "orvalen $1"
        tmux -S "$socket" send-keys -t zsh Tab
        wait_for "^$2 *-- 201 609 908" || true
        screen | grep -E "^(\\$ orvalen|$2 )" | sed 's/ *$//' | xargs
      }
      expect "a first Tab on n, in a real zsh" "$(first_tab n nj)" "$ orvalen n nj -- 201 609 908"
      expect "a first Tab on N, in a real zsh" "$(first_tab N NJ)" "$ orvalen N NJ -- 201 609 908"
      # orvalen-find's options: a Tab on --js gives --json.
      cp "$folder/_orvalen-find" "$home/"
      tmux -S "$socket" send-keys -t zsh C-u C-l "orvalen-find() { :; }; compinit -u -D" Enter
      # A Tab that zsh took before its completion was ready goes unanswered:
      # the line typed again and Tab again, three times at most.
      for _ in 1 2 3; do
        type_line "orvalen-find --js"
        tmux -S "$socket" send-keys -t zsh Tab
        wait_for '^\$ orvalen-find --json *$' && break
      done
      expect "orvalen-find --js<Tab>, in a real zsh" \
        "$(screen | grep '^\$ orvalen-find --js' | tail -n 1 | sed 's/ *$//')" "$ orvalen-find --json"
      tmux -S "$socket" kill-server
      rm -rf "$home"
    fi
    # A new user's zsh, as the README sets it up: the completion where the README
    # copies it, and a ~/.zshrc that holds the README's two lines and nothing else.
    if command -v tmux >/dev/null && [ -n "$readme" ]; then
      home=$(mktemp -d)
      mkdir -p "$home/.local/share/zsh/site-functions"
      cp "$folder/_orvalen" "$home/.local/share/zsh/site-functions/_orvalen"
      for line in 'fpath=(~/.local/share/zsh/site-functions $fpath)' 'autoload -Uz compinit && compinit'; do
        grep -x -F -- "$line" "$readme" >>"$home/.zshrc" || expect "the README's line for zsh" "" "$line"
      done
      socket=$home/tmux
      HOME=$home ZDOTDIR='' tmux -S "$socket" new-session -d -s zsh -x 120 -y 30 "env -u ZDOTDIR HOME=$home zsh -i"
      row_of_212() {  # after one Tab on "orvalen 21": the row that describes 212
        for _ in $(seq 20); do
          tmux -S "$socket" send-keys -t zsh C-u "orvalen 21"
          for _ in $(seq 10); do
            tmux -S "$socket" capture-pane -p -t zsh | grep -q 'orvalen 21$' && break 2
            sleep 0.1
          done
        done
        tmux -S "$socket" send-keys -t zsh Tab
        for _ in $(seq 300); do  # up to 30 seconds, for a loaded machine
          tmux -S "$socket" capture-pane -p -t zsh | grep -q '^212 *--' && break
          sleep 0.1
        done
        tmux -S "$socket" capture-pane -p -t zsh | grep -o '^212 *-- [^-]*' | sed 's/ *$//; s/  */ /g'
      }
      expect "a new user's zsh with the README's lines: orvalen 21<Tab>" "$(row_of_212)" \
        "212 -- New York City (Includes Manhattan); Morocco"
      tmux -S "$socket" kill-server
      rm -rf "$home"
    fi
    ;;
  fish)
    offers() {  # command line
      fish --no-config -c "source '$folder/orvalen.fish'; complete -C '$1'"
    }
    expect "N" "$(offers 'orvalen N' | cut -f1 | sort | xargs)" "$n_regions"
    expect "n: the keys in the case typed" "$(offers 'orvalen n' | cut -f1 | sort | xargs)" \
      "$(tr A-Z a-z <<<"$n_regions")"
    expect "21" "$(offers 'orvalen 21' | cut -f1 | sort | xargs)" "$area_21"
    expect "201 described by its place alone" "$(offers 'orvalen 201')" "$(printf '201\tNorthern New Jersey')"
    expect "33 by both its places" "$(offers 'orvalen 33' | head -n 1)" "$(printf '33\tFrance; Monaco')"
    expect "NJ described by its area codes" "$(offers 'orvalen NJ')" "$(printf 'NJ\t201 609 908')"
    expect "nj, in the case typed" "$(offers 'orvalen nj')" "$(printf 'nj\t201 609 908')"
    find_offers() {  # command line
      fish --no-config -c "source '$folder/orvalen-find.fish'; complete -C '$1'"
    }
    expect "orvalen-find --" "$(find_offers 'orvalen-find --' | cut -f1 | sort | xargs)" \
      "--all --csv --directory --each --help --json --separator --today --version"
    expect "orvalen-find --ea" "$(find_offers 'orvalen-find --ea')" \
      "$(printf -- '--each\tanswer each line of standard input as JSON Lines')"
    expect "all codes" "$(offers 'orvalen ' | wc -l)" "303"
    expect "nothing after the code" "$(offers 'orvalen 212 N')" ""
    ;;
  *)
    echo "no such shell: $shell"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "$shell completion: as expected"
exit $((failures > 0))
