#!/usr/bin/env bash
# Every text of the editor marked for translation is translated in every language, and nothing else
# is there: lupdate run over the code into copies of translations/*.ts must change nothing, and no
# entry may be unfinished, empty or left over.
# Usage: translations_test.sh LUPDATE SOURCE_DIR DIR...   (DIR: the folders whose texts are translated)
set -euo pipefail
lupdate=$1 source=$2
shift 2
work=$(mktemp -d /tmp/pullface-ts.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$source"
status=0
copies=()
for ts in translations/*.ts; do
  cp "$ts" "$work/"
  copies+=("$work/$(basename "$ts")")
done
((${#copies[@]} >= 2)) || { echo "FAIL: no translations found in $source/translations" >&2; exit 1; }
"$lupdate" -silent -locations none -no-obsolete -no-ui-lines -I src "$@" -ts "${copies[@]}"
for ts in translations/*.ts; do
  name=$(basename "$ts")
  if ! diff -u "$ts" "$work/$name" >"$work/$name.diff"; then
    echo "FAIL: $name differs from the texts in the code (run scripts/update-translations and translate):" >&2
    cat "$work/$name.diff" >&2
    status=1
  fi
  # Unfinished, vanished or obsolete entries, and finished ones with nothing in them.
  if grep -nE '<translation type=|<translation>\s*</translation>|<translation/>' "$ts" >&2; then
    echo "FAIL: $name has entries without a translation (above)" >&2
    status=1
  fi
  messages=$(grep -c '<message' "$ts" || true)
  ((messages > 0)) || { echo "FAIL: $name holds no texts" >&2; status=1; }
  echo "$name: $messages texts"
done
exit $status
