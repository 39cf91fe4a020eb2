#!/usr/bin/env bash
# The tools panel on a real X server: each of its three pages is drawn, and they differ. It is a
# tool window of the main window, not kept above everything; closed (as a window manager's close
# box or Alt+F4 closes it), it is hidden, and Ctrl+T brings it back where it was, working.
# With PULLFACE_SHOTS set to a folder, the page screenshots are kept there.
set -euo pipefail
pullface=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"

e2e_start_x
e2e_start_editor "$pullface"
win=$(xdotool search --name "^工具\$" | head -1)
[[ -n $win ]] || e2e_fail "no tools panel"
eval "$(xdotool getwindowgeometry --shell "$win")"   # X Y WIDTH HEIGHT

i=0
for tabx in 23 69 115; do
  xdotool mousemove $((X + tabx)) $((Y + 12)) click 1
  sleep 0.7
  e2e_screenshot "$E2E_DIR/full$i.png"
  convert "$E2E_DIR/full$i.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$E2E_DIR/page$i.png"
  # A drawn page has text and controls: many distinct colours, not an empty rectangle.
  colours=$(convert "$E2E_DIR/page$i.png" -format %k info:)
  ((colours > 20)) || e2e_fail "page $i looks empty ($colours colours)"
  [[ -n ${PULLFACE_SHOTS:-} ]] && cp "$E2E_DIR/page$i.png" "$PULLFACE_SHOTS/tools-page$i.png"
  i=$((i + 1))
done
for a in 0 1 2; do
  for b in 0 1 2; do
    ((a < b)) || continue
    diff=$(compare -metric AE "$E2E_DIR/page$a.png" "$E2E_DIR/page$b.png" null: 2>&1 || true)
    ((${diff%%.*} > 200)) || e2e_fail "pages $a and $b look the same"
  done
done

# What window managers go by: transient for the main window (above it only, minimised with it),
# and no request to stay above every window.
main=$(xdotool search --onlyvisible --name "^Pullface v5.95\$" | head -1)
[[ $(xprop -id "$win" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$main")" ]] ||
  e2e_fail "the tools panel is not a tool window of the main window: $(xprop -id "$win" WM_TRANSIENT_FOR)"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && e2e_fail "the tools panel stays above every window"

# Closed, it goes; the editor goes on.
e2e_screenshot "$E2E_DIR/before-close.png"
e2e_close_window "$win"
e2e_wait_until "the tools panel is hidden" 20 bash -c '! xdotool search --onlyvisible --name "^工具\$" >/dev/null 2>&1'
xdotool search --onlyvisible --name "^Pullface v5.95\$" >/dev/null || e2e_fail "closing the tools panel closed the editor"
# Ctrl+T: back where it was, showing the page it was left on.
xdotool windowfocus "$main" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+t
again=$(e2e_window "^工具\$")
eval "$(xdotool getwindowgeometry --shell "$again")"
e2e_wait_shot_equal "$E2E_DIR/before-close.png" "$E2E_DIR/back.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
# And it works: its first page is drawn as before.
xdotool mousemove $((X + 23)) $((Y + 12)) click 1
e2e_wait_shot_equal "$E2E_DIR/full0.png" "$E2E_DIR/first-again.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
echo "closed, the tools panel was hidden, and Ctrl+T brought it back"
echo "1 passed, 0 failed"
