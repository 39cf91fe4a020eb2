#!/usr/bin/env bash
# The real editor under a real X server: its windows appear and the work area shows the sample.
set -euo pipefail
pullface=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"

e2e_start_x
e2e_start_editor "$pullface"

for title in "Pullface v5.95" "工具"; do
  xdotool search --name "^$title\$" >/dev/null || e2e_fail "no window titled $title"
done

# The title the window manager shows (_NET_WM_NAME) is the program's once: no display name added.
main=$(e2e_window "^Pullface v5\.95\$")
shown=$(xprop -id "$main" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[[ $shown == "Pullface v5.95" ]] || e2e_fail "the title shown is \"$shown\""
# The first start: four fifths of the 1280 x 900 screen, centred.
eval "$(xdotool getwindowgeometry --shell "$main")"
((WIDTH == 1024 && HEIGHT == 720 && X == 128 && Y == 90)) || e2e_fail "the main window is at ${X},${Y}, ${WIDTH} x ${HEIGHT}"

shot=$E2E_DIR/screen.png
e2e_screenshot "$shot"
# The sample's top-left area as shown in the work area must match the picture's own pixels.
e2e_expect_sample_shown "$shot"
echo "1 passed, 0 failed"
