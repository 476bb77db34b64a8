#!/bin/sh
# The Windows installer, as a user meets it, under Wine in a Wine prefix of its own: a silent
# install (/S) for the current user; the program, its DLLs, the Start-menu shortcut and the
# uninstaller's entry among the installed apps in place; the installed program opening its window
# on a virtual X display (Xvfb) with Wine's windows platform; a silent uninstall leaving none of it.
#
#   sh windows/test-installer.sh SETUP.exe WORK_FOLDER
#
# With JSIC_SCREENSHOT=file.xwd set, the display is written there while the window shows.
set -eu

setup=$1
work=$2
wine=/usr/lib/wine/wine64
[ -f "$setup" ] || { echo "no installer at $setup: build the target windows-packages first" >&2; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
display_pid=""
cleanup() {
    wineserver -k 2> /dev/null || true
    [ -z "$display_pid" ] || kill "$display_pid" 2> /dev/null || true
}
trap cleanup EXIT INT TERM

"$wine" wineboot --init > /dev/null 2>&1
wineserver -w
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
user_folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
installed="$user_folder/AppData/Local/Programs/jsic-browser"
shortcut="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/産業分類.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\jsic-browser'

echo "installing silently"
"$wine" "$setup" /S > /dev/null 2>&1 || fail "the installer exited with $?"
wineserver -w
for file in jsic-browser.exe uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll fonts/ipag.ttf fonts/ipagp.ttf translations/qtbase_ja.qm LICENSE.txt; do
    [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut 産業分類"
"$wine" reg query "$key" /v UninstallString > "$work/reg.txt" 2>&1 || fail "no uninstaller entry $key"
grep -q 'uninstall.exe' "$work/reg.txt" || fail "the uninstaller entry names no uninstaller"
# Wine's desktop process, started without a display, would keep the program's windows off it.
wineserver -k
wineserver -w 2> /dev/null || true

echo "opening the installed program"
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
display_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do
    xwininfo -root > /dev/null 2>&1 && break
    sleep 0.2
done
(cd "$installed" && exec "$wine" jsic-browser.exe > "$work/program.log" 2>&1) &
shown=""
for _ in $(seq 120); do
    # The window's caption; xwininfo prints names as they are, in UTF-8.
    xwininfo -root -tree > "$work/windows.txt" 2>&1 || true
    if grep -q "ミルカノ" "$work/windows.txt"; then
        shown=yes
        break
    fi
    sleep 0.5
done
[ -n "$shown" ] || { cat "$work/program.log" >&2; fail "the installed program showed no window"; }
sleep 2
[ -z "${JSIC_SCREENSHOT:-}" ] || xwd -root -silent -out "$JSIC_SCREENSHOT"
xwininfo -root -tree | grep 'ミルカノ' | sed 's/^ */  window: /'
wineserver -k
wineserver -w 2> /dev/null || true
kill "$display_pid" 2> /dev/null || true
display_pid=""
unset DISPLAY

echo "uninstalling silently"
"$wine" "$installed/uninstall.exe" /S > /dev/null 2>&1 || fail "the uninstaller exited with $?"
wineserver -w
[ ! -e "$installed" ] || fail "left behind: $(find "$installed" | head -n 5)"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left behind"
if "$wine" reg query "$key" > /dev/null 2>&1; then
    fail "the uninstaller entry is left behind"
fi
echo "installed, opened and uninstalled"
