#!/usr/bin/env bash
# `cmake --install` lays out the programs, a valid menu entry with the picture types, the icons,
# the AppStream metainfo, the manual pages, the copyright and changelog, and the batch tool's bash
# completion; `cpack -G DEB` packs the same under /usr with its dependencies worked out, and lintian
# finds nothing wrong with the package.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^project(Pullface VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")

installed=(bin/pullface bin/pullface-cli libexec/pullface/pullface-decoder share/applications/org.pullface.Pullface.desktop
  share/metainfo/org.pullface.Pullface.metainfo.xml share/icons/hicolor/scalable/apps/pullface.svg
  share/man/man1/pullface.1.gz share/man/man1/pullface-cli.1.gz share/doc/pullface/copyright
  share/doc/pullface/changelog.gz share/bash-completion/completions/pullface-cli)
for size in 16 24 32 48 64 128 256; do installed+=("share/icons/hicolor/${size}x${size}/apps/pullface.png"); done

cmake --install "$build" --prefix "$dest/usr" >/dev/null
for f in "${installed[@]}"; do
  [[ -e $dest/usr/$f ]] || fail "$f not installed"
done
# The installed batch tool finds its picture decoder in the libexec folder and opens through it.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen env -u PULLFACE_DECODER \
  "$dest/usr/bin/pullface-cli" "$(dirname "$0")/data/photos/face-small.jpg" "$dest/opened.png" ||
  fail "the installed pullface-cli cannot open a picture"
[[ $(identify -format %wx%h "$dest/opened.png") == $(identify -format %wx%h "$(dirname "$0")/data/photos/face-small.jpg") ]] ||
  fail "the installed pullface-cli opened the picture at the wrong size"
# The editor answers --help and --version with no display at all, as help2man calls it.
for word in --help --version; do
  ASAN_OPTIONS=detect_leaks=0 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$dest/usr/bin/pullface" "$word" >"$dest/editor$word" 2>"$dest/editor$word.err" ||
    { cat "$dest/editor$word.err" >&2; fail "pullface $word failed without a display"; }
done
[[ $(head -1 "$dest/editor--help") == 'Usage: pullface [FILE]' ]] || fail "pullface --help: $(head -1 "$dest/editor--help")"
grep -q -- '--version' "$dest/editor--help" || fail "pullface --help does not list --version"
cli_version=$(ASAN_OPTIONS=detect_leaks=0 "$dest/usr/bin/pullface-cli" --version)
[[ $(cat "$dest/editor--version") == "pullface ${cli_version#pullface-cli }" ]] ||
  fail "pullface --version: $(cat "$dest/editor--version"), pullface-cli --version: $cli_version"

# The steps, as the batch tool lists them.
steps=$(ASAN_OPTIONS=detect_leaks=0 "$dest/usr/bin/pullface-cli" --help |
  awk '/^  step and arguments/ { t = 1; next } t && /^$/ { exit } t { print $1 }' | LC_ALL=C sort | tr '\n' ' ')
[[ $steps == *"caricature "*"expand "*"twist-left "* ]] || fail "no step names in pullface-cli --help: $steps"
# Both manual pages read with man, without a warning, each with its program's usage and options.
for page in pullface pullface-cli; do
  file=$dest/usr/share/man/man1/$page.1.gz
  [[ $(gzip -dc "$file" | head -c 1) ]] || fail "$page.1.gz is empty"
  MANWIDTH=100 man --warnings -l "$file" 2>"$dest/man.err" | col -b >"$dest/$page.txt" ||
    fail "man -l $page.1.gz failed"
  [[ ! -s $dest/man.err ]] || { cat "$dest/man.err" >&2; fail "man warns about $page.1"; }
  for text in NAME SYNOPSIS "$page [" --help --version 'SEE ALSO'; do
    grep -qF -- "$text" "$dest/$page.txt" || fail "the manual page $page(1) has no '$text'"
  done
done
for step in $steps; do
  grep -q "^ *$step\b" "$dest/pullface-cli.txt" || fail "pullface-cli(1) does not list the step $step"
done
gzip -dc "$dest/usr/share/doc/pullface/changelog.gz" | head -1 | grep -qF "pullface ($version)" ||
  fail "the changelog's first entry is not version $version"

