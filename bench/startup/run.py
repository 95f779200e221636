#!/usr/bin/env python3
"""Start-up, press-to-answer and peak memory of qel against its anchors.

Usage: bench/startup/run.py BUILD_DIR [RUNS]

For each platform (Qt's offscreen platform, and X11 under a private Xvfb when
Xvfb is installed) and each data file (the demo data, and 100,000 prefix rows
behind the chosen card type), every figure is the median of RUNS fresh
processes (default 21). The processes of one figure run in rounds, one of each
executable per round, so that a change in the machine's load falls on all of
them alike.

The anchors are the bench_bare_dialog executable (the same libraries as qel):
the bare dialog alone, one key derivation alone over the same file, the
derivation with the whole-file check that qel's first open makes, and the
dialog with the derivation one after the other. qel's start-up is reported as
a ratio to the larger of the dialog alone and the derivation alone; press and
peak memory against the dialog with its derivation, which holds an SQLCipher
connection as qel does.
"""
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PASSWORD = "Bench123"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def sql_file(name):
    with open(os.path.join(REPO, "data", name)) as f:
        return f.read()


def make_data_file(directory, rows):
    sql = [sql_file("01-tables.sql")]
    if rows == 0:
        sql.append(sql_file("02-card-types.sql"))
    else:
        sql.append("BEGIN;")
        sql.append("INSERT INTO CCT (CARDTYPE, MOD10CHECK) VALUES ('Visa', 1), ('Zeta', 1);")
        sql.append("INSERT INTO CCP (CARDTYPE, PREFIXNO, NUMBERLENGTH) VALUES ('Visa', '4', 16);")
        sql.append("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                   "INSERT INTO CCP (CARDTYPE, PREFIXNO, NUMBERLENGTH) "
                   "SELECT 'Zeta', printf('%%d', i), 16 FROM n;" % (rows - 1))
        sql.append("COMMIT;")
    script = "PRAGMA key = '%s';\n%s\n" % (PASSWORD, "\n".join(sql))
    subprocess.run(["sqlcipher", os.path.join(directory, "MORVANE.RDB")], input=script,
                   text=True, check=True, stdout=subprocess.DEVNULL)


@contextlib.contextmanager
def private_xvfb():
    """A display of its own for the X11 figures; None when Xvfb is missing."""
    if shutil.which("Xvfb") is None:
        yield None
        return
    number = next(n for n in range(90, 200) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
    server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 10
        while not os.path.exists("/tmp/.X11-unix/X%d" % number):
            if time.monotonic() > deadline or server.poll() is not None:
                sys.exit("Xvfb did not start")
            time.sleep(0.05)
        yield ":%d" % number
    finally:
        server.terminate()
        server.wait()


def run_once(executable, directory, platform, mode, anchor):
    env = dict(os.environ, QT_QPA_PLATFORM=platform, QEL_OWNER_PASSWORD=PASSWORD,
               BENCH_MODE=mode, BENCH_ANCHOR=anchor,
               BENCH_DATA_FILE=os.path.join(directory, "MORVANE.RDB"))
    start = time.perf_counter_ns()
    proc = subprocess.Popen([executable], cwd=directory, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    figures = {}
    for line in proc.stdout:
        name, value = line.split()
        figures[name] = int(value)
        if name == "shown":
            figures["startup_ns"] = time.perf_counter_ns() - start
    proc.wait(timeout=60)
    return figures


def medians(contenders, directory, platform, mode, key, runs):
    """The median of `key` for each (label, executable, anchor), run in rounds."""
    values = {label: [] for label, _, _ in contenders}
    for _ in range(runs):
        for label, executable, anchor in contenders:
            figures = run_once(executable, directory, platform, mode, anchor)
            if key not in figures:
                sys.exit("%s (%s) reported %s, not %s" % (executable, anchor, figures, key))
            values[label].append(figures[key])
    return {label: statistics.median(v) for label, v in values.items()}


def measure(build, platform, directory, runs):
    qel = os.path.join(build, "bench", "startup", "bench_qel_probe")
    bare = os.path.join(build, "bench", "startup", "bench_bare_dialog")
    startup = medians([("qel", qel, ""), ("dialog", bare, "dialog"), ("derive", bare, "derive"),
                       ("check", bare, "check"), ("serial", bare, "serial")],
                      directory, platform, "startup", "startup_ns", runs)
    press = medians([("qel", qel, ""), ("serial", bare, "serial")], directory, platform,
                    "press", "press_ns", runs)
    peak = medians([("qel", qel, ""), ("serial", bare, "serial"), ("dialog", bare, "dialog")],
                   directory, platform, "press", "peak_kb", runs)
    return startup, press, peak


def report(title, startup, press, peak):
    ms = lambda ns: ns / 1e6
    limit = max(startup["dialog"], startup["derive"])
    print("\n%s" % title)
    print("  start-up to window shown: qel %.1f ms; bare dialog alone %.1f ms, derivation alone "
          "%.1f ms: %.2f x the larger" % (ms(startup["qel"]), ms(startup["dialog"]),
                                          ms(startup["derive"]), startup["qel"] / limit))
    print("    derivation and whole-file check alone %.1f ms (qel %.2f x); dialog and derivation "
          "one after the other %.1f ms (qel %.2f x)"
          % (ms(startup["check"]), startup["qel"] / max(startup["dialog"], startup["check"]),
             ms(startup["serial"]), startup["qel"] / startup["serial"]))
    print("  press to answer box: qel %.2f ms, bare dialog %.2f ms: %.2f x"
          % (ms(press["qel"]), ms(press["serial"]), press["qel"] / press["serial"]))
    print("  peak memory: qel %.1f MiB, bare dialog %.1f MiB: %.2f x (bare dialog without its "
          "derivation %.1f MiB)" % (peak["qel"] / 1024, peak["serial"] / 1024,
                                    peak["qel"] / peak["serial"], peak["dialog"] / 1024))


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    with tempfile.TemporaryDirectory() as demo, tempfile.TemporaryDirectory() as large, \
            private_xvfb() as display:
        make_data_file(demo, 0)
        make_data_file(large, 100000)
        platforms = [("offscreen", "offscreen")]
        if display is None:
            print("Xvfb is not installed: no X11 figures")
        else:
            os.environ["DISPLAY"] = display
            platforms.insert(0, ("Xvfb", "xcb"))
        for platform_name, platform in platforms:
            for file_name, directory in [("demo data", demo), ("100,000 prefix rows", large)]:
                figures = measure(build, platform, directory, runs)
                report("%s, %s (medians of %d runs)" % (platform_name, file_name, runs), *figures)


if __name__ == "__main__":
    main()
