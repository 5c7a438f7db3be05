#!/usr/bin/env bash
# Checks a Tonalux Debian package the way a user meets it:
#   bash scripts/check-package.sh build/package/tonalux_1.0.0_amd64.deb
# - every file the install rules promise is in it, at its path, and nothing
#   lies outside /usr; the icons have their sizes; the manual pages are
#   compressed; the dependencies name the libraries and the fonts;
# - lintian finds no error;
# - unpacked into a temporary root (dpkg -x), the desktop entry and the
#   AppStream metadata pass their validators and agree with each other, with
#   the icon names and with the package version;
# - the unpacked program answers --version, --help and an unknown option
#   without a display (so none of them can be opening the window), and
#   analyses a sound file into a table and a picture without one;
# - under a virtual X server its window carries the class the desktop entry
#   names in StartupWMClass;
# - started from the unpacked /usr/bin by a user who cannot write there
#   (offscreen), then ended with SIGTERM, it closes cleanly, keeps Tonalux.ini
#   in that user's configuration directory and writes nothing beside itself;
#   started as /usr/bin/tonalux by root, who could write there, it still
#   keeps its files in root's configuration directory.
# Any failure ends the script with a message and exit status 1. It needs
# root (as CI runs) to take an unprivileged user's identity.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=$(realpath "${1:?usage: check-package.sh PACKAGE.deb}")
app_id=arpa.home.tonalux.Tonalux
unprivileged_uid=65534 # nobody
unprivileged_gid=65534 # nogroup

fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}
step() { echo "check-package: $*"; }

[ -r "$deb" ] || fail "no package at $deb"
[ "$(id -u)" -eq 0 ] || fail "must run as root, to start the program as an unprivileged user"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work" # the unprivileged user must reach the unpacked program

# --- The package's control fields --------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(field Package)" = tonalux ] || fail "package name is '$(field Package)', not tonalux"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture '$(field Architecture)'"
[ "$(basename "$deb")" = "tonalux_${version}_$(field Architecture).deb" ] \
  || fail "file name $(basename "$deb") does not follow tonalux_<version>_<arch>.deb"
