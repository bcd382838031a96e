#!/usr/bin/python3
"""Real audio files for the tests, made with GStreamer and tagged or read with mutagen.

  audio_tool.py make FORMAT PATH SECONDS [key=value ...]   (flac ogg opus m4a wav)
  audio_tool.py read PATH      prints one JSON object: the tags and the length
"""
import json
import subprocess
import sys

import mutagen
from mutagen.easyid3 import EasyID3

ENCODERS = {
    "flac": "flacenc",
    "ogg": "vorbisenc ! oggmux",
    "opus": "opusenc ! oggmux",
    "m4a": "avenc_aac ! mp4mux",
    "wav": "wavenc",
    "mp3": "lamemp3enc ! xingmux",
}
KEYS = ["title", "artist", "albumartist", "album", "tracknumber", "discnumber", "date", "genre"]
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
    audio = opened(path)
    if audio.tags is None:
        audio.add_tags()
    for pair in pairs:
        key, value = pair.split("=", 1)
        audio.tags[key] = [value]
    audio.save()


FRAMES = {"title": "TIT2", "artist": "TPE1", "albumartist": "TPE2", "album": "TALB",
          "tracknumber": "TRCK", "discnumber": "TPOS", "date": "TDRC", "genre": "TCON"}


def opened(path):
    return mutagen.File(path, easy=True)


def make_wav_tags(path, pairs):
    import mutagen.id3 as id3
    from mutagen.wave import WAVE
    audio = WAVE(path)
    audio.add_tags()
    for pair in pairs:
        key, value = pair.split("=", 1)
        audio.tags.add(getattr(id3, FRAMES[key])(encoding=3, text=[value]))
    audio.save()


def read_tags(path):
    if path.endswith(".wav"):
        from mutagen.wave import WAVE
        audio = WAVE(path)
        tags = audio.tags or {}
        return audio, {key: str(tags[frame].text[0]) if frame in tags else "" for key, frame in FRAMES.items()}
    audio = opened(path)
    tags = audio.tags
    return audio, {key: tags[key][0] if tags is not None and key in tags else "" for key in KEYS}


def read(path):
    audio, tags = read_tags(path)
    print(json.dumps(dict(length=audio.info.length, **tags)))


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    elif len(sys.argv) == 3 and sys.argv[1] == "read":
        read(sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
