#!/usr/bin/env bash
# The Debian package, tested as a user meets it: makes tilemo_<version>_<architecture>.deb
# (scripts/package-deb.sh), checks it with lintian, installs it with dpkg, runs the installed
# tilemo from /, reads its man page and asks its bash completion for fonts, then removes the
# package and checks that every path the package holds is as it was before. Installing needs
# root; without root the stage says so and does nothing.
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
echo "test-package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
dpkg-deb --contents "$deb" | awk '{print "  " $6}'

# lintian is run as nobody, as it prefers, on a copy that nobody can read.
echo "test-package: lintian"
checked="$(mktemp -d)"
chmod 755 "$checked"
cp "$deb" "$checked/"
status=0
runuser -u nobody -- lintian --fail-on error --display-info "$checked/$(basename "$deb")" || status=$?
rm -rf "$checked"
if ((status)); then echo "test-package: lintian found errors" >&2; exit 1; fi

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

# The installed tool, from the root folder, draws what the tool built here draws.
check "tilemo is on the PATH as /usr/bin/tilemo" /usr/bin/tilemo "$(command -v tilemo)"
version="$(dpkg-deb --field "$deb" Version)"
check "tilemo --version" "tilemo $version" "$(cd / && tilemo --version)"
expected="$("$build/cli/tilemo" -f "$root/font/jiskan16.bdf" 日本)"
check "tilemo draws from / with a font given by its path" "$expected" \
  "$(cd / && tilemo -f "$root/font/jiskan16.bdf" 日本)"
check "the art has jiskan16's 16 rows" 16 "$(wc -l <<<"$expected")"
echo "test-package: not checked: drawing from / with a font of the system's font folders, which" \
  "tilemo does not search (it finds fonts in ./font)"

# The man page, found by man and shown without warnings (its Japanese needs a UTF-8 locale).
check "man -w tilemo" /usr/share/man/man1/tilemo.1.gz "$(man -w tilemo)"
check "man shows the page without warnings" "" \
  "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings tilemo 2>&1 >/dev/null)"
check "the page names the tool" 1 "$(LC_ALL=C.UTF-8 MANWIDTH=80 man tilemo 2>/dev/null |
  grep -c '^ *tilemo - draw Japanese text as text art')"

# The completion, asked as bash asks it, in a folder whose ./font holds the real fonts.
mkdir "$scratch/font"
cp "$root"/font/jiskan16.bdf "$root"/font/jiskan24.bdf "$root"/font/k14.bdf "$scratch/font/"
complete_words() {  # the completions of the last word of the command line given
  (cd "$scratch" && bash -c '
    source /usr/share/bash-completion/completions/tilemo
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tilemo
    echo "${COMPREPLY[*]}"' completion "$@")
}
while IFS='|' read -r words expected; do
  read -r -a line <<<"$words"
  [[ "$words" == *' ' ]] && line+=("")
  check "completion of '$words'" "$expected" "$(complete_words "${line[@]}")"
done <<'EOF'
tilemo -f |jiskan16.bdf jiskan24.bdf k14.bdf
tilemo -f ji|jiskan16.bdf jiskan24.bdf
tilemo --font k|k14.bdf
tilemo --font = jiskan2|jiskan24.bdf
tilemo -f x|
tilemo --li|--list-fonts
tilemo --w|--widen --width --wrap
tilemo --fg |
tilemo --wrap |
EOF

# Removed, the package leaves every path it held as it found it.
dpkg_waiting --remove tilemo
installed=false
check "dpkg forgets the package" not-installed \
  "$(dpkg-query -W -f='${db:Status-Status}' tilemo 2>/dev/null || echo not-installed)"
after=()
for path in "${paths[@]}"; do [[ -e "$path" ]] && after+=("$path"); done
check "the package's paths are as before" "${before[*]}" "${after[*]}"

if ((failures)); then
  echo "test-package: $failures checks failed"
  exit 1
fi
echo "test-package: all checks passed"
