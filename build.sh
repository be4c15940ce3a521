#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then starts the program, runs every test or makes the Debian package.
#   ./build.sh run      build and start Tellurim Calculator
#   ./build.sh test     build and run the whole test suite
#   ./build.sh package  build and make the Debian package (build/tellurim-calculator_VERSION_ARCH.deb)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
run | test | package) ;;
*)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac

packages=(cmake make g++ pkg-config libgtest-dev nlohmann-json3-dev qt6-base-dev libgl-dev libfontconfig-dev fonts-dejavu-core
    fonts-liberation2 python3-fontforge librsvg2-bin qt6-wayland)
# The runs that CI makes after the tests: on Wayland (tests/wayland/run.sh: a headless compositor, a virtual keyboard
# and the clipboard's tools) and through the accessibility bus (tests/gui/atspi/run.sh); the GUI tests read printed
# calendars back with poppler's tools.
[ "$mode" != test ] || packages+=(sway wtype wl-clipboard
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-x11 dbus-daemon libglib2.0-bin xvfb openbox
    poppler-utils)
# CPack finds the package's dependencies with dpkg-shlibdeps, and the program among the files with file.
[ "$mode" != package ] || packages+=(dpkg-dev file)
scripts/install-missing.sh "${packages[@]}"

build_dir=${TELLURIM_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
if [ "$mode" = run ]; then
    # Only what it starts: the program, with the "Moon Phases" font built into it; no test is compiled.
    cmake --build "$build_dir" -j "$(nproc)" --target tellurim-calculator
else
    cmake --build "$build_dir" -j "$(nproc)"
fi

if [ "$mode" = run ]; then
    exec "$build_dir/src/app/tellurim-calculator"
fi
if [ "$mode" = package ]; then
    cd "$build_dir"
    exec cpack -G DEB
fi
ctest --test-dir "$build_dir" --output-on-failure
