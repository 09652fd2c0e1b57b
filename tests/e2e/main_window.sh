#!/usr/bin/env bash
# Starts the program on a virtual X display under a window manager and
# drives it with xdotool, checking what it shows from screenshots: the
# window shows what the program's own full repaint draws when it first
# appears, after another window covered it and went, after a popup menu
# closed over it and after it was minimised and restored; on the "Outbar"
# page it finds the
# large shortcut icons, clicks one and reads the window title, drags one
# below another, renames and removes shortcuts from the right-click menu by
# mouse and by keys, drags one into the other group through its button; on
# the mail page it clicks a
# shortcut and reads the title, closes and opens the preview pane, drags a
# splitter bar, cancels another drag with Escape, closes the folder list
# with its cross, drops it down from the header, closes it with a press
# elsewhere and docks it again with its push pin; then it clicks the
# "GroupBar" button and sees the expanded tree. Exits 77 (skipped) when the virtual
# display or the tools are not installed.
set -euo pipefail

program="$1"
for tool in Xvfb openbox xdotool xwininfo xprop xmessage import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
display=":$((90 + RANDOM % 900))"
# The program saves its layout as it ends: it must be gone before its
# folder is removed, or its last write lands in a folder being emptied.
cleanup() {
  if [ -n "${program_pid:-}" ]; then
    kill "$program_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  [ -n "${message_pid:-}" ] && kill "$message_pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# Everything the program and the window manager keep goes to a private home.
export HOME="$work/home"
mkdir -p "$HOME"
# A window manager, as on any desktop: windows get frames, overlap, are
# minimised and restored, and get the keyboard when activated.
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW && break; sleep 0.1; done

# The program reads and saves its layout in the configuration folder: the
# test starts from the form's own layout and leaves the user's alone.
export XDG_CONFIG_HOME="$work/config"
# Starts the program and waits up to 10 s for its window to be on the
# screen. A window found while the display is still setting it up may be
# gone a moment later, so the search counts only once its geometry can be
# read.
start_program() {
  "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  geometry=""
  for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^Zarvo OutBar demo$' 2>/dev/null | head -1 || true)"
    if [ -n "$window" ] && geometry="$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"; then break; fi
    geometry=""
    if ! kill -0 "$program_pid" 2>/dev/null; then
      echo "FAILED: the program ended before its window opened:"; cat "$work/program.log"; exit 1
    fi
    sleep 0.1
  done
  [ -n "$geometry" ] || { echo "FAILED: no window 'Zarvo OutBar demo' after 10 s:"; cat "$work/program.log"; exit 1; }
}
# X, Y, WIDTH, HEIGHT of the client area. Inside the window manager's frame
# only xwininfo's absolute place is the client's own.
client_geometry() {
  local info
  info="$(xwininfo -id "$window" 2>&1)" || { echo "FAILED: the window is gone: $info"; cat "$work/program.log"; exit 1; }
  X="$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")"
  Y="$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")"
  WIDTH="$(awk '/^  Width:/ { print $NF }' <<<"$info")"
  HEIGHT="$(awk '/^  Height:/ { print $NF }' <<<"$info")"
}
start_program
client_geometry
[ "$WIDTH" = 617 ] && [ "$HEIGHT" = 510 ] || { echo "FAILED: client area is ${WIDTH}x${HEIGHT}, not 617x510"; exit 1; }

