#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then starts the program or runs every test.
#   ./build.sh run    build and start Tellurim Calculator
#   ./build.sh test   build and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
run | test) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

packages=(cmake make g++ pkg-config libgtest-dev nlohmann-json3-dev qt6-base-dev libgl-dev fonts-dejavu-core python3-fontforge)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build_dir=${TELLURIM_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j "$(nproc)"

if [ "$mode" = run ]; then
    exec "$build_dir/src/app/tellurim-calculator"
fi
ctest --test-dir "$build_dir" --output-on-failure
