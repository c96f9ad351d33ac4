#!/usr/bin/env bash
# The Debian package, tested as a user meets it: makes the source and binary packages
# (scripts/package-deb.sh: dpkg-buildpackage), checks them with lintian, installs the .deb with
# dpkg, runs the installed tilemo from / with the system's fonts and a user's own, reads its man
# page and asks its bash completion for fonts, then removes the package and checks that every
# path the package holds is as it was before. Last, autopkgtest runs the package's own tests
# (debian/tests) on the same .deb, installed again with dpkg, with the null runner; it is
# removed again and the machine's packages are checked to be as they were. Installing needs
# root; without root the stage says so and does nothing.
# DEB_BUILD_OPTIONS reaches dpkg-buildpackage (scripts/test.sh gives nocheck, as its own test run
# runs the same tests natively).
# Usage: scripts/test-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build/package"

if [[ "$(id -u)" != 0 ]]; then
  echo "test-package: skipped: installing a package needs root"
  exit 0
fi

deb="$(bash scripts/package-deb.sh | tail -n 1)"
version="$(dpkg-deb --field "$deb" Version)"
source="$build/tilemo-$version"
changes="$build/tilemo_${version}_$(dpkg --print-architecture).changes"
echo "test-package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Suggests
dpkg-deb --contents "$deb" | awk '{print "  " $6}'
check_dbgsym=true
[[ -f "$build/tilemo-dbgsym_${version}_$(dpkg --print-architecture).deb" ]] || check_dbgsym=false

# lintian is run as nobody, as it prefers, on copies that nobody can read: the source package,
# the .deb and its debug symbols, through the .changes that lists them.
echo "test-package: lintian"
checked="$(mktemp -d)"
chmod 755 "$checked"
cp "$changes" "$checked/"
for file in $(awk '/^Files:/ {files = 1; next} files && /^ / {print $5} files && !/^ / {files = 0}' "$changes"); do
  cp "$build/$file" "$checked/"
done
status=0
runuser -u nobody -- lintian --fail-on error,warning --display-info "$checked/$(basename "$changes")" || status=$?
rm -rf "$checked"
if ((status)); then echo "test-package: lintian found errors or warnings" >&2; exit 1; fi

# One package test at a time on this machine, as they install the same package. The lock is
# taken on dpkg's own folder (which dpkg itself never flock()s), so no lock file is left behind.
exec 9</var/lib/dpkg
flock 9

status="$(dpkg-query -W -f='${db:Status-Status}' tilemo 2>/dev/null || true)"
if [[ -n "$status" && "$status" != not-installed ]]; then
  echo "test-package: a tilemo package is on this machine already ($status); the test would" \
    "replace it. Remove it first: dpkg --purge tilemo" >&2
  exit 1
fi

# Every path the package holds, and which of them are there now.
mapfile -t paths < <(dpkg-deb --contents "$deb" | awk '{print substr($6, 2)}' | sed 's:/$::' |
  grep -v '^$')
before=()
for path in "${paths[@]}"; do
  if [[ -e "$path" && ! -d "$path" ]]; then
    echo "test-package: $path is there already and would be overwritten" >&2
    exit 1
  fi
  [[ -e "$path" ]] && before+=("$path")
done

# dpkg does not wait for its lock, which set-up or another job on the machine may hold a while.
dpkg_waiting() {
  local output
  for _ in $(seq 120); do
    if output="$(dpkg "$@" 2>&1)"; then return 0; fi
    if ! grep -q 'lock' <<<"$output"; then echo "$output" >&2; return 1; fi
    sleep 5
  done
  echo "$output" >&2
  return 1
}

installed=false
scratch="$(mktemp -d)"
remove_package() {
  rm -rf "$scratch"
  if $installed; then dpkg_waiting --remove tilemo >/dev/null || true; fi
}
trap remove_package EXIT
dpkg_waiting --install "$deb"
installed=true

failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    echo "test-package: ok: $1"
  else
    echo "test-package: FAILED: $1"
    echo "  expected: $2"
    echo "  got:      $3"
    failures=$((failures + 1))
  fi
}

# The installed tool is run as a user without font settings of their own would run it: no font
# variables, and a home folder of the test's.
home="$scratch/home"
mkdir "$home"
as_user() {  # as_user FOLDER COMMAND...: runs COMMAND in FOLDER
  (cd "$1" && shift && env -u TILEMO_FONT_PATH -u TILEMO_FONT -u XDG_DATA_HOME -u XDG_DATA_DIRS \
    HOME="$home" "$@")
}
# The tool dpkg-buildpackage built, before it was installed.
built="$source/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/cli/tilemo"
misc=/usr/share/fonts/X11/misc

