#!/usr/bin/python3
"""Reference tool for the tag engine's tests: makes test audio, tags MP3 files with mutagen
(the way common programs do) and prints what mutagen reads back.

  mutagen_tool.py pcm SECONDS OUT          16-bit stereo 44.1 kHz PCM of two sine tones
  mutagen_tool.py tag RECIPE FILE          tags FILE as the recipe says
  mutagen_tool.py set FILE NAME=VALUE...   sets ID3v2.3 frames (TIT2=..., TPE1=...)
  mutagen_tool.py dump FILE                prints key<TAB>hex(UTF-8 value) lines (FRAMES: the
                                           frame IDs of the ID3v2 tag as stored, comma-separated)
"""
import hashlib
import math
import struct
import sys

import mutagen.id3 as id3
from mutagen.mp3 import MP3

LATIN1 = {
    "TIT2": "Caf\u00e9 Title", "TPE1": "Artist", "TALB": "Album", "TPE2": "Band",
    "TRCK": "3/12", "TPOS": "1/2", "TYER": "2001", "TCON": "(17)Rock",
}
UNICODE = {
    "TIT2": "\u00dcn\u00efc\u00f6d\u00e9 \u65e5\u672c", "TPE1": "\u0410\u0440\u0442\u0438\u0441\u0442",
    "TALB": "\u0410\u043b\u044c\u0431\u043e\u043c", "TPE2": "\u0413\u0440\u0443\u043f\u043f\u0430",
    "TRCK": "7", "TPOS": "2", "TYER": "1999", "TCON": "Jazz",
}
LONG_TITLE = "A title far longer than thirty characters, kept whole"
LONG_ARTIST = "An artist name that does not fit ID3v1 either"


def pcm(seconds, out):
    rate = 44100
    frames = bytearray()
    for i in range(int(seconds * rate)):
        left = int(8000 * math.sin(2 * math.pi * 440 * i / rate))
        right = int(8000 * math.sin(2 * math.pi * 554 * i / rate))
        frames += struct.pack("<hh", left, right)
    with open(out, "wb") as f:
        f.write(frames)


def text_frames(values, encoding):
    return [getattr(id3, fid)(encoding=encoding, text=[value]) for fid, value in values.items()]


def save(path, frames, version):
    tags = id3.ID3()
    for frame in frames:
        tags.add(frame)
    tags.save(path, v2_version=version, v1=0)


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


def lyrics3v2(fields):
    block = b"LYRICSBEGIN"
    for fid, data in fields:
        block += fid + b"%05d" % len(data) + data
    return block + b"%06d" % len(block) + b"LYRICS200"


def tag(recipe, path):
    comment = id3.COMM(encoding=0, lang="eng", desc="", text=["A comment"])
    norm = id3.COMM(encoding=0, lang="eng", desc="iTunNORM", text=[" 00000200 00000300"])
    if recipe == "v23_latin1":
        save(path, text_frames(LATIN1, 0) + [comment, norm], 3)
    elif recipe == "v23_utf16":
        unicode_comment = id3.COMM(encoding=1, lang="eng", desc="", text=["\u041a\u043e\u043c\u043c\u0435\u043d\u0442"])
        save(path, [norm] + text_frames(UNICODE, 1) + [unicode_comment], 3)
    elif recipe == "v24_utf8_picture":
        picture = id3.APIC(encoding=3, mime="image/png", type=3, desc="cover", data=bytes(range(256)) * 80)
        values = dict(LATIN1, TIT2="\u00c9t\u00e9 " + "x" * 150)
        values.pop("TYER")
        frames = [picture] + text_frames(values, 3) + [id3.COMM(encoding=3, lang="eng", desc="", text=["\u20ac comment"]),
                                                     id3.TDRC(encoding=3, text=["2003-04-05"])]
        save(path, frames, 4)
    elif recipe == "itunes_comment_only":
        smpb = id3.COMM(encoding=0, lang="eng", desc="iTunSMPB", text=[" 00000000 00000210 000007E4"])
        save(path, text_frames({"TIT2": "Machine data", "TPE1": "Artist"}, 0) + [norm, smpb], 3)
    elif recipe in ("v1_only", "v11_only"):
        frames = {"TIT2": id3.TIT2(text=["V1 Title"]), "TPE1": id3.TPE1(text=["V1 Artist"]),
                  "TALB": id3.TALB(text=["V1 Album"]), "TDRC": id3.TDRC(text=["1987"]),
                  "TCON": id3.TCON(text=["Blues"]), "COMM": id3.COMM(lang="eng", desc="", text=["v1 note"])}
        if recipe == "v11_only":
            frames["TRCK"] = id3.TRCK(text=["5"])
        append(path, id3.MakeID3v1(frames))
    elif recipe == "lyrics3v2":
        save(path, text_frames({"TALB": "Album"}, 0), 3)
        append(path, lyrics3v2([(b"IND", b"00"), (b"ETT", LONG_TITLE.encode()), (b"EAR", LONG_ARTIST.encode())]))
        frames = {"TIT2": id3.TIT2(text=[LONG_TITLE]), "TPE1": id3.TPE1(text=[LONG_ARTIST]),
                  "TCON": id3.TCON(text=["Pop"])}
        append(path, id3.MakeID3v1(frames))
    else:
        sys.exit("unknown recipe " + recipe)


def set_frames(path, assignments):
    try:
        tags = id3.ID3(path)
    except id3.ID3NoHeaderError:
        tags = id3.ID3()
    for assignment in assignments:
        name, value = assignment.split("=", 1)
        tags.add(getattr(id3, name)(encoding=1, text=[value]))
    tags.save(path, v2_version=3, v1=1)


def first_text(tags, fid):
    frame = tags.get(fid)
    return str(frame.text[0]) if frame is not None and frame.text else ""


def dump(path):
    audio = MP3(path)
    tags = audio.tags or {}
    values = {key: first_text(tags, key) for key in ("TIT2", "TPE1", "TALB", "TPE2", "TRCK", "TPOS")}
    values["YEAR"] = first_text(tags, "TYER") or first_text(tags, "TDRC")
    urls = tags.getall("WOAR") if tags else []
    values["WOAR"] = urls[0].url if urls else ""
    raw = id3.ID3(path, translate=False) if audio.tags is not None else {}
    values["FRAMES"] = ",".join(sorted({key[:4] for key in raw.keys()}))
    genre = tags.get("TCON")
    values["GENRE"] = genre.genres[0] if genre is not None and genre.genres else ""
    comments = [f for f in (tags.getall("COMM") if tags else []) if f.desc == ""]
    values["COMM"] = str(comments[-1].text[0]) if comments and comments[-1].text else ""
    pictures = tags.getall("APIC") if tags else []
    values["APIC"] = hashlib.sha1(pictures[0].data).hexdigest() if pictures else ""
    values["LENGTH"] = "%.6f" % audio.info.length
    values["VERSION"] = "%d.%d" % audio.tags.version[:2] if audio.tags is not None else ""
    for key, value in values.items():
        print("%s\t%s" % (key, value.encode("utf-8").hex()))


def main():
    command = sys.argv[1]
    if command == "pcm":
        pcm(float(sys.argv[2]), sys.argv[3])
    elif command == "tag":
        tag(sys.argv[2], sys.argv[3])
    elif command == "set":
        set_frames(sys.argv[2], sys.argv[3:])
    elif command == "dump":
        dump(sys.argv[2])
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
