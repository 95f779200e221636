#!/usr/bin/env python3
"""Start-up, press-to-answer and peak memory of qel against a bare Qt dialog.

Usage: bench/startup/run.py BUILD_DIR [RUNS]

Each figure is the median of RUNS runs (default 15) of a fresh process on
Qt's offscreen platform, in a directory holding a data file with 100,000
prefix rows behind the chosen card type. Ratios are qel over the bare dialog
measured in the same run.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

PASSWORD = "Bench123"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def make_data_file(directory):
    sql = [open(os.path.join(REPO, "data", "01-tables.sql")).read(), "BEGIN;"]
    sql.append("INSERT INTO CCT (CARDTYPE, MOD10CHECK) VALUES ('Visa', 1), ('Zeta', 1);")
    sql.append("INSERT INTO CCP (CARDTYPE, PREFIXNO, NUMBERLENGTH) VALUES ('Visa', '4', 16);")
    sql.append("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
               "INSERT INTO CCP (CARDTYPE, PREFIXNO, NUMBERLENGTH) "
               "SELECT 'Zeta', printf('%d', i), 16 FROM n;")
    sql.append("COMMIT;")
    script = "PRAGMA key = '%s';\n%s\n" % (PASSWORD, "\n".join(sql))
    subprocess.run(["sqlcipher", os.path.join(directory, "MORVANE.RDB")], input=script,
                   text=True, check=True, stdout=subprocess.DEVNULL)


def run_once(executable, directory, mode):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QEL_OWNER_PASSWORD=PASSWORD,
               BENCH_MODE=mode, BENCH_DATA_FILE=os.path.join(directory, "MORVANE.RDB"))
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


def median(executable, directory, mode, key, runs):
    values = []
    for _ in range(runs):
        figures = run_once(executable, directory, mode)
        if key not in figures:
            sys.exit("%s reported %s, not %s" % (executable, figures, key))
        values.append(figures[key])
    return statistics.median(values)


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    qel = os.path.join(build, "bench", "startup", "bench_qel_probe")
    bare = os.path.join(build, "bench", "startup", "bench_bare_dialog")
    with tempfile.TemporaryDirectory() as directory:
        make_data_file(directory)
        rows = []
        for label, mode, key, unit, scale in [
            ("start-up to window shown", "startup", "startup_ns", "ms", 1e6),
            ("press to answer box", "press", "press_ns", "ms", 1e6),
            ("peak memory", "press", "peak_kb", "MiB", 1024),
        ]:
            q = median(qel, directory, mode, key, runs)
            b = median(bare, directory, mode, key, runs)
            rows.append((label, q / scale, b / scale, unit, q / b))
    print("%-26s %12s %12s %7s" % ("figure", "qel", "bare dialog", "ratio"))
    for label, q, b, unit, ratio in rows:
        print("%-26s %9.2f %-3s %8.2f %-3s %6.2f" % (label, q, unit, b, unit, ratio))


if __name__ == "__main__":
    main()
