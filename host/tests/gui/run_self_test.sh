#!/usr/bin/env bash
# Runs the real WebKitGTK window in its self-test mode under Xvfb and checks
# what it reports and what it left on disk.
#   run_self_test.sh <inkwarden executable> normal|hang
set -euo pipefail
exe=$(realpath "$1")
scenario=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/docs"
printf '# Inkwarden self-test\n' > "$work/docs/notes.md"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
       XDG_CACHE_HOME="$work/home/cache" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

fail() { echo "FAILED: $*"; echo "--- output ---"; cat "$work/out"; exit 1; }

cd "$work"
status=0
if [ "$scenario" = hang ]; then
  timeout 100 xvfb-run -a "$exe" --self-test=hang > "$work/out" 2>&1 || status=$?
else
  # A relative path, as a file manager or shell would pass it.
  timeout 100 xvfb-run -a "$exe" --self-test docs/notes.md > "$work/out" 2>&1 || status=$?
fi
cat "$work/out"
[ "$status" -eq 0 ] || fail "exit status $status"

if [ "$scenario" = hang ]; then
  grep -q "the page did not answer the close request" "$work/out" || fail "no forced close"
  grep -q "closed by forced; OK" "$work/out" || fail "window not force-closed"
  exit 0
fi

notes=$(realpath "$work/docs/notes.md")
grep -qF "PASS command-line file reaches the page: $notes" "$work/out" || fail "pending path did not reach the page"
grep -q "close request held for the page" "$work/out" || fail "close request was not held"
grep -q "closed by page; OK" "$work/out" || fail "the page did not close the window"
[ "$(cat "$work/docs/written-by-page.md")" = "Écrit par la page" ] || fail "written-by-page.md"
[ "$(cat "$work/docs/saved-on-close.md")" = "saved" ] || fail "save during the held close missing"
printf '{\n  "mdFileAssociationEnabled": false\n}' | cmp -s - "$work/home/config/org.inkwarden.Inkwarden/desktop-settings.json" \
  || fail "settings file"
[ -f "$work/home/data/org.inkwarden.Inkwarden/local_files/escape.png" ] || fail "save_local_file target"
[ ! -e "$work/escape.png" ] && [ ! -e "$work/home/escape.png" ] || fail "save_local_file escaped its folder"
[ -d "$work/home/data/org.inkwarden.Inkwarden/webkit" ] || fail "website data not under the data folder"
echo "window self-test ($scenario): all checks passed"
