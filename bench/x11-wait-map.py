#!/usr/bin/python3
"""Waits until a top-level X11 window with the given title is mapped and prints
"mapped NS" (wall clock, ns since the epoch) at that moment. Prints "ready" once it listens,
so the caller starts the program only then. Exit 1 when no such window maps in time.

Usage: x11-wait-map.py TITLE TIMEOUT_SECONDS
"""
import select
import sys
import time

from Xlib import X, display


def title_of(window):
    try:
        return window.get_full_text_property(window.display.get_atom("_NET_WM_NAME")) \
            or window.get_wm_name()
    except Exception:
        return None  # the window went away meanwhile


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    title, timeout = sys.argv[1], float(sys.argv[2])
    disp = display.Display()
    root = disp.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    disp.sync()
    print("ready", flush=True)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not disp.pending_events():
            select.select([disp.fileno()], [], [], max(0.0, deadline - time.monotonic()))
            if not disp.pending_events():
                continue
        event = disp.next_event()
        if event.type == X.MapNotify and title_of(event.window) == title:
            print("mapped %d" % time.time_ns(), flush=True)
            return 0
    print("no window titled %r was mapped" % title, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
