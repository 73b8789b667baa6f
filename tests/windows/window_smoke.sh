#!/usr/bin/env bash
# tanko.exe under wine on a virtual screen, driven as an operator would:
# the window appears, litres and cash are typed, the purchase is saved, the
# print chooser shows its live preview and prints, and the capture printer
# gets the bytes the Linux tanko-struk writes for the saved purchase.
# Screenshots of the main window and the chooser are kept in ARTEFACTS.
#
#   window_smoke.sh TANKO_EXE LINUX_TANKO_STRUK ARTEFACTS
#
# Needs the CUPS rig (TANKO_TEST_PRINTERS, TANKO_CAPTURE_ROOT as a Linux
# path), an X display (DISPLAY) that the wine rig (WINEPREFIX) was started
# on, since wine's desktop picks its display driver once, and Qt's DLLs on
# WINEPATH.
set -uo pipefail
exe=$1 linux=$2 artefacts=$3
wine64=${WINE64:-/usr/lib/wine/wine64}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/captures.sh"
read -r _ printer _ <<<"$TANKO_TEST_PRINTERS"
captures=$TANKO_CAPTURE_ROOT/$printer

work=$(mktemp -d "${TMPDIR:-/tmp}/tanko-window.XXXXXX") || exit 1
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A picture of the screen, or of one window (a window of its own may have a
# visual the root's picture leaves black).
shot() {
  if [ -n "${2:-}" ]; then xwd -id "$2" -silent; else xwd -root -silent; fi |
    xwdtopnm 2>/dev/null | pnmtopng >"$artefacts/$1" 2>/dev/null
}
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/  tanko.exe: /' "$work/app.log" >&2
  shot failure.png
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  window: /' >&2
  exit 1
}

# A portable copy: the data files live beside the program.
mkdir -p "$work/app"
cp "$exe" "$work/app/"
awk -v p="$printer" 'NR == 55 { print p "\r"; next } { print }' "$here/purchase.str" >"$work/app/defdata.str"

[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: wine's desktop must be started on the virtual screen"
unset QT_QPA_PLATFORM

# The first window whose title matches, waiting up to 30 s for it.
find_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.5; }

(cd "$work/app" && exec timeout 180 "$wine64" "$work/app/tanko.exe" </dev/null >"$work/app.log" 2>&1) &
app_pid=$!
main=$(find_window "^TANKO") || fail "the main window did not appear within 30 s"
sleep 2
shot main-window.png

# Litres and cash on the first page: the page starts 16, 8 + the tab bar
# into the window; the fields at 168, 272 and 168, 344 inside it.
click "$main" 240 313
xdotool key ctrl+a type '20,5'
click "$main" 240 385
xdotool key ctrl+a type '200.000'
sleep 0.5
shot typed.png
# Save, then print: the picture buttons under the pages.
click "$main" 111 607
saved=$(find_window '^Informasi') || fail "saving said nothing"
sleep 1
shot saved.png "$saved"
xdotool windowactivate --sync "$saved" key Return 2>/dev/null || xdotool key Return
sleep 1
grep -q '^20,5' "$work/app/defdata.str" || fail "the typed litres did not reach defdata.str"
echo "ok   typed purchase saved"

before=$(newest_capture "$captures")
click "$main" 174 607
chooser=
for _ in $(seq 300); do
  chooser=$(xdotool search --onlyvisible --name '^Pilih Model Cetak' 2>/dev/null | head -n 1)
  [ -n "$chooser" ] && break
  sleep 0.1
done
[ -n "$chooser" ] || fail "the print chooser did not appear"
# Model A, with the logo (the bit image and "tmpimg.bmp" go through
# Windows too); the live preview follows each click.
click "$chooser" 336 96
click "$chooser" 337 72
sleep 2
shot chooser.png "$chooser"
echo "ok   chooser shown ($(xdotool getwindowname "$chooser"))"
click "$chooser" 388 311
got=$(wait_for_capture "$captures" "$before") || fail "no receipt reached printer $printer"
sleep 1
shot printed.png "$chooser"

"$linux" --model F1-A --logo --output "$work/expected.bin" "$work/app/defdata.str" 2>"$work/linux.err" \
  || fail "the Linux program could not write the saved purchase: $(cat "$work/linux.err")"
cmp -s "$work/expected.bin" "$got" \
  || fail "the printed receipt differs from the Linux program's ($(stat -c %s "$got") bytes, expected $(stat -c %s "$work/expected.bin"))"
echo "ok   printed receipt identical to the Linux program's ($(stat -c %s "$got") bytes)"