shoot() { import -window root "$work/shot.png"; }
# Colours of a client-area rectangle ($1 $2 = left top, $3 $4 = width height)
# as "r,g,b" lines, one per pixel.
colours() {
  convert "$work/shot.png" -crop "${3}x${4}+$((X + $1))+$((Y + $2))" -depth 8 txt:- | tail -n +2 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
# Pixels of a rectangle darker than mid grey: text and lines.
dark_pixels() { colours "$@" | awk -F, '$1 + $2 + $3 < 300' | wc -l; }
wait_for() {  # wait up to 5 s for the command "$1" to print "$2"
  for _ in $(seq 50); do shoot; [ "$($1)" = "$2" ] && return 0; sleep 0.1; done
  echo "FAILED at line ${BASH_LINENO[0]}: expected '$2' from '$1', got '$($1)'"
  kill -0 "$program_pid" 2>/dev/null || { echo "The program ended:"; cat "$work/program.log"; }
  cp "$work/shot.png" "${E2E_FAILURE_SHOT:-/dev/null}" 2>/dev/null || true
  return 1
}

# The window opens on "Outbar": beside the out bar, the page's face colour.
page_colour() { colours 320 300 1 1; }
wait_for page_colour "212,208,200"

# The out bar's open group ("Outlook") is a grey list of large shortcuts in
# the column x = 49..104. Rows holding anything but the grey form blocks: an
# icon block (about 30 rows) over a caption block; icons() prints the first
# and last row of each icon block.
list_grey="128,128,128"
icons() {
  convert "$work/shot.png" -crop "56x390+$((X + 49))+$((Y + 70))" -depth 8 txt:- | tail -n +2 |
    sed -E 's/^([0-9]+),([0-9]+):.*\(([0-9]+),([0-9]+),([0-9]+).*/\2 \3,\4,\5/' |
    awk -v grey="$list_grey" '$2 != grey { seen[$1] = 1 } END { for (y in seen) print y + 70 }' | sort -n |
    awk 'NR == 1 { s = p = $1; next } { if ($1 > p + 2) { print s, p; s = $1 } p = $1 } END { if (NR) print s, p }' |
    awk '$2 - $1 >= 20'
}
icon_count() { icons | wc -l; }
wait_for icon_count 5
mapfile -t blocks < <(icons)
centre_of() { local b=(${blocks[$1]}); echo $(((b[0] + b[1]) / 2)); }
# A fingerprint of the picture at icon slot $1: the colours of its middle.
picture_at() { colours 65 $(($(centre_of "$1") - 12)) 24 24 | md5sum | cut -c1-32; }
first_before="$(picture_at 0)"
second_before="$(picture_at 1)"
[ "$first_before" != "$second_before" ] || { echo "FAILED: the first two shortcuts show the same picture"; exit 1; }

# What the program's own full repaint of this page draws: its headless
# picture of the page, whose window frame is left out.
"$program" --headless --output-dir "$work/pages" >/dev/null
read -r page_width page_height < <(identify -format '%w %h\n' "$work/pages/page-1-outbar.png")
frame_side=$(((page_width - WIDTH) / 2))
convert "$work/pages/page-1-outbar.png" -crop "${WIDTH}x${HEIGHT}+$frame_side+$((page_height - HEIGHT - frame_side))" \
  +repage "$work/designed.png"
# How many pixels of the window differ from that picture. The window
# manager may move the window meanwhile (it animates a restore by moving
# the frame), so its place is read again.
differing_pixels() {
  client_geometry
  convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$work/client.png"
  compare -metric AE "$work/client.png" "$work/designed.png" null: 2>&1 >/dev/null || true
}
covered() { [ "$(differing_pixels)" -gt 1000 ] && echo yes || echo no; }
# The pointer rests outside the window, so no shortcut is hot.
rest_pointer() { xdotool mousemove 5 5; }
rest_pointer
wait_for differing_pixels 0

# Another window covers part of it and goes.
xmessage -geometry "300x120+$((X + 100))+$((Y + 100))" "A window over the program" 2>/dev/null &
message_pid=$!
wait_for covered yes
kill "$message_pid"
wait "$message_pid" 2>/dev/null || true
message_pid=""
wait_for differing_pixels 0

# Minimised and restored.
xdotool windowminimize --sync "$window"
# Right after the minimise the window manager may not name an active
# window yet, which xdotool takes for a failure.
for _ in $(seq 20); do xdotool windowactivate "$window" 2>/dev/null && break; sleep 0.1; done
wait_for differing_pixels 0

# A right click on a shortcut opens the out bar's menu over the list;
# Escape closes it, and the list shows again what was under it.
menu_x=$((X + 77)); menu_y=$((Y + $(centre_of 4)))
xdotool mousemove "$menu_x" "$menu_y" click 3
beside_click() { colours 137 $(($(centre_of 4) + 6)) 1 1; }
menu_shown() { [ "$(beside_click)" != "$list_grey" ] && echo yes || echo no; }
wait_for menu_shown yes
if [ -n "${E2E_SCREENSHOT:-}" ]; then
  mkdir -p "$(dirname "$E2E_SCREENSHOT")" && cp "$work/shot.png" "${E2E_SCREENSHOT%.png}-outbar-menu.png"
fi
xdotool key Escape
wait_for menu_shown no
rest_pointer
wait_for differing_pixels 0

# A click on the first shortcut ("Outlook") names it in the title.
xdotool mousemove "$((X + 77))" "$((Y + $(centre_of 0)))" click 1
title() { xdotool getwindowname "$window"; }
wait_for title 'Zarvo Outbar Demo "Outlook" Clicked'

# Dragging it to the gap below the second shortcut swaps the two.
xdotool mousemove "$((X + 77))" "$((Y + $(centre_of 0)))" mousedown 1
for step in 4 8 16 32 64 96 $(($(centre_of 2) - $(centre_of 0) - 24)); do
  xdotool mousemove "$((X + 77))" "$((Y + $(centre_of 0) + step))"
  sleep 0.05
done
xdotool mouseup 1
swapped() { [ "$(picture_at 0)" = "$second_before" ] && [ "$(picture_at 1)" = "$first_before" ] && echo yes || echo no; }
wait_for swapped yes

# The menu's shortcut commands act on the shortcut it was opened over,
# chosen with the keys or with the mouse. The menu opens at the pointer;
# its last two lines are "Remove Shortcut" and "Rename Shortcut", each
# line_height high above a three-pixel border.
open_menu_over() {  # $1 = icon slot; sets menu_left, menu_bottom, line_height
  xdotool mousemove "$((X + 77))" "$((Y + $(centre_of "$1")))" click 3
  local info="" candidate height
  for _ in $(seq 50); do
    # The program's other windows (a hint) may come and go meanwhile; the
    # menu is the one taller than a hint.
    for candidate in $(xdotool search --onlyvisible --class "^zarvo-demo$" 2>/dev/null | grep -vx "$window"); do
      info="$(xwininfo -id "$candidate" 2>/dev/null)" || continue
      height="$(awk '/^  Height:/ { print $NF }' <<<"$info")"
      [ "$height" -gt 100 ] && break 2
      info=""
    done
    sleep 0.1
  done
  [ -n "$info" ] || { echo "FAILED: no menu opened over shortcut $1"; exit 1; }
  menu_left="$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")"
  menu_bottom=$(($(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info") + height))
  # Eight lines of text and two separators of eight pixels.
  line_height=$(((height - 6 - 16) / 8))
}
choose_line_from_bottom() {  # $1 = 1 for the last line, 2 for the one above
  xdotool mousemove "$((menu_left + 30))" "$((menu_bottom - 3 - ($1 - 1) * line_height - line_height / 2))"
  sleep 0.2
  xdotool click 1
}
# The caption editor takes a name; a click on the shortcut then names it
# in the title.
rename_to() {  # $1 = icon slot, $2 = new caption
  sleep 0.3
  xdotool type --delay 30 "$2"
  xdotool key Return
  sleep 0.3
  xdotool mousemove "$((X + 77))" "$((Y + $(centre_of "$1")))" click 1
  wait_for title "Zarvo Outbar Demo \"$2\" Clicked"
}
open_menu_over 0
xdotool key Up Return
rename_to 0 Keyboard
open_menu_over 1
choose_line_from_bottom 1
rename_to 1 Mouse
open_menu_over 4
xdotool key Up Up Return
wait_for icon_count 4
open_menu_over 3
choose_line_from_bottom 2
wait_for icon_count 3
rest_pointer

# Dragged up onto the "Other" button (rows 25..44) and held there, a
# shortcut opens that group and goes on into its list, which shows small
# icons in a column at x = 8..30 below the button; let go there, it joins
# them.
small_icon_count() {
  convert "$work/shot.png" -crop "22x300+$((X + 8))+$((Y + 48))" -depth 8 txt:- | tail -n +2 |
    sed -E 's/^([0-9]+),([0-9]+):.*\(([0-9]+),([0-9]+),([0-9]+).*/\2 \3,\4,\5/' |
    awk -v grey="$list_grey" '$2 != grey { seen[$1] = 1 } END { for (y in seen) print y }' | sort -n |
    awk 'NR == 1 { p = $1; n = 1; next } { if ($1 > p + 2) n++; p = $1 } END { print n + 0 }'
}
xdotool mousemove "$((X + 77))" "$((Y + $(centre_of 0)))" mousedown 1
for row in $(($(centre_of 0) - 8)) 150 100 60 40 34; do xdotool mousemove "$((X + 77))" "$((Y + row))"; sleep 0.05; done
other_open() { [ "$(colours 120 55 1 1)" = "$list_grey" ] && [ "$(small_icon_count)" = 3 ] && echo yes || echo no; }
wait_for other_open yes
for row in 60 100 140 150; do xdotool mousemove "$((X + 77))" "$((Y + row))"; sleep 0.05; done
xdotool mouseup 1
wait_for small_icon_count 4

# "Outbar Controls" (the middle button, at the bottom under the open page):
# the mail page, the out bar's pane on the left and a splitter bar (three
# pixels of the face colour) between it and the folder tree.
xdotool mousemove "$((X + 308))" "$((Y + 476))" click 1
face="212,208,200"
# The left edge of the first run of three face-coloured pixels in row 300.
bar_left() {
  colours 60 300 300 1 | awk -v face="$face" '{ run = ($0 == face) ? run + 1 : 0; if (run == 3) { print NR - 3 + 60; exit } }'
}
wait_for bar_left 107
# The second shortcut of the out bar's open group ("Inbox") names itself in
# the title.
xdotool mousemove "$((X + 53))" "$((Y + 157))" click 1
wait_for title 'Zarvo Outbar Demo "Inbox" Clicked'
# "Preview Pane" in the status bar: the preview slides closed and the
# message list grows over the place of the preview's "From:" strip.
preview_strip() { colours 450 255 1 1; }
wait_for preview_strip "$face"
xdotool mousemove "$((X + 375))" "$((Y + 474))" click 1
wait_for preview_strip "255,255,255"
if [ -n "${E2E_SCREENSHOT:-}" ]; then
  mkdir -p "$(dirname "$E2E_SCREENSHOT")" && cp "$work/shot.png" "${E2E_SCREENSHOT%.png}-preview-closed.png"
fi
xdotool mousemove "$((X + 375))" "$((Y + 474))" click 1
wait_for preview_strip "$face"
# Dragging the bar 60 pixels to the right widens the out bar's pane by as
# much once the button is let go.
xdotool mousemove "$((X + 108))" "$((Y + 300))" mousedown 1
for step in 5 15 30 45 60; do xdotool mousemove "$((X + 108 + step))" "$((Y + 300))"; sleep 0.05; done
xdotool mouseup 1
wait_for bar_left 167
# Escape during a drag (the folder tree has the focus) leaves it there.
xdotool mousemove "$((X + 240))" "$((Y + 150))" click 1
sleep 0.5  # not a double click with the press below
xdotool mousemove "$((X + 168))" "$((Y + 300))" mousedown 1
for step in 10 30 50; do xdotool mousemove "$((X + 168 + step))" "$((Y + 300))"; sleep 0.05; done
sleep 0.1
xdotool key Escape
xdotool mouseup 1
sleep 0.3
wait_for bar_left 167

# The header over the folder list: blue to black, its caption in white.
# header_rows prints the first and last row of the gradient in column 400
# (above the message list, whose selected row is blue too);
# caption_end the rightmost white column of its caption, which moves right
# when a drop-down arrow follows the caption.
header_rows() {
  colours 400 40 1 40 | awk -F, '$3 > $1 + 40 { if (!first) first = NR; last = NR } END { print first + 39, last + 39 }'
}
read -r header_top header_bottom < <(header_rows)
[ "$((header_bottom - header_top + 1))" = 30 ] || { echo "FAILED: the header is not 30 rows high ($header_top..$header_bottom)"; exit 1; }
caption_end() {
  colours 170 "$header_top" 200 30 | awk -F, '$1 + $2 + $3 > 700 { x = (NR - 1) % 200; if (x > m) m = x } END { print m + 170 }'
}
docked_end="$(caption_end)"
# The dropped panel's raised bevel: a white row right under the header,
# where the folder strip's edge or the message list's bevel is grey.
dropped() { [ "$(colours 200 "$((header_bottom + 1))" 1 1)" = "255,255,255" ] && echo yes || echo no; }
arrow() { [ "$(caption_end)" -gt "$((docked_end + 4))" ] && echo yes || echo no; }
# The folder list's cross sits at the right end of its strip, 20 rows below
# the header: the pane closes and the header offers the list as a drop-down.
folder_right=300
xdotool mousemove "$((X + folder_right - 10))" "$((Y + header_bottom + 11))" click 1
wait_for arrow yes
[ "$(dropped)" = no ] || { echo "FAILED: the folder list shows before it was dropped down"; cp "$work/shot.png" "${E2E_FAILURE_SHOT:-/dev/null}" 2>/dev/null; exit 1; }
# A press on the caption drops it below the header, floating over the page.
xdotool mousemove "$((X + 200))" "$((Y + header_top + 15))" click 1
wait_for dropped yes
if [ -n "${E2E_SCREENSHOT:-}" ]; then
  mkdir -p "$(dirname "$E2E_SCREENSHOT")" && cp "$work/shot.png" "${E2E_SCREENSHOT%.png}-folder-list-dropped.png"
fi
# A press elsewhere (the letter) closes it.
xdotool mousemove "$((X + 500))" "$((Y + 400))" click 1
wait_for dropped no
# Dropped again, its push pin (the right end of its strip, inside a border
# of four) docks it back in its pane: the arrow goes.
xdotool mousemove "$((X + 200))" "$((Y + header_top + 15))" click 1
wait_for dropped yes
xdotool mousemove "$((X + 166 + 125))" "$((Y + header_bottom + 1 + 14))" click 1
wait_for arrow no
wait_for dropped no

# "GroupBar" is the bottom button: faces of 22 rows above the border row.
xdotool mousemove "$((X + 308))" "$((Y + 497))"
xdotool click 1
# The GroupBar page: a tree (white) on the left, whose last expanded item
# ("Royalty free") has its text in the band above.
tree_background() { colours 185 300 1 1; }
wait_for tree_background "255,255,255"
# Expanded, its 22 rows reach below y = 370: the last row with text there.
last_text_row() {
  colours 40 100 110 380 | awk -F, '$1 + $2 + $3 < 300 { row = int((NR - 1) / 110) } END { print row + 100 }'
}
tree_text() { [ "$(last_text_row)" -gt 370 ] && echo shown || echo none; }
wait_for tree_text shown
if [ -n "${E2E_SCREENSHOT:-}" ]; then
  mkdir -p "$(dirname "$E2E_SCREENSHOT")" && cp "$work/shot.png" "$E2E_SCREENSHOT"
fi

# Ended as the desktop ends it, the program saves its layout; started again,
# it opens on the page it was left on.
kill -TERM "$program_pid"
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && { echo "FAILED: the program did not end on SIGTERM"; exit 1; }
grep -q "TZvPackLayout" "$XDG_CONFIG_HOME/zarvo/layout.txt" ||
  { echo "FAILED: no layout saved at exit:"; cat "$work/program.log"; exit 1; }
start_program
client_geometry
wait_for tree_text shown

echo "PASSED: the window opened on Outbar; a shortcut click named it in the title, a drag reordered two"
echo "shortcuts, a right click opened the menu; on the mail page a shortcut click named it, the preview"
echo "pane closed and opened, a bar drag resized the panes and Escape"
echo "cancelled one, the folder list closed, dropped down from the header, closed and docked again;"
echo "a click on GroupBar showed the expanded tree; ended, it saved its layout and started again on GroupBar"
