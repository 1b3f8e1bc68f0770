# bash completion for quillmend-convert

_quillmend_convert()
{
    local cur prev words cword split
    _init_completion -s || return

    # Options that take a value, after a space or "=" (which _init_completion -s splits off).
    case $prev in
        -o | --output)
            _filedir
            return
            ;;
        --line-end | --line-start)
            # Free text: any characters may be line ends or line starts.
            return
            ;;
        --chapter-pattern | --title | --author)
            return
            ;;
        --encoding)
            COMPREPLY=($(compgen -W "auto cp949 utf-8" -- "$cur"))
            return
            ;;
        --explain)
            # Its value only ever follows "="; after a blank comes a file.
            if $split; then
                COMPREPLY=($(compgen -W "text tsv" -- "$cur"))
                return
            fi
            ;;
    esac
    $split && return

    local word
    for word in "${words[@]:1:cword-1}"; do
        if [[ $word == -- ]]; then
            _filedir txt
            return
        fi
    done

    if [[ $cur == -* ]]; then
        local options="-o --output= --line-end= --line-start=
            --no-merge-double-breaks --no-merge-blanks --single-breaks --no-digit-line-ends
            --mark-joins --keep-indent --keep-trailing-blanks --smart --explain --explain=
            --encoding= --epub --chapters --chapter-pattern= --title= --author= -h --help --version"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi

    _filedir txt
} &&
    complete -F _quillmend_convert quillmend-convert
