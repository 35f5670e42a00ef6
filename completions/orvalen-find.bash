# bash completion for orvalen-find: its options, anywhere before --.
_orvalen_find() {
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} != -- ]] || return 0
  done
  local cur=${COMP_WORDS[COMP_CWORD]}
  # --csv's COLUMN is the user's own word.
  [[ $cur == -* && ${COMP_WORDS[COMP_CWORD - 1]} != --csv ]] || return 0
  mapfile -t COMPREPLY < <(compgen -W '--json --directory --today --all --each --csv --help --version --' -- "$cur")
  return 0
}
complete -F _orvalen_find orvalen-find
