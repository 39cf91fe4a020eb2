#!/usr/bin/env bash
# Quitting with unsaved changes in the real editor, driven through X input only: after a warp,
# Ctrl+Q asks whether to save; Escape keeps the editor running with the warped picture; once the
# warp is undone, Ctrl+Q quits at once, asking nothing. In a second run, "Don't Save" quits.
set -euo pipefail
pullface=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"

# warp: one bulge near the picture's top-left, waited for; sets WARPED, a screenshot of it.
warp() {
  BARRIER_X=$((PIC_X + 450)); BARRIER_Y=$((PIC_Y + 330))
  xdotool mousemove $((PIC_X + 150)) $((PIC_Y + 140)) click 1
  e2e_barrier
  WARPED=$E2E_DIR/warped$1.png
  e2e_screenshot "$WARPED"
  e2e_region_differs "$s0" "$WARPED" "${pic[@]}" 1000 || e2e_fail "the click did not warp the picture"
}

e2e_setup_editor "$pullface"
editor=$(e2e_editor_pid)
s0=$E2E_DIR/sample.png
e2e_screenshot "$s0"
e2e_expect_sample_shown "$s0"
pic=("$PIC_X" "$PIC_Y" "$PIC_W" "$PIC_H")
warp 1

# Asked; Escape cancels: still running, the warped picture still shown.
e2e_keys ctrl+q
e2e_message_box
e2e_screenshot "$E2E_DIR/asked.png"
e2e_answer Escape
sleep 1
kill -0 "$editor" 2>/dev/null || e2e_fail "the editor quit although the question was cancelled"
e2e_wait_shot_equal "$WARPED" "$E2E_DIR/after-escape.png" "${pic[@]}"
echo "Ctrl+Q with a warp asked, and Escape kept the editor and its picture"

# The warp undone: nothing unsaved, so Ctrl+Q quits at once.
e2e_keys ctrl+z
e2e_wait_shot_equal "$s0" "$E2E_DIR/undone.png" "${pic[@]}"
e2e_keys ctrl+q
e2e_wait_exit "$editor" 20
e2e_no_message_box || e2e_fail "a question was asked with nothing unsaved"
echo "Ctrl+Q with the warp undone quit without a question"

# Again with a warp, answered "Don't Save" (Alt+D): the editor quits.
e2e_start_editor "$pullface"
editor=$(e2e_editor_pid)
E2E_MAIN=$(e2e_window "$E2E_MAIN_TITLE")
xdotool mousemove "$E2E_REST_X" "$E2E_REST_Y"
e2e_screenshot "$s0"
e2e_expect_sample_shown "$s0"
warp 2
e2e_keys ctrl+q
e2e_message_box
e2e_answer alt+d
e2e_wait_exit "$editor" 20
echo "Ctrl+Q with a warp, answered Don't Save, quit"
echo "1 passed, 0 failed"
