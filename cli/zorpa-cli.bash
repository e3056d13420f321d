# bash completion for zorpa-cli. Commands, subcommands and options are read from the tool's own
# --help, so that they are always the installed tool's.

_zorpa_cli() {
    local cur prev words cword
    _init_completion || return
    local tool=${words[0]}

    if ((cword == 1)); then
        local commands
        commands=$("$tool" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi

    local command=${words[1]} usage
    usage=$("$tool" "$command" --help 2>/dev/null | sed -n 's/^usage: zorpa-cli //p')
    [[ -n $usage ]] || return

    # A usage of several forms ("rates fetch ... | rates check ...") names a subcommand in each.
    local -a forms
    local subcommands="" form skip
    IFS='|' read -ra forms <<<"$usage"
    for form in "${forms[@]}"; do
        read -r skip form <<<"$form"
        [[ $form =~ ^([a-z][a-z-]*)( |$) ]] && subcommands+=" ${BASH_REMATCH[1]}"
    done
    local first=2
    if [[ -n $subcommands ]]; then
        if ((cword == 2)); then
            COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
            return
        fi
        usage=""
        for form in "${forms[@]}"; do
            [[ " $form " == *" $command ${words[2]} "* ]] && usage=${form%" "}
        done
        first=3
    fi

    local i
    for ((i = first; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            [[ $usage =~ (FILE|INPUT\.\.\.)$ ]] && _filedir
            return
        fi
    done

    # An option followed by a placeholder takes a value; a FILE is completed with file names, and so
    # is an operand FILE or INPUT (a file or an address).
    if [[ $prev == --* && $usage =~ \[$prev\ ([A-Z][^] ]*) ]]; then
        [[ ${BASH_REMATCH[1]} == FILE ]] && _filedir
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help $(grep -oE -- '--[a-z][a-z-]*' <<<"$usage")" -- "$cur"))
        return
    fi
    [[ $usage =~ (FILE|INPUT\.\.\.)$ ]] && _filedir
}
complete -F _zorpa_cli zorpa-cli
