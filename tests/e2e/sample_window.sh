#!/usr/bin/env bash
# Starts the program on a virtual X display, clicks its pad with xdotool and
# checks the window title and a screenshot. Exits 77 (skipped) when the
# virtual display or the tools are not installed.
set -euo pipefail

program="$1"
for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
display=":$((90 + RANDOM % 900))"
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
window="$(xdotool search --sync --name 'Zarvo sample' | head -1)"

eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT of the client area
[ "$WIDTH" = 480 ] && [ "$HEIGHT" = 320 ] || { echo "FAILED: client area is ${WIDTH}x${HEIGHT}, not 480x320"; exit 1; }

pixel() {  # the colour at screen point $1,$2 as r,g,b
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
wait_for() {  # wait up to 5 s for "$1" to print "$2"
  for _ in $(seq 50); do [ "$($1)" = "$2" ] && return 0; sleep 0.1; done
  echo "FAILED: expected '$2', got '$($1)'"; return 1
}

# The pad fills the middle of the window; a point well inside it:
pad_x=$((X + 300)); pad_y=$((Y + 100))
xdotool mousemove "$((X + 5))" "$((Y + 300))"
wait_for "pixel $pad_x $pad_y" "255,255,255"
xdotool mousemove "$pad_x" "$pad_y"
wait_for "pixel $pad_x $pad_y" "255,236,179"
xdotool click 1
wait_for "xdotool getwindowname $window" "Zarvo sample - 1 click"
if [ -n "${E2E_SCREENSHOT:-}" ]; then
  mkdir -p "$(dirname "$E2E_SCREENSHOT")" && cp "$work/shot.png" "$E2E_SCREENSHOT"
fi
echo "PASSED: the window opened, lit up under the pointer and counted the click"
