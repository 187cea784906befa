#!/usr/bin/env bash
# What "cmake --install" puts on a Linux system, as a package ships it: the
# settings as the system's default in /etc/xdg, the desktop files named by
# the one application id, and no large file. desktop-file-validate and
# appstreamcli check the installed desktop and AppStream files where they
# are installed (the test packages have them).
set -uo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
root=$(mktemp -d "${TMPDIR:-/tmp}/tw-install.XXXXXX")
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$TW_BUILD_DIR" --prefix /usr >"$root.log" 2>&1 || { cat "$root.log" >&2; rm -f "$root.log"; fail "cmake --install failed"; }
rm -f "$root.log"

icon="$root/etc/xdg/trackwright/trackwright.info"
[ -f "$icon" ] || fail "no settings in /etc/xdg/trackwright"
grep -qx "DEVICENAME=/dev/sr0" "$icon" || fail "the installed settings do not name /dev/sr0"
grep -qx "HELPFILE=/usr/share/doc/trackwright/trackwright.html" "$icon" || fail "the installed settings' HELPFILE"
[ ! -e "$root/usr/bin/trackwright.info" ] || fail "settings beside the installed program"

for f in "usr/share/applications/$TW_APP_ID.desktop" "usr/share/metainfo/$TW_APP_ID.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$TW_APP_ID.svg" "usr/share/solid/actions/trackwright-audio-cd.desktop" \
    usr/share/man/man1/trackwright.1 usr/share/man/man1/trackwright-discid.1 \
    usr/share/man/man1/trackwright-collection.1 usr/bin/trackwright-discid usr/bin/trackwright-collection \
    usr/share/trackwright/discs/sample.toc \
    usr/share/trackwright/discs/three-tracks-cdrdao.toc; do
    [ -s "$root/$f" ] || fail "$f is not installed"
done
desktop="$root/usr/share/applications/$TW_APP_ID.desktop"
grep -qx "Exec=trackwright %u" "$desktop" || fail "the desktop file does not hand the disc over"
grep -qx "Icon=$TW_APP_ID" "$desktop" || fail "the desktop file's icon is not the application id"
grep -q "<launchable type=\"desktop-id\">$TW_APP_ID.desktop</launchable>" \
    "$root/usr/share/metainfo/$TW_APP_ID.metainfo.xml" || fail "the metainfo does not launch the desktop file"

# Beside the programs (which carry debug information in this build), nothing
# near a megabyte: no disc image's audio data above all.
large=$(find "$root" -path "$root/usr/bin" -prune -o -type f -size +1024k -print)
[ -z "$large" ] || fail "large files installed: $large"

skipped=0
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $TW_APP_ID.desktop"
else
    echo "desktop-file-validate is not installed"; skipped=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/$TW_APP_ID.metainfo.xml" ||
        fail "appstreamcli refuses $TW_APP_ID.metainfo.xml"
else
    echo "appstreamcli is not installed"; skipped=1
fi
[ "$skipped" -eq 0 ] || exit 77
echo PASS
