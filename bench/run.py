#!/usr/bin/python3
"""The library's speed and memory figures, each measured side by side with its reference in
one run, printed as a table: ours, reference, ratio, target, CPU ratio. Run by hand as root
(the players are tmpfs mounts), never in CI. A Release build gives the honest figures:

  cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
  bench/run.py build-rel

Each figure has a size option (0 skips it); a quick run:
  bench/run.py build-rel --startup-sizes 2000 --gui-entries 2000 --rescan-files 2000 \\
    --scan-files 300 --sync-files 300 --copy-files 50 --flac-files 300 --convert-files 2 \\
    --convert-seconds 10 --repeat 1

Ours and the reference run alternating, REPEAT times each; the median counts. Times are wall
clock; the last column is the ratio of CPU times (user + system, the process and the children
it waited for), the fairer one when other work shares the machine. The conversion rows give
throughput in seconds of audio per second of wall time, so there a ratio above 1 is ours being
faster; their CPU ratio stays ours / reference (CPU time for the same audio).

A figure is a function below that takes the harness and its size and samples commands; it is
listed in FIGURES with its option. Peak memory is GNU time's unit: KiB / 1024, printed as MB.
"""
import argparse
import dataclasses
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
X11_DRIVE = os.path.join(REPO, "tests", "support", "x11_drive.py")
TARGETS = ["velmora", "velmora-cli", "db_stat_reference", "scan_floor_reference", "gui_startup_bench",
           "taglib_scan_reference", "conversion_bench"]


def say(text):
    print("== " + text, file=sys.stderr, flush=True)


class BenchError(Exception):
    pass


@dataclasses.dataclass
class Sample:
    wall: float
    cpu: float
    rss_kib: int


def ratio(ours, reference):
    """0 when the reference took no measurable time."""
    return ours / reference if reference > 0 else 0.0


