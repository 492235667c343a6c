#!/usr/bin/env python3
"""Runs `pipkeep sim` over seeds for every world and mode and prints win rate and median final wave.

Used to tune the monster tables (assets/tables/README.md): regenerate the tables, run this,
compare. Runs are headless and independent, so they go in parallel.

    scripts/sim_sweep.py                      # greedy, worlds 1-4, normal and hard, seeds 1..10
    scripts/sim_sweep.py --world 1 --mode normal --seeds 1-20 --bot idle --lines
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import statistics
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_EXE = HERE.parent / "build" / "release" / "src" / "pipkeep"


def seed_range(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def run_one(exe, bot, world, hard, seed):
    cmd = [str(exe), "sim", "--world", str(world), "--bot", bot, "--seed", str(seed)]
    if hard:
        cmd.append("--hard")
    done = subprocess.run(cmd, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(cmd)} failed: {done.stderr.strip()}")
    return json.loads(done.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", type=pathlib.Path, default=DEFAULT_EXE)
    parser.add_argument("--bot", default="greedy")
    parser.add_argument("--world", type=int, action="append", help="repeatable; default 1 to 4")
    parser.add_argument("--mode", choices=["normal", "hard"], action="append", help="repeatable; default both")
    parser.add_argument("--seeds", type=seed_range, default=seed_range("1-10"), help="e.g. 1-10 or 7")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--lines", action="store_true", help="also print every run's JSON line")
    args = parser.parse_args()

    worlds = args.world or [1, 2, 3, 4]
    modes = args.mode or ["normal", "hard"]
    cases = [(w, m) for w in worlds for m in modes]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {(w, m, s): pool.submit(run_one, args.exe, args.bot, w, m == "hard", s)
                   for w, m in cases for s in args.seeds}
        results = {key: f.result() for key, f in futures.items()}

    print(f"bot {args.bot}, seeds {args.seeds[0]}..{args.seeds[-1]}")
    print(f"{'world':>5} {'mode':>6} {'wins':>6} {'median wave':>11} {'waves':<}")
    for w, m in cases:
        runs = [results[(w, m, s)] for s in args.seeds]
        wins = sum(r["result"] == "win" for r in runs)
        waves = [r["waves"] for r in runs]
        print(f"{w:>5} {m:>6} {wins:>3}/{len(runs):<2} {statistics.median(waves):>11g} {' '.join(map(str, waves))}")
        if args.lines:
            for r in runs:
                print("   ", json.dumps(r))
    return 0


if __name__ == "__main__":
    sys.exit(main())
