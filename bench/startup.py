#!/usr/bin/env python3
"""Start-up of the whole program on a large bank, measured as a user meets it.

Builds a bank of 9,999 questions of each type (39,996 in all) with orlivane-bank, then starts the
program several times on it and measures, for each start, the time from the process start until
the candidate start window is shown (mapped on the X display) and the resident memory of the
process at that moment and at its peak. Prints the median and the worst of the runs.

    bench/startup.py [--bin build/bin] [--runs 7]

Runs on the display in DISPLAY, or starts its own Xvfb when there is none. Needs xdotool.
"""
import argparse
import csv
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PER_TYPE = 9999
TYPES = [("单选", "A"), ("多选", "ACD"), ("判断", "Y"), ("填空", "答案")]


def write_questions(path):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["题型", "章节", "题目", "答案", "A", "B", "C", "D", "E"])
        for kind, key in TYPES:
            options = 4 if kind == "单选" else 5 if kind == "多选" else 0
            for s in range(1, PER_TYPE + 1):
                row = [kind, "第%d章" % (s % 12 + 1),
                       "这是%s的第%d道题目，题干的长度与真实题库中的题目相近。" % (kind, s), key]
                row += ["第%d个选项的文字，长度与真实题目相近" % (k + 1) for k in range(options)]
                row += [""] * (5 - options)
                w.writerow(row)


def build_bank(bank_tool, folder):
    questions = os.path.join(folder, "questions.csv")
    write_questions(questions)
    env = dict(os.environ)
    subprocess.run([bank_tool, "init", folder, "--force"], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    subprocess.run([bank_tool, "questions", "import", folder, questions, "--replace"],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    os.remove(questions)


def memory_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def shown(pid):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return r.returncode == 0 and r.stdout.strip() != b""


def one_start(program, folder, env):
    start = time.monotonic()
    p = subprocess.Popen([program, "--dir", folder], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        while not shown(p.pid):
            if p.poll() is not None:
                raise RuntimeError("the program ended before its window was shown")
            if time.monotonic() - start > 30:
                raise RuntimeError("no window after 30 s")
            time.sleep(0.002)
        elapsed = (time.monotonic() - start) * 1000
        rss = memory_kb(p.pid, "VmRSS")
        peak = memory_kb(p.pid, "VmHWM")
    finally:
        p.terminate()
        p.wait()
    return elapsed, rss / 1024, peak / 1024


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default=os.path.join(here, "..", "build", "bin"))
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    program = os.path.join(args.bin, "orlivane")
    bank_tool = os.path.join(args.bin, "orlivane-bank")
    if not shutil.which("xdotool"):
        sys.exit("xdotool is needed")

    work = tempfile.mkdtemp(prefix="orlivane-startup-")
    xvfb = None
    try:
        env = dict(os.environ)
        env["TMPDIR"] = work  # the single-instance lock of these runs only
        env["ORLIVANE_RESULTS_DIR"] = os.path.join(work, "results")
        if "DISPLAY" not in env:
            # The server takes the first free display and writes its number into the pipe.
            read_end, write_end = os.pipe()
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp"],
                                    pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as number:
                display = ":" + number.readline().strip()
            env["DISPLAY"] = display
            # Ready once a client gets through (the number can come before the socket does).
            deadline = time.monotonic() + 20
            while subprocess.run(["xdotool", "getmouselocation"], env=env,
                                 stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode != 0:
                if display == ":" or xvfb.poll() is not None or time.monotonic() > deadline:
                    sys.exit("Xvfb did not start")
                time.sleep(0.05)
        os.environ["DISPLAY"] = env["DISPLAY"]
        folder = os.path.join(work, "bank")
        os.makedirs(folder)
        build_bank(bank_tool, folder)
        size = os.path.getsize(os.path.join(folder, "vexa.mdb")) / 1024 / 1024
        print("bank: %d questions, %.1f MB" % (4 * PER_TYPE, size))
        one_start(program, folder, env)  # first start fills the disk cache
        runs = [one_start(program, folder, env) for _ in range(args.runs)]
        for name, i, unit in (("start window shown", 0, "ms"), ("resident when shown", 1, "MB"),
                              ("peak resident", 2, "MB")):
            values = [r[i] for r in runs]
            print("%-22s median %7.1f %s   worst %7.1f %s" %
                  (name, statistics.median(values), unit, max(values), unit))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
