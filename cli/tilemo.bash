# bash completion for tilemo: its options, and for -f the fonts that tilemo itself lists.
# Plain bash, so it works with or without the bash-completion package.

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

  case "$option" in
    -f | --font)
      # Readline quotes what it inserts, as for file names (a font name may hold a space).
      compopt -o filenames 2>/dev/null
      # A path is completed as files; a bare name from the fonts tilemo finds: the first
      # tab-separated field of each line of its font list.
      if [[ "$cur" == */* ]]; then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
      fi
      local name
      while IFS=$'\t' read -r name _; do
        [[ -n "$name" && "$name" == "$cur"* ]] && COMPREPLY+=("$name")
      done < <(command tilemo --list-fonts 2>/dev/null)
      return
      ;;
    --fg | --bg | --wrap)
      return  # a value of the user's own
      ;;
  esac

  if [[ "$cur" == -* ]]; then
    local options="-f --font --fg --bg --sjis -w --widen --wrap --list-fonts -h --help --version"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  fi
}

complete -F _tilemo tilemo
