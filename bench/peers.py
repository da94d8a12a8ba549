#!/usr/bin/env python3
"""Launch-to-idle of Quillmere against two other readers on the same novel.

Run through bench/peers.sh, which builds nothing, installs the other readers
when they are missing and starts a private X server; this file makes the
novel and takes the measurements.

For each program and novel, N runs: start the program with the novel on its
command line, then every 20 ms look at the process. The run ends once one of
its top-level windows is mapped and its CPU time (utime + stime from
/proc/PID/stat) has not moved for 300 ms. Launch-to-idle is the time from the
start to the later of "window mapped" and "CPU time last moved" (so the
300 ms of quiet are not counted). Peak RSS is VmHWM just before the kill.
Both figures are the median of the runs.

Every run is a first open: Quillmere runs from a private copy folder whose
Options.ini and Lishi.ly are deleted before each run, and every program gets
an empty HOME of its own (the others keep their settings and book state
there).
"""

import argparse
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

POLL_S = 0.020
QUIET_S = 0.300


# --- the novel ---------------------------------------------------------------

def gb2312_hanzi():
    """The level-1 hanzi of GB2312 (the common ones), as text."""
    out = []
    for lead in range(0xB0, 0xD8):
        for trail in range(0xA1, 0xFF):
            if lead == 0xD7 and trail > 0xF9:
                continue
            out.append(bytes([lead, trail]).decode("gbk"))
    return out


def chinese_number(n):
    digits = "零一二三四五六七八九"
    units = [(1000, "千"), (100, "百"), (10, "十")]
    out, zero = "", False
    for value, unit in units:
        d = n // value % 10
        if d:
            if zero:
                out += "零"
            zero = False
            if not (value == 10 and d == 1 and not out):
                out += digits[d]
            out += unit
        elif out:
            zero = True
    if n % 10:
        if zero:
            out += "零"
        out += digits[n % 10]
    return out or digits[0]


def make_novel(path, mib):
    """A made-up GBK novel of about `mib` MiB: CR LF lines, chapter headings."""
    rng = random.Random(20261213)
    chars = gb2312_hanzi()
    # Skew towards the first characters, as real text repeats the common ones.
    cum, total = [], 0.0
    for i in range(len(chars)):
        total += 1.0 / (i + 20)
        cum.append(total)

    def sentence():
        n = rng.randint(6, 24)
        return "".join(rng.choices(chars, cum_weights=cum, k=n)) + rng.choice("，，，。。！？")

    paragraphs = []
    for _ in range(3000):
        text = "".join(sentence() for _ in range(rng.randint(2, 12)))
        if text[-1] == "，":
            text = text[:-1] + "。"
        if rng.random() < 0.2:
            text = "“" + text + "”"
        paragraphs.append(("　　" + text + "\r\n").encode("gbk"))
    target = mib * 1024 * 1024
    tmp = path + ".part"
    size, chapter = 0, 0
    with open(tmp, "wb") as f:
        while size < target:
            chapter += 1
            title = "".join(rng.choices(chars, cum_weights=cum, k=rng.randint(2, 6)))
            block = [f"第{chinese_number(chapter)}章 {title}\r\n\r\n".encode("gbk")]
            block += rng.choices(paragraphs, k=rng.randint(20, 60))
            block.append(b"\r\n")
            data = b"".join(block)
            f.write(data)
            size += len(data)
    os.replace(tmp, path)


# --- one run -----------------------------------------------------------------

def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat", "rb") as f:
        stat = f.read()
    # The command name may hold spaces and parentheses: split after the last ')'.
    fields = stat[stat.rindex(b")") + 2:].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def has_mapped_window(pid, env):
    r = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return r.returncode == 0 and r.stdout.strip() != b""


