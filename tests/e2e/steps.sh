#!/usr/bin/env bash
# Saved steps in the real editor, driven through X input only: a photograph opened from the command
# line is warped at 100 % and at 80 %, smeared, erased and drawn with the pen; the picture is saved as
# PNG and File → Save steps… writes the steps. pullface-cli given those steps and the photograph writes
# the very same PNG file, byte for byte. With PULLFACE_SHOTS naming a folder, the editor with its
# File menu open and with the edited picture is kept there.
set -euo pipefail
pullface=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
cli=$(dirname "$pullface")/pullface-cli
[[ -x $cli ]] || e2e_fail "pullface-cli is not built beside $pullface"
photo=$data/photos/astronaut-605x469.bmp
out=$E2E_DIR/saved
mkdir -p "$out"

e2e_setup_editor "$pullface" "$photo"
s0=$E2E_DIR/opened.png
e2e_screenshot "$s0"
e2e_expect_shown "$s0" "$photo"
pic=("$PIC_X" "$PIC_Y" "$PIC_W" "$PIC_H")
BARRIER_X=$((PIC_X + 420)); BARRIER_Y=$((PIC_Y + 330))

# A bulge at 100 %; then at 80 % (Ctrl+minus) a pinch: the steps are kept in picture pixels.
xdotool mousemove $((PIC_X + 250)) $((PIC_Y + 150)) click 1
e2e_barrier
e2e_keys ctrl+minus
e2e_wait_shot_changed "$s0" "$E2E_DIR/zoomed.png" "${pic[@]}"
xdotool mousemove $((PIC_X + 150)) $((PIC_Y + 220)) click 1
BARRIER_X=$((PIC_X + 330)); BARRIER_Y=$((PIC_Y + 280))
e2e_barrier

# drag X1 Y1 X2 Y2: the left button held from one picture point (screen, from the picture's corner)
# to the other, in a few moves.
drag() {
  xdotool mousemove $((PIC_X + $1)) $((PIC_Y + $2)) mousedown 1
  for i in 1 2 3 4; do
    sleep 0.1
    xdotool mousemove $((PIC_X + $1 + ($3 - $1) * i / 4)) $((PIC_Y + $2 + ($4 - $2) * i / 4))
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}
settle() { e2e_leave_picture; e2e_shot_settled "$E2E_DIR/$1.png" "${pic[@]}"; }

# The spiral page's smear button (its middle about (126, 50) in the panel): one stroke.
e2e_tools_tab 1
sleep 0.5
xdotool mousemove $((TOOLS_X + 126)) $((TOOLS_Y + 50)) click 1
drag 200 120 240 150
settle smeared
# The sketch page (its edge map made now), the eraser (about (70, 178)): a stroke; the pen
# (about (206, 66)) draws from the edge map made before the stroke; then the eraser again.
e2e_tools_tab 2
sleep 1
xdotool mousemove $((TOOLS_X + 70)) $((TOOLS_Y + 178)) click 1
drag 60 60 160 90
settle erased
xdotool mousemove $((TOOLS_X + 206)) $((TOOLS_Y + 66)) click 1
e2e_wait_shot_changed "$E2E_DIR/erased.png" "$E2E_DIR/pen.png" "${pic[@]}" 60
xdotool mousemove $((TOOLS_X + 70)) $((TOOLS_Y + 178)) click 1
drag 250 250 330 200
settle edited
e2e_region_differs "$E2E_DIR/pen.png" "$E2E_DIR/edited.png" "${pic[@]}" 100 || e2e_fail "the last eraser stroke changed nothing"
e2e_keep_shot steps-edited "$E2E_DIR/edited.png"

# The picture saved as PNG (the fourth type of the save dialog).
e2e_save "$out/editor.png" 3
e2e_wait_until "editor.png is written" 30 test -s "$out/editor.png"
xdotool mousemove "$E2E_REST_X" "$E2E_REST_Y"
e2e_wait_until "the save dialog closes" 30 bash -c "! xdotool search --onlyvisible --name '$SAVE_AS' >/dev/null 2>&1"

# File → Save steps…: the File menu opened with a click on its title, down past Open and Save.
xdotool mousemove $((MAIN_X + 15)) $((MAIN_Y + 10)) click 1
e2e_wait_shot_changed "$E2E_DIR/edited.png" "$E2E_DIR/menu.png" "$MAIN_X" $((MAIN_Y + 20)) 200 140
e2e_keep_shot steps-file-menu "$E2E_DIR/menu.png"
xdotool key Down Down Down Return
dialog=$(e2e_window "$SAVE_AS")
e2e_geometry "$dialog" DLG
xdotool windowfocus "$dialog" 2>/dev/null || true
xdotool mousemove $((DLG_X + 200)) $((DLG_Y + DLG_H - 54)) click 1
xdotool key ctrl+a
xdotool type --delay 20 "$out/edits"
xdotool key Return
e2e_wait_until "edits.txt is written" 30 test -s "$out/edits.txt"
echo "steps saved:"; sed 's/^/  /' "$out/edits.txt"
[[ $(sed -n 2p "$out/edits.txt") == "zoom 100" ]] || e2e_fail "the steps do not start at 100 %"
grep -q '^smear ' "$out/edits.txt" || e2e_fail "no smear among the steps"
grep -q '^erase ' "$out/edits.txt" || e2e_fail "no eraser spot among the steps"

# The same steps through pullface-cli on the photograph: the same file.
"$cli" --steps "$out/edits.txt" "$photo" "$out/cli.png" || e2e_fail "pullface-cli refused the saved steps"
cmp "$out/editor.png" "$out/cli.png" || e2e_fail "pullface-cli's picture differs from the editor's"
echo "pullface-cli gives the editor's picture byte for byte ($(stat -c %s "$out/cli.png") bytes)"
echo "1 passed, 0 failed"
