#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whole-process figures of the batch mode's long runs against the cost of writing the same bytes.

For the full range (a birth date, initials, the end 31.12.9999) it times, as whole processes and
side by side in one call, taking turns A B A B ...:

  lists     zyklotag --report R --calendar C   against  dd conv=fsync of R, then of C (one shell)
  ics       zyklotag --ics I                   against  dd conv=fsync of I
  startup   zyklotag --version                 against  version_floor, a QtCore program printing
                                                         a line (true where it is not built)
  png       zyklotag --chart P.png (10 years,  against  png_floor: Qt's PNG writer at its default
            1920x1080)                                   level on the same pixels, read raw
  document  zyklotag --document D --document-  against  pdf_floor: QPdfWriter drawing as many A4
            range 12 with a partner                      pages of text in one DejaVu face
  dialog    zyklotag (the main dialog, through   against  dialog_floor: a plain QDialog of three
            the launcher) up to its first paint          labels, three line edits, four buttons

The dialog's runs end at their first paint through a hook preloaded into both (libfirstpaint.so,
bench/floors/firstpaint.cpp); they use the display in the environment (under xvfb-run, X11), or
the offscreen platform where there is none.

and prints wall time and CPU time (user + sys) of each side as median (min-max), with the ratio
program/floor taken pair by pair, and the peak memory (max RSS) from a few more runs under GNU
time. The floor's bytes are those the
program wrote in a first, uncounted run; each counted run of the program must write the same
number of bytes, which also shows that "today" stayed the same day throughout.
--png-levels prints instead the time and bytes of Qt's PNG writer at each of zlib's levels on
the 10-year picture's pixels.

