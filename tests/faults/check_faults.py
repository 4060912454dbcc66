#!/usr/bin/env python3
"""Runs one small conversion again and again under strace, each time with one system call made
to fail, with that call and every later one of its kind made to fail (a disk that fails for
good, a process out of file descriptors), or with the program killed on it: every read, write,
open, rename and fsync call in turn, and every read of a directory's entries.

The run converts a help set (the demo's pages, a page of more than three read buffers and a
page that only sends the reader on)
into pagepak.res of a Tarvo directory whose QX-RES.CFG is in capitals, so that the run
replaces both. Before each run the directory holds the previous output and registration.
After each run:

- pagepak.res is byte for byte the previous output, or a whole RZ file; one that is neither
  the previous nor the new one (of a run without faults) comes with a message of the run
  ("PAGEPAK: "), and so does every page of it that differs from the new one: no page is
  stored short without an error. A run that ends with exit code 0 has replaced it;
- QX-RES.CFG is byte for byte the previous one or the new one, and no second qx-res.cfg (in
  any letter case) stands beside it; a run with exit code 0 that left the previous one has
  said why;
- the next run there, without faults, ends with exit code 0 and leaves no temporary file.

Usage: check_faults.py BUILD_DIRECTORY (with pagepak and make_demo_host built in it)."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

SYSTEM_CALLS = [
    # (the calls counted and tampered with, the error a failing one gives)
    ("read", "EIO"),
    ("write", "ENOSPC"),
    ("openat", "EMFILE"),
    ("rename", "EIO"),
    ("fsync", "EIO"),
    # Listing a directory, as finding QX-RES.CFG under the name qx-res.cfg takes.
    ("getdents64", "EIO"),
]


def rz_resources(data):
    """The resources of a whole RZ file as {id: bytes}, or None when it is not whole."""
    if len(data) < 8 or data[:2] != b"RZ":
        return None
    directory, count = struct.unpack_from("<IH", data, 2)
    if directory + 10 * count > len(data):
        return None
    resources = {}
    for n in range(count):
        rid, position, size = struct.unpack_from("<HII", data, directory + 10 * n)
        if position + size > len(data):
            return None
        resources[rid] = data[position:position + size]
    return resources


def read(path):
    with open(path, "rb") as f:
        return f.read()


def run(command, cwd):
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          env=dict(os.environ, LC_ALL="C", LANG="C"))
    return done.returncode, done.stdout


class Scene:
    """The Tarvo directory before the run, and what a run without faults makes of it."""

    def __init__(self, build, work):
        self.pagepak = os.path.join(build, "pagepak")
        self.template = os.path.join(work, "template")
        tarvo = os.path.join(self.template, "tarvo")
        help_set = os.path.join(self.template, "help")
        os.makedirs(tarvo)
        os.makedirs(help_set)
        source = os.path.join(os.path.dirname(__file__), "..", "..", "examples")
        shutil.copy(os.path.join(source, "tarvo", "QX-RES.CFG"), tarvo)
        for name in sorted(os.listdir(os.path.join(source, "help"))):
            shutil.copy(os.path.join(source, "help", name), help_set)
        subprocess.run([os.path.join(build, "make_demo_host"), os.path.join(tarvo, "QX.RES")],
                       check=True, stdout=subprocess.DEVNULL)
        # A page the tokenizer reads in four buffers, with a Latin-1 letter near its start.
        paragraphs = "".join("<p>Paragraph %d of the long page.\n" % n for n in range(700))
        with open(os.path.join(help_set, "long.htm"), "wb") as f:
            f.write(("<title>Long</title><body><h1>Caf\xe9</h1>\n" + paragraphs).encode("latin-1"))
        # A page that only sends the reader on: its head is read before any page is converted.
        with open(os.path.join(help_set, "moved.htm"), "wb") as f:
            f.write(b'<html><head><meta http-equiv="refresh" content="0; url=index.htm"></head>'
                    b'<body>Moved to <a href="index.htm">the start</a>.</body></html>')
        # The previous output, not registered; the run then replaces both files.
        code, out = run([self.pagepak, "-n", "-d", "tarvo", "help/*.htm"], self.template)
        if code != 0:
            sys.exit("check_faults: the first run failed:\n" + out.decode("latin-1"))
        with open(os.path.join(help_set, "index.htm"), "ab") as f:
            f.write(b"<p>Changed since the previous run.\n")
        self.previous_output = read(os.path.join(tarvo, "pagepak.res"))
        self.previous_registration = read(os.path.join(tarvo, "QX-RES.CFG"))

        reference = self.fresh(os.path.join(work, "reference"))
        code, out = run(self.command(), reference)
        if code != 0:
            sys.exit("check_faults: the run without faults failed:\n" + out.decode("latin-1"))
        self.new_output = read(os.path.join(reference, "tarvo", "pagepak.res"))
        self.new_registration = read(os.path.join(reference, "tarvo", "QX-RES.CFG"))
        self.new_pages = rz_resources(self.new_output)
        assert self.new_output != self.previous_output
        assert self.new_registration != self.previous_registration

    def command(self):
        return [self.pagepak, "-d", "tarvo", "help/*.htm"]

    def fresh(self, directory):
        shutil.rmtree(directory, ignore_errors=True)
        shutil.copytree(self.template, directory, symlinks=True)
        return directory

    def count_calls(self, directory, call):
        trace = os.path.join(directory, "..", "calls.trace")
        subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e", "trace=" + call] + self.command(),
                       cwd=directory, stdout=subprocess.DEVNULL, check=True)
        with open(trace, encoding="latin-1") as f:
            return sum(1 for line in f if (" " + call + "(") in line or line.startswith(call + "("))


def check(scene, directory, code, out):
    """What is wrong after a run, or an empty list."""
    faults = []
    said = b"PAGEPAK: " in out
    tarvo = os.path.join(directory, "tarvo")
    output = read(os.path.join(tarvo, "pagepak.res"))
    if output != scene.previous_output:
        pages = rz_resources(output)
        if pages is None:
            faults.append("pagepak.res is neither the previous output nor a whole RZ file")
        elif output != scene.new_output and not said:
            faults.append("pagepak.res differs from the new output without a message")
        elif pages is not None and not said:
            for rid, data in pages.items():
                if scene.new_pages.get(rid) != data:
                    faults.append("page %d stored differently without a message" % rid)
    elif code == 0:
        faults.append("exit code 0, but pagepak.res is the previous output")
    registrations = [name for name in os.listdir(tarvo) if name.lower() == "qx-res.cfg"]
    if registrations != ["QX-RES.CFG"]:
        faults.append("registration files: %s" % registrations)
    registration = read(os.path.join(tarvo, "QX-RES.CFG"))
    if registration not in (scene.previous_registration, scene.new_registration):
        faults.append("QX-RES.CFG is neither the previous one nor the new one")
    if registration == scene.previous_registration and code == 0 and b"qx-res.cfg" not in out:
        faults.append("exit code 0, QX-RES.CFG unchanged without a word")

    again, again_out = run(scene.command(), directory)
    if again != 0:
        faults.append("the next run ended with %d:\n%s" % (again, again_out.decode("latin-1")))
    left = [name for name in os.listdir(tarvo) if name.startswith(".pagepak-")]
    if left:
        faults.append("the next run left temporary files: %s" % left)
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="pagepak-faults-")
    try:
        scene = Scene(build, work)
        failed = 0
        runs = 0
        directory = os.path.join(work, "run")
        for call, error in SYSTEM_CALLS:
            calls = scene.count_calls(scene.fresh(directory), call)
            tampering = (("error " + error, "error=%s:when=%%d" % error),
                         ("error %s from then on" % error, "error=%s:when=%%d+" % error),
                         ("kill", "signal=KILL:when=%d"))
            for what, tamper in tampering:
                for n in range(1, calls + 1):
                    scene.fresh(directory)
                    injection = "inject=%s:%s" % (call, tamper % n)
                    code, out = run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", injection] +
                                    scene.command(), directory)
                    runs += 1
                    for fault in check(scene, directory, code, out):
                        failed += 1
                        print("faults: %s %d of %d (%s), exit code %d: %s" %
                              (call, n, calls, what, code, fault))
                        print("  what the run printed: %r" % out[-400:])
            print("faults: %s: %d calls, each with an error, with errors from it on, and with a kill"
                  % (call, calls))
        print("faults: %d runs, %d faults found" % (runs, failed))
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