check "tilemo is on the PATH as /usr/bin/tilemo" /usr/bin/tilemo "$(command -v tilemo)"
check "a debug-symbols package is made" true "$check_dbgsym"
check "tilemo --version" "tilemo $version" "$(as_user / tilemo --version)"

# From /, the fonts come from the system's X11 folders: the default is jiskan16, other fonts are
# taken by name, several at once. The tool built here, given the same files by path, draws the
# art expected.
expected="$("$built" -f "$misc/jiskan16.pcf.gz" 日本)"
check "the art of the system's jiskan16 has 16 rows" 16 "$(wc -l <<<"$expected")"
check "tilemo draws from / with the system's jiskan16 by default" "$expected" "$(as_user / tilemo 日本)"
check "tilemo draws from / with the fonts -f names" \
  "$("$built" -f "$misc/k14.pcf.gz" -f "$misc/7x14.pcf.gz" 'Hello 世界')" \
  "$(as_user / tilemo -f k14 -f 7x14 'Hello 世界')"
check "tilemo draws from / with a font given by its path" \
  "$("$built" -f "$root/font/jiskan24.bdf" 日本)" "$(as_user / tilemo -f "$root/font/jiskan24.bdf" 日本)"
# A family name is looked up through fontconfig, which tilemo loads only then: the package must
# depend on it, since dpkg-shlibdeps cannot see a library loaded so.
check "the package depends on fontconfig" 1 \
  "$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | grep -c '^ *libfontconfig1\b')"
check "tilemo draws from / with an installed outline font by its family name" \
  "$("$built" -f /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf 日本)" "$(as_user / tilemo -f IPAGothic 日本)"

# The man page, found by man and shown without warnings (its Japanese needs a UTF-8 locale); its
# example art is what the installed tilemo draws.
check "man -w tilemo" /usr/share/man/man1/tilemo.1.gz "$(man -w tilemo)"
check "man shows the page without warnings" "" \
  "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings tilemo 2>&1 >/dev/null)"
page="$(LC_ALL=C.UTF-8 MANWIDTH=80 man tilemo 2>/dev/null)"
check "the page names the tool" 1 "$(grep -c '^ *tilemo - draw Japanese text as text art' <<<"$page")"
check "the page's example art is the art tilemo draws" \
  "$(as_user / tilemo -f k14 --fg '#' --bg - 日本)" \
  "$(awk '/^ *\$ tilemo -f k14 --fg/ {art = 1; next} art && !/^ *[-#]+$/ {exit} art {print $1}' <<<"$page")"

# Every "$ tilemo ..." example in the code blocks of the installed read-me, run from /, prints
# what the read-me shows under it.
readme_examples=0
example="" shown="" in_block=false
check_example() {
  if [[ -n "$example" ]]; then
    check "the read-me's example: $example" "$shown" "$(as_user / bash -c "$example" 2>&1)"
    readme_examples=$((readme_examples + 1))
  fi
  example="" shown=""
}
while IFS= read -r line; do
  if [[ "$line" == '```'* ]]; then
    check_example
    if $in_block; then in_block=false; else in_block=true; fi
  elif $in_block && [[ "$line" == '$ tilemo '* ]]; then
    check_example
    example="${line#\$ }"
  elif [[ -n "$example" ]]; then
    shown+="${shown:+$'\n'}$line"
  fi
done < <(zcat -f /usr/share/doc/tilemo/README.md*)
check "the read-me has examples with their art" true "$( ((readme_examples >= 3)) && echo true)"

# A user's fonts, in the folder the man page tells: found by name, and ahead of the system's.
fonts="$home/.local/share/tilemo/fonts"
mkdir -p "$fonts"
cp "$root/font/jiskan24.bdf" "$fonts/mine.bdf"
cp "$root/font/k14.bdf" "$fonts/k14.bdf"
check "a font of ~/.local/share/tilemo/fonts is found by its name" \
  "$("$built" -f "$root/font/jiskan24.bdf" 日本)" "$(as_user / tilemo -f mine 日本)"
check "tilemo --list-fonts from / lists the user's fonts, then the system's" \
  "$(printf '%s\t%s\t%s\t%s\t%s\t%s%s\n' \
    k14 BDF '14 px' JISX0208.1983-0 '6877 glyphs' "$fonts" '' \
    mine BDF '24 px' JISX0208.1983-0 '6877 glyphs' "$fonts" '' \
    jiskan16 PCF.gz '16 px' JISX0208.1983-0 '6877 glyphs' "$misc" '' \
    k14 PCF.gz '14 px' JISX0208.1983-0 '6877 glyphs' "$misc" $'\tshadowed')" \
  "$(as_user / tilemo --list-fonts | grep -E $'^(mine|k14|jiskan16)\t')"
