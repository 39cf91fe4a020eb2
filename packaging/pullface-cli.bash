# bash completion for pullface-cli                                  -*- shell-script -*-
#
# Options before INPUT, picture files for INPUT and OUTPUT, then step names; with --out-dir, picture
# files for every INPUT. The step names and the file types are read from the program's own `--help`,
# so they are always those of the installed program: the table of steps starts after the line
# "  step and arguments ..." and ends at the first empty line; the types are in "Reads INPUT (...)"
# and "writes OUTPUT by its extension (...)".

# The --help text of the program $1, asked once per program and shell.
_pullface_cli_help()
{
    if [[ ${_pullface_cli_help_of-} != "$1" ]]; then
        _pullface_cli_help_text=$("$1" --help 2>/dev/null)
        _pullface_cli_help_of=$1
    fi
    printf '%s\n' "$_pullface_cli_help_text"
}

# The step names, one a line.
_pullface_cli_steps()
{
    _pullface_cli_help "$1" |
        awk '/^  step and arguments/ { table = 1; next } table && /^$/ { exit } table { print $1 }'
}

# The extensions after "$2 (" in the help text, as an extglob alternation: jpg|jpeg|bmp.
_pullface_cli_types()
{
    _pullface_cli_help "$1" | tr '\n' ' ' |
        sed -n "s/.*$2 (\([^)]*\)).*/\1/p" | sed 's/^ *\.//; s/ *\./|/g; s/ *$//'
}

_pullface_cli()
{
    local cur prev words cword
    _init_completion || return

    # Which argument the cursor is at: options end at INPUT or at "--".
    local i word options=1 files=0 batch=0
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if ((options)); then
            case $word in
            --) options=0; continue ;;
            --out-dir) batch=1; ((i++)); continue ;;
            --zoom | --steps | --type) ((i++)); continue ;;
            -?*) continue ;;
            esac
            options=0
        fi
        ((files++))
    done

    if ((options)); then
        case $prev in
        --zoom) return ;;  # a percentage
        --steps) _filedir; return ;;
        --out-dir) _filedir -d; return ;;
        --type)
            COMPREPLY=($(compgen -W "$(_pullface_cli_types "${words[0]}" 'writes OUTPUT by its extension' | tr '|' ' ')" -- "$cur"))
            return
            ;;
        esac
        if [[ $cur == -* ]]; then
            local offered='--zoom --steps --print-steps --out-dir --type --overwrite --'
            ((cword == 1)) && offered+=' --help --version --print-faces'
            COMPREPLY=($(compgen -W "$offered" -- "$cur"))
            return
        fi
    fi
    # --print-faces takes INPUT alone.
    [[ ${words[1]} == --print-faces ]] && ((files > 0)) && return
    # A batch: every word is an INPUT.
    ((batch)) && files=0
    case $files in
    0) _filedir "$(_pullface_cli_types "${words[0]}" 'Reads INPUT')" ;;
    1) _filedir "$(_pullface_cli_types "${words[0]}" 'writes OUTPUT by its extension')" ;;
    *)
        # A step's numbers are not completed; a word starting with a letter is a step's name.
        [[ $cur == [0-9+-]* ]] && return
        COMPREPLY=($(compgen -W "$(_pullface_cli_steps "${words[0]}")" -- "$cur"))
        ;;
    esac
} &&
    complete -F _pullface_cli pullface-cli

# ex: filetype=sh
