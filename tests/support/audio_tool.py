#!/usr/bin/python3
"""Real audio files for the tests: tones encoded by lame or GStreamer, tagged and read back by
mutagen, the independent tools our tag engine and formats are checked against.

  audio_tool.py pcm SECONDS OUT                 16-bit stereo 44.1 kHz PCM of two sine tones
  audio_tool.py mp3 OUT SECONDS KHZ CHANNELS [LAME OPTION...]
                                                that tone (440 Hz alone in mono) through lame
  audio_tool.py make FORMAT PATH SECONDS [key=value ...]
                                                a tone through GStreamer (flac ogg opus m4a wav
                                                mp3), tagged with mutagen's easy keys
  audio_tool.py tag RECIPE FILE                 tags an MP3 as the recipe says
  audio_tool.py dump FILE                       what mutagen reads from an MP3: key<TAB>hex(UTF-8
                                                value) lines (FRAMES: the frame IDs of the
                                                ID3v2 tag as stored, comma-separated)
  audio_tool.py read PATH                       one JSON object: the easy tags and the length
"""
import array
import hashlib
import json
import math
import subprocess
import sys

import mutagen
import mutagen.id3 as id3
from mutagen.easyid3 import EasyID3
from mutagen.mp3 import MP3

TONES = (440, 554)


def tone(seconds, rate, channels):
    """Little-endian 16-bit PCM. Whole-hertz tones repeat every second: one is made, then copied."""
    second = array.array("h")
    for i in range(rate):
        for hertz in TONES[:channels]:
            second.append(int(8000 * math.sin(2 * math.pi * hertz * i / rate)))
    if sys.byteorder != "little":
        second.byteswap()
    frames = int(round(seconds * rate))
    whole, rest = divmod(frames, rate)
    data = second.tobytes()
    return data * whole + data[:rest * channels * 2]


def pcm(seconds, out):
    with open(out, "wb") as f:
        f.write(tone(seconds, 44100, 2))


def mp3(out, seconds, kilohertz, channels, options):
    command = ["lame", "--quiet", "-r", "-s", kilohertz, "--bitwidth", "16", "--signed", "--little-endian"]
    if channels == 1:
        command += ["-m", "m"]
    data = tone(seconds, int(round(float(kilohertz) * 1000)), channels)
    subprocess.run(command + options + ["-", out], input=data, check=True, stderr=subprocess.DEVNULL)


ENCODERS = {
    "flac": "flacenc",
    "ogg": "vorbisenc ! oggmux",
    "opus": "opusenc ! oggmux",
    "m4a": "avenc_aac ! mp4mux",
    "wav": "wavenc",
    "mp3": "lamemp3enc ! xingmux",
}
KEYS = ["title", "artist", "albumartist", "album", "tracknumber", "discnumber", "date", "genre"]
FRAMES = {"title": "TIT2", "artist": "TPE1", "albumartist": "TPE2", "album": "TALB",
          "tracknumber": "TRCK", "discnumber": "TPOS", "date": "TDRC", "genre": "TCON"}
EasyID3.RegisterTextKey("albumartist", "TPE2")


def make(fmt, path, seconds, pairs):
    buffers = max(1, int(float(seconds) * 44100 / 1024))
    pipeline = (f"audiotestsrc num-buffers={buffers} samplesperbuffer=1024 wave=sine ! "
                f"audio/x-raw,rate=44100,channels=2 ! audioconvert ! audioresample ! {ENCODERS[fmt]} ! "
                f"filesink")
    # The path is one argument of its own, so a name with spaces stays whole.
    subprocess.run(["gst-launch-1.0", "-q"] + pipeline.split() + [f"location={path}"], check=True)
    if not pairs:
        return
    if fmt == "wav":
        make_wav_tags(path, pairs)
        return
    audio = mutagen.File(path, easy=True)
    if audio.tags is None:
        audio.add_tags()
    for pair in pairs:
        key, value = pair.split("=", 1)
        audio.tags[key] = [value]
    audio.save()


