#!/usr/bin/python3
"""Waits for a top-level X11 window with the given title, then asks it to close the way a
window manager does (WM_DELETE_WINDOW). Exit 0 when the window was found and asked to close."""
import sys
import time

from Xlib import X, display, protocol


def find_window(root, title):
    for child in root.query_tree().children:
        try:
            if child.get_wm_name() == title and child.get_attributes().map_state == X.IsViewable:
                return child
        except Exception:
            continue  # the window went away while we looked at it
    return None


def main():
    title, timeout = sys.argv[1], float(sys.argv[2])
    disp = display.Display()
    root = disp.screen().root
    deadline = time.monotonic() + timeout
    window = None
    while time.monotonic() < deadline and window is None:
        window = find_window(root, title)
        if window is None:
            time.sleep(0.2)
    if window is None:
        print(f"no window titled {title!r} appeared", file=sys.stderr)
        return 1
    # Let start-up finish its queued work before closing.
    time.sleep(1.0)
    wm_protocols = disp.intern_atom("WM_PROTOCOLS")
    wm_delete = disp.intern_atom("WM_DELETE_WINDOW")
    # A close request that reaches the program while it is still busy starting can be
    # dropped by the toolkit under heavy load; ask again, as a user would click again.
    for attempt in range(1, 5):
        event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        try:
            window.send_event(event)
            disp.flush()
        except Exception:
            break  # the window is gone already
        print(f"asked window {title!r} to close (attempt {attempt})")
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if find_window(root, title) is None:
                return 0
            time.sleep(0.2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