class Bench:
    """Samples commands into named lists and prints the table's rows from their medians."""

    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.build = os.path.abspath(args.build)
        self.corpora = os.path.abspath(args.corpora or work)
        self.samples = {}
        self.last_out = ""
        self.at_end = []
        self.players = []
        self.processes = []

    # --- running and timing ---------------------------------------------------------------
    def program(self, name):
        return os.path.join(self.build, name)

    def cli(self, *args):
        """velmora-cli as a command line; every run sees the shared settings through the
        environment, since a wrapper such as env would add its own start to one side only."""
        return [self.program("velmora-cli"), "--profile", "GEN"] + list(args)

    def run(self, command, **kwargs):
        """Runs an untimed step; its output is returned, a failure stops the bench."""
        done = subprocess.run(command, capture_output=True, text=True, **kwargs)
        if done.returncode != 0:
            raise BenchError("failed: %s\n%s" % (" ".join(command), done.stderr))
        return done.stdout

    def sample(self, name, command, expect=None, until=None, between=None, env=None):
        """Runs command once and adds its wall time, CPU time and peak memory to name's list.
        With until=MARK the wall time ends at the line "MARK NS" it prints (NS: wall clock in
        ns since the epoch) rather than at its exit. With between=(START, END) the wall and CPU
        times are those from the line "START NS CPU_NS" to the line "END NS CPU_NS" (CPU_NS: the
        process's CPU time). expect: text its output must hold."""
        # GNU time reports the peak memory of the command alone: a process forked from this
        # one would count the harness's own pages, which a fork copies.
        peak = os.path.join(self.work, "peak")
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            started_epoch = time.time()
            started = time.monotonic()
            process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak] + command, stdout=out, stderr=err,
                                       env=env)
            _, status, usage = os.wait4(process.pid, 0)
            wall = time.monotonic() - started
            process.returncode = os.waitstatus_to_exitcode(status)
            out.seek(0)
            err.seek(0)
            self.last_out = out.read()
            if process.returncode != 0:
                raise BenchError("failed: %s\n%s" % (" ".join(command), err.read()))
        with open(peak) as f:
            rss_kib = int(f.read().split()[-1])
        if until:
            marks = [line.split()[1] for line in self.last_out.splitlines() if line.split()[:1] == [until]]
            if not marks:
                raise BenchError("no '%s' line from: %s\n%s" % (until, " ".join(command), self.last_out))
            wall = int(marks[0]) / 1e9 - started_epoch
        cpu = usage.ru_utime + usage.ru_stime
        if between:
            start, end = (self.mark(mark, command) for mark in between)
            wall, cpu = (end[0] - start[0]) / 1e9, (end[1] - start[1]) / 1e9
        self.add(name, Sample(wall, cpu, rss_kib))
        if expect is not None:
            self.expect(expect)

    def mark(self, mark, command):
        """The numbers of the first line "MARK N..." of the last output."""
        for line in self.last_out.splitlines():
            words = line.split()
            if words[:1] == [mark]:
                return [int(word) for word in words[1:]]
        raise BenchError("no '%s' line from: %s\n%s" % (mark, " ".join(command), self.last_out))

    def add(self, name, sample):
        self.samples.setdefault(name, []).append(sample)

    def expect(self, text):
        if text.lower() not in self.last_out.lower():
            raise BenchError("expected '%s' in:\n%s" % (text, self.last_out))

    def median(self, name, field):
        return statistics.median_low(getattr(s, field) for s in self.samples[name])

    def largest(self, name, field):
        return max(getattr(s, field) for s in self.samples[name])

    # --- the table --------------------------------------------------------------------------
    def row(self, figure, ours, reference, target):
        ow, rw = self.median(ours, "wall"), self.median(reference, "wall")
        oc, rc = self.median(ours, "cpu"), self.median(reference, "cpu")
        print("| %s | %.3f s | %.3f s | %.2f | %s | %.2f |" % (figure, ow, rw, ratio(ow, rw), target, ratio(oc, rc)),
              flush=True)

    def check_row(self, figure, ours, reference):
        """A row of wall times alone, for a side that has no CPU figure."""
        ow, rw = self.median(ours, "wall"), self.median(reference, "wall")
        print("| (check) %s | %.3f s | %.3f s | %.2f | - | - |" % (figure, ow, rw, ratio(ow, rw)), flush=True)

    def throughput_row(self, figure, ours, reference, target, seconds):
        """As row, for two commands that each convert `seconds` of audio, in seconds of audio
        per second."""
        ow, rw = self.median(ours, "wall"), self.median(reference, "wall")
        oc, rc = self.median(ours, "cpu"), self.median(reference, "cpu")
        print("| %s | %.1f s/s | %.1f s/s | %.2f | %s | %.2f |"
              % (figure, ratio(seconds, ow), ratio(seconds, rw), ratio(rw, ow), target, ratio(oc, rc)), flush=True)

    # --- files, corpora and players ---------------------------------------------------------
    def corpus(self, name, *args):
        """bench/make-corpus ARGS into CORPORA/name unless a whole one is there (name.done)."""
        folder = os.path.join(self.corpora, name)
        if not os.path.exists(folder + ".done"):
            say("making the corpus " + name)
            shutil.rmtree(folder, ignore_errors=True)
            subprocess.run([os.path.join(HERE, "make-corpus")] + [str(a) for a in args] + [folder], check=True)
            open(folder + ".done", "w").close()
        return folder

    def db_corpus(self, entries):
        """A Db.txt of that many entries over as many small files."""
        return self.corpus("db-%d" % entries, "--db-only", entries)

    def fresh_home(self, name, db=None, media_folder=None):
        """A data folder holding a copy of db and listing media_folder, so that every run
        starts from the same files."""
        home = os.path.join(self.work, name)
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(home)
        if db:
            shutil.copy(db, os.path.join(home, "Db.txt"))
        if media_folder:
            with open(os.path.join(home, "MediaFolders.txt"), "w", newline="") as f:
                f.write(media_folder + "\r\n")
        return home

    def tracks(self, folder, count, kib):
        """count files of kib KiB that differ in their last bytes."""
        os.makedirs(folder, exist_ok=True)
        block = os.urandom(kib * 1024)
        width = len(str(count))
        for i in range(1, count + 1):
            number = str(i).zfill(width)
            with open(os.path.join(folder, "track%s.mp3" % number), "wb") as f:
                f.write(block + number.encode())

    def player(self, name, megabytes):
        """A fresh tmpfs player with the GEN profile's folders."""
        point = os.path.join(self.work, name)
        os.makedirs(point, exist_ok=True)
        self.run(["mount", "-t", "tmpfs", "-o", "size=%dm" % megabytes, "tmpfs", point])
        self.players.append(point)
        for folder in ("MUSIC", "VIDEO"):
            os.makedirs(os.path.join(point, folder))
        return point

    def drop(self, point):
        self.players.remove(point)
        self.run(["umount", point])
        os.rmdir(point)

    def synced_player(self, name, media, home, count):
        """count tracks of 8 KiB in media, scanned into home, all selected and synced once to a
        fresh player: a sync from home to it then has nothing to do."""
        self.tracks(media, count, 8)
        point = self.player(name, count * 16 // 1024 * 2 + 64)
        for args in (["scan", media], ["mobile", "all"], ["sync"]):
            self.run(self.cli("--home", home, "--drive", point, *args))
        return point

    # --- the window -------------------------------------------------------------------------
    def start_xvfb(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                pass_fds=[write], stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write)
        with os.fdopen(read) as displays:
            number = displays.readline().strip()
        if not number:
            raise BenchError("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number
        os.environ.pop("QT_QPA_PLATFORM", None)
        return xvfb

    def stop(self, process):
        process.kill()
        process.wait()
        self.processes.remove(process)

    def map_sample(self, name, home):
        """Starts the real program on home and adds the wall time to its mapped main window to
        name's list; no CPU or memory figure: the program is stopped there."""
        waiter = subprocess.Popen(["/usr/bin/python3", X11_DRIVE, "mapped", "Velmora Library", "600"],
                                  stdout=subprocess.PIPE, text=True)
        self.processes.append(waiter)
        if waiter.stdout.readline().strip() != "ready":
            raise BenchError("x11_drive.py mapped did not start")
        started = time.time()
        app = subprocess.Popen([self.program("velmora")], env=dict(os.environ, VELMORA_HOME=home),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(app)
        line = waiter.stdout.readline().split()
        self.stop(app)
        self.stop(waiter)
        if line[:1] != ["mapped"]:
            raise BenchError("the main window of build/velmora was not mapped")
        self.add(name, Sample(int(line[1]) / 1e9 - started, 0.0, 0))

    def cleanup(self):
        for process in list(self.processes):
            self.stop(process)
        for point in list(self.players):
            subprocess.run(["umount", "-l", point])


# --- the figures ------------------------------------------------------------------------------

def startup(bench, sizes):
    for n in sizes:
        db = os.path.join(bench.db_corpus(n), "Db.txt")
        say("start-up read + prune, %d entries: velmora-cli scan (no folder) vs db_stat_reference" % n)
        home = bench.fresh_home("home-startup", db)
        bench.run([bench.program("db_stat_reference"), os.path.join(home, "Db.txt")])  # warms the page cache
        for _ in range(bench.args.repeat):
            home = bench.fresh_home("home-startup", db)
            bench.sample("startup%d" % n, bench.cli("--home", home, "scan"),
                         expect="scanned 0 files, added 0 entries, library holds %d entries" % n)
            bench.sample("startup-ref%d" % n, [bench.program("db_stat_reference"), os.path.join(home, "Db.txt")],
                         expect="entries %d, present %d" % (n, n))
        bench.row("start-up read + prune, %d entries (velmora-cli scan, no folder) vs read Db.txt + stat" % n,
                  "startup%d" % n, "startup-ref%d" % n, "<= 2.0")
    bench.at_end.append(lambda: peak_memory(bench, sizes))


def peak_memory(bench, sizes):
    """Peak memory of the start-up runs, printed at the end of the table."""
    peaks = {}
    for n in sizes:
        ours, ref = bench.largest("startup%d" % n, "rss_kib"), bench.largest("startup-ref%d" % n, "rss_kib")
        peaks[n] = (ours, ref)
        target = "< 600 MB" if n == 1000000 else "report"
        print("| peak memory, %d entries (velmora-cli scan vs reference) | %.1f MB | %.1f MB | %.2f | %s | - |"
              % (n, ours / 1024, ref / 1024, ratio(ours, ref), target))
    if len(sizes) >= 2:
        small, large = sizes[0], sizes[-1]
        ours, ref = ((peaks[large][side] - peaks[small][side]) * 1024 / (large - small) for side in (0, 1))
        print("| memory per entry, from %d to %d entries | %.0f B | %.0f B | %.2f | <= 400 B | - |"
              % (small, large, ours, ref, ratio(ours, ref)))


def window_startup(bench, entries):
    corpus = bench.db_corpus(entries)
    db, media = os.path.join(corpus, "Db.txt"), os.path.join(corpus, "media")
    say("window start-up, %d entries: gui_startup_bench and build/velmora vs db_stat_reference" % entries)
    xvfb = bench.start_xvfb()
    home = bench.fresh_home("home-gui", db, media)
    reference = [bench.program("db_stat_reference"), os.path.join(home, "Db.txt")]
    bench.run(reference)
    window = [bench.program("gui_startup_bench"), str(entries)]
    env = dict(os.environ, VELMORA_HOME=home)
    # The first window on a new X server pays for font and theme caches: not counted.
    bench.sample("gui-warm", window, env=env)
    for _ in range(bench.args.repeat):
        bench.fresh_home("home-gui", db, media)
        bench.sample("gui", window, until="filled", env=env)
        bench.sample("gui-ref", reference)
        bench.fresh_home("home-gui", db, media)
        bench.map_sample("gui-map", home)
    bench.row("window start-up until every size is shown, %d entries vs read Db.txt + stat" % entries,
              "gui", "gui-ref", "<= 2.0")
    bench.check_row("build/velmora to its mapped main window, %d entries" % entries, "gui-map", "gui-ref")
    bench.stop(xvfb)


def rescan(bench, files):
    corpus = bench.db_corpus(files)
    db, media = os.path.join(corpus, "Db.txt"), os.path.join(corpus, "media")
    say("rescan with nothing new, %d files: velmora-cli scan (media folders) vs find" % files)
    bench.run(["find", media])
    for _ in range(bench.args.repeat):
        home = bench.fresh_home("home-rescan", db, media)
        bench.sample("rescan", bench.cli("--home", home, "scan"),
                     expect="scanned %d files, added 0 entries, library holds %d entries" % (files, files))
        bench.sample("rescan-ref", ["find", media])
    bench.row("rescan with nothing new, %d files (whole process, start-up included) vs find" % files,
              "rescan", "rescan-ref", "<= 1.5")


def mp3_scan(bench, files):
    mp3 = bench.corpus("mp3-%d" % files, files)
    say("scan of %d new MP3s: velmora-cli scan DIR into an empty library vs scan_floor_reference" % files)
    reference = [bench.program("scan_floor_reference"), mp3]
    bench.run(reference)
    for _ in range(bench.args.repeat):
        home = bench.fresh_home("home-scan")
        bench.sample("scan", bench.cli("--home", home, "scan", mp3), expect="added %d entries" % files)
        bench.sample("scan-ref", reference)
        listed = len(bench.last_out.splitlines())
        if listed != files:
            raise BenchError("scan_floor_reference listed %d files" % listed)
    bench.row("scan of %d new MP3s into an empty library vs read 64 KiB + 8 KiB of each" % files,
              "scan", "scan-ref", "<= 1.5")
    say("the same scan by the window: gui_startup_bench --scanned (start-up to the scan's end)")
    xvfb = bench.start_xvfb()
    window = [bench.program("gui_startup_bench"), "--scanned", str(files)]
    bench.sample("gui-scan-warm", window, env=dict(os.environ, VELMORA_HOME=bench.fresh_home("home-gui-scan", None, mp3)))
    for _ in range(bench.args.repeat):
        env = dict(os.environ, VELMORA_HOME=bench.fresh_home("home-gui-scan", None, mp3))
        bench.sample("gui-scan", window, until="scanned", env=env)
        bench.sample("gui-scan-ref", reference)
    bench.row("scan of %d new MP3s by the window (start-up included) vs read 64 KiB + 8 KiB of each" % files,
              "gui-scan", "gui-scan-ref", "<= 1.2")
    bench.stop(xvfb)


def flac_scan(bench, files):
    flac = bench.corpus("flac-%d" % files, "--flac", files)
    say("scan of %d new FLACs: velmora-cli --convert yes scan DIR into an empty library vs taglib_scan_reference"
        % files)
    reference = [bench.program("taglib_scan_reference"), flac, "flac"]
    bench.run(reference)
    for _ in range(bench.args.repeat):
        home = bench.fresh_home("home-flac")
        # The profile lists no FLAC: the library takes it because it converts for the player.
        bench.sample("flac", bench.cli("--convert", "yes", "--home", home, "scan", flac),
                     expect="added %d entries" % files)
        # Every field came from the tags: no "(Unknown)" anywhere, and the titles are the files'.
        with open(os.path.join(home, "Db.txt"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        if any("(Unknown)" in line for line in lines):
            raise BenchError("FLAC fields read as (Unknown) in %s/Db.txt" % home)
        titled = sum(1 for line in lines if "|Title " in line and " \u00e9|" in line)
        if titled != files:
            raise BenchError("FLAC titles missing from %s/Db.txt" % home)
        bench.sample("flac-ref", reference, expect="files %d, tagged %d," % (files, files))
    bench.row("scan of %d new FLACs into an empty library vs a TagLib loop reading the same fields" % files,
              "flac", "flac-ref", "<= 1.2")


def warm(files):
    """Reads the files once, so that both sides find them in the page cache."""
    for name in files:
        with open(name, "rb") as f:
            while f.read(1 << 20):
                pass


def converted(folder, seconds):
    """The number of MP3s in folder, after checking that each is whole (mutagen reads a length
    within 2% of seconds)."""
    check = """
import glob, sys
import mutagen.mp3
files = glob.glob(sys.argv[1] + "/*.mp3")
expected = float(sys.argv[2])
for f in files:
    length = mutagen.mp3.MP3(f).info.length
    if abs(length - expected) > 0.02 * expected:
        sys.exit("%s: %.2f s of audio, not %.2f" % (f, length, expected))
print(len(files))"""
    done = subprocess.run(["/usr/bin/python3", "-c", check, folder, str(seconds)], capture_output=True, text=True)
    if done.returncode != 0:
        raise BenchError(done.stderr)
    return int(done.stdout)


def conversion(bench, files):
    seconds = bench.args.convert_seconds
    audio = sorted(glob.glob(os.path.join(bench.corpus("audio-%d-%d" % (files, seconds), "--audio", files, seconds),
                                          "*.flac")))
    say("conversion of %d x %d s of FLAC to MP3: conversion_bench vs gst-launch-1.0 running its pipeline"
        % (files, seconds))
    warm(audio)
    out = os.path.join(bench.work, "converted")
    pipeline = None
    for _ in range(bench.args.repeat):
        for parallel in (1, 2):
            shutil.rmtree(out, ignore_errors=True)
            bench.sample("convert%d" % parallel, [bench.program("conversion_bench"), str(parallel), out] + audio,
                         expect="converted %d files" % files)
            if converted(out, seconds) != files:
                raise BenchError("conversion_bench made too few MP3s")
            # The very pipeline the program runs, as it printed it.
            pipeline = next(line[len("pipeline "):] for line in bench.last_out.splitlines()
                            if line.startswith("pipeline "))
            if not all(word in pipeline for word in ("name=source", "lamemp3enc", "name=sink")):
                raise BenchError("no MP3 pipeline from conversion_bench: '%s'" % pipeline)
            shutil.rmtree(out)
            os.makedirs(out)
            bench.sample("convert-ref%d" % parallel,
                         [os.path.join(HERE, "gst-convert"), str(parallel), out, pipeline] + audio)
            if converted(out, seconds) != files:
                raise BenchError("gst-convert made too few MP3s")
    shutil.rmtree(out)
    total = files * seconds
    bench.throughput_row("conversion throughput, one at a time (ConversionQueue) vs gst-launch one at a time",
                         "convert1", "convert-ref1", ">= 0.9", total)
    bench.throughput_row("conversion throughput, two at a time (ConversionQueue) vs gst-launch one at a time",
                         "convert2", "convert-ref1", "about 1.8", total)
    bench.throughput_row("(check) conversion throughput, two at a time vs gst-launch two at a time",
                         "convert2", "convert-ref2", "-", total)


def idle_sync(bench, tracks):
    if os.geteuid() != 0:
        say("no-op sync skipped: its tmpfs player needs root")
        return
    say("no-op sync of %d tracks: velmora-cli sync vs rsync -rn" % tracks)
    media = os.path.join(bench.work, "idle")
    home = bench.fresh_home("home-idle")
    point = bench.synced_player("player-idle", media, home, tracks)
    copy = os.path.join(point, "RSYNC")
    bench.run(["rsync", "-r", media + "/", copy + "/"])
    base = bench.args.base_build
    if base:
        # The other build syncs its own copy of the same tracks to a player of its own.
        base_home = bench.fresh_home("home-base")
        for name in ("Db.txt", "RemoteDb.txt"):
            shutil.copy(os.path.join(home, name), base_home)
        base_cli = [os.path.join(os.path.abspath(base), "velmora-cli"), "--profile", "GEN", "--home", base_home]
        base_point = bench.player("player-base", tracks * 16 // 1024 * 2 + 64)
        bench.run(base_cli + ["--drive", base_point, "sync"])
    for _ in range(bench.args.repeat):
        bench.sample("sync", bench.cli("--home", home, "--drive", point, "sync"), expect="nothing to sync")
        bench.sample("sync-ref", ["rsync", "-r", "--dry-run", media + "/", copy + "/"])
        if base:
            bench.sample("sync-base", base_cli + ["--drive", base_point, "sync"], expect="nothing to sync")
    bench.row("no-op sync, %d tracks vs rsync -rn" % tracks, "sync", "sync-ref", "<= 1.0")
    if base:
        bench.row("(check) no-op sync, %d tracks vs the build in %s" % (tracks, base), "sync", "sync-base", "-")
        bench.drop(base_point)
    window_sync(bench, tracks, media, home, point, copy)
    bench.drop(point)


def window_sync(bench, tracks, media, home, point, copy):
    """The same sync clicked in the window right after its start-up (which has just checked the
    library), from the click to the sync's end, against the same rsync -rn."""
    say("the same no-op sync by the window: gui_startup_bench --synced (Sync It to the sync's end)")
    config = os.path.join(bench.work, "config-window-sync")
    os.makedirs(os.path.join(config, "Quarnell Inc"), exist_ok=True)
    with open(os.path.join(config, "Quarnell Inc", "Velmora.conf"), "w") as f:
        f.write("[General]\nRemoteProfile=GEN\nRemoteDrive=%s\nFixNames=0\n" % point)
    xvfb = bench.start_xvfb()
    window = [bench.program("gui_startup_bench"), "--synced", str(tracks)]
    env = dict(os.environ, VELMORA_HOME=home, XDG_CONFIG_HOME=config)
    bench.sample("gui-sync-warm", window, env=env, expect="nothing to sync")
    for _ in range(bench.args.repeat):
        bench.sample("gui-sync", window, between=("sync-start", "synced"), env=env, expect="nothing to sync")
        bench.sample("gui-sync-ref", ["rsync", "-r", "--dry-run", media + "/", copy + "/"])
    bench.row("no-op sync, %d tracks, clicked in the window after its start-up vs rsync -rn" % tracks,
              "gui-sync", "gui-sync-ref", "<= 1.0")
    # Clicked later, the sync asks every file again: 31 s of waiting a run.
    window = [bench.program("gui_startup_bench"), "--synced-late", str(tracks)]
    for _ in range(bench.args.repeat):
        bench.sample("gui-sync-late", window, between=("sync-start", "synced"), env=env, expect="nothing to sync")
        bench.sample("gui-sync-late-ref", ["rsync", "-r", "--dry-run", media + "/", copy + "/"])
    bench.row("no-op sync, %d tracks, clicked in the window 31 s after its start-up vs rsync -rn" % tracks,
              "gui-sync-late", "gui-sync-late-ref", "<= 1.0")
    bench.stop(xvfb)


def copy_sync(bench, files):
    if os.geteuid() != 0:
        say("copying sync skipped: its tmpfs players need root")
        return
    kib = bench.args.copy_kib
    say("copy of %d files of %d KiB: velmora-cli sync vs cp -r and rsync -r" % (files, kib))
    media = os.path.join(bench.work, "copy")
    bench.tracks(media, files, kib)
    megabytes = files * (kib + 4) // 1024 + 64
    home = bench.fresh_home("home-copy")
    bench.run(bench.cli("--home", home, "scan", media))
    bench.run(bench.cli("--home", home, "mobile", "all"))
    commands = {
        "copy": lambda point: bench.cli("--home", home, "--drive", point, "sync"),
        "copy-cp": lambda point: ["cp", "-r", media + "/.", os.path.join(point, "MUSIC") + "/"],
        "copy-rsync": lambda point: ["rsync", "-r", media + "/", os.path.join(point, "MUSIC") + "/"],
    }
    for _ in range(bench.args.repeat):
        for name, command in commands.items():
            point = bench.player("player-" + name, megabytes)
            bench.sample(name, command(point))
            copied = len(os.listdir(os.path.join(point, "MUSIC")))
            if copied != files:
                raise BenchError("%s left %d of the %d files on the player" % (name, copied, files))
            bench.drop(point)
    bench.row("copy of %d files of %d KiB to an empty player (velmora-cli sync) vs cp -r" % (files, kib),
              "copy", "copy-cp", "report")
    bench.row("copy of %d files of %d KiB to an empty player (velmora-cli sync) vs rsync -r" % (files, kib),
              "copy", "copy-rsync", "report")


# (function, option, default size, what the size is); run in this order.
FIGURES = [
    (startup, "startup-sizes", [100000, 1000000], "library sizes for start-up read + prune and peak memory"),
    (window_startup, "gui-entries", 100000, "library size for the window's start-up"),
    (rescan, "rescan-files", 100000, "files in the media folders of a rescan with nothing new"),
    (mp3_scan, "scan-files", 20000, "new MP3s scanned into an empty library"),
    (flac_scan, "flac-files", 10000, "new tagged FLAC files scanned into an empty library"),
    (conversion, "convert-files", 8, "FLAC files converted to MP3 for the conversion throughput"),
    (idle_sync, "sync-files", 20000, "tracks of a sync with nothing to do"),
    (copy_sync, "copy-files", 2000, "files a sync copies to an empty player"),
]


def options():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build", help="the build folder (default: build)")
    for function, option, default, meaning in FIGURES:
        if isinstance(default, list):
            parser.add_argument("--" + option, type=int, nargs="*", default=default,
                                help="%s (default: %s; 0 skips)" % (meaning, " ".join(map(str, default))))
        else:
            parser.add_argument("--" + option, type=int, default=default,
                                help="%s (default: %d; 0 skips)" % (meaning, default))
    parser.add_argument("--convert-seconds", type=int, default=60, help="seconds of audio in each converted file")
    parser.add_argument("--copy-kib", type=int, default=1024, help="size of each file a sync copies, KiB")
    parser.add_argument("--repeat", type=int, default=3, help="runs of each side, alternating; the median counts")
    parser.add_argument("--tmpdir", default=os.environ.get("TMPDIR", "/tmp"),
                        help="where the scratch folder goes; it is removed at the end")
    parser.add_argument("--corpora", help="a folder that keeps the corpora made for the figures for the next run "
                                          "(a million entries take a few minutes to make); by default the scratch folder")
    parser.add_argument("--base-build", help="also times the no-op sync of another build (the code before a change), "
                                             "on a player that build synced itself")
    return parser.parse_args()


def cached_value(build, name):
    """A value of the build folder's CMakeCache.txt, or None."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as cache:
            for line in cache:
                if line.startswith(name + ":"):
                    return line.split("=", 1)[1].strip()
    except FileNotFoundError:
        pass
    return None


def cached_source(build):
    return cached_value(build, "CMAKE_HOME_DIRECTORY")


def header(bench):
    build_type = cached_value(bench.build, "CMAKE_BUILD_TYPE") or "unknown"
    # The commit of the code measured, which may be another checkout than this harness's.
    source = cached_source(bench.build) or REPO
    commit = subprocess.run(["git", "-C", source, "rev-parse", "--short", "HEAD"], capture_output=True, text=True)
    with open("/proc/cpuinfo") as f:
        model = next((line.split(":", 1)[1].strip() for line in f if line.startswith("model name")), "unknown")
    with open("/proc/meminfo") as f:
        memory_gb = int(f.readline().split()[1]) // (1024 * 1024)
    scratch = subprocess.run(["df", "-PT", bench.work], capture_output=True, text=True).stdout.splitlines()[1].split()[1]
    print("velmora bench/run.py, %s, commit %s, %s build"
          % (time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), commit.stdout.strip() or "unknown", build_type))
    print("machine: %s, %d cores, %d GB RAM, %s scratch; median of %d"
          % (model, os.cpu_count(), memory_gb, scratch, bench.args.repeat))
    print()
    print("| figure | ours | reference | ratio | target | CPU ratio |")
    print("|---|---|---|---|---|---|", flush=True)


def main():
    args = options()
    for tool in ("rsync", "Xvfb", "/usr/bin/time", "gst-launch-1.0", "/usr/bin/python3"):
        if not shutil.which(tool):
            sys.exit("run.py: %s is missing (Debian packages: rsync xvfb time python3-xlib gstreamer1.0-tools)" % tool)
    os.environ["LC_ALL"] = "C"
    # A build folder configured before keeps its own source: an older build measures its own code.
    source = cached_source(args.build) or REPO
    subprocess.run(["cmake", "-S", source, "-B", args.build, "-DVELMORA_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", args.build, "-j2", "--target"] + TARGETS, check=True, stdout=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="velmora-bench.", dir=args.tmpdir)
    bench = Bench(args, work)
    try:
        if args.corpora:
            os.makedirs(args.corpora, exist_ok=True)
        # Settings shared by every run: the GEN profile chosen (no first-run chooser), names as stored.
        os.makedirs(os.path.join(work, "config", "Quarnell Inc"))
        with open(os.path.join(work, "config", "Quarnell Inc", "Velmora.conf"), "w") as conf:
            conf.write("[General]\nRemoteProfile=GEN\nRemoteDrive=\nFixNames=0\n")
        os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        header(bench)
        for function, option, _, _ in FIGURES:
            size = getattr(args, option.replace("-", "_"))
            if isinstance(size, list):
                size = [n for n in size if n > 0]
            if size:
                function(bench, size)
        for late in bench.at_end:
            late()
    except BenchError as error:
        sys.exit("run.py: %s" % error)
    except KeyboardInterrupt:
        sys.exit(130)
    finally:
        bench.cleanup()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
