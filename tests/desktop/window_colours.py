#!/usr/bin/python3
"""Prints, as one line of JSON, the colours a program's window showed at its centre from the
moment it was shown, each change once, in the order they came: sampled as fast as X answers
for SECONDS. Usage: window_colours.py PID SECONDS (on the display of DISPLAY)."""
import json
import subprocess
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11  # noqa: E402


def shown_window(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", pid],
                           capture_output=True, text=True, check=False).stdout.split()
    return int(found[0]) if found else None


def main():
    pid, seconds = sys.argv[1], float(sys.argv[2])
    Gdk.init([])
    xid = None
    give_up = time.monotonic() + 30
    while xid is None and time.monotonic() < give_up:
        xid = shown_window(pid)
    if xid is None:
        sys.exit("the program showed no window")
    window = GdkX11.X11Window.foreign_new_for_display(Gdk.Display.get_default(), xid)
    colours = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        picture = Gdk.pixbuf_get_from_window(window, window.get_width() // 2,
                                             window.get_height() // 2, 1, 1)
        if picture is None:
            continue
        colour = "#%02x%02x%02x" % tuple(picture.get_pixels()[:3])
        if not colours or colours[-1] != colour:
            colours.append(colour)
    print(json.dumps(colours))


main()
