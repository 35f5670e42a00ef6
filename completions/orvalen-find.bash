# bash completion for orvalen-find: its options, which come before any text.
_orvalen_find() {
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -?* && ${COMP_WORDS[i]} != -- ]] || return 0
  done
  local cur=${COMP_WORDS[COMP_CWORD]}
  [[ $cur == -* ]] || return 0
  mapfile -t COMPREPLY < <(compgen -W '--json --all --each --help --version --' -- "$cur")
  return 0
}
complete -F _orvalen_find orvalen-find
