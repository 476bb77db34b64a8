#!/bin/sh
# Builds libxlsxwriter for 64-bit Windows with MinGW-w64, from the source of the Debian package
# that the Linux build links (libxlsxwriter-dev), so that both write the same workbooks. Once per
# machine: the result is kept in a cache outside the work tree and reused while the version and
# this script's options stay the same.
#
#   sh windows/build-xlsxwriter.sh PREFIX
#
# installs the static library and its headers into PREFIX (the cache) and writes
# PREFIX/.jsic-stamp when done. It needs the packages that `sh setup.sh install build windows`
# installs. A minute or so.
set -eu

prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
version=$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev)

# A static library, linked into the program with MinGW's zlib (libz-mingw-w64-dev), so that no DLL
# is added beside it. Debian's own build takes minizip from libminizip1 and MD5 from OpenSSL,
# neither of which Debian has for MinGW; the source package keeps the copies of both that
# libxlsxwriter bundles (third_party/minizip, third_party/md5), and those are built in instead.
options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF
 -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF"
stamp="libxlsxwriter $version; $(echo $options)"

if [ -f "$prefix/.jsic-stamp" ] && [ "$(cat "$prefix/.jsic-stamp")" = "$stamp" ]; then
    echo "libxlsxwriter for Windows is built already: $prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/jsic-xlsxwriter-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

sh "$here/debian-source.sh" libxlsxwriter "$version" "$work/libxlsxwriter"

echo "Building libxlsxwriter for Windows"
# shellcheck disable=SC2086
cmake -S "$work/libxlsxwriter" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" $options > "$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -- -j"$(nproc)" > "$work/build.log" 2>&1 ||
    { grep -A20 -m1 'FAILED:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; exit 1; }

# A cache of an older build is replaced; any other folder is left alone.
if [ -e "$prefix" ] && [ ! -f "$prefix/.jsic-stamp" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "$prefix is not empty and holds no libxlsxwriter built by this script: not replacing it" >&2
    exit 1
fi
rm -rf "$prefix"
cmake --install "$work/build" > /dev/null
echo "$stamp" > "$prefix/.jsic-stamp"
echo "libxlsxwriter for Windows is installed in $prefix"