def screenshot(path, env):
    subprocess.run(["import", "-window", "root", path], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def one_run(argv, env, timeout_s, shot=None):
    """Returns (seconds to idle, peak RSS in KiB), or (None, KiB) on a timeout;
    raises RuntimeError when the program ends by itself."""
    t0 = time.monotonic()
    proc = subprocess.Popen(argv, env=env, cwd=env["HOME"], start_new_session=True,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    mapped_at = None
    last_ticks, last_change = -1, t0
    result, rss = None, 0
    try:
        while True:
            time.sleep(POLL_S)
            now = time.monotonic()
            if proc.poll() is not None:
                raise RuntimeError(f"{argv[0]} ended by itself (exit {proc.returncode})")
            ticks = cpu_ticks(proc.pid)
            if ticks != last_ticks:
                last_ticks, last_change = ticks, now
            if mapped_at is None and has_mapped_window(proc.pid, env):
                mapped_at = time.monotonic()
            if mapped_at is not None and now - last_change >= QUIET_S:
                result = max(mapped_at, last_change) - t0
                break
            if now - t0 > timeout_s:
                break
        rss = peak_rss_kib(proc.pid)
        if shot:
            screenshot(shot, env)
    finally:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()
    return result, rss


# --- the programs ------------------------------------------------------------

class Program:
    def __init__(self, name, argv_for, before_run=lambda: None, max_bytes=None, refusal=""):
        self.name = name
        self.argv_for = argv_for
        self.before_run = before_run
        self.max_bytes = max_bytes  # larger files are refused with a message, not opened
        self.refusal = refusal


def programs(quillmere_dir):
    binary = os.path.join(quillmere_dir, "quillmere")

    def fresh_profile():
        for name in ("Options.ini", "Lishi.ly"):
            try:
                os.remove(os.path.join(quillmere_dir, name))
            except FileNotFoundError:
                pass

    return [
        Program("Quillmere", lambda novel: [binary, novel], fresh_profile),
        Program("FBReader", lambda novel: ["fbreader", novel]),
        # --standalone: no hand-over to a FeatherPad that may already run.
        Program("FeatherPad", lambda novel: ["featherpad", "--standalone", novel],
                max_bytes=100 * 1024 * 1024, refusal="does not open files over 100 MiB"),
    ]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--quillmere", required=True, help="the quillmere binary to copy")
    ap.add_argument("--cache", required=True, help="folder for the novels and the copy")
    ap.add_argument("--sizes", default="50", help="novel sizes in MiB, e.g. 50,200")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--timeout", type=float, default=180, help="seconds per run")
    ap.add_argument("--shots", help="folder for a screenshot of each program's last run")
    args = ap.parse_args()

    os.makedirs(args.cache, exist_ok=True)
    qdir = os.path.join(args.cache, "peers-quillmere")
    os.makedirs(qdir, exist_ok=True)
    shutil.copy2(args.quillmere, os.path.join(qdir, "quillmere"))
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    base_env = {k: os.environ[k] for k in ("PATH", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS")
                if k in os.environ}
    base_env["LANG"] = "C.UTF-8"

    load_before = os.getloadavg()
    rows = []
    for mib in [int(s) for s in args.sizes.split(",") if s]:
        novel = os.path.join(args.cache, f"peers-novel-{mib}MiB.txt")
        if not os.path.exists(novel):
            print(f"making {novel} ...", file=sys.stderr)
            make_novel(novel, mib)
        times = {}
        for prog in programs(qdir):
            if prog.max_bytes is not None and os.path.getsize(novel) > prog.max_bytes:
                rows.append((mib, prog.name, None, None, prog.refusal))
                continue
            secs, peaks, failed = [], [], 0
            for i in range(args.runs):
                prog.before_run()
                home = tempfile.mkdtemp(prefix="peers-home-")
                env = dict(base_env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"),
                           XDG_DATA_HOME=os.path.join(home, ".local/share"))
                shot = None
                if args.shots and i == args.runs - 1:
                    shot = os.path.join(args.shots, f"{prog.name}-{mib}MiB.png")
                try:
                    t, rss = one_run(prog.argv_for(novel), env, args.timeout, shot)
                except RuntimeError as e:  # it ended before it was idle
                    print(f"  {e}", file=sys.stderr)
                    t, rss = None, 0
                finally:
                    shutil.rmtree(home, ignore_errors=True)
                if rss:
                    peaks.append(rss)
                if t is None:
                    failed += 1
                else:
                    secs.append(t)
                print(f"  {mib} MiB {prog.name} run {i + 1}: "
                      + (f"{t:.3f} s" if t is not None else "failed")
                      + f", VmHWM {rss / 1024:.0f} MiB", file=sys.stderr)
            med = statistics.median(secs) if secs else None
            times[prog.name] = med
            note = f"{failed} of {args.runs} runs failed or timed out" if failed else ""
            peak = statistics.median(peaks) if peaks else None
            rows.append((mib, prog.name, med, peak, note))
        for i, row in enumerate(rows):
            if row[0] == mib:
                rows[i] = row + (times["Quillmere"],)

    load = os.getloadavg()
    print(f"\nLaunch to idle, median of {args.runs} runs (first open every run); load average "
          f"{load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f} before, "
          f"{load[0]:.2f} {load[1]:.2f} {load[2]:.2f} after")
    print(f"{'novel':>7}  {'program':<11} {'launch-to-idle':>14}  {'peak RSS':>9}  "
          f"{'ratio to Quillmere':>18}")
    for mib, name, med, peak, note, qmed in rows:
        cell = f"{med:.3f} s" if med is not None else "-"
        rss = f"{peak / 1024:.0f} MiB" if peak is not None else "-"
        ratio = f"{med / qmed:.2f}x" if med is not None and qmed else "-"
        note = f"  ({note})" if note else ""
        print(f"{mib:>4} MiB  {name:<11} {cell:>14}  {rss:>9}  {ratio:>18}{note}")


if __name__ == "__main__":
    main()
