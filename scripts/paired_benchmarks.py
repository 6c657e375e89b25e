#!/usr/bin/env python3
"""The paired benchmarks (a figure beside its anchor) as one table.

Runs each paired benchmark of a Release benchmark build (`make bench`, or cmake with
-DKALVEX_BENCH=ON -DKALVEX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release) pinned to one core, a
number of rounds, and prints the median over the rounds of each figure, its anchor, their
ratio and the goal. With --instructions the fits and the solver are also run once more
under callgrind, whose instruction counts do not depend on what else the machine runs.

    python3 scripts/paired_benchmarks.py --build build-bench --core 3 --rounds 5 --instructions
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

FITS = ["Plane", "Sphere", "Circle", "Cylinder", "Cone"]
FIT_GOAL = {"Circle": 1.2, "Cylinder": 1.2, "Cone": 1.2}
FIT_SIZES = [1000, 100000, 1000000]
MATRIX = [(100000, 4), (100000, 5), (100000, 6), (100000, 7), (100, 100)]


def run(build, core, program, regex):
    """One run of a benchmark program: {name: counters and times} of the matching benchmarks."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.json")
        command = ["taskset", "-c", str(core), os.path.join(build, "bench", program),
                   "--benchmark_filter=" + regex, "--benchmark_out=" + out, "--benchmark_out_format=json"]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run(command, capture_output=True, text=True, check=False, env=env)
        if result.returncode != 0:
            sys.exit(f"{program} failed:\n{result.stderr}")
        with open(out, encoding="utf-8") as f:
            return {b["name"]: b for b in json.load(f)["benchmarks"]}


def medians(rounds):
    """The median over the rounds of every number each benchmark reported."""
    out = {}
    for name in rounds[0]:
        out[name] = {}
        for key, value in rounds[0][name].items():
            if isinstance(value, (int, float)):
                out[name][key] = statistics.median(r[name][key] for r in rounds if name in r)
    return out


def rounds_of(args, program, regex):
    taken = []
    for _ in range(args.rounds):
        taken.append(run(args.build, args.core, program, regex))
    return medians(taken)


def find(results, prefix):
    for name, values in results.items():
        if name.startswith(prefix):
            return values
    sys.exit(f"no benchmark named {prefix}")


