#!/bin/sh
# Sets up a Debian 12 machine for this program, from a bare base system on (no make, no
# compiler), then hands over to make:
#
#   sh setup.sh run      install what is missing, build, and start the program
#   sh setup.sh test     install what is missing, build, and run the whole test suite
#   sh setup.sh bench    install what is missing, build, and run the benchmarks
#   sh setup.sh package | fuzz | sanitize    the same for the Makefile's other targets
#
# Run it as root, or as a user who may use sudo. "sh setup.sh install GROUP..." installs the
# missing packages of the groups named (build, test, bench, package, fuzz) and nothing more; the
# Makefile uses it, so that `make run`, `make test` and `make package` set up a machine that has
# make.
set -eu

# The packages of each group, and why they are needed.
packages_build="make g++ cmake qt6-base-dev libqt6svg6 fonts-ipafont-gothic"
packages_test="desktop-file-utils appstream"
packages_bench="libbenchmark-dev"
packages_package="dpkg-dev file"
packages_fuzz="clang libclang-rt-14-dev"

reason() {
    case $1 in
    make) echo "to run the build" ;;
    g++ | cmake) echo "to compile the program" ;;
    qt6-base-dev) echo "Qt 6 Widgets, the program's toolkit" ;;
    fonts-ipafont-gothic) echo "the Japanese fonts of the window" ;;
    libqt6svg6) echo "to draw the window's icon" ;;
    desktop-file-utils) echo "to check the desktop entry in the tests" ;;
    appstream) echo "to check the AppStream metadata in the tests" ;;
    libbenchmark-dev) echo "Google Benchmark, for the benchmarks" ;;
    dpkg-dev | file) echo "to build the Debian package" ;;
    clang | libclang-rt-14-dev) echo "clang and its libFuzzer and sanitizer runtimes, for fuzzing" ;;
    *) echo "needed by the build" ;;
    esac
}

usage() {
    echo "usage: sh setup.sh run | test | bench | package | fuzz | sanitize [MAKE ARGUMENTS]" >&2
    echo "       sh setup.sh install GROUP... (GROUP: build, test, bench, package, fuzz)" >&2
    exit 2
}

packages_of() {
    case $1 in
    build) echo "$packages_build" ;;
    test) echo "$packages_test" ;;
    bench) echo "$packages_bench" ;;
    package) echo "$packages_package" ;;
    fuzz) echo "$packages_fuzz" ;;
    *) usage ;;
    esac
}

is_installed() {
    dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q '^install ok installed'
}

# Installs the packages of the groups given that are not installed yet.
install_groups() {
    wanted=""
    for group in "$@"; do
        wanted="$wanted $(packages_of "$group")"
    done

    if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
        echo "This machine has no apt-get: it is not Debian or a system like it." >&2
        echo "Install these packages (their Debian 12 names) with its own package manager:" >&2
        for package in $wanted; do
            echo "  $package ($(reason "$package"))" >&2
        done
        echo "then run make run or make test in this directory." >&2
        exit 1
    fi

    missing=""
    for package in $wanted; do
        is_installed "$package" || missing="$missing $package"
    done
    [ -n "$missing" ] || return 0

    if [ "$(id -u)" -eq 0 ]; then
        as_root=""
    elif command -v sudo >/dev/null 2>&1; then
        as_root="sudo"
    else
        echo "These packages are missing, and installing them needs root or sudo:$missing" >&2
        echo "Run this again as root, or install them first." >&2
        exit 1
    fi

    echo "Installing the Debian packages that are missing:"
    for package in $missing; do
        echo "  $package ($(reason "$package"))"
    done
    $as_root apt-get update -q
    # With their recommendations: a bare system needs them (Qt's platform plugins, for one).
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
}

[ $# -ge 1 ] || usage
cd "$(dirname "$0")"
command=$1
shift
case $command in
install)
    [ $# -ge 1 ] || usage
    install_groups "$@"
    exit 0
    ;;
run) install_groups build ;;
test) install_groups build test ;;
bench) install_groups build bench ;;
package) install_groups build package ;;
fuzz) install_groups build fuzz ;;
sanitize) install_groups build test fuzz ;;
*) usage ;;
esac
# What follows the command goes to make: sh setup.sh fuzz FUZZ_SECONDS=20
exec make "$command" "$@"
