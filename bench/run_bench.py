#!/usr/bin/env python3
"""Times whole runs of the real pagepak binary on generated help sets.

For each set size N it writes (once, and again whenever the generator changes) a
set of N pages with make_pages.py and a Tarvo directory whose QX.RES comes from make_demo_host,
then reads the set once with cat (the floor any converter stands on) and converts it with
pagepak several times, each time from a fresh Tarvo directory. It reports the best wall-clock
time of each, HTML megabytes and pages per second, and the peak memory (maximum resident set)
of the pagepak process. A last row converts a set of larger pages to show that peak memory does
not grow with the size of the pages. Each size is measured twice: on classic pages (Latin-1 help
HTML) and on modern ones (HTML5 in UTF-8, as documentation generators write it), which take the
program's two readings.

Beside it, on the same pages joined into one file, it times the converters a help author would
otherwise turn HTML into text with (lynx -dump, w3m -dump, html2text), each one that is
installed, and gives each as a ratio to pagepak.

    run_bench.py --build BUILD_DIR [--work DIR] [--sizes 250,1000,2000] [--repeat 5]
                 [--page-size BYTES] [--large-factor F] [--long-names] [--instructions]
                 [--no-peers] [--readings classic,modern] [--keep-outputs DIR]

--keep-outputs copies what each set's conversion left (the output file, the registration, what
the run printed) into DIR/<set>, so that the outputs of two builds can be compared byte for
byte (diff -r).
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def set_name(pages, size, long_names, modern):
    return "set-%d-%d%s%s" % (pages, size, "-long" if long_names else "",
                              "-modern" if modern else "")


def prepare_set(work, pages, size, long_names, modern):
    """The directory of a set of this many pages of this mean size, made when missing."""
    directory = os.path.join(work, set_name(pages, size, long_names, modern))
    stamp = os.path.join(directory, "generated")
    generator = os.path.join(HERE, "make_pages.py")
    wanted = "%d %d %d\n" % (pages, size, int(os.path.getmtime(generator)))
    if os.path.exists(stamp) and open(stamp).read() == wanted:
        return directory
    shutil.rmtree(directory, ignore_errors=True)
    subprocess.run([sys.executable, generator, os.path.join(directory, "help"),
                    "--pages", str(pages), "--size", str(size)] +
                   (["--long-names"] if long_names else []) + (["--modern"] if modern else []),
                   check=True, stdout=subprocess.DEVNULL)
    with open(stamp, "w") as f:
        f.write(wanted)
    return directory


def fresh_tarvo(directory, build):
    """A Tarvo directory as shipped: QX.RES and QX-RES.CFG, no earlier output registered."""
    tarvo = os.path.join(directory, "tarvo")
    shutil.rmtree(tarvo, ignore_errors=True)
    os.makedirs(tarvo)
    shutil.copy(os.path.join(SOURCE, "examples", "tarvo", "QX-RES.CFG"), tarvo)
    subprocess.run([os.path.join(build, "make_demo_host"), os.path.join(tarvo, "QX.RES")],
                   check=True)


def timed(command, cwd, stdout):
    """Wall-clock seconds, exit code, CPU seconds and peak memory (KB) of one child process.

    The child runs under /usr/bin/time: a child forked from this Python process would count
    the interpreter's pages, copied at the fork, in its own peak before exec.
    """
    stats = os.path.join(cwd, "time.out")
    begin = time.perf_counter()
    code = subprocess.run(["/usr/bin/time", "-q", "-f", "%M %U %S", "-o", stats] + command,
                          cwd=cwd, stdout=stdout).returncode
    elapsed = time.perf_counter() - begin
    peak, user, system = open(stats).read().split()[-3:]
    return elapsed, code, float(user) + float(system), int(peak)


# Other converters of HTML into text, as a help author would run them; one that is not
# installed is skipped.
PEERS = [
    ("lynx -dump", ["lynx", "-dump"]),
    ("w3m -dump", ["w3m", "-dump"]),
    ("html2text", ["html2text"]),
]


def installed_peers():
    return [(name, command) for name, command in PEERS if shutil.which(command[0])]


def time_peers(directory, files):
    """Wall-clock seconds of one run of each installed peer on the set's pages joined into one
    file. One run each: they take many times as long as pagepak, so the noise of a single run
    hardly counts, and lynx grows faster than the file does."""
    joined = os.path.join(directory, "joined.html")
    with open(joined, "wb") as out:
        for f in files:
            with open(os.path.join(directory, f), "rb") as page:
                shutil.copyfileobj(page, out)
    times = {}
    with open(os.devnull, "wb") as null:
        for name, command in installed_peers():
            begin = time.perf_counter()
            code = subprocess.run(command + [joined], cwd=directory, stdout=null,
                                  stderr=null).returncode
            times[name] = time.perf_counter() - begin
            if code != 0:
                sys.exit("%s ended with exit code %d on %s" % (name, code, joined))
    os.remove(joined)
    return times


def html_files(directory):
    help_dir = os.path.join(directory, "help")
    names = sorted(n for n in os.listdir(help_dir) if n.endswith((".htm", ".html")))
    return [os.path.join("help", n) for n in names]


def count_instructions(directory, build):
    """The instructions one conversion executes, counted by callgrind (the same every run)."""
    fresh_tarvo(directory, build)
    profile = os.path.join(directory, "callgrind.out")
    with open(os.path.join(directory, "pagepak.out"), "wb") as out:
        run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile,
                              os.path.join(build, "pagepak"), "-d", "tarvo", "help/*.htm*"],
                             cwd=directory, stdout=out, stderr=subprocess.PIPE, check=True)
    for line in run.stderr.decode(errors="replace").splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1].strip())
    sys.exit("callgrind reported no instruction count")


def measure(directory, build, repeat):
    files = html_files(directory)
    total = sum(os.path.getsize(os.path.join(directory, f)) for f in files)
    pagepak = os.path.join(build, "pagepak")
    with open(os.devnull, "wb") as null:
        timed(["cat"] + files, directory, null)  # the files are in the page cache from here on
        cat = min(timed(["cat"] + files, directory, null)[0] for _ in range(repeat))
    best = None
    log = os.path.join(directory, "pagepak.out")
    for _ in range(repeat):
        fresh_tarvo(directory, build)
        with open(log, "wb") as out:
            # The program expands the wild card itself, as on DOS.
            run = timed([pagepak, "-d", "tarvo", "help/*.htm*"], directory, out)
        if run[1] != 0:
            sys.exit("pagepak ended with exit code %d, see %s" % (run[1], log))
        if best is None or run[0] < best[0]:
            best = run
    elapsed, _, cpu, peak = best
    output = os.path.getsize(os.path.join(directory, "tarvo", "pagepak.res"))
    return {
        "pages": len(files), "html": total, "output": output, "cat": cat, "time": elapsed,
        "cpu": cpu, "rss": peak / 1024.0,
    }


def keep_outputs(directory, kept):
    """Copies what the last conversion in the set's directory left into kept."""
    shutil.rmtree(kept, ignore_errors=True)
    os.makedirs(kept)
    for name in ("pagepak.res", "QX-RES.CFG"):
        shutil.copy(os.path.join(directory, "tarvo", name), kept)
    shutil.copy(os.path.join(directory, "pagepak.out"), kept)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="build directory with pagepak")
    parser.add_argument("--work", help="where the sets go (default BUILD/bench)")
    parser.add_argument("--sizes", default="250,1000,2000")
    parser.add_argument("--page-size", type=int, default=24000,
                        help="mean bytes of HTML per page")
    parser.add_argument("--large-factor", type=int, default=4,
                        help="the last row's pages are this many times larger (0: no such row)")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--long-names", action="store_true",
                        help="name the pages chapter-NNNN-of-the-guide.html")
    parser.add_argument("--no-peers", action="store_true",
                        help="do not time the other converters (lynx, w3m, html2text)")
    parser.add_argument("--readings", default="classic,modern",
                        help="which sets: classic (Latin-1 pages), modern (HTML5 and UTF-8)")
    parser.add_argument("--keep-outputs", metavar="DIR",
                        help="copy each set's output, registration and log into DIR/<set>")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the instructions of one run of each set with "
                             "valgrind --tool=callgrind (slow, but the same on every run)")
    args = parser.parse_args()
    if args.instructions and shutil.which("valgrind") is None:
        parser.error("--instructions needs valgrind")
    build = os.path.abspath(args.build)
    work = os.path.abspath(args.work or os.path.join(build, "bench"))
    os.makedirs(work, exist_ok=True)

    readings = args.readings.split(",")
    if any(r not in ("classic", "modern") for r in readings):
        parser.error("--readings takes classic, modern or both")

    def run_set(pages, size, modern):
        directory = prepare_set(work, pages, size, args.long_names, modern)
        result = measure(directory, build, args.repeat)
        if args.keep_outputs:
            keep_outputs(directory, os.path.join(os.path.abspath(args.keep_outputs),
                                                 set_name(pages, size, args.long_names, modern)))
        if not args.no_peers:
            result["peers"] = time_peers(directory, html_files(directory))
        if args.instructions:
            result["instructions"] = count_instructions(directory, build)
        return result

    counts = [int(s) for s in args.sizes.split(",")]
    for reading in readings:
        modern = reading == "modern"
        print()
        print("%s pages (%s):" % (reading.capitalize(),
                                  "HTML5 in UTF-8" if modern else "HTML 3.2 in Latin-1"))
        report(args, [("%d pages" % n, run_set(n, args.page_size, modern)) for n in counts],
               ("%d pages x%d" % (counts[0], args.large_factor),
                run_set(counts[0], args.page_size * args.large_factor, modern))
               if args.large_factor > 0 else None)
    print("(best of %d runs each of cat and pagepak, one run of each other converter; times are "
          "wall clock, peak memory is the maximum resident set of the pagepak process)" %
          args.repeat)


