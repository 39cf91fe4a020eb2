#!/usr/bin/env bash
# The editor speaks the locale's language: under an English locale its windows, menus and panel
# are English, under a Chinese one Chinese (the captions the editor always had). Checked by the
# windows' titles and by screenshots of the File and Help menus opened with the pointer and keys.
# PULLFACE_SHOTS keeps the screenshots (languages-en-*.png, languages-zh_CN-*.png).
set -euo pipefail
pullface=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"

e2e_start_x

# named TITLE: the id of the visible window whose title is TITLE, waiting up to 10 s. The title is
# read from _NET_WM_NAME (UTF-8): the Latin-1 WM_NAME that xdotool searches
# can't carry Chinese where the locale named is not installed, as on a test machine.
named() {
  local w
  for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      [[ $(xprop -id "$w" _NET_WM_NAME 2>/dev/null) == "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]] && { echo "$w"; return 0; }
    done
    sleep 0.2
  done
  e2e_fail "no window titled $1"
}

# run LOCALE CODE TOOLS SIZE ABOUT: starts the editor with LANG and LC_ALL set to LOCALE (and no
# LANGUAGE), expects the tools panel, the size dialog and the about box titled TOOLS, SIZE and ABOUT,
# and takes the screenshots of the menus as $E2E_DIR/CODE-file.png and CODE-help.png.
run() {
  local locale=$1 code=$2 tools=$3 size=$4 about=$5
  e2e_start_editor env -u LANGUAGE LANG="$locale" LC_ALL="$locale" "$pullface"
  E2E_MAIN=$(e2e_window "$E2E_MAIN_TITLE")
  named "$tools" >/dev/null
  e2e_geometry "$E2E_MAIN" MAIN
  xdotool mousemove $((MAIN_X + MAIN_W / 2)) $((MAIN_Y + MAIN_H - 8))
  e2e_shot_settled "$E2E_DIR/$code-start.png" "$MAIN_X" "$MAIN_Y" "$MAIN_W" "$MAIN_H"

  # Picture size (Ctrl+E): its dialog's title.
  e2e_keys ctrl+e
  local dialog
  dialog=$(named "$size")
  e2e_close_window "$dialog"
  e2e_wait_until "the size dialog closes" 20 bash -c "! xdotool search --onlyvisible --name . | grep -qx $dialog"

  # The File menu opened with a click on its title: its items drop below the menu bar.
  local menu=($MAIN_X $((MAIN_Y + 20)) 200 90)
  xdotool mousemove $((MAIN_X + 15)) $((MAIN_Y + 10)) click 1
  e2e_wait_shot_changed "$E2E_DIR/$code-start.png" "$E2E_DIR/$code-file.png" "${menu[@]}"
  e2e_keep_shot "languages-$code-file" "$E2E_DIR/$code-file.png"
  # Along the menu bar to Help (two to the right, its first item chosen), down to Language and
  # into it (the language in use checked); back up to About, opened with Return.
  xdotool key Right Right
  sleep 0.5
  xdotool key Down Down Down Right
  sleep 0.5
  e2e_screenshot "$E2E_DIR/$code-help.png"
  e2e_keep_shot "languages-$code-help" "$E2E_DIR/$code-help.png"
  xdotool key Left Up Return
  local box
  box=$(named "$about")
  e2e_close_window "$box"

  e2e_keys ctrl+q
  e2e_wait_exit "$(e2e_editor_pid)" 30
}

run en_US.UTF-8 en Tools "Picture size" "About us"
run zh_CN.UTF-8 zh_CN 工具 图片大小 关于我们

# The same windows in the same places: the menus' texts differ between the languages.
e2e_region_differs "$E2E_DIR/en-file.png" "$E2E_DIR/zh_CN-file.png" "$MAIN_X" $((MAIN_Y + 20)) 200 90 200 \
  || e2e_fail "the File menu looks the same in English and in Chinese"
e2e_region_differs "$E2E_DIR/en-help.png" "$E2E_DIR/zh_CN-help.png" "$MAIN_X" "$MAIN_Y" 300 130 200 \
  || e2e_fail "the Help menu looks the same in English and in Chinese"
echo "2 passed, 0 failed"
