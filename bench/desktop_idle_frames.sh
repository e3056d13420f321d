#!/bin/sh
# What the desktop window keeps repainting after it starts: the program in a new data folder under
# Xvfb with a window manager, the screen watched for 8 s from its first picture (screen_changes.py).
# A start that has settled changes the picture in its first half second and then no more.
# Usage: bench/desktop_idle_frames.sh [program]; GDK_SCALE and the like pass through.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/native/shell/desktop/zorpa}
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$program"
data=$(mktemp -d)
trap 'kill "$shell" "$wm" 2>/dev/null; rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data/data" XDG_CONFIG_HOME="$data/config" XDG_CACHE_HOME="$data/cache" XDG_STATE_HOME="$data/state"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" >/dev/null 2>&1 &
shell=$!
/usr/bin/python3 "$here/screen_changes.py" 8