depends=$(field Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libportaudio2 libsndfile1 libsoxr0 libpulse0 fonts-adf-gillius fonts-liberation2; do
  sed 's/, */\n/g' <<<"$depends" | awk '{print $1}' | grep -qxF "$needed" || fail "Depends lacks $needed: $depends"
done
step "control: tonalux $version, depends on $depends"

# --- The file list -------------------------------------------------------------
listing=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||; s|/$||' | grep -v '^\.\?$')
expected=(
  usr/bin/tonalux
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/man/man1/tonalux.1.gz
  usr/share/man/fr/man1/tonalux.1.gz
  usr/share/doc/tonalux/copyright
  usr/share/doc/tonalux/changelog.gz
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$listing" || fail "the package has no /$path"
done
outside=$(grep -v '^usr\(/\|$\)' <<<"$listing" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
step "files: all ${#expected[@]} expected paths present, nothing outside /usr"

# --- lintian ------------------------------------------------------------------
if ! lintian_out=$(lintian --fail-on error "$deb" 2>&1); then
  echo "$lintian_out" >&2
  fail "lintian reports errors"
fi
if grep -q '^E:' <<<"$lintian_out"; then
  echo "$lintian_out" >&2
  fail "lintian reports errors"
fi
step "lintian: no error, $(grep -c '^W:' <<<"$lintian_out" || true) warnings"

# --- Unpacked: files, icons, validators ---------------------------------------
root=$work/root
mkdir "$root"
dpkg -x "$deb" "$root"
binary=$root/usr/bin/tonalux
[ -x "$binary" ] || fail "/usr/bin/tonalux is not executable"
file -b "$binary" | grep -q 'ELF.*stripped' || fail "/usr/bin/tonalux: $(file -b "$binary")"
file -b "$binary" | grep -q 'not stripped' && fail "/usr/bin/tonalux is not stripped"
if readelf -d "$binary" | grep -Eq 'RPATH|RUNPATH'; then fail "/usr/bin/tonalux carries a library search path"; fi
missing_libs=$(ldd "$binary" | grep 'not found' || true)
[ -z "$missing_libs" ] || fail "libraries not found: $missing_libs"

for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon $size: $(file -b "$icon")"
done
for page in usr/share/man/man1/tonalux.1.gz usr/share/man/fr/man1/tonalux.1.gz; do
  gzip -t "$root/$page" || fail "/$page is not a whole gzip file"
  zcat "$root/$page" | head -n 1 | grep -q '^\.TH TONALUX 1 ' || fail "/$page is not the tonalux(1) page"
  for topic in Tonalux.ini Spectre.xls Tonalux '\\-\\-version' '\\-\\-help'; do
    zcat "$root/$page" | grep -q "$topic" || fail "/$page does not mention $topic"
  done
done

desktop=$root/usr/share/applications/$app_id.desktop
if ! out=$(desktop-file-validate "$desktop" 2>&1) || grep -Eq 'error:|warning:' <<<"$out"; then
  echo "$out" >&2
  fail "desktop-file-validate rejects the desktop entry"
fi
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || grep -q '^[EW]:' <<<"$out"; then
  echo "$out" >&2
  fail "appstreamcli validate rejects the metadata"
fi
step "validators: desktop entry and AppStream metadata pass"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = tonalux ] || fail "desktop Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "$app_id" ] || fail "desktop Icon is '$(entry Icon)'"
[ -n "$(entry 'Name\[fr\]')" ] && [ -n "$(entry 'Comment\[fr\]')" ] && [ -n "$(entry Comment)" ] \
  || fail "desktop entry lacks a French name or comment, or the fallback comment"
for word in accordeur note fréquence tuner pitch spectrum; do
  grep -q "^Keywords.*[=;]$word;" "$desktop" || fail "desktop keywords lack $word"
done
xml_text() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo" | head -n 1; }
[ "$(xml_text id)" = "$app_id" ] || fail "metadata id is '$(xml_text id)'"
[ "$(xml_text launchable)" = "$app_id.desktop" ] || fail "metadata launchable is '$(xml_text launchable)'"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metadata has no release $version"
grep -q '<summary xml:lang="fr">' "$metainfo" || fail "metadata has no French summary"
[ "$(xml_text project_license)" = GPL-3.0-or-later ] && [ -f "$here/LICENSE" ] \
  || fail "metadata licence '$(xml_text project_license)' or LICENSE file missing"
shot=$(xml_text image)
kept=$here/resources/screenshots/$(basename "$shot")
[ -f "$kept" ] || fail "the screenshot $shot has no copy at $kept"
grep -q "width=\"$(file -b "$kept" | sed -E 's/.*, ([0-9]+) x ([0-9]+),.*/\1" height="\2/')\"" "$metainfo" \
  || fail "the metadata's screenshot size differs from $kept ($(file -b "$kept"))"
step "desktop entry and metadata agree: id $app_id, version $version, screenshot $(basename "$kept")"

# --- Command line, with no display at all --------------------------------------
# Without DISPLAY or WAYLAND_DISPLAY, creating the application would abort; so
# a clean answer also shows the window was never on its way.
# In the locale that names no language: the program speaks French there.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8)
out=$("${no_display[@]}" "$binary" --version) || fail "--version exits with $?"
[ "$out" = "tonalux $version" ] || fail "--version prints '$out', not 'tonalux $version'"
out=$("${no_display[@]}" "$binary" --help) || fail "--help exits with $?"
grep -q '^Utilisation : tonalux' <<<"$out" && grep -q -- '--version' <<<"$out" \
  || fail "--help prints no French usage: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8 "$binary" --help) \
  || fail "--help under de_DE exits with $?"
grep -q '^Aufruf: tonalux' <<<"$out" || fail "--help under de_DE prints no German usage: $out"
status=0
out=$("${no_display[@]}" "$binary" --sans-fenetre 2>"$work/stderr") || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status, not 2"
[ -z "$out" ] || fail "an unknown option prints on stdout: $out"
grep -q 'option inconnue « --sans-fenetre »' "$work/stderr" || fail "unknown option message: $(cat "$work/stderr")"
step "command line: --version, --help (French, and German under de_DE) and an unknown option answered without a display"

# The analysis of a sound file, table and picture, with no display and no
# sound server either.
sox -n -r 44100 -c 2 -b 16 "$work/la.flac" synth 1 sine 446 2>/dev/null
out=$("${no_display[@]}" PULSE_SERVER=unix:/nonexistent "$binary" --analyse --plot="$work/la.png" "$work/la.flac") \
  || fail "--analyse exits with $?"
[ "$(head -n 1 <<<"$out")" = "$(printf 'fichier\tdebut_s\tfrequence_Hz\tnote\tcents')" ] \
  || fail "--analyse prints no table: $out"
[ "$(grep -c $'\tLA  3\t' <<<"$out")" -ge 6 ] || fail "--analyse does not read LA 3 from a 446 Hz tone: $out"
file "$work/la.png" | grep -q 'PNG image data, 1600 x 900' || fail "--plot made no picture: $(file "$work/la.png")"
step "file analysis: a table and a picture without a display"

# --- The window's class, as the desktop entry names it ---------------------------
# On a second unpacked copy, so that this run (as root) cannot leave anything
# in the tree the unprivileged run checks below.
xroot=$work/xroot
mkdir "$xroot"
dpkg -x "$deb" "$xroot"
cat >"$work/wm-class.sh" <<'EOF'
"$1" & pid=$!
class=""
for _ in $(seq 300); do
  for w in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
    class=$(xprop -id "$w" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
    [ -n "$class" ] && break 2
  done
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
status=$?
echo "$class"
exit "$status"
EOF
mkdir -m 700 "$work/runtime"
class=$(HOME=$work XDG_RUNTIME_DIR=$work/runtime timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/wm-class.sh" "$xroot/usr/bin/tonalux" 2>/dev/null | tail -n 1) \
  || fail "the program under Xvfb did not end cleanly on SIGTERM"
wm_class=$(sed -E 's/^"[^"]*", "([^"]*)"$/\1/' <<<"$class")
[ -n "$class" ] || fail "no window with a WM_CLASS appeared under Xvfb"
[ "$wm_class" = "$(entry StartupWMClass)" ] \
  || fail "window class $class does not match StartupWMClass=$(entry StartupWMClass)"
step "window class: $class, StartupWMClass=$(entry StartupWMClass)"

# --- The installed program, started and closed --------------------------------
# run_and_close NAME CONFIG COMMAND...: starts COMMAND (the program), waits
# until it has made its configuration directory CONFIG (after that a SIGTERM
# is caught and closes the window), sends SIGTERM, and checks that it ends
# with status 0 leaving Tonalux.ini, and nothing else, in CONFIG.
run_and_close() {
  local name=$1 config=$2
  shift 2
  "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 600); do
    [ -d "$config" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -d "$config" ] || { cat "$work/$name.log" >&2; fail "$name: the program made no $config"; }
  kill -TERM "$pid"
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$name: the program did not end within a minute of SIGTERM"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/$name.log" >&2; fail "$name: the program ended with status $status after SIGTERM"; }
  [ -f "$config/Tonalux.ini" ] || fail "$name: no Tonalux.ini in $config after closing"
  [ "$(head -n 1 "$config/Tonalux.ini")" = $'15\r' ] \
    || fail "$name: Tonalux.ini starts with '$(head -n 1 "$config/Tonalux.ini")'"
  local left
  left=$(cd "$config" && ls -A | grep -vx Tonalux.ini || true)
  [ -z "$left" ] || fail "$name: left in $config besides Tonalux.ini: $left"
}

# An ordinary user, who cannot write beside the program.
home=$work/home
mkdir -p "$home"
chown "$unprivileged_uid:$unprivileged_gid" "$home"
chmod 700 "$home"
chmod -R a-w "$root"
before=$(cd "$root" && find . | sort)
as_user=(setpriv --reuid="$unprivileged_uid" --regid="$unprivileged_gid" --clear-groups --)
"${as_user[@]}" sh -c 'touch "$1/usr/bin/probe"' sh "$root" 2>/dev/null \
  && fail "the unprivileged user can write beside the unpacked program"
run_and_close user "$home/.config/Tonalux" "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" \
  LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home" "$binary"
[ "$(stat -c %u "$home/.config/Tonalux/Tonalux.ini")" -eq "$unprivileged_uid" ] || fail "Tonalux.ini is not the user's own"
after=$(cd "$root" && find . | sort)
[ "$before" = "$after" ] || fail "the program wrote into its own tree: $(diff <(echo "$before") <(echo "$after") || true)"
step "ordinary user: Tonalux.ini in ~/.config/Tonalux, nothing beside /usr/bin/tonalux"

# Root, who could write beside the program: started as /usr/bin/tonalux (the
# unpacked bin directory mounted over /usr/bin in a mount namespace of its
# own), it must still keep its files out of /usr/bin, so that removing the
# package leaves nothing behind.
sysroot=$work/sysroot
mkdir "$sysroot"
dpkg -x "$deb" "$sysroot"
roothome=$work/roothome
mkdir -m 700 "$roothome"
run_and_close root "$roothome/.config/Tonalux" env -i PATH=/usr/bin:/bin HOME="$roothome" LANG=C.UTF-8 \
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$roothome" \
  unshare --mount --propagation private /bin/sh -c 'mount --bind "$1" /usr/bin && exec /usr/bin/tonalux' \
  sh "$sysroot/usr/bin"
left=$(ls -A "$sysroot/usr/bin")
[ "$left" = tonalux ] || fail "root's run wrote beside /usr/bin/tonalux: $left"
step "root: Tonalux.ini in ~/.config/Tonalux, nothing written into /usr/bin"

echo "check-package: all checks passed for $(basename "$deb")"
