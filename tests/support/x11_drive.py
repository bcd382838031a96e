#!/usr/bin/python3
"""Drives windows on an X server the way a user and a window manager would, for the tests, the
screenshots and the benchmarks. Needs python3-xlib; run it with DISPLAY set. Exit 0 when done,
1 when the window did not appear in time.

  x11_drive.py wait TITLE SECONDS          until a mapped top-level window has that title
  x11_drive.py keys TITLE SECONDS KEY...   waits for it, focuses it and types each key through
                                           XTEST: Tab, Down, alt+e, shift+Tab, ...
  x11_drive.py close TITLE SECONDS [--once]
                                           waits for it and asks it to close (WM_DELETE_WINDOW);
                                           asks again while it stays, unless --once
  x11_drive.py shot OUT.png TITLE...       saves the smallest area holding all those windows
  x11_drive.py mapped TITLE SECONDS        prints "ready" once it listens, then "mapped NS"
                                           (wall clock, ns since the epoch) when such a window
                                           maps: the caller starts the program after "ready"
"""
import select
import struct
import sys
import time
import zlib

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

# A window that has just appeared may not take the focus or a close request yet.
SETTLE_SECONDS = 0.5


def title_of(window):
    try:
        name = window.get_full_text_property(window.display.get_atom("_NET_WM_NAME"))
        return name or window.get_wm_name()
    except Exception:
        return None  # the window went away meanwhile


def find(disp, title):
    """The mapped top-level window with the title, or None."""
    for window in disp.screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state == X.IsViewable and title_of(window) == title:
                return window
        except Exception:
            continue
    return None


def wait_for(disp, title, seconds):
    deadline = time.monotonic() + seconds
    while True:
        window = find(disp, title)
        if window or time.monotonic() >= deadline:
            break
        time.sleep(0.05)
    if not window:
        print("no window titled %r appeared" % title, file=sys.stderr)
    return window


def press(disp, key):
    """Types one key, with modifiers written first: alt+e, shift+Tab, ctrl+a."""
    *modifiers, name = key.split("+")
    names = {"alt": "Alt_L", "shift": "Shift_L", "ctrl": "Control_L"}
    codes = [disp.keysym_to_keycode(XK.string_to_keysym(names[m])) for m in modifiers]
    code = disp.keysym_to_keycode(XK.string_to_keysym(name))
    if not code:
        raise SystemExit("unknown key %r" % name)
    for modifier in codes:
        xtest.fake_input(disp, X.KeyPress, modifier)
    xtest.fake_input(disp, X.KeyPress, code)
    xtest.fake_input(disp, X.KeyRelease, code)
    for modifier in reversed(codes):
        xtest.fake_input(disp, X.KeyRelease, modifier)
    disp.sync()
    time.sleep(0.15)


def keys(disp, title, seconds, sequence):
    window = wait_for(disp, title, seconds)
    if not window:
        return 1
    time.sleep(SETTLE_SECONDS)
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    disp.sync()
    time.sleep(0.3)
    for key in sequence:
        press(disp, key)
    print("sent %s to %r" % (" ".join(sequence), title))
    return 0


def close(disp, title, seconds, once):
    window = wait_for(disp, title, seconds)
    if not window:
        return 1
    time.sleep(SETTLE_SECONDS)
    wm_protocols = disp.intern_atom("WM_PROTOCOLS")
    wm_delete = disp.intern_atom("WM_DELETE_WINDOW")
    # A close request that reaches the program while it is still busy starting can be dropped
    # by the toolkit under heavy load; ask again, as a user would click again.
    for attempt in range(1, 2 if once else 5):
        event = protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                             data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        try:
            window.send_event(event)
            disp.sync()
        except Exception:
            break  # the window is gone already
        print("asked %r to close (attempt %d)" % (title, attempt))
        if once:
            break
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if find(disp, title) is None:
                return 0
            time.sleep(0.2)
    return 0


def mapped(disp, title, seconds):
    root = disp.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    disp.sync()
    print("ready", flush=True)
    deadline = time.monotonic() + seconds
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


def place(disp, window):
    geometry = window.get_geometry()
    origin = window.translate_coords(disp.screen().root, 0, 0)
    return -origin.x, -origin.y, geometry.width, geometry.height


def png(path, width, height, rgb_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rgb_rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def shot(disp, path, titles):
    boxes = []
    for title in titles:
        window = find(disp, title)
        if not window:
            print("no window titled %r" % title, file=sys.stderr)
            return 1
        boxes.append(place(disp, window))
    # Within the screen: X refuses to read outside it.
    screen = disp.screen()
    left = max(0, min(b[0] for b in boxes))
    top = max(0, min(b[1] for b in boxes))
    right = min(screen.width_in_pixels, max(b[0] + b[2] for b in boxes))
    bottom = min(screen.height_in_pixels, max(b[1] + b[3] for b in boxes))
    width, height = right - left, bottom - top
    image = disp.screen().root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    stride = len(data) // height
    rows = []
    for y in range(height):
        line = data[y * stride:y * stride + width * 4]
        # 24-bit visuals come as B, G, R, unused.
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(bytes(rgb))
    png(path, width, height, rows)
    return 0


def main(argv):
    command, args = (argv[1], argv[2:]) if len(argv) >= 4 else (None, [])
    disp = display.Display() if command else None
    if command == "wait" and len(args) == 2:
        return 0 if wait_for(disp, args[0], float(args[1])) else 1
    if command == "keys" and len(args) >= 3:
        return keys(disp, args[0], float(args[1]), args[2:])
    if command == "close" and len(args) in (2, 3) and args[2:] in ([], ["--once"]):
        return close(disp, args[0], float(args[1]), once=args[2:] == ["--once"])
    if command == "shot" and len(args) >= 2:
        return shot(disp, args[0], args[1:])
    if command == "mapped" and len(args) == 2:
        return mapped(disp, args[0], float(args[1]))
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
