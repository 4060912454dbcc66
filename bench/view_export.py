#!/usr/bin/env python3
"""Times the viewer's web export (pagepak-view -o) of RZ files of many pages.

    view_export.py --build BUILD_DIR [--work DIR] [--sizes 2000,16000,31000] [--repeat 3]

For each size N it writes an RZ file of N small pages (Ids from 1000 on, each page a heading
and a link to the next) and exports it with the built pagepak-view into a fresh site folder,
several times, keeping the best wall-clock time and the peak memory (/usr/bin/time). The export
writes N + 1 files: its time grows with N alone when nothing costs pages times pages (a search
of the folder for every file written, say).
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import time


def write_rz(path, count):
    """An RZ file of count pages: header, the pages, then the directory."""
    data = bytearray(b"RZ" + bytes(6))
    entries = []
    for i in range(count):
        page_id = 1000 + i
        body = b"\x02Page %d\n\x11%05d next\x10\n" % (page_id, 1000 + (i + 1) % count)
        entries.append((page_id, len(data), len(body)))
        data += body
    directory = len(data)
    for entry in entries:
        data += struct.pack("<hII", *entry)
    data[2:8] = struct.pack("<IH", directory, len(entries))
    with open(path, "wb") as out:
        out.write(data)


def timed_export(viewer, work, rz):
    site = os.path.join(work, "site")
    shutil.rmtree(site, ignore_errors=True)
    report = os.path.join(work, "time.txt")
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-o", report, "-f", "%M", viewer, "-o", site, rz],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    with open(report) as text:
        peak = int(text.read().split()[-1])
    return elapsed, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", default=None)
    parser.add_argument("--sizes", default="2000,16000,31000")
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    viewer = os.path.abspath(os.path.join(args.build, "pagepak-view"))
    if not os.path.exists(viewer):
        sys.exit("view_export.py: no %s" % viewer)
    work = os.path.abspath(args.work or os.path.join(args.build, "bench", "view"))
    os.makedirs(work, exist_ok=True)
    print("| Pages | export | pages/s | peak memory |")
    print("|---|---|---|---|")
    for count in (int(size) for size in args.sizes.split(",")):
        rz = os.path.join(work, "pages-%d.res" % count)
        if not os.path.exists(rz):
            write_rz(rz, count)
        runs = [timed_export(viewer, work, rz) for _ in range(args.repeat)]
        best = min(run[0] for run in runs)
        peak = max(run[1] for run in runs)
        print("| %d | %.2f s | %d | %.1f MB |" % (count, best, count / best, peak / 1024))
    shutil.rmtree(os.path.join(work, "site"), ignore_errors=True)


if __name__ == "__main__":
    main()