def report(args, rows, large):
    """Prints the figures of one reading's sets."""
    print("%-14s %8s %8s %7s %10s %7s %7s %8s %8s %7s" % (
        "set", "HTML MB", "KB/page", "cat s", "pagepak s", "CPU s", "MB/s", "pages/s",
        "peak MB", "out MB"))
    for name, r in rows + ([large] if large else []):
        mb = r["html"] / 1e6
        print("%-14s %8.1f %8.1f %7.3f %10.3f %7.2f %7.1f %8.0f %8.1f %7.1f" % (
            name, mb, r["html"] / 1e3 / r["pages"], r["cat"], r["time"], r["cpu"],
            mb / r["time"], r["pages"] / r["time"], r["rss"], r["output"] / 1e6))
    everything = rows + ([large] if large else [])
    peers = [name for name, _ in installed_peers()] if not args.no_peers else []
    print()
    print("Ratios of time: pagepak to cat, and each other converter to pagepak (on the same pages,")
    print("joined into one file):")
    print("%-14s %14s" % ("set", "pagepak : cat") + "".join(" %12s" % name for name in peers))
    for name, r in everything:
        print("%-14s %14s" % (name, "x%.1f" % (r["time"] / r["cat"])) +
              "".join(" %12s" % ("x%.1f" % (r["peers"][p] / r["time"])) for p in peers))
    if not args.no_peers and not peers:
        print("(none of %s is installed)" % ", ".join(command[0] for _, command in PEERS))
    if args.instructions:
        print()
        for name, r in everything:
            print("%-14s %6.2f billion instructions, %5.1f a byte of HTML" % (
                name, r["instructions"] / 1e9, r["instructions"] / r["html"]))
    for (_, ra), (_, rb) in zip(rows, rows[1:]):
        counted = (", instructions x%.2f" % (rb["instructions"] / ra["instructions"])
                   if args.instructions else "")
        print("%d -> %d pages: HTML x%.2f, time x%.2f, peak memory x%.2f%s" % (
            ra["pages"], rb["pages"], rb["html"] / ra["html"], rb["time"] / ra["time"],
            rb["rss"] / ra["rss"], counted))
    if large:
        ra, rb = rows[0][1], large[1]
        print("%d pages, each x%d larger: time x%.2f, peak memory x%.2f" % (
            ra["pages"], args.large_factor, rb["time"] / ra["time"], rb["rss"] / ra["rss"]))


if __name__ == "__main__":
    main()
