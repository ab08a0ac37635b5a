#!/usr/bin/env bash
# The installation as a user meets it: installs the build into a temporary DESTDIR (prefix
# /usr, as the package does), checks what it holds, validates the desktop entry and the
# AppStream file, and runs the installed programs with HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
# in a temporary folder: the user's folders and settings appear there, a second start finds
# what the first one left, and nothing is ever written inside the installed tree.
#   test_install.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

root=$tmp/root
usr=$root/usr
app=com.tavexo.CFR4810
if ! DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# What the installation holds, and what it never holds.
for f in bin/cfr4810 bin/cfr4810-cli share/applications/$app.desktop \
  share/icons/hicolor/scalable/apps/$app.svg share/icons/hicolor/48x48/apps/$app.png \
  share/icons/hicolor/256x256/apps/$app.png share/metainfo/$app.metainfo.xml \
  share/man/man1/cfr4810.1.gz share/man/man1/cfr4810-cli.1.gz \
  share/doc/cfr4810/copyright share/doc/cfr4810/changelog.gz; do
  check "installs $f" test -f "$usr/$f"
done
# The shipped languages: every file of lang/ (translations, English.lng, flag pictures).
src=$(dirname "$0")/../..
shipped=()
for f in "$src"/lang/*; do shipped+=("$(basename "$f")"); done
check "ships the four translations and English" test "${#shipped[@]}" -ge 11
for f in "${shipped[@]}"; do
  check "installs share/cfr4810/LANGUAGE/$f" cmp -s "$src/lang/$f" "$usr/share/cfr4810/LANGUAGE/$f"
done
check "the stand-in updater is not installed" test -z "$(find "$root" -name 'Ethernet_Update*')"
# PNG width and height: bytes 16 to 23 of the file, big-endian.
pngSize() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 48 256; do
  check "icon ${size}x${size} is ${size} pixels" test "$(pngSize "$usr/share/icons/hicolor/${size}x${size}/apps/$app.png")" = "${size}x${size}"
done

check "desktop entry is valid" desktop-file-validate "$usr/share/applications/$app.desktop"
check "desktop entry starts cfr4810" grep -qx 'Exec=cfr4810' "$usr/share/applications/$app.desktop"
check "AppStream file is valid" appstreamcli validate --no-net "$usr/share/metainfo/$app.metainfo.xml"
check "AppStream release is $version" grep -q "<release version=\"$version\"" "$usr/share/metainfo/$app.metainfo.xml"

# The programs answer without a display.
noDisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
check "cfr4810-cli --version" test "$("${noDisplay[@]}" "$usr/bin/cfr4810-cli" --version)" = "cfr4810-cli $version"
check "cfr4810 --version" test "$("${noDisplay[@]}" "$usr/bin/cfr4810" --version)" = "cfr4810 $version"
check "cfr4810 --help lists --paths" sh -c '"$1" --help | grep -q -- --paths' sh "$usr/bin/cfr4810"
for prog in cfr4810 cfr4810-cli; do
  set +e
  "${noDisplay[@]}" "$usr/bin/$prog" --no-such-option >/dev/null 2>"$tmp/usage.txt"
  rc=$?
  set -e
  check "$prog: unknown option is a usage error (exit 2)" test "$rc" = 2
  check "$prog: the usage error is on standard error" test -s "$tmp/usage.txt"
done
# The shipped language is the built-in table as the command line writes it.
check "English.lng is the built-in table" cmp -s <("$usr/bin/cfr4810-cli" texts) "$usr/share/cfr4810/LANGUAGE/English.lng"
# The manual page names every command that --help lists.
for cmd in $("$usr/bin/cfr4810-cli" --help | awk '$1 == "cfr4810-cli" && $2 ~ /^[a-z]/ { print $2 }'); do
  check "manual page describes '$cmd'" sh -c 'gzip -dc "$1" | grep -q "^\.B cfr4810-cli $2\$"' sh "$usr/share/man/man1/cfr4810-cli.1.gz" "$cmd"
done

# A user's first and second start, offscreen, ended by the start-up hook as soon as the main
# window is shown (it closes the window as a user would, so the settings are saved).
tree() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | sort); }
tree >"$tmp/tree.before"
home=$tmp/home
mkdir -p "$home" "$tmp/cwd"
config=$home/config/cfr4810
data=$home/data/cfr4810
user=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen)
start() {
  (cd "$tmp/cwd" && CFR4810_QUIT_WHEN_SHOWN=close timeout 120 "${user[@]}" "$usr/bin/cfr4810") >"$tmp/run.log" 2>&1
}
check "first start ends normally" start || cat "$tmp/run.log" >&2
check "settings file in the user's configuration folder" test -f "$config/Kalmetrix.xml"
for d in MASTER PROJECTS LANGUAGE; do
  check "$d in the user's data folder" test -d "$data/$d"
done
for f in "${shipped[@]}"; do
  check "shipped $f copied for the user" cmp -s "$usr/share/cfr4810/LANGUAGE/$f" "$data/LANGUAGE/$f"
done
check "nothing written in the installed tree (first start)" diff "$tmp/tree.before" <(tree)
check "nothing written in the working folder" test -z "$(ls -A "$tmp/cwd")"
"${user[@]}" "$usr/bin/cfr4810" --paths >"$tmp/paths.txt"
check "--paths names the installed layout" grep -qx "cfr4810 $version, installed layout: $usr" "$tmp/paths.txt"
check "--paths names the settings file" grep -qx "Settings file: $config/Kalmetrix.xml" "$tmp/paths.txt"
check "--paths names the configurations" grep -qx "Configurations: $data/PROJECTS" "$tmp/paths.txt"
check "--paths names the shipped languages" grep -qx "Shipped languages: $usr/share/cfr4810/LANGUAGE" "$tmp/paths.txt"
check "--paths: no updater yet, both places named" grep -qx "Updater: not found in $data or $usr/lib/cfr4810" "$tmp/paths.txt"

# Between the starts the user works: a configuration, an address, an own translation.
mkdir "$data/PROJECTS/Plant"
sed -i 's|<projectname>[^<]*</projectname>|<projectname>Plant</projectname>|; s|<ipaddress>[^<]*</ipaddress>|<ipaddress>10.1.2.3</ipaddress>|' "$config/Kalmetrix.xml"
echo 'STR0000 = My own begin' >"$data/LANGUAGE/English.lng"
echo 'STR0000 = Mein Anfang' >"$data/LANGUAGE/Deutsch.lng"
rm "$data/LANGUAGE/Italiano.bmp"
cp "$config/Kalmetrix.xml" "$tmp/settings.between"
check "second start ends normally" start || cat "$tmp/run.log" >&2
check "second start found and kept the settings" cmp -s "$tmp/settings.between" "$config/Kalmetrix.xml"
check "the user's translation is not replaced" test "$(cat "$data/LANGUAGE/English.lng")" = 'STR0000 = My own begin'
check "the user's edited German is not replaced" test "$(cat "$data/LANGUAGE/Deutsch.lng")" = 'STR0000 = Mein Anfang'
check "a shipped file the user removed comes back" cmp -s "$usr/share/cfr4810/LANGUAGE/Italiano.bmp" "$data/LANGUAGE/Italiano.bmp"
check "nothing written in the installed tree (second start)" diff "$tmp/tree.before" <(tree)

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all installation checks passed"
