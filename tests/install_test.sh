#!/usr/bin/env bash
# `cmake --install` lays out the programs, a valid menu entry with the picture types, the icons and
# the AppStream metainfo; `cpack -G DEB` packs the same under /usr with its dependencies worked out.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

installed=(bin/pullface bin/pullface-cli libexec/pullface/pullface-decoder share/applications/org.pullface.Pullface.desktop
  share/metainfo/org.pullface.Pullface.metainfo.xml share/icons/hicolor/scalable/apps/pullface.svg)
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
metainfo=$dest/usr/share/metainfo/org.pullface.Pullface.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$dest/validate.log" 2>&1 ||
  { cat "$dest/validate.log" >&2; fail "the metainfo is not valid"; }
for tag in '<launchable type="desktop-id">org.pullface.Pullface.desktop</launchable>' '<content_rating' \
  '<release version="' '<screenshot type="default">' '<category>Graphics</category>' '<summary>'; do
  grep -qF "$tag" "$metainfo" || fail "the metainfo has no $tag"
done
version=$(sed -n 's/^project(Pullface VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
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
for lib in libqt6widgets6 libqt6svg6 libjpeg62-turbo libgif7 libwmf fonts-wqy-microhei; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
mkdir "$dest/x"
dpkg-deb -x "$deb" "$dest/x"
appstreamcli validate --no-net "$dest/x/usr/share/metainfo/org.pullface.Pullface.metainfo.xml" >/dev/null ||
  fail "the packed metainfo is not valid"
echo "1 passed, 0 failed"
