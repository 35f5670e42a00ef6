# fish completion for orvalen-find: its options, anywhere before --.
complete -c orvalen-find -f
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l json -d 'each line as a JSON object'
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l directory -d 'answer from the directory alone'
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l today -d "answer from today's numbering plan alone"
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l all -d 'every line'
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l each -d 'answer each line of standard input as JSON Lines'
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l csv -x -d 'with --each: read CSV, answering the column of that name or number'
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l separator -x -d 'with --csv: the character that separates the fields'
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -s h -l help -d 'show the help'
complete -c orvalen-find -n 'not __fish_seen_subcommand_from --' -l version -d 'show the version'
