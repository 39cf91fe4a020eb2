#!/usr/bin/env bash
# Unsaved work survives a hard kill: the editor, with the picture written after 1 s of idle time
# (PULLFACE_RECOVERY_SECONDS=1), warps a photo, writes it to the cache folder and is killed with
# SIGKILL. Started again, it offers the work; "Recover" (Alt+R) shows the warped picture, pixel for
# pixel as it was on the screen. The recovered work is unsaved: quitting asks, and a clean exit
# leaves nothing in the cache folder.
set -euo pipefail
pullface=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
photo=$data/photos/face-small.jpg
export PULLFACE_RECOVERY_SECONDS=1
folder=$E2E_DIR/cache/pullface
kept() { compgen -G "$folder/recovery-*.bmp" >/dev/null; }

e2e_setup_editor "$pullface" "$photo"
editor=$(e2e_editor_pid)
s0=$E2E_DIR/opened.png
e2e_screenshot "$s0"
e2e_expect_shown "$s0" "$photo" 3
pic=("$PIC_X" "$PIC_Y" "$PIC_W" "$PIC_H")
sleep 2
kept && e2e_fail "a picture was kept with nothing unsaved"

# Two warps, then the picture is left alone until it is written.
# (Radius 50: the barrier's square, 50 around its point, is clear of both.)
BARRIER_X=$((PIC_X + 250)); BARRIER_Y=$((PIC_Y + 190))
xdotool mousemove $((PIC_X + 80)) $((PIC_Y + 80)) click 1
sleep 0.3
xdotool mousemove $((PIC_X + 150)) $((PIC_Y + 80)) click 1
e2e_barrier
warped=$E2E_DIR/warped.png
e2e_screenshot "$warped"
e2e_region_differs "$s0" "$warped" "${pic[@]}" 1000 || e2e_fail "the clicks did not warp the picture"
e2e_wait_until "the picture is kept in $folder" 30 kept
sleep 2   # the second write, had there been a change in between, is done too
kept_file=$(compgen -G "$folder/recovery-*.bmp")
read -r mean largest <<<"$(e2e_py match "$warped" "$kept_file" "$PIC_X" "$PIC_Y")" || e2e_fail "the kept picture does not fit"
[[ $largest == 0 ]] || e2e_fail "the kept picture is not the one on the screen (mean difference $mean)"
[[ $(cat "${kept_file%.bmp}.name") == "$photo" ]] || e2e_fail "the kept name is $(cat "${kept_file%.bmp}.name")"
cp "$kept_file" "$E2E_DIR/kept.bmp"
echo "the warped picture was kept as $(basename "$kept_file")"

# A crash: nothing is cleaned up.
kill -KILL "$editor"
wait "$editor" 2>/dev/null || true
kept || e2e_fail "the kept picture went with the editor"

# The next start offers it; Alt+R recovers it.
e2e_start_editor "$pullface"
E2E_MAIN=$(e2e_window "$E2E_MAIN_TITLE")
editor=$(e2e_editor_pid)
e2e_message_box
e2e_screenshot "$E2E_DIR/offer.png"
e2e_answer alt+r
xdotool mousemove "$E2E_REST_X" "$E2E_REST_Y"
recovered=$E2E_DIR/recovered.png
e2e_screenshot "$recovered"
e2e_expect_shown "$recovered" "$E2E_DIR/kept.bmp" 0
[[ "$PIC_X $PIC_Y" == "${pic[0]} ${pic[1]}" ]] || e2e_fail "the recovered picture is shown elsewhere"
e2e_region_equal "$warped" "$recovered" "${pic[@]}" || e2e_fail "the recovered picture differs from the warped one"
echo "recovered after SIGKILL: the picture on the screen is the warped one, pixel for pixel"
# It is this editor's work now, kept under its own name.
[[ -e $kept_file ]] && e2e_fail "the old editor's files are still there"
kept || e2e_fail "the recovered work is not kept by the new editor"

# Unsaved: quitting asks; "Don't Save" ends cleanly, and nothing is left.
e2e_keys ctrl+q
e2e_message_box
e2e_answer alt+d
e2e_wait_exit "$editor" 20
left=$(ls -A "$folder")
[[ -z $left ]] || e2e_fail "a clean exit left $left"
echo "a clean exit left the cache folder empty"
echo "1 passed, 0 failed"