# The folders searched, as the message of a name found nowhere tells them: the package's own
# font folder among them.
searched="font, $fonts, /usr/local/share/tilemo/fonts, /usr/share/tilemo/fonts"
for folder in $misc /usr/share/fonts/X11/{75dpi,100dpi,cyrillic} /usr/local/share/fonts/X11/misc; do
  if [[ -d "$folder" ]]; then searched+=", $folder"; fi
done
status=0
message="$(as_user / tilemo -f nosuch 日本 2>&1)" || status=$?
check "a font found nowhere: the folders searched, exit 3" \
  "tilemo: no font nosuch on the font path nor among the installed fonts' families; searched $searched; exit 3" "$message; exit $status"

# The completion, asked as bash asks it: the font names come from tilemo's font list, each once.
# In / they are the user's and the system's fonts; in a folder whose ./font holds set-up's fonts,
# those come first.
work="$scratch/work"
mkdir -p "$work/font"
cp "$root"/font/jiskan16.bdf "$root"/font/jiskan24.bdf "$root"/font/k14.bdf "$work/font/"
complete_words() {  # complete_words FOLDER WORDS...: the completions of the last word
  as_user "$1" bash -c '
    source /usr/share/bash-completion/completions/tilemo
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tilemo
    echo "${COMPREPLY[*]}"' completion "${@:2}"
}
# The names tilemo --list-fonts gives in FOLDER that start with PREFIX, each once, in its order:
# which fonts there are depends on the font packages installed (xfonts-ayu brings k18gm...).
fonts_named() {  # fonts_named PREFIX
  as_user / tilemo --list-fonts | awk -F '\t' -v prefix="$1" \
    'index($1, prefix) == 1 && !seen[$1]++ {printf "%s%s", (n++ ? " " : ""), $1}'
}
check "the system's fonts offered for k1 include k14" 1 "$(fonts_named k1 | tr ' ' '\n' | grep -cx k14)"
while IFS='|' read -r folder words expected; do
  read -r -a line <<<"$words"
  [[ "$words" == *' ' ]] && line+=("")
  check "completion of '$words' in $folder" "$expected" \
    "$(complete_words "${folder/#work/$work}" "${line[@]}")"
done <<EOF
/|tilemo -f jisk|jiskan16 jiskan24
/|tilemo -f unifont|unifont unifont_csur unifont_sample
/|tilemo -f k1|$(fonts_named k1)
/|tilemo -f min|mine
/|tilemo -f k14 --font 12x1|12x13ja
/|tilemo --font = jiskan2|jiskan24
/|tilemo -f nosuch|
work|tilemo -f ji|jiskan16 jiskan24
work|tilemo -f ./fo|./font
work|tilemo --li|--list-fonts
work|tilemo --w|--widen --width --wrap
work|tilemo --am|--ambiguous-wide
work|tilemo --fg |
work|tilemo --wrap |
EOF

# Removed, the package leaves every path it held as it found it.
dpkg_waiting --remove tilemo
installed=false
check "dpkg forgets the package" not-installed \
  "$(dpkg-query -W -f='${db:Status-Status}' tilemo 2>/dev/null || echo not-installed)"
after=()
for path in "${paths[@]}"; do [[ -e "$path" ]] && after+=("$path"); done
check "the package's paths are as before" "${before[*]}" "${after[*]}"

# The package's own tests (debian/tests) on the same .deb, unpacked from the source package.
# The .deb is installed here with dpkg and autopkgtest told to use what is installed (-B):
# handed the .deb, its null runner would publish it in an apt source of its own and, at the end,
# restore apt's configuration with an apt-get update that goes to the network.
echo "test-package: autopkgtest"
packages() { dpkg-query -W -f='${Package}:${Architecture} ${Version} ${db:Status-Status}\n' | sort; }
packages_before="$(packages)"
dpkg_waiting --install "$deb" >/dev/null
installed=true
status=0
autopkgtest -B "$build/tilemo_$version.dsc" -- null || status=$?
# 0: every test passed; 2: some were skipped; anything else is a failure.
check "autopkgtest passes" 0 "$((status == 2 ? 0 : status))"
dpkg_waiting --remove tilemo >/dev/null
installed=false
check "after autopkgtest, the machine's packages are as before" "$packages_before" "$(packages)"

if ((failures)); then
  echo "test-package: $failures checks failed"
  exit 1
fi
echo "test-package: all checks passed"
