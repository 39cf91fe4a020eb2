#!/usr/bin/env bash
# Pasting in the real editor. With only text on the clipboard the picture stays as it is, the
# status bar says that there was no picture, and the warp before it can still be undone. A picture
# pasted is one step: Ctrl+Z brings back the picture before it at its size, Ctrl+Y the paste.
set -euo pipefail
pullface=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
command -v xclip >/dev/null || e2e_fail "xclip is not installed (scripts/setup installs it)"

e2e_setup_editor "$pullface"
s0=$E2E_DIR/sample.png
e2e_screenshot "$s0"
e2e_expect_sample_shown "$s0"
pic=("$PIC_X" "$PIC_Y" "$PIC_W" "$PIC_H")
status=($((MAIN_X + 4)) $((MAIN_Y + MAIN_H - 17)) $((MAIN_W / 2)) 15)   # the status bar's left half

# A warp, then text from another program on the clipboard (xclip serves it until the X server ends).
BARRIER_X=$((PIC_X + 450)); BARRIER_Y=$((PIC_Y + 330))
xdotool mousemove $((PIC_X + 150)) $((PIC_Y + 140)) click 1
e2e_barrier
warped=$E2E_DIR/warped.png
e2e_screenshot "$warped"
e2e_region_differs "$s0" "$warped" "${pic[@]}" 1000 || e2e_fail "the click did not warp the picture"
printf 'just some text' | xclip -selection clipboard 2>/dev/null
[[ $(xclip -selection clipboard -o) == "just some text" ]] || e2e_fail "the clipboard does not hold the text"

# Ctrl+V: the message appears in the status bar; the picture is the warped one still.
e2e_keys ctrl+v
e2e_wait_until "the status bar shows a message" 20 e2e_shot_differs_now "$warped" "${status[@]}"
read -r _ _ inkw _ <<<"$(e2e_py ink "$E2E_DIR/now.png" "${status[@]}" 128)"
((inkw > 100)) || e2e_fail "the status bar shows no text after the paste (ink ${inkw} px wide)"
e2e_region_equal "$warped" "$E2E_DIR/now.png" "${pic[@]}" || e2e_fail "pasting text changed the picture"
e2e_no_message_box || e2e_fail "pasting text showed a message box"
echo "Ctrl+V with text on the clipboard kept the picture and said so in the status bar"

# The history is whole: Ctrl+Z undoes the warp.
e2e_keys ctrl+z
e2e_wait_shot_equal "$s0" "$E2E_DIR/undone.png" "${pic[@]}"
echo "Ctrl+Z after the paste undid the warp"

# Another program's picture (451 x 300, smaller than the sample) on the clipboard: pasted, shown
# whole at 100 %, where the sample was the window's background shows around it.
xclip -selection clipboard -t image/png -i "$data/photos/cat.png" 2>/dev/null
e2e_keys ctrl+v
pasted=$E2E_DIR/pasted.png
e2e_wait_shot_changed "$s0" "$pasted" "${pic[@]}"
e2e_expect_shown "$pasted" "$data/photos/cat.png"
e2e_keep_shot paste-pasted "$pasted"
# Ctrl+Z: the sample again, at its size, in every pixel of its place.
e2e_keys ctrl+z
e2e_wait_shot_equal "$s0" "$E2E_DIR/paste-undone.png" "${pic[@]}"
e2e_expect_sample_shown "$E2E_DIR/paste-undone.png"
e2e_keep_shot paste-undone "$E2E_DIR/paste-undone.png"
echo "Ctrl+Z after pasting a picture brought back the sample at its size"
# Ctrl+Y: the pasted picture again, the same on the screen as when it was pasted.
e2e_keys ctrl+y
e2e_wait_shot_equal "$pasted" "$E2E_DIR/paste-redone.png" "${pic[@]}"
echo "Ctrl+Y brought back the pasted picture"
echo "2 passed, 0 failed"
