#!/bin/sh
# Sets up a Debian 12 machine for this program, from a bare base system on (no make, no
# compiler), then hands over to make:
#
#   sh setup.sh run      install what is missing, build, and start the program
#   sh setup.sh test     install what is missing, build, and run the whole test suite
#   sh setup.sh bench    install what is missing, build, and run the benchmarks
#   sh setup.sh evaluate install what is missing, build, and measure the business search on the
#                        project's query set (eval/queries.tsv)
#   sh setup.sh package | fuzz | sanitize    the same for the Makefile's other targets
#   sh setup.sh windows        install what is missing, build Qt for Windows once (into a cache
#                              outside the work tree), cross-build the program, write its zip and
#                              installer
#   sh setup.sh windows-test   the same, then build the test suite for Windows and run it under Wine
#
# Run it as root, or as a user who may use sudo. "sh setup.sh install GROUP..." installs the
# missing packages of the groups named (build, test, bench, package, fuzz, windows) and nothing more; the
# Makefile uses it, so that `make run`, `make test` and `make package` set up a machine that has
# make.
set -eu

# The packages of each group, and why they are needed.
packages_build="make g++ cmake bzip2 unicode-data kakasi-dic mecab mecab-ipadic-utf8 qt6-base-dev libqt6svg6 qt6-translations-l10n fonts-ipafont-gothic libxlsxwriter-dev"
packages_test="desktop-file-utils appstream xvfb xauth dbus-daemon at-spi2-core python3-pyatspi"
packages_bench="libbenchmark-dev"
packages_package="dpkg-dev file"
packages_fuzz="clang libclang-rt-14-dev"
packages_windows="make g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine64 wine fonts-wine fonts-ipafont-gothic qt6-translations-l10n librsvg2-bin icoutils nsis xvfb xauth x11-utils x11-apps"

reason() {
    case $1 in
    make) echo "to run the build" ;;
    g++ | cmake) echo "to compile the program" ;;
    qt6-base-dev) echo "Qt 6 Widgets, the program's toolkit" ;;
    fonts-ipafont-gothic) echo "the Japanese fonts of the window" ;;
    unicode-data | bzip2) echo "the variants of ideographs (Unicode's Unihan database), compiled in" ;;
    kakasi-dic) echo "the variants of ideographs that Unihan lacks (KAKASI's table), compiled in" ;;
    mecab | mecab-ipadic-utf8) echo "Japanese word analysis at build time: the readings of words, compiled in" ;;
    qt6-translations-l10n) echo "Qt's own buttons and dialogs in Japanese" ;;
    libqt6svg6) echo "to draw the window's icon" ;;
    libxlsxwriter-dev) echo "libxlsxwriter, to write coded files as Excel workbooks" ;;
    desktop-file-utils) echo "to check the desktop entry in the tests" ;;
    appstream) echo "to check the AppStream metadata in the tests" ;;
    dbus-daemon | at-spi2-core | python3-pyatspi) echo "to read the window as a screen reader does in the tests" ;;
    libbenchmark-dev) echo "Google Benchmark, for the benchmarks" ;;
    dpkg-dev) echo "to build the Debian package, and to unpack Qt's and libxlsxwriter's source for Windows" ;;
    file) echo "to build the Debian package" ;;
    clang | libclang-rt-14-dev) echo "clang and its libFuzzer and sanitizer runtimes, for fuzzing" ;;
    ninja-build) echo "to run the Windows builds" ;;
    qt6-base-dev-tools) echo "Qt's moc, rcc and uic, which the Windows build runs here" ;;
    g++-mingw-w64-x86-64-posix) echo "to compile Qt, libxlsxwriter and the program for 64-bit Windows" ;;
    libz-mingw-w64-dev) echo "zlib for Windows, linked into the program with libxlsxwriter" ;;
    wine64 | wine) echo "to run the Windows test suite" ;;
    fonts-wine) echo "Wine's Latin fonts, for the Windows tests" ;;
    librsvg2-bin | icoutils) echo "to draw the Windows icon" ;;
    nsis) echo "to build the Windows installer" ;;
    xvfb) echo "a virtual display for the tests that open real windows" ;;
    xauth) echo "for xvfb-run, which opens the tests' virtual displays" ;;
    x11-utils | x11-apps) echo "to open the installed Windows program on a virtual display in the tests" ;;
    *) echo "needed by the build" ;;
    esac
}

usage() {
    echo "usage: sh setup.sh run | test | bench | evaluate | package | fuzz | sanitize [MAKE ARGUMENTS]" >&2
    echo "       sh setup.sh windows | windows-test [MAKE ARGUMENTS]" >&2
    echo "       sh setup.sh install GROUP... (GROUP: build, test, bench, package, fuzz, windows)" >&2
    exit 2
}

packages_of() {
    case $1 in
    build) echo "$packages_build" ;;
    test) echo "$packages_test" ;;
    bench) echo "$packages_bench" ;;
    package) echo "$packages_package" ;;
    fuzz) echo "$packages_fuzz" ;;
    windows) echo "$packages_windows" ;;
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
run | evaluate) install_groups build ;;
test) install_groups build test ;;
bench) install_groups build bench ;;
package) install_groups build package ;;
fuzz) install_groups build fuzz ;;
sanitize) install_groups build test fuzz ;;
windows | windows-test) install_groups build windows ;;
*) usage ;;
esac
# What follows the command goes to make: sh setup.sh fuzz FUZZ_SECONDS=20
exec make "$command" "$@"
