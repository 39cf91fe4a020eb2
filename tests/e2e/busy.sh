#!/usr/bin/env bash
# The large photo (6000 x 4000) in the real editor, driven through X input only: while it is saved
# as PNG the window keeps answering — Ctrl+minus changes the zoom read-out on the screen before
# the file is there — and the file written is a whole, valid PNG of the photo. Then a run of mixed
# steps, and the editor's peak memory.
set -euo pipefail
pullface=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
photo=$data/photos/large.jpg
out=$E2E_DIR/saved
mkdir -p "$out"

e2e_setup_editor "$pullface" "$photo"
# Opened in the background: the title names the file once the photo is in.
e2e_wait_until "the photo is opened" 60 bash -c "xdotool search --name '^large\.jpg — Pullface' >/dev/null 2>&1"
# The zoom read-out sits on the toolbar at (240, 6) of its panel: about (244, 29) in the main window.
label=($((MAIN_X + 238)) $((MAIN_Y + 24)) 84 20)
e2e_shot_settled "$E2E_DIR/opened.png" "$MAIN_X" "$MAIN_Y" "$MAIN_W" "$MAIN_H"

# save NAME: Ctrl+S, the PNG type (fourth in the dialog's list), the full name typed and Return.
save() { e2e_save "$1" 3; }

# The zoom is changed while the save runs; the read-out must change on the screen while the file
# is not there yet. (A save that beat the screenshot proves nothing: tried again, up to 3 times.)
answered=""
before=$E2E_DIR/opened.png
for try in 1 2 3; do
  file=$out/photo$try.png
  save "$out/photo$try"
  e2e_keys ctrl+minus
  e2e_wait_until "the zoom read-out changes" 30 e2e_shot_differs_now "$before" "${label[@]}"
  if [[ ! -e $file ]]; then
    answered=$try
    cp "$E2E_DIR/now.png" "$E2E_DIR/answered.png"
    e2e_keep_shot busy-saving "$E2E_DIR/answered.png"
  fi
  e2e_wait_until "photo$try.png is written" 120 test -s "$file"
  e2e_wait_until "the save ends" 60 bash -c "! ls '$out' | grep -v '^photo[0-9]\.png\$' >/dev/null"
  [[ -n $answered ]] && break
  e2e_shot_settled "$E2E_DIR/settled$try.png" "$MAIN_X" "$MAIN_Y" "$MAIN_W" "$MAIN_H"
  before=$E2E_DIR/settled$try.png
done
[[ -n $answered ]] || e2e_fail "every save ended before the window showed the new zoom"
echo "the zoom read-out changed while photo$answered.png was being written"

# A whole, valid PNG of the photo: its size, a clean decode, and the photo's pixels (the editor's
# JPEG decoder and ImageMagick's may round a few levels apart).
[[ $(identify -format '%m %w %h' "$file") == "PNG 6000 4000" ]] || e2e_fail "$(basename "$file") is not a 6000 x 4000 PNG"
convert -regard-warnings "$file" null: 2>"$E2E_DIR/decode.err" || e2e_fail "$(basename "$file") does not decode: $(cat "$E2E_DIR/decode.err")"
differing=$(compare -metric AE -fuzz 2% "$photo" "$file" null: 2>&1) || true
[[ $differing =~ ^[0-9]+$ ]] || e2e_fail "comparing the PNG with the photo failed: $differing"
echo "$(basename "$file"): $differing of 24000000 pixels differ from the photo by more than 2 %"
((differing < 24000)) || e2e_fail "$(basename "$file") is not the photo"
# The window still answers after the save: the zoom in again.
e2e_screenshot "$E2E_DIR/after.png"
e2e_keys ctrl+equal
e2e_wait_until "the zoom read-out changes back" 30 e2e_shot_differs_now "$E2E_DIR/after.png" "${label[@]}"
echo "1 of 2 passed"

# Memory: a run of mixed steps on the photo — warps, pastes of three other 24-megapixel pictures,
# Restore, undo and redo — and the editor's peak memory (VmHWM) stays within the history's budget
# for the whole program, 660 MB.
# (the left part of the work area: the tools panel lies over the right)
work=($((MAIN_X + MAIN_W / 8)) $((MAIN_Y + MAIN_H / 3)) $((MAIN_W * 3 / 8)) $((MAIN_H / 3)))
step=0
# do_step KEYS|click: one command, then until the picture has changed on the screen and settled.
do_step() {
  step=$((step + 1))
  e2e_shot_settled "$E2E_DIR/before$step.png" "${work[@]}"
  if [[ $1 == click ]]; then
    xdotool mousemove $((work[0] + (step * 97) % work[2])) $((work[1] + (step * 53) % work[3])) click 1
    e2e_leave_picture_at_rest
  else
    e2e_keys "$1"
  fi
  e2e_wait_shot_changed "$E2E_DIR/before$step.png" "$E2E_DIR/after$step.png" "${work[@]}" 120
}
e2e_leave_picture_at_rest() { sleep 0.3; xdotool mousemove "$E2E_REST_X" "$E2E_REST_Y"; }
for turn in -flop -flip "-flip -flop"; do
  other=$E2E_DIR/other.png
  # shellcheck disable=SC2086
  convert "$file" $turn -quality 10 "$other"
  xclip -selection clipboard -t image/png -i "$other" 2>/dev/null
  do_step click
  do_step ctrl+v
  do_step click
  do_step click
  do_step ctrl+r
  do_step ctrl+z
  do_step ctrl+z
  do_step ctrl+y
done
pid=$(e2e_editor_pid)
peak=$(awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$pid/status")
echo "the editor's peak memory after $step mixed steps on the photo: $peak MB"
if [[ $(ldd "$pullface") == *libasan* ]]; then
  echo "(built with AddressSanitizer: its own memory counts in that figure, so it is not checked here)"
else
  ((peak <= 660)) || e2e_fail "the editor's peak memory, $peak MB, is over 660 MB"
fi
echo "2 passed, 0 failed"