def instructions(args, program, regex, functions):
    """Instructions counted by callgrind inside each function, over the whole run."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
        command += ["--toggle-collect=*" + f + "*" for f in functions]
        command += [os.path.join(args.build, "bench", program), "--benchmark_filter=" + regex]
        subprocess.run(command, capture_output=True, text=True, check=True)
        report = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                                capture_output=True, text=True, check=True).stdout
    counts = {}
    for f in functions:
        for line in report.splitlines():
            match = re.match(r"\s*([\d,]+)\s.*[:)]" + re.escape(f) + r"[<(]", line)
            if match:
                counts[f] = int(match.group(1).replace(",", ""))
                break
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--core", type=int, default=0)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_args()

    print(f"Core {args.core}, median of {args.rounds} rounds (each fit and solve figure the best of its "
          f"round's samples, times on the thread's CPU clock).\n")

    fits = rounds_of(args, "bench_fits", "BesideTheAnchor/")
    fit_ir = {}
    if args.instructions:
        for fit in FITS:
            # 100,000 points: 11 calls of each side (the check, the warm-up and 9 samples).
            counts = instructions(args, "bench_fits", f"BesideTheAnchor/{fit}/100000/",
                                  [f"Project{fit}", f"Anchor{fit}"])
            fit_ir[fit] = {k: v / 11 / 100000 for k, v in counts.items()}
    for size in FIT_SIZES:
        print(f"| fit, {size:,} points | project ms | anchor ms | ratio | passes project / anchor | goal |"
              + (" instr/point project | anchor | ratio (100,000 points) |" if args.instructions else ""))
        print("|---|---|---|---|---|---|" + ("---|---|---|" if args.instructions else ""))
        for fit in FITS:
            r = find(fits, f"BesideTheAnchor/{fit}/{size}/")
            goal = f"within {FIT_GOAL[fit]}x" if fit in FIT_GOAL else "-"
            line = (f"| {fit.lower()} | {r['project_cpu_ms']:.3f} | {r['anchor_cpu_ms']:.3f} | "
                    f"{r['project_cpu_ms'] / r['anchor_cpu_ms']:.2f}x | {r['passes']:.0f} / {r['anchor_passes']:.0f} | "
                    f"{goal} |")
            if args.instructions:
                p = fit_ir[fit].get(f"Project{fit}", float("nan"))
                a = fit_ir[fit].get(f"Anchor{fit}", float("nan"))
                line += f" {p:.0f} | {a:.0f} | {p / a:.2f}x |"
            print(line)
        print()

    matrix = rounds_of(args, "bench_matrix", "BM_SolveBesideTheAnchor/")
    matrix_ir = {}
    if args.instructions:
        for rows, cols in MATRIX:
            # Tall: 17 calls of each side (check, warm-up, 15 samples); square: batches of 20.
            calls = 17 if rows >= 10000 else 1 + 20 * 16
            counts = instructions(args, "bench_matrix", f"BM_SolveBesideTheAnchor/{rows}/{cols}/",
                                  ["SolveWithCMatrix", "SolveWithHouseholderQr"])
            matrix_ir[(rows, cols)] = {k: v / calls for k, v in counts.items()}
    print("\n| least squares | CMatrix ms | Householder QR ms | ratio | goal |"
          + (" Minstr CMatrix | QR | ratio |" if args.instructions else ""))
    print("|---|---|---|---|---|" + ("---|---|---|" if args.instructions else ""))
    for rows, cols in MATRIX:
        r = find(matrix, f"BM_SolveBesideTheAnchor/{rows}/{cols}/")
        goal = "within 1.5x" if rows > cols else "stated"
        line = (f"| {rows} x {cols} | {r['cmatrix_cpu_ms']:.3f} | {r['anchor_cpu_ms']:.3f} | "
                f"{r['cmatrix_cpu_ms'] / r['anchor_cpu_ms']:.2f}x | {goal} |")
        if args.instructions:
            p = matrix_ir[(rows, cols)].get("SolveWithCMatrix", float("nan")) / 1e6
            a = matrix_ir[(rows, cols)].get("SolveWithHouseholderQr", float("nan")) / 1e6
            line += f" {p:.2f} | {a:.2f} | {p / a:.2f}x |"
        print(line)

    # Wall-clock medians as each benchmark takes them; the reads and opens also on the
    # process's user clock, which leaves out the kernel's page faults and reads.
    print("\n| paired benchmark | figure ms | anchor ms | ratio | goal | user ms figure / anchor |")
    print("|---|---|---|---|---|---|")
    archive = find(rounds_of(args, "bench_archive", "BM_LoadBesideTheAnchor/"), "BM_LoadBesideTheAnchor")
    print(f"| program file load, 10,000 features, beside reading its bytes | {archive['load_ms']:.1f} | "
          f"{archive['read_ms']:.2f} | {archive['load_ms'] / archive['read_ms']:.1f}x | within 10x | "
          f"{archive['load_user_ms']:.1f} / {archive['read_user_ms']:.2f} |")
    report = find(rounds_of(args, "bench_report", "BM_ReportBesideTheAnchor/"), "BM_ReportBesideTheAnchor")
    print(f"| PDF report, 1,000 features, beside Qt writing the same text | {report['report_ms']:.1f} | "
          f"{report['anchor_ms']:.1f} | {report['report_ms'] / report['anchor_ms']:.2f}x | within 1.5x | - |")
    db = find(rounds_of(args, "bench_varnoq_db", "BM_MillionValuesBesideTheAnchor"), "BM_MillionValuesBesideTheAnchor")
    print(f"| Varnoq opens 1,000,000 values, beside reading the file | {db['open_ms']:.1f} | "
          f"{db['read_ms']:.2f} | {db['open_ms'] / db['read_ms']:.1f}x | within 10x | "
          f"{db['open_user_ms']:.1f} / {db['read_user_ms']:.2f} |")
    chart = rounds_of(args, "bench_varnoq_chart", "BM_(RedrawChartOf100000Values|AnchorOnePolylineOf100000Points)")
    redraw = find(chart, "BM_RedrawChartOf100000Values")["cpu_time"]
    polyline = find(chart, "BM_AnchorOnePolylineOf100000Points")["cpu_time"]
    print(f"| Varnoq chart redraw, 100,000 values, beside one QPainter polyline | {redraw:.1f} | "
          f"{polyline:.1f} | {redraw / polyline:.2f}x | within 1.5x | (times on the CPU clock) |")


if __name__ == "__main__":
    main()
