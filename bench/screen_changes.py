#!/usr/bin/python3
# Grabs the X screen every 50 ms and prints the times (s, from the first picture that differs from
# the empty screen) at which the picture changed: a window that keeps repainting something visible
# (a scrollbar fading out, a spinner) shows as a run of changes. Usage: screen_changes.py [seconds]
import hashlib
import sys
import time

import gi

gi.require_version('Gdk', '3.0')
from gi.repository import Gdk  # noqa: E402

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 8
root = Gdk.get_default_root_window()


def grab():
    picture = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
    return hashlib.md5(picture.get_pixels()).hexdigest()


empty = last = grab()
start = None
end = time.time() + 30
changes = []
while time.time() < end:
    now_seen = grab()
    now = time.time()
    if start is None:
        if now_seen != empty:
            start, last, end = now, now_seen, now + seconds
    elif now_seen != last:
        changes.append(round(now - start, 2))
        last = now_seen
    time.sleep(0.05)
print('no window appeared' if start is None else f'{len(changes)} changes, at {changes}')
