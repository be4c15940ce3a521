#!/usr/bin/env bash
# Checks the Debian package that `./build.sh package` built: its files, the desktop entry, the AppStream metainfo,
# lintian; then, as root, installs it with apt, starts the installed program offscreen until its setup window is
# drawn, and removes it again.
#   packaging/check-package.sh [path/to/tellurim-calculator_VERSION_ARCH.deb]
# Without an argument it takes the package of the version in packaging/changelog from the build folder
# (TELLURIM_BUILD_DIR, as for build.sh, else build).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh dpkg-dev file lintian desktop-file-utils appstream fontconfig shared-mime-info
# For the install test, as root: waits for another apt to finish rather than failing.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"; }

name=tellurim-calculator
version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
deb=${1:-${TELLURIM_BUILD_DIR:-build}/${name}_${version}_$(dpkg --print-architecture).deb}
[ -f "$deb" ] || {
    echo "No package $deb: build it with ./build.sh package" >&2
    exit 1
}

passed=0
pass() {
    passed=$((passed + 1))
    echo "ok: $*"
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

work=$(mktemp -d)
chmod 755 "$work" # apt reads the package as its own user
program=""
installed_here=false
cleanup() {
    [ -z "$program" ] || kill -KILL "$program" 2>/dev/null || true
    if $installed_here; then apt_get remove -y -qq "$name" >/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# ---- The package as built -------------------------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] && [ "$(field Version)" = "$version" ] && [ "$(field Section)" = misc ] &&
    [ -n "$(field Maintainer)" ] && [ -n "$(field Homepage)" ] && [ -n "$(field Description)" ] ||
    fail "control fields: $(dpkg-deb -f "$deb")"
field Depends | grep -q 'libqt6widgets6 (>=' || fail "Depends without the Qt libraries dpkg-shlibdeps finds: $(field Depends)"
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is \"$(field Recommends)\", not Qt's wayland plugin qt6-wayland"
pass "control: $name $version, section misc, Depends $(field Depends), Recommends $(field Recommends)"

installed_font=usr/share/fonts/truetype/tellurim/MoonPhases.ttf
expected_files="usr/bin/$name
usr/share/applications/$name.desktop
usr/share/doc/$name/changelog.gz
usr/share/doc/$name/copyright
$installed_font
usr/share/icons/hicolor/128x128/apps/$name.png
usr/share/icons/hicolor/48x48/apps/$name.png
usr/share/icons/hicolor/64x64/apps/$name.png
usr/share/icons/hicolor/scalable/apps/$name.svg
usr/share/man/man1/$name.1.gz
usr/share/metainfo/org.example.tellurim.Calculator.metainfo.xml
usr/share/mime/packages/$name.xml"
root=$work/root
dpkg-deb -x "$deb" "$root"
diff <(echo "$expected_files") <(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the package's files differ from the expected layout (< expected, > in the package)"
pass "layout: $(echo "$expected_files" | wc -l) files where Debian and the desktop look for them"

for size in 48 64 128; do
    file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/$name.png" | grep -q "^PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a $size px PNG"
done
cmp -s font/MoonPhases.ttf "$root/$installed_font" || fail "the font is not font/MoonPhases.ttf"
gzip -t "$root/usr/share/man/man1/$name.1.gz" "$root/usr/share/doc/$name/changelog.gz" || fail "a compressed file is broken"
pass "icons at 48, 64 and 128 px; the font as committed; manual page and changelog compressed"

desktop=$root/usr/share/applications/$name.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(desktop_key Exec)" = "$name %f" ] && [ -x "$root/usr/bin/$name" ] || fail "Exec=$(desktop_key Exec) is not the program with %f"
icon=$(desktop_key Icon)
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon names no icon of the package"
pass "desktop-file-validate; Exec=$name %f and Icon=$icon are in the package"

# The year file type: the desktop entry opens it, and shared-mime-info knows *.tellurim as that type.
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/usr/share/mime/packages/$name.xml")
[ "$(desktop_key MimeType)" = "$mime_type;" ] || fail "MimeType=$(desktop_key MimeType) is not $mime_type;"
mkdir -p "$work/mime/packages" && cp "$root/usr/share/mime/packages/$name.xml" "$work/mime/packages/"
mime_out=$(update-mime-database "$work/mime" 2>&1) || fail "update-mime-database refuses the year file type: $mime_out"
grep -q "^$mime_type:\*\.tellurim$" "$work/mime/globs" || fail "shared-mime-info does not map *.tellurim to $mime_type"
pass "MimeType=$mime_type; shared-mime-info maps *.tellurim to it"

# validate-tree is `appstreamcli validate --no-net` on the metainfo, and checks that its launchable desktop entry is there.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
pass "appstreamcli validate-tree --no-net"

# No error; warnings and infos are printed for the reader.
lintian --allow-root --fail-on error --display-info "$deb" || fail "lintian reports errors"
pass "lintian: no errors"

# ---- Installed with apt, started, removed ---------------------------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the install test (apt-get install, start, apt-get remove) is left out"
    echo "package: $passed passed, 0 failed"
    exit 0
fi

cp "$deb" "$work/"
installed_here=true
apt_get install -y -qq "$work/$(basename "$deb")" >/dev/null || fail "apt-get install"
[ "$(dpkg-query -W -f='${db:Status-Status}' "$name")" = installed ] || fail "not installed after apt-get install"
diff <(echo "$expected_files" | sed 's|^|/|') <(dpkg -L "$name" | while read -r path; do
    [ -d "$path" ] || echo "$path"
done | LC_ALL=C sort) || fail "dpkg -L lists other files than the package's"
while read -r path; do [ -f "/$path" ] || fail "/$path is missing after the install"; done <<<"$expected_files"
[ "$(command -v "$name")" = "/usr/bin/$name" ] || fail "$name is not the program on PATH"
pass "apt-get install: dpkg -L lists the package's files and each is in place"

# Fontconfig, through which word processors and Qt find fonts, knows the installed file as "Moon Phases" with the
# eight phase letters (0 C G J @ Q T X).
font_files=$(fc-list -f '%{file}\n' ':family=Moon Phases:charset=30 43 47 4a 40 51 54 58')
grep -qx "/$installed_font" <<<"$font_files" ||
    fail "fontconfig does not find the installed Moon Phases font with the phase letters (found: ${font_files:-nothing})"
pass "fontconfig finds the installed \"Moon Phases\" with its eight phase letters"

# The program as a user starts it, offscreen. Qt's painting log names each window it draws and flushes to the screen:
# the setup window, tellurim::Tellurim, must be drawn within 20 s, and the program must still run 2 s after its start.
log=$work/program.log
mkdir -m 700 "$work/runtime"
(cd "$work" && exec env QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.widgets.painting=true' \
    XDG_RUNTIME_DIR="$work/runtime" "$name" </dev/null >"$log" 2>&1) &
program=$!
started=$SECONDS
until grep -q 'Flushing QRegion(.*) of tellurim::Tellurim(' "$log"; do
    kill -0 "$program" 2>/dev/null || fail "the program ended before drawing its setup window: $(tail -n 20 "$log")"
    ((SECONDS - started < 20)) || fail "no setup window drawn in 20 s: $(tail -n 20 "$log")"
    sleep 0.2
done
sleep $((2 - (SECONDS - started) > 0 ? 2 - (SECONDS - started) : 0))
kill -0 "$program" 2>/dev/null || fail "the program ended by itself: $(tail -n 20 "$log")"
kill -TERM "$program"
status=0
wait "$program" || status=$?
program=""
((status == 143)) || fail "the program did not end on SIGTERM (exit status $status)"
pass "the installed program draws its setup window offscreen, runs on, and ends on SIGTERM"

apt_get remove -y -qq "$name" >/dev/null || fail "apt-get remove"
installed_here=false
[ "$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null)" != installed ] || fail "still installed after apt-get remove"
while read -r path; do [ ! -e "/$path" ] || fail "/$path is left after apt-get remove"; done <<<"$expected_files"
! command -v "$name" >/dev/null || fail "$name is still on PATH"
font_files=$(fc-list -f '%{file}\n' ':family=Moon Phases')
! grep -qx "/$installed_font" <<<"$font_files" || fail "fontconfig still lists /$installed_font after the removal"
pass "apt-get remove: no file of the package is left"

echo "package: $passed passed, 0 failed"
