#!/bin/sh
# Fetches the source of a Debian package and unpacks it with Debian's patches applied (security
# fixes among them), as the package itself is built; the Windows builds of Qt and libxlsxwriter
# start from it.
#
#   sh windows/debian-source.sh PACKAGE VERSION FOLDER
#
# unpacks the source package PACKAGE, version VERSION, into FOLDER (which must not exist yet); the
# files fetched are kept beside it. apt runs with a configuration of its own: the machine's own
# Debian sources read as deb-src, so that the machine's apt configuration stays untouched.
set -eu

package=$1
version=$2
folder=$3
work=$(dirname "$folder")

echo "Fetching the source of $package $version"
apt="$work/apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types: deb$/Types: deb-src/' "$file" > "$apt/sources.list.d/$(basename "$file")"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$apt/sources.list.d/machine.list"
fi
set -- -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources.list.d" \
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
apt-get "$@" -q update > "$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; exit 1; }
(cd "$work" && apt-get "$@" -q source --download-only "$package=$version") > "$work/apt-source.log" 2>&1 ||
    { cat "$work/apt-source.log" >&2; exit 1; }
(cd "$work" && dpkg-source -x "${package}_${version#*:}.dsc" "$folder") > "$work/dpkg-source.log" 2>&1 ||
    { cat "$work/dpkg-source.log" >&2; exit 1; }
