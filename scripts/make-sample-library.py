#!/usr/bin/python3
"""Makes a small music folder that looks like a real one, for screenshots and trying the
program by hand: MP3s encoded by lame and tagged by mutagen (album artists, albums, track and
disc numbers, genres, years; names with accents and one very long title).

Usage: make-sample-library.py FOLDER [--big N]
  --big N   also N long tracks of about 40 MB each (their copy to a player takes a while,
            so a sync can be watched in progress)
Needs: lame and python3-mutagen (Debian packages).
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

from mutagen import id3

ALBUMS = [
    ("Aurora Field", "Northern Lights", "2004", "Rock",
     ["Polar Dawn", "Ice Harbour", "Midnight Sun", "Quiet Fjord"]),
    ("Luna Tide", "Night Swim", "2011", "Electronic",
     ["Undertow", "Salt", "Moonwater", "Lighthouse", "Tidal Clock"]),
    ("Zoë & the Überband", "Café Sessions (Live in Zürich)", "1999", "Jazz",
     ["Ouverture", "Señorita", "Smörgåsbord", "Naïve Waltz"]),
    ("Various Artists", "A Compilation With A Rather Long Album Title", "2019", "Pop",
     ["An Exceptionally Long Song Title That Needs A Wide Column", "Short", "Mid-Length Title"]),
]


def tone(path, seconds, hertz):
    """A stereo sine tone of the given length, encoded at 128 kbit/s."""
    rate = 44100
    with tempfile.NamedTemporaryFile(suffix=".raw", delete=False) as raw:
        for i in range(int(rate * seconds)):
            sample = int(5000 * math.sin(2 * math.pi * hertz * i / rate))
            raw.write(struct.pack("<hh", sample, sample))
    try:
        subprocess.run(["lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed",
                        "--little-endian", "-b", "128", raw.name, path], check=True)
    finally:
        os.unlink(raw.name)


def tag(path, artist, album, year, genre, title, track, total):
    tags = id3.ID3()
    wide = any(ord(c) > 127 for c in artist + album + title)
    encoding = 1 if wide else 0
    tags.add(id3.TIT2(encoding=encoding, text=title))
    tags.add(id3.TPE1(encoding=encoding, text=artist))
    tags.add(id3.TPE2(encoding=encoding, text=artist))
    tags.add(id3.TALB(encoding=encoding, text=album))
    tags.add(id3.TRCK(encoding=0, text="%d/%d" % (track, total)))
    tags.add(id3.TPOS(encoding=0, text="1/1"))
    tags.add(id3.TCON(encoding=0, text=genre))
    tags.add(id3.TDRC(encoding=0, text=year))
    tags.save(path, v2_version=3 if track % 2 else 4)


def big_tracks(folder, count):
    """Long mixes made of one encoded minute repeated: MPEG frames join without a seam."""
    os.makedirs(folder, exist_ok=True)
    minute = os.path.join(folder, ".minute.mp3")
    tone(minute, 60, 220)
    with open(minute, "rb") as f:
        frames = f.read()
    os.unlink(minute)
    for n in range(1, count + 1):
        path = os.path.join(folder, "%02d Long Mix %d.mp3" % (n, n))
        with open(path, "wb") as f:
            for _ in range(40):
                f.write(frames)
        tag(path, "DJ Sample", "Long Mixes", "2021", "Dance", "Long Mix %d" % n, n, count)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--big", type=int, default=0)
    args = parser.parse_args()
    for artist, album, year, genre, titles in ALBUMS:
        folder = os.path.join(args.folder, artist, album)
        os.makedirs(folder, exist_ok=True)
        for track, title in enumerate(titles, 1):
            path = os.path.join(folder, "%02d %s.mp3" % (track, title))
            tone(path, 2 + track % 3, 220 + 55 * track)
            tag(path, artist, album, year, genre, title, track, len(titles))
    if args.big:
        big_tracks(os.path.join(args.folder, "DJ Sample", "Long Mixes"), args.big)
    return 0


if __name__ == "__main__":
    sys.exit(main())
