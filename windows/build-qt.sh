#!/bin/sh
# Builds Qt (qtbase: Core, Gui, Widgets, Test and the Windows platform plugin) for 64-bit Windows
# with MinGW-w64, from the source of the Debian package that the host's Qt comes from, so that the
# host's moc, rcc and uic match it. Only once per machine: the result is kept in a cache outside
# the work tree and reused while the Qt version and this script's options stay the same.
#
#   sh windows/build-qt.sh PREFIX
#
# installs into PREFIX (the cache) and writes PREFIX/.jsic-stamp when done. It needs the packages
# that `sh setup.sh install windows` installs. The build is about a thousand steps; ninja's
# progress ([n/m]) is shown as it goes.
set -eu

prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)

# Only what the program and its tests use; the rest of qtbase is left out to halve the build.
# tabletevent: Debian's source has no wintab header; the Direct2D plugin needs it and the
# DirectWrite 3 font database is built only with Direct2D, so those go too (the default GDI font
# database is the one used anyway).
options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
 -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
 -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
 -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
 -DFEATURE_androiddeployqt=OFF"
stamp="qt6-base $version; $(echo $options)"

if [ -f "$prefix/.jsic-stamp" ] && [ "$(cat "$prefix/.jsic-stamp")" = "$stamp" ]; then
    echo "Qt for Windows is built already: $prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/jsic-qt-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

sh "$here/debian-source.sh" qt6-base "$version" "$work/qtbase"

echo "Configuring Qt for Windows"
# shellcheck disable=SC2086
cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" $options > "$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; exit 1; }

echo "Building Qt for Windows (about 1000 steps, half an hour or more on two cores)"
# Ninja prints one status line per step ("[12/981] Building ..."); every 25th is shown, with the
# minutes taken so far.
start=$(date +%s)
{ cmake --build "$work/build" -- -j"$(nproc)" 2>&1 || echo "FAILED: the build stopped"; } | tee "$work/build.log" |
    while IFS= read -r line; do
        case $line in
        \[*/*\]*) ;;
        *) continue ;;
        esac
        step=${line%%/*}
        step=${step#?}
        total=${line#*/}
        total=${total%%]*}
        case $step$total in *[!0-9]*) continue ;; esac
        if [ $((step % 25)) -eq 0 ] || [ "$step" = "$total" ]; then
            echo "  Qt: step $step of $total, $((($(date +%s) - start) / 60)) min"
        fi
    done
if grep -q '^FAILED:' "$work/build.log" ||
    ! grep -q '^\[\([0-9]*\)/\1\]' "$work/build.log"; then
    grep -B2 -A20 -m1 'FAILED:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    exit 1
fi

# A cache of an older build is replaced; any other folder is left alone.
if [ -e "$prefix" ] && [ ! -f "$prefix/.jsic-stamp" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "$prefix is not empty and holds no Qt built by this script: not replacing it" >&2
    exit 1
fi
rm -rf "$prefix"
cmake --install "$work/build" > /dev/null
echo "$stamp" > "$prefix/.jsic-stamp"
echo "Qt for Windows is installed in $prefix ($(( ($(date +%s) - start) / 60 )) min)"
