# bash completion for orvalen-find: its options, anywhere before --.
_orvalen_find() {
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} != -- ]] || return 0
  done
  local cur=${COMP_WORDS[COMP_CWORD]}
  # --csv's COLUMN and --separator's character are the user's own words.
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  [[ $cur == -* && $previous != --csv && $previous != --separator ]] || return 0
  mapfile -t COMPREPLY < <(compgen -W '--json --directory --today --all --each --csv --separator --help --version --' -- "$cur")
  return 0
}
complete -F _orvalen_find orvalen-find