Needs python3, coreutils (dd), dash and GNU time (Debian package "time"), nothing else; the
floors png_floor, pdf_floor, version_floor, dialog_floor and the hook libfirstpaint.so are built
beside the benchmarks (bench/floors).
"""

import argparse
import datetime
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
GNU_TIME = "/usr/bin/time"
PEAK_RUNS = 3  # the peak hardly varies from run to run


class Sample:
    def __init__(self, wall, cpu):
        self.wall = wall
        self.cpu = cpu


def filesystem_type(path):
    return subprocess.run(["stat", "-f", "-c", "%T", str(path)], check=True,
                          capture_output=True, text=True).stdout.strip()


def choose_scratch_parent(build_dir, wanted):
    """A folder on the disk a user's files live on: fsync on tmpfs costs nothing, which would
    make the floor meaningless."""
    if wanted:
        return Path(wanted)
    tmp = Path(os.environ.get("TMPDIR") or "/tmp")
    home = Path.home()
    try:
        same_disk = tmp.stat().st_dev == home.stat().st_dev
    except OSError:
        same_disk = False
    if same_disk and filesystem_type(tmp) not in ("tmpfs", "ramfs"):
        return tmp
    return build_dir


def run_once(argv, scratch, stdout_path=os.devnull, peak=False, env=None):
    """One run of argv: wall and CPU time (user + sys, children included) from wait4, with
    microsecond resolution. With peak, the run goes through GNU time for the peak memory
    instead: a child's peak counts from the process it was forked from, so the rusage this
    Python process gets would never show less than its own resident size. GNU time adds a
    process start of its own, which is why the timed runs do without it."""
    peak_file = scratch / "peak"
    err_file = scratch / "stderr"
    cmd = [GNU_TIME, "-f", "%M", "-o", str(peak_file), *argv] if peak else list(argv)
    os.sync()  # nothing left over from the previous run's deletions to flush during this one
    with open(os.devnull, "rb") as stdin, open(stdout_path, "wb") as out, \
            open(err_file, "wb") as err:
        start = time.perf_counter()
        pid = os.posix_spawn(cmd[0], cmd, os.environ if env is None else env,
                             file_actions=[(os.POSIX_SPAWN_DUP2, stdin.fileno(), 0),
                                           (os.POSIX_SPAWN_DUP2, out.fileno(), 1),
                                           (os.POSIX_SPAWN_DUP2, err.fileno(), 2)])
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"failed (exit {code}): {' '.join(argv)}\n{err_file.read_text(errors='replace')}")
    if peak:
        return int(peak_file.read_text().split()[-1])
    return Sample(wall, usage.ru_utime + usage.ru_stime)


class Case:
    """A program run and its floor; outputs maps each output file to its expected size."""

    def __init__(self, name, program, floor, outputs, stdout_path=os.devnull, floor_outputs=None, env=None):
        self.name = name
        self.env = env
        self.program = program
        self.floor = floor
        self.outputs = outputs
        self.floor_outputs = outputs if floor_outputs is None else floor_outputs
        self.stdout_path = stdout_path
        self.pairs = []  # (program, floor) Samples
        self.peaks = []  # (program, floor) peak memory in KiB

    def clear(self):
        for path in [*self.outputs, *self.floor_outputs]:
            path.unlink(missing_ok=True)

    def check_outputs(self, outputs):
        for path, size in outputs.items():
            got = path.stat().st_size if path.exists() else None
            if got != size:
                sys.exit(f"{self.name}: {path.name} has {got} bytes, expected {size}; "
                         "did the date change during the run? Run again.")

    def measure(self, scratch, peak=False):
        self.clear()
        a = run_once(self.program, scratch, self.stdout_path, peak, self.env)
        self.check_outputs(self.outputs)
        self.clear()
        b = run_once(self.floor, scratch, self.stdout_path, peak, self.env)
        self.check_outputs(self.floor_outputs)
        self.clear()
        (self.peaks if peak else self.pairs).append((a, b))


def dd(source, target):
    return f"dd if={source} of={target} bs=1M conv=fsync status=none"


def make_cases(program, args, scratch, which, floors):
    cases = []
    if "lists" in which:
        ref_r, ref_c = scratch / "ref-report", scratch / "ref-calendar"
        out_r, out_c = scratch / "report.txt", scratch / "calendar.txt"
        run_once([program, *args, "--report", str(ref_r), "--calendar", str(ref_c)], scratch)
        cases.append(Case(
            "lists",
            [program, *args, "--report", str(out_r), "--calendar", str(out_c)],
            ["/bin/sh", "-c", f"{dd(ref_r, out_r)} && {dd(ref_c, out_c)}"],
            {out_r: ref_r.stat().st_size, out_c: ref_c.stat().st_size}))
    if "ics" in which:
        ref_i, out_i = scratch / "ref-ics", scratch / "events.ics"
        run_once([program, *args, "--ics", str(ref_i)], scratch)
        cases.append(Case(
            "ics",
            [program, *args, "--ics", str(out_i)],
            ["/bin/sh", "-c", dd(ref_i, out_i)],
            {out_i: ref_i.stat().st_size}))
    if "startup" in which:
        floor = floors / "version_floor"
        cases.append(Case("startup", [program, "--version"],
                          [str(floor) if floor.is_file() else shutil.which("true")], {}))
    if "png" in which:
        ref_p, out_p, floor_p = scratch / "ref.png", scratch / "chart.png", scratch / "floor.png"
        raw = scratch / "chart.raw"
        run_once([program, *args, *PNG_ARGS, "--chart", str(ref_p)], scratch)
        size = subprocess.run([str(floors / "png_floor"), "--raw", str(ref_p), str(raw)], check=True,
                              capture_output=True, text=True).stdout.split()
        png_floor = [str(floors / "png_floor"), str(raw), *size]
        run_once([*png_floor, "-1", str(floor_p)], scratch)
        cases.append(Case(
            "png",
            [program, *args, *PNG_ARGS, "--chart", str(out_p)],
            [*png_floor, "-1", str(floor_p)],
            {out_p: ref_p.stat().st_size}, floor_outputs={floor_p: floor_p.stat().st_size}))
    if "document" in which:
        ref_d, out_d, floor_d = scratch / "ref.pdf", scratch / "document.pdf", scratch / "floor.pdf"
        run_once([program, *args, *DOCUMENT_ARGS, "--document", str(ref_d)], scratch)
        pages = str(pdf_pages(ref_d))
        run_once([str(floors / "pdf_floor"), pages, str(floor_d)], scratch)
        cases.append(Case(
            "document",
            [program, *args, *DOCUMENT_ARGS, "--document", str(out_d)],
            [str(floors / "pdf_floor"), pages, str(floor_d)],
            {out_d: ref_d.stat().st_size}, floor_outputs={floor_d: floor_d.stat().st_size}))
    if "dialog" in which:
        env = dict(os.environ, LD_PRELOAD=str(floors / "libfirstpaint.so"))
        if not any(env.get(name) for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")):
            env["QT_QPA_PLATFORM"] = "offscreen"
        cases.append(Case("dialog", [program], [str(floors / "dialog_floor")], {}, env=env))
    for case in cases:
        if any(size == 0 for size in case.outputs.values()):
            sys.exit(f"{case.name}: the program wrote an empty file")
    return cases


# Ten years of curves on a full-HD picture; twelve months of the document with a second person.
PNG_ARGS = ["--chart-days", "3660", "--chart-size", "1920x1080"]
DOCUMENT_ARGS = ["--document-range", "12", "--partner-birth", "12.05.1962", "--partner-initials", "AB"]


def pdf_pages(path):
    import re
    return len(re.findall(rb"/Type\s*/Page(?![s\w])", path.read_bytes()))


def png_levels(program, args, floors, scratch, runs):
    """Time and bytes of Qt's PNG writer at each of zlib's levels 0..9, as whole processes, on
    the pixels of the program's 10-year picture. Qt takes the level as a quality,
    level = (100 - quality) * 9 / 91."""
    ref = scratch / "ref.png"
    raw = scratch / "chart.raw"
    run_once([program, *args, *PNG_ARGS, "--chart", str(ref)], scratch)
    size = subprocess.run([str(floors / "png_floor"), "--raw", str(ref), str(raw)], check=True,
                          capture_output=True, text=True).stdout.split()
    levels = range(10)
    quality = {level: 100 - -(-91 * level // 9) for level in levels}
    out = scratch / "level.png"
    times = {level: [] for level in levels}
    sizes = {}
    for _ in range(runs):
        for level in levels:  # the levels take turns, so a drift of the machine hits them all
            times[level].append(run_once([str(floors / "png_floor"), str(raw), *size,
                                          str(quality[level]), str(out)], scratch).wall)
            sizes[level] = out.stat().st_size
    base_t, base_b = statistics.median(times[6]), sizes[6]
    print(f"Qt's PNG writer on the {size[0]}x{size[1]} pixels of the 10-year picture, "
          f"median of {runs} whole-process runs per level")
    print("| zlib level | Qt quality | wall s | time / level 6 | bytes | bytes / level 6 |")
    print("|---|---|---|---|---|---|")
    for level in levels:
        t = statistics.median(times[level])
        print(f"| {level} | {quality[level]} | {t:.3f} | {t / base_t:.2f} | {sizes[level]:,} "
              f"| {sizes[level] / base_b:.3f} |".replace(",", " "))


def spread(values, fmt):
    return f"{fmt(statistics.median(values))} ({fmt(min(values))}–{fmt(max(values))})"


def print_table(cases):
    secs = lambda v: f"{v:.3f}"
    mib = lambda v: f"{v / 1024:.1f}"
    times = lambda v: f"{v:.2f}×"
    print("| run | figure | program | floor | program/floor |")
    print("|---|---|---|---|---|")
    for case in cases:
        a = [p[0] for p in case.pairs]
        b = [p[1] for p in case.pairs]
        for label, attr, fmt in (("wall s", "wall", secs), ("CPU s", "cpu", secs)):
            av = [getattr(s, attr) for s in a]
            bv = [getattr(s, attr) for s in b]
            ratios = [x / y for x, y in zip(av, bv) if y > 0]
            ratio = spread(ratios, times) if len(ratios) == len(av) else "–"
            print(f"| {case.name} | {label} | {spread(av, fmt)} | {spread(bv, fmt)} | {ratio} |")
        print(f"| {case.name} | peak MiB | {spread([p[0] for p in case.peaks], mib)} "
              f"| {spread([p[1] for p in case.peaks], mib)} | |")


def build_type(build_dir):
    cache = build_dir / "CMakeCache.txt"
    if cache.exists():
        for line in cache.read_text(errors="replace").splitlines():
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1] or "(none)"
    return "unknown"


def main():
    parser = argparse.ArgumentParser(
        description="Whole-process figures of the long batch runs against dd conv=fsync of "
                    "the same bytes: wall, CPU and peak memory, median (min–max) over the runs.")
    parser.add_argument("build_dir", nargs="?", default=str(REPO / "build" / "bench"),
                        help="build folder holding app/zyklotag (default: build/bench)")
    parser.add_argument("-n", "--runs", type=int, default=15, help="counted runs of each (15)")
    parser.add_argument("--birth", default="11.09.1979")
    parser.add_argument("--initials", default="KM")
    parser.add_argument("--end", default="31.12.9999")
    parser.add_argument("--only", default="lists,ics,startup,png,document,dialog",
                        help="comma-separated cases: lists, ics, startup, png, document, dialog")
    parser.add_argument("--png-levels", action="store_true",
                        help="only the table of Qt's PNG writer at each zlib level")
    parser.add_argument("--dir", help="folder for the files written (not tmpfs; default /tmp "
                        "when it is on the home folder's disk, else the build folder)")
    opts = parser.parse_args()

    build_dir = Path(opts.build_dir).resolve()
    program = build_dir / "app" / "zyklotag"
    if not program.is_file():
        sys.exit(f"{program} not found; build it first, e.g.\n"
                 f"  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release\n"
                 f"  cmake --build build/bench -j 2 --target zyklotag")
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit(f"{GNU_TIME} missing: install the Debian package time")
    which = {w.strip() for w in opts.only.split(",") if w.strip()}
    if not which or which - {"lists", "ics", "startup", "png", "document", "dialog"} or opts.runs < 1:
        parser.error("--only takes lists, ics, startup, png, document, dialog; --runs at least 1")
    floors = build_dir / "bench"
    if which & {"png", "document"} or opts.png_levels:
        for floor in ("png_floor", "pdf_floor"):
            if not (floors / floor).is_file():
                sys.exit(f"{floors / floor} not found; build the target {floor} first")
    if "dialog" in which:
        for floor, target in (("dialog_floor", "dialog_floor"), ("libfirstpaint.so", "firstpaint")):
            if not (floors / floor).is_file():
                sys.exit(f"{floors / floor} not found; build the target {target} first")

    parent = choose_scratch_parent(build_dir, opts.dir)
    parent.mkdir(parents=True, exist_ok=True)
    args = ["--birth", opts.birth, "--initials", opts.initials, "--end", opts.end]
    with tempfile.TemporaryDirectory(prefix="long-runs-", dir=parent) as tmp:
        scratch = Path(tmp)
        if opts.png_levels:
            png_levels(str(program), args, floors, scratch, opts.runs)
            return
        day = datetime.date.today()
        load_before = os.getloadavg()
        cases = make_cases(str(program), args, scratch, which, floors)
        for case in cases:  # one uncounted floor run as well
            case.clear()
            run_once(case.floor, scratch, env=case.env)
            case.clear()
        for _ in range(opts.runs):
            for case in cases:
                case.measure(scratch)
        for _ in range(min(opts.runs, PEAK_RUNS)):
            for case in cases:
                case.measure(scratch, peak=True)
        load_after = os.getloadavg()
        if datetime.date.today() != day:
            sys.exit("the date changed during the runs; run again")
        version = subprocess.run([str(program), "--version"], capture_output=True,
                                 text=True).stdout.strip()
        print(f"{version}, {build_type(build_dir)} build: {program}")
        print(f"{' '.join(args)}; today {day:%d.%m.%Y}; {opts.runs} timed runs each, "
              f"A B A B ..., then {min(opts.runs, PEAK_RUNS)} under GNU time for the peak memory")
        print(f"files in {scratch.parent} ({filesystem_type(scratch)}); "
              f"{os.cpu_count()} processors; load average before "
              f"{load_before[0]:.2f}, after {load_after[0]:.2f}")
        if "dialog" in which:
            dialog_env = next(case.env for case in cases if case.name == "dialog")
            print(f"dialog on {dialog_env.get('QT_QPA_PLATFORM') or 'xcb'}"
                  f"{' at ' + dialog_env['DISPLAY'] if dialog_env.get('DISPLAY') else ''}")
        for case in cases:
            if case.outputs:
                sizes = " + ".join(f"{size:,} bytes".replace(",", " ")
                                   for size in case.outputs.values())
                if case.floor_outputs is not case.outputs:
                    floor_bytes = sum(case.floor_outputs.values())
                    sizes += (f" (floor {floor_bytes:,} bytes; program/floor "
                              f"{sum(case.outputs.values()) / floor_bytes:.3f})").replace(",", " ")
                print(f"{case.name}: {sizes}")
        print()
        print_table(cases)


if __name__ == "__main__":
    main()