# The batch tool's completion, as bash-completion loads it: options, step names after OUTPUT (as
# --help lists them), and picture files of the types read for INPUT and of those written for OUTPUT.
mkdir "$dest/files" "$dest/files/folder"
touch "$dest/files/face.jpg" "$dest/files/face.emf" "$dest/files/notes.txt"
completions=$(cd "$dest/files" && ASAN_OPTIONS=detect_leaks=0 PATH="$dest/usr/bin:$PATH" bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  complete_at() {  # the words typed, the last one being completed
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    COMPREPLY=(); _pullface_cli pullface-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s|" "$*"; printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "; echo
  }
  complete_at pullface-cli --
  complete_at pullface-cli --zoom 50 --pr
  complete_at pullface-cli in.jpg out.png twist-
  complete_at pullface-cli in.jpg out.png expand 10 10 cari
  complete_at pullface-cli in.jpg out.png ""
  complete_at pullface-cli --zoom 50 ""
  complete_at pullface-cli face.jpg ""
  complete_at pullface-cli -- f
  complete_at pullface-cli --out-dir folder face.jpg ""
  complete_at pullface-cli --steps steps.txt --ty
  complete_at pullface-cli --out-dir folder --type ""
  complete_at pullface-cli --out-dir ""
  complete_at pullface-cli --print-faces ""
  complete_at pullface-cli --print-faces face.jpg ""
' completion "$dest/usr/share/bash-completion/completions/pullface-cli") || fail "the completion failed"
expected="pullface-cli --|-- --help --out-dir --overwrite --print-faces --print-steps --steps --type --version --zoom 
pullface-cli --zoom 50 --pr|--print-steps 
pullface-cli in.jpg out.png twist-|twist-left twist-right 
pullface-cli in.jpg out.png expand 10 10 cari|caricature 
pullface-cli in.jpg out.png |$steps
pullface-cli --zoom 50 |face.emf face.jpg folder 
pullface-cli face.jpg |face.jpg folder 
pullface-cli -- f|face.emf face.jpg folder 
pullface-cli --out-dir folder face.jpg |face.emf face.jpg folder 
pullface-cli --steps steps.txt --ty|--type 
pullface-cli --out-dir folder --type |bmp jpg png wmf 
pullface-cli --out-dir |folder 
pullface-cli --print-faces |face.emf face.jpg folder 
pullface-cli --print-faces face.jpg | "
[[ $completions == "$expected" ]] || fail "pullface-cli's completion gave
$completions
expected
$expected"

for size in 16 32 48 256; do
  png=$dest/usr/share/icons/hicolor/${size}x${size}/apps/pullface.png
  [[ -s $png ]] || fail "no ${size}px icon"
  [[ $(identify -format %wx%h "$png") == "${size}x${size}" ]] || fail "${size}px icon has the wrong size"
done
desktop=$dest/usr/share/applications/org.pullface.Pullface.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
for type in image/jpeg image/bmp image/gif image/vnd.microsoft.icon image/png image/wmf image/emf; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "$type missing from the desktop entry"
done
for key in Name GenericName Comment Keywords; do
  grep -q "^$key\[zh_CN\]=." "$desktop" || fail "the desktop entry has no $key[zh_CN]"
done
metainfo=$dest/usr/share/metainfo/org.pullface.Pullface.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$dest/validate.log" 2>&1 ||
  { cat "$dest/validate.log" >&2; fail "the metainfo is not valid"; }
for tag in '<launchable type="desktop-id">org.pullface.Pullface.desktop</launchable>' '<content_rating' \
  '<release version="' '<screenshot type="default">' '<category>Graphics</category>' '<summary>'; do
  grep -qF "$tag" "$metainfo" || fail "the metainfo has no $tag"
done
# Every text of the metainfo in English has its Simplified Chinese beside it.
python3 - "$metainfo" <<'PY' || fail "the metainfo is not translated throughout"
import sys, xml.etree.ElementTree as ET
lang = '{http://www.w3.org/XML/1998/namespace}lang'
root = ET.parse(sys.argv[1]).getroot()
for parent in root.iter():
    for tag in ('name', 'summary', 'p', 'li', 'caption', 'keyword'):
        kids = [k for k in parent if k.tag == tag]
        english = [k for k in kids if lang not in k.attrib]
        chinese = [k for k in kids if k.get(lang) == 'zh-CN']
        if len(english) != len(chinese):
            sys.exit(f"<{parent.tag}>: {len(english)} <{tag}> in English, {len(chinese)} in zh-CN")
PY
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

# The Debian package: the same files under /usr, nothing else, and its control fields.
(cd "$dest" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dest/pkg" >"$dest/cpack.log" 2>&1) ||
  { cat "$dest/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$dest"/pkg/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
[[ $(basename "$deb") == pullface_${version}_amd64.deb ]] || fail "unexpected package name $(basename "$deb")"
mapfile -t packed < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
mapfile -t expected < <(printf 'usr/%s\n' "${installed[@]}" | sort)
[[ "${packed[*]}" == "${expected[*]}" ]] ||
  fail "the package holds: ${packed[*]}; expected: ${expected[*]}"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == pullface ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == graphics ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer: $(field Maintainer)"
[[ $(field Description) == *caricature* && $(field Description | wc -l) -gt 3 ]] ||
  fail "Description: $(field Description)"
depends=$(field Depends)
for lib in libqt6widgets6 libqt6svg6 libjpeg62-turbo libgif7 libwmf fonts-wqy-microhei libdlib19.1 libdlib-data; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
# What Debian expects of a package: lintian finds no error and no warning.
lintian --allow-root --fail-on error,warning --display-info "$deb" >"$dest/lintian.log" 2>&1 ||
  { cat "$dest/lintian.log" >&2; fail "lintian finds fault with the package"; }
[[ $(field Description | head -1) != *pullface* ]] || fail "the synopsis repeats the name: $(field Description | head -1)"
mkdir "$dest/x"
dpkg-deb -x "$deb" "$dest/x"
appstreamcli validate --no-net "$dest/x/usr/share/metainfo/org.pullface.Pullface.metainfo.xml" >/dev/null ||
  fail "the packed metainfo is not valid"
echo "1 passed, 0 failed"
