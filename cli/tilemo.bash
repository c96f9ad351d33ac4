# bash completion for tilemo: the options its --help lists, and for -f the fonts it lists.
# Plain bash, so it works with or without the bash-completion package. What tilemo prints is
# asked each time, so the completion always matches the tilemo on the PATH.

_tilemo() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  local option=""
  ((COMP_CWORD > 0)) && option="${COMP_WORDS[COMP_CWORD - 1]}"
  # bash splits "--font=ji" into "--font", "=" and "ji".
  if [[ "$cur" == "=" ]]; then
    cur=""
  elif [[ "$option" == "=" ]] && ((COMP_CWORD > 1)); then
    option="${COMP_WORDS[COMP_CWORD - 2]}"
  fi
  COMPREPLY=()

  # The help's option lines: "  -f, --font FONT  ...", "  --sjis  ..." (its explanations go
  # on further in); a capital word after the names is the option's value.
  local lines
  lines="$(command tilemo --help 2>/dev/null |
    grep -oE '^ {1,8}(-[[:alnum:]], +)?--[[:alnum:]-]+( [A-Z]+)?')"

  if [[ "$option" == --size ]]; then
    # Pixel sizes of outline fonts: a few common ones, any other typed by hand.
    mapfile -t COMPREPLY < <(compgen -W "12 14 16 20 24 32 48 64" -- "$cur")
    return
  fi
  if [[ "$option" == --pack ]]; then
    mapfile -t COMPREPLY < <(compgen -W "half quad braille" -- "$cur")
    return
  fi
  if [[ "$option" == --format ]]; then
    mapfile -t COMPREPLY < <(compgen -W "text ansi html svg png" -- "$cur")
    return
  fi
  if [[ "$option" == --align ]]; then
    mapfile -t COMPREPLY < <(compgen -W "left center right" -- "$cur")
    return
  fi
  if [[ "$option" == --ink-color || "$option" == --blank-color ]]; then
    mapfile -t COMPREPLY < <(compgen -W "rainbow none black white red green blue yellow orange purple" -- "$cur")
    return
  fi
  if [[ "$option" == -f || "$option" == --font ]]; then
    # Readline quotes what it inserts, as for file names (a font name may hold a space).
    compopt -o filenames 2>/dev/null
    # A path is completed as files; a bare name from the fonts on tilemo's font path: the first
    # tab-separated field of each line of its font list, each name once (a name that several
    # folders hold is listed once per folder).
    if [[ "$cur" == */* ]]; then
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
    fi
    local name
    local -A offered=()
    while IFS=$'\t' read -r name _; do
      [[ -n "$name" && "$name" == "$cur"* && -z "${offered[$name]+set}" ]] || continue
      offered[$name]=1
      COMPREPLY+=("$name")
    done < <(command tilemo --list-fonts 2>/dev/null)
    return
  fi
  local line words options="-h --help --version"
  while read -r line; do
    read -r -a words <<<"${line//,/}"
    ((${#words[@]})) || continue
    if [[ "${words[-1]}" =~ ^[A-Z]+$ ]]; then
      # An option with a value: the value is the user's own.
      [[ " ${words[*]:0:${#words[@]}-1} " == *" $option "* ]] && return
      unset 'words[-1]'
    fi
    options+=" ${words[*]}"
  done <<<"$lines"

  if [[ "$cur" == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur" | sort -u)
  fi
}

complete -F _tilemo tilemo
