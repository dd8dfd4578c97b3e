#!/usr/bin/env bash
# Installs a build into a temporary prefix, moves the installed tree somewhere else and plays a
# shipped replay from there: the installed binary must find its content from its own place (not
# through the build's or the source tree's paths) and win the level.
#   tests/install/check-install.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "check-install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$tmp/installed" >"$tmp/install.log" || { cat "$tmp/install.log" >&2; fail "install failed"; }
mv "$tmp/installed" "$tmp/moved"
share="$tmp/moved/share/tumbleworks"
bin="$tmp/moved/bin/tumbleworks"
[ -x "$bin" ] || fail "no binary at bin/tumbleworks"
[ -d "$share/assets/Scenes" ] || fail "no assets under share/tumbleworks"
ls "$share/generated-assets"/*/*.wav >/dev/null 2>&1 || fail "no synthesised sounds under share/tumbleworks"

replay="$share/assets/Replays/L01_01.replay.json"
status=0
out=$(env -u TUMBLEWORKS_ASSETS -u TUMBLEWORKS_GENERATED_ASSETS \
    "$bin" --headless --frames 8000 --replay "$replay" --data-dir "$tmp/data" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
    printf '%s\n' "$out" | tail -20 >&2
    fail "the moved install's replay run exited with $status"
fi
grep -qF "assets: installed under $share" <<<"$out" || { printf '%s\n' "$out" | head -5 >&2; fail "the moved binary did not take its content from $share"; }
grep -q "level L01_01 success" <<<"$out" || fail "the replay did not win its level"
echo "check-install: the moved install plays L01_01 from $share"
