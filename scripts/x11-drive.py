#!/usr/bin/python3
"""Drives windows on an X server the way a user would, for the screenshot script: waits for a
window by its title, types keys into it (XTEST), and saves a screenshot of one or more windows
as PNG. Needs python3-xlib; run it with DISPLAY set.

  x11-drive.py wait TITLE SECONDS         exits 0 once a mapped window has that title
  x11-drive.py keys TITLE KEY...          focuses the window and types, e.g. Tab Down alt+e
  x11-drive.py shot OUT.png TITLE...      saves the smallest area holding all those windows
"""
import struct
import sys
import time
import zlib

from Xlib import X, XK, display
from Xlib.ext import xtest


def title_of(window):
    try:
        name = window.get_full_text_property(window.display.get_atom("_NET_WM_NAME"))
        return name or window.get_wm_name()
    except Exception:
        return None


def find(disp, title):
    """The mapped top-level window with the title, or None."""
    for window in disp.screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state == X.IsViewable and title_of(window) == title:
                return window
        except Exception:
            continue
    return None


def place(disp, window):
    geometry = window.get_geometry()
    origin = window.translate_coords(disp.screen().root, 0, 0)
    return -origin.x, -origin.y, geometry.width, geometry.height


def wait(disp, title, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if find(disp, title):
            return 0
        time.sleep(0.05)
    print("no window called %r" % title, file=sys.stderr)
    return 1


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


def keys(disp, title, sequence):
    window = find(disp, title)
    if not window:
        print("no window called %r" % title, file=sys.stderr)
        return 1
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    disp.sync()
    time.sleep(0.2)
    for key in sequence:
        press(disp, key)
    return 0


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
            print("no window called %r" % title, file=sys.stderr)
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
    if len(argv) < 3:
        raise SystemExit(__doc__)
    disp = display.Display()
    command = argv[1]
    if command == "wait":
        return wait(disp, argv[2], float(argv[3]))
    if command == "keys":
        return keys(disp, argv[2], argv[3:])
    if command == "shot":
        return shot(disp, argv[2], argv[3:])
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