def make_wav_tags(path, pairs):
    from mutagen.wave import WAVE
    audio = WAVE(path)
    audio.add_tags()
    for pair in pairs:
        key, value = pair.split("=", 1)
        audio.tags.add(getattr(id3, FRAMES[key])(encoding=3, text=[value]))
    audio.save()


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


def id3v1_bytes(title, artist, album, year, track, genre):
    def field(text, size):
        return text.encode("latin-1")[:size].ljust(size, b"\0")
    return b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) \
        + field("", 28) + b"\0" + bytes([track]) + bytes([genre])


def tag(recipe, path):
    comment = id3.COMM(encoding=0, lang="eng", desc="", text=["A comment"])
    norm = id3.COMM(encoding=0, lang="eng", desc="iTunNORM", text=[" 00000200 00000300"])
    if recipe == "v23_latin1":
        save(path, text_frames(LATIN1, 0) + [comment, norm], 3)
    elif recipe == "v23_utf16":
        unicode_comment = id3.COMM(encoding=1, lang="eng", desc="", text=["\u041a\u043e\u043c\u043c\u0435\u043d\u0442"])
        save(path, [norm] + text_frames(UNICODE, 1) + [unicode_comment], 3)
    elif recipe == "v23_lower_case":
        # Mixed encodings, names in lower case and a "|" in the title.
        frames = text_frames({"TIT2": "live | acoustic", "TPE1": "the singer"}, 1) \
            + text_frames({"TPE2": "THE BAND"}, 0) + text_frames({"TALB": "First \u00c9dition"}, 1) \
            + text_frames({"TRCK": "3/12", "TPOS": "1/2", "TYER": "2001", "TCON": "Rock"}, 0)
        save(path, frames, 3)
    elif recipe == "v24_title_only":
        save(path, text_frames({"TIT2": "only a title"}, 3), 4)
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
    elif recipe == "v11_bytes":
        # Written byte by byte: track 7, genre number 17.
        append(path, id3v1_bytes("Old Song", "Old Artist", "Old Album", "1987", 7, 17))
    elif recipe == "lyrics3v2":
        save(path, text_frames({"TALB": "Album"}, 0), 3)
        append(path, lyrics3v2([(b"IND", b"00"), (b"ETT", LONG_TITLE.encode()), (b"EAR", LONG_ARTIST.encode())]))
        frames = {"TIT2": id3.TIT2(text=[LONG_TITLE]), "TPE1": id3.TPE1(text=[LONG_ARTIST]),
                  "TCON": id3.TCON(text=["Pop"])}
        append(path, id3.MakeID3v1(frames))
    else:
        sys.exit("unknown recipe " + recipe)


def first_text(tags, fid):
    frame = tags.get(fid)
    return str(frame.text[0]) if frame is not None and frame.text else ""


def dump(path):
    audio = MP3(path)
    tags = audio.tags or {}
    values = {key: first_text(tags, key) for key in ("TIT2", "TPE1", "TALB", "TPE2", "TRCK", "TPOS", "TCON")}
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


def read(path):
    if path.endswith(".wav"):
        from mutagen.wave import WAVE
        audio = WAVE(path)
        tags = audio.tags or {}
        values = {key: str(tags[frame].text[0]) if frame in tags else "" for key, frame in FRAMES.items()}
    else:
        audio = mutagen.File(path, easy=True)
        tags = audio.tags
        values = {key: tags[key][0] if tags is not None and key in tags else "" for key in KEYS}
    print(json.dumps(dict(length=audio.info.length, **values)))


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "pcm":
        pcm(float(args[1]), args[2])
    elif len(args) >= 5 and args[0] == "mp3":
        mp3(args[1], float(args[2]), args[3], int(args[4]), args[5:])
    elif len(args) >= 4 and args[0] == "make":
        make(args[1], args[2], args[3], args[4:])
    elif len(args) == 3 and args[0] == "tag":
        tag(args[1], args[2])
    elif len(args) == 2 and args[0] == "dump":
        dump(args[1])
    elif len(args) == 2 and args[0] == "read":
        read(args[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
