#!/usr/bin/python3
"""Waits for a top-level X11 window with the given title, gives it the keyboard focus and
types a key combination into it through the XTEST extension, as a user would; or, for KEYS
"close", asks it once to close the way a window manager does (WM_DELETE_WINDOW).
Usage: x11_press_keys.py TITLE TIMEOUT KEYS   (KEYS such as "alt+s", "alt+y" or "close")
Exit 0 when the window was found and the keys were sent."""
import os
import sys
import time

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
from x11_close_window import find_window  # noqa: E402


def main():
    title, timeout, keys = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    disp = display.Display()
    root = disp.screen().root
    deadline = time.monotonic() + timeout
    window = None
    while time.monotonic() < deadline and window is None:
        window = find_window(root, title)
        if window is None:
            time.sleep(0.1)
    if window is None:
        print(f"no window titled {title!r} appeared", file=sys.stderr)
        return 1
    time.sleep(0.5)
    if keys == "close":
        wm_protocols = disp.intern_atom("WM_PROTOCOLS")
        wm_delete = disp.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        disp.sync()
        print(f"asked {title!r} to close")
        return 0
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    disp.sync()
    time.sleep(0.3)
    names = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}
    codes = [disp.keysym_to_keycode(XK.string_to_keysym(names.get(k, k))) for k in keys.split("+")]
    for code in codes:
        xtest.fake_input(disp, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(disp, X.KeyRelease, code)
    disp.sync()
    print(f"sent {keys} to {title!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
